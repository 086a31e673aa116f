// Figures of the Weblane HTTP client (a benchmark, not a test):
//  - Strip_HTML throughput on a 1 MB page;
//  - wall time of 50 sequential GetURLData calls against the local test
//    server, beside the same 50 requests made with libcurl in this process;
//  - CPU seconds used during a 10 s wait on a server that never answers
//    (target: under 0.1 s).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <cstdio>
#include <curl/curl.h>
#include <sys/resource.h>

#include "HTTP/ICHTTP.h"
#include "platform/ClassRegistry.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"

namespace {
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

QString quotePage(int targetBytes)
{
    QString page = "<html><head><title>Quotes</title></head><body>\r\n<table>\r\n";
    int row = 0;
    while (page.size() < targetBytes) {
        page += QStringLiteral("<tr><td><a href=\"/q?s=T%1\">T%1</a></td><td><b>%2.%3</b></td>"
                               "<td>+0.25</td><td>1,250,300</td><!-- row %1 --></tr>\r\n")
                    .arg(row)
                    .arg(100 + row % 50)
                    .arg(row % 100, 2, 10, QChar('0'));
        ++row;
    }
    return page + "</table></body></html>\r\n";
}

size_t discard(char*, size_t size, size_t n, void*)
{
    return size * n;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testenv::InstallGlobalEnvironment();

    QString why;
    auto http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why);
    if (!http) {
        std::fprintf(stderr, "cannot create Weblane.CHTTP: %s\n", qPrintable(why));
        return 1;
    }

    // ---- Strip_HTML on a 1 MB page
    const QString page = quotePage(1 << 20);
    const int rounds = 20;
    QElapsedTimer t;
    t.start();
    qsizetype pieces = 0;
    for (int i = 0; i < rounds; ++i) pieces += http->Strip_HTML(page).count(QChar(9));
    const double stripSec = t.nsecsElapsed() / 1e9;
    std::printf("Strip_HTML: %.2f MB page, %d rounds, %.1f ms per page, %.1f MB/s (%lld pieces per page)\n",
                page.size() / 1048576.0, rounds, stripSec * 1000 / rounds, page.size() * rounds / 1048576.0 / stripSec,
                static_cast<long long>(pieces / rounds));

    // ---- 50 sequential requests: Weblane beside libcurl
    testenv::LocalHttpServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "the local HTTP server did not start\n");
        return 1;
    }
    // The server closes every connection after its answer; saying so keeps
    // libcurl from sending its next request on a connection being closed.
    QJsonObject route{{"status", "HTTP/1.1 200 OK"}, {"headers", QJsonArray{"Content-Type: text/html", "Connection: close"}},
                      {"body", quotePage(16 * 1024)}};
    QJsonObject stall{{"mode", "stall"}};
    server.script({{"/page", route}, {"/stall", stall}});
    const int requests = 50;
    const QString url = server.url("/page");

    t.restart();
    int ok = 0;
    for (int i = 0; i < requests; ++i) {
        QString u = url;
        if (!http->GetURLData(u).isEmpty()) ++ok;
    }
    const double weblaneMs = t.nsecsElapsed() / 1e6;
    std::printf("GetURLData: %d sequential requests (%d answered) in %.1f ms, %.2f ms each\n", requests, ok,
                weblaneMs, weblaneMs / requests);

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    const QByteArray curlUrl = url.toLatin1();
    curl_easy_setopt(curl, CURLOPT_URL, curlUrl.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    t.restart();
    int curlOk = 0;
    for (int i = 0; i < requests; ++i)
        if (curl_easy_perform(curl) == CURLE_OK) ++curlOk;
    const double curlMs = t.nsecsElapsed() / 1e6;
    curl_easy_cleanup(curl);
    curl_global_cleanup();
    std::printf("libcurl:    %d sequential requests (%d answered) in %.1f ms, %.2f ms each (Weblane/curl %.2f)\n",
                requests, curlOk, curlMs, curlMs / requests, weblaneMs / curlMs);

    // ---- CPU used while waiting 10 s for a server that never answers
    http->setHTTPTimeout(10);
    QString stallUrl = server.url("/stall");
    const double cpu0 = cpuSeconds();
    t.restart();
    http->GetURLData(stallUrl);
    const double waitSec = t.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    std::printf("10 s wait: ended after %.2f s, %.3f CPU seconds used (target: under 0.1 s) %s\n", waitSec, cpu,
                cpu < 0.1 ? "ok" : "OVER TARGET");
    return 0;
}
