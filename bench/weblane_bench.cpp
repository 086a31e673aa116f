// Figures of the Weblane HTTP client (a benchmark, not a test):
//  - Strip_HTML throughput on pages of 1, 2, 4 and 8 MB (target: 300 MB/s or
//    more, the same rate at every size);
//  - wall time of 50 sequential GetURLData calls of a 30 KB page against the
//    local test server, beside the same 50 requests made with libcurl in this
//    process on one reused connection (target: at most 1.5 times libcurl);
//  - CPU seconds used during a 10 s wait on a server that never answers
//    (target: under 0.1 s).
// Arguments choose the parts to run ("strip", "requests", "wait"); none: all.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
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

// Strip_HTML on pages of 1 to 8 MB.
void stripRates(ICHTTP& http)
{
    for (int mb : {1, 2, 4, 8}) {
        const QString page = quotePage(mb << 20);
        const int rounds = 8 + 32 / mb;
        const qsizetype pieces = http.Strip_HTML(page).count(QChar(9));
        // The best round: the page's own time, without what else the machine runs.
        double best = 1e9;
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            const QString text = http.Strip_HTML(page);
            best = std::min(best, t.nsecsElapsed() / 1e9);
        }
        const double rate = page.size() / 1048576.0 / best;
        std::printf("Strip_HTML: %.2f MB page, %6.1f ms (best of %d), %6.1f MB/s (%lld pieces)%s\n",
                    page.size() / 1048576.0, best * 1000, rounds, rate,
                    static_cast<long long>(pieces), rate >= 300 ? "" : "  BELOW TARGET");
    }
}

// 50 sequential requests of a 30 KB page: Weblane beside libcurl on one
// reused connection, in alternating rounds, best of each (so that a busy
// machine stays out of the ratio).
void requestTimes(ICHTTP& http, testenv::LocalHttpServer& server)
{
    const QJsonObject route{{"status", "HTTP/1.1 200 OK"}, {"headers", QJsonArray{"Content-Type: text/html"}},
                            {"body", quotePage(30 * 1024)}};
    server.reset();
    server.script({{"/page", route}});
    const int requests = 50;
    const int rounds = 9;
    const QString url = server.url("/page");

    // One request first on each side, so that neither pays for its first
    // connection inside the figures.
    {
        QString u = url;
        http.GetURLData(u);
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    const QByteArray curlUrl = url.toLatin1();
    curl_easy_setopt(curl, CURLOPT_URL, curlUrl.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_perform(curl);

    double weblaneMs = 1e9, curlMs = 1e9;
    int ok = 0, curlOk = 0;
    long curlConnects = 0;
    QElapsedTimer t;
    for (int round = 0; round < rounds; ++round) {
        t.restart();
        ok = 0;
        for (int i = 0; i < requests; ++i) {
            QString u = url;
            if (http.GetURLData(u).size() > 30 * 1024) ++ok;
        }
        weblaneMs = std::min(weblaneMs, t.nsecsElapsed() / 1e6);

        t.restart();
        curlOk = 0;
        for (int i = 0; i < requests; ++i) {
            if (curl_easy_perform(curl) == CURLE_OK) ++curlOk;
            long n = 0;
            curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &n);
            curlConnects += n;
        }
        curlMs = std::min(curlMs, t.nsecsElapsed() / 1e6);
    }
    curl_easy_cleanup(curl);
    curl_global_cleanup();

    // The connections each side's requests came on, as the server saw them.
    QSet<int> weblaneConnections;
    int weblaneRequests = 0;
    for (const QJsonValue& r : server.log()) {
        if (!testenv::LocalHttpServer::header(r.toObject(), "User-Agent").startsWith("Weblane")) continue;
        weblaneConnections.insert(r.toObject().value("conn").toInt());
        ++weblaneRequests;
    }
    std::printf("GetURLData: %d sequential requests of a 30 KB page (%d answered) in %6.1f ms, %.3f ms each "
                "(best of %d rounds; %d requests on %lld connections)\n",
                requests, ok, weblaneMs, weblaneMs / requests, rounds, weblaneRequests,
                static_cast<long long>(weblaneConnections.size()));
    std::printf("libcurl:    %d sequential requests of a 30 KB page (%d answered) in %6.1f ms, %.3f ms each "
                "(best of %d rounds; %ld new connections in %d requests)\n",
                requests, curlOk, curlMs, curlMs / requests, rounds, curlConnects, requests * rounds);
    const double ratio = weblaneMs / curlMs;
    std::printf("Weblane/libcurl: %.2f (target: at most 1.5) %s\n", ratio, ratio <= 1.5 ? "ok" : "OVER TARGET");
}

// CPU used while waiting 10 s for a server that never answers.
void idleWait(ICHTTP& http, testenv::LocalHttpServer& server)
{
    server.script({{"/stall", QJsonObject{{"mode", "stall"}}}});
    http.setHTTPTimeout(10);
    QString stallUrl = server.url("/stall");
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    http.GetURLData(stallUrl);
    const double waitSec = t.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    std::printf("10 s wait: ended after %.2f s, %.3f CPU seconds used (target: under 0.1 s) %s\n", waitSec, cpu,
                cpu < 0.1 ? "ok" : "OVER TARGET");
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testenv::InstallGlobalEnvironment();

    QStringList parts = app.arguments().mid(1);
    if (parts.isEmpty()) parts = {"strip", "requests", "wait"};

    QString why;
    auto http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why);
    if (!http) {
        std::fprintf(stderr, "cannot create Weblane.CHTTP: %s\n", qPrintable(why));
        return 1;
    }

    if (parts.contains("strip")) stripRates(*http);
    if (!parts.contains("requests") && !parts.contains("wait")) return 0;

    testenv::LocalHttpServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "the local HTTP server did not start\n");
        return 1;
    }
    if (parts.contains("requests")) requestTimes(*http, server);
    if (parts.contains("wait")) idleWait(*http, server);
    return 0;
}
