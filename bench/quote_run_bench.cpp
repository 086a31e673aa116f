// Figures of the quote run (a benchmark, not a test):
//  - wall time of one GetQuotes over a 50-entry portfolio (headlines off)
//    against the local test server with quote pages of 30 to 60 KB, beside
//    libcurl fetching the same 50 addresses one after another in this process;
//    target: the run takes at most 1.5 times curl's time;
//  - CPU seconds the process used during a run whose five pages each come
//    after 1 s; target: no core busy while a page is awaited (well under 0.1 s
//    of the 5 s).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <curl/curl.h>
#include <sys/resource.h>
#include <vector>

#include "HTTP/ICHTTP.h"
#include "common/Clock.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/Qserver.h"
#include "model/Quotes.h"
#include "model/UpdateSettings.h"
#include "platform/ClassRegistry.h"
#include "support/LocalHttpServer.h"
#include "support/TestEnv.h"
#include "support/TestQuotePages.h"
#include "update/QuoteRun.h"

namespace {
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A quote page of about targetBytes: the quote's cells among the rows, scripts
// and links a quote site surrounds them with.
QString quotePage(const QString& ticker, int n, int targetBytes)
{
    QString page = QStringLiteral("<html><head><title>%1 quote</title>\r\n<script>var t='%1';</script></head>"
                                  "<body>\r\n<table>\r\n")
                       .arg(ticker);
    const QString quote = testenv::QuoteCells(ticker + "&nbsp;Example Inc",
                                              QStringLiteral("%1.%2").arg(100 + n).arg(n % 100, 2, 10, QChar('0')),
                                              "+0.25", "1,250,300", "0.2%");
    int row = 0;
    while (page.size() < targetBytes) {
        if (row == 40) page += quote;
        page += QStringLiteral("<tr><td><a href=\"/news/%1/%2\">Related story %2</a></td><td class=\"c\">%3.%4</td>"
                               "<td>+0.25</td><td>1,250,300</td><!-- row %2 --></tr>\r\n")
                    .arg(ticker)
                    .arg(row)
                    .arg(100 + row % 50)
                    .arg(row % 100, 2, 10, QChar('0'));
        ++row;
    }
    if (row <= 40) page += quote;
    return page + "</table></body></html>\r\n";
}

size_t discard(char*, size_t size, size_t n, void*)
{
    return size * n;
}

void portfolio(int entries)
{
    RestoreGlobalStartupValues();
    for (int i = 0; i < entries; ++i) {
        PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(i)];
        e.Ticker = QStringLiteral("T%1").arg(i, 2, 10, QChar('0'));
        e.ServerID = 2;
        e.ToPager = -1;
        e.Digits = 2;
        e.HighLimit = 120.0f;
    }
    g_iPortfolioCount = static_cast<qint16>(entries);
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
    g_HTTP = http.get();

    testenv::LocalHttpServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "the local HTTP server did not start\n");
        return 1;
    }
    const int entries = 50;
    QJsonObject routes;
    QStringList urls;
    qint64 bytes = 0;
    for (int i = 0; i < entries; ++i) {
        const QString ticker = QStringLiteral("T%1").arg(i, 2, 10, QChar('0'));
        const QString body = quotePage(ticker, i, 30 * 1024 + (i * 30 * 1024) / (entries - 1));
        bytes += body.size();
        // The server closes every connection after its answer; saying so keeps
        // libcurl from sending its next request on a connection being closed.
        routes.insert("/s2?s=" + ticker,
                      QJsonObject{{"status", "HTTP/1.1 200 OK"},
                                  {"headers", QJsonArray{"Content-Type: text/html", "Connection: close"}},
                                  {"body", body}});
        urls << server.url("/s2?s=" + ticker);
    }
    for (int i = 0; i < 5; ++i)
        routes.insert(QStringLiteral("/slow?s=S%1").arg(i),
                      QJsonObject{{"headers", QJsonArray{"Connection: close"}},
                                  {"body", quotePage(QStringLiteral("S%1").arg(i), i, 30 * 1024)},
                                  {"delay", 1.0}});
    if (!server.script(routes)) {
        std::fprintf(stderr, "the local HTTP server did not take the pages\n");
        return 1;
    }

    g_QuoteServices[2].Name = "Bench";
    g_StockQuoteServers.Add(testenv::QuoteDefinition(server.url("/s2?s=")), "Bench");
    g_bGetNews = false;

    // ---- one run over 50 entries, beside libcurl fetching the same pages
    portfolio(entries);
    GetQuotes(true);  // warm-up: the first connection, the library's first use

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");

    // The three runs take turns, round after round, so that a busy moment of
    // the machine falls on all of them alike; each keeps its best round.
    struct Best {
        double ms = 1e300;
        double cpu = 0;
        double last = 0; // the latest round's time
        void take(double m, double c)
        {
            last = m;
            if (m < ms) {
                ms = m;
                cpu = c;
            }
        }
    };
    auto timed = [](auto&& run, Best& best) {
        const double cpu0 = cpuSeconds();
        QElapsedTimer t;
        t.start();
        run();
        best.take(t.nsecsElapsed() / 1e6, cpuSeconds() - cpu0);
    };
    const int rounds = 40;
    Best quotes, fetch, curled;
    int quoted = 0;
    int curlOk = 0;
    std::vector<double> roundRatios; // GetQuotes/curl of each round
    for (int r = 0; r < rounds; ++r) {
        timed([&] { GetQuotes(true); }, quotes);
        quoted = g_StockQuotes.Count();
        // The same pages through the HTTP client alone, without reading them.
        timed(
            [&] {
                for (const QString& u : urls) {
                    QString address = u;
                    http->GetURLData(address);
                }
            },
            fetch);
        timed(
            [&] {
                int ok = 0;
                for (const QString& u : urls) {
                    const QByteArray url = u.toLatin1();
                    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
                    if (curl_easy_perform(curl) == CURLE_OK) ++ok;
                }
                curlOk = ok;
            },
            curled);
        roundRatios.push_back(quotes.last / curled.last);
    }
    curl_easy_cleanup(curl);
    curl_global_cleanup();

    std::printf("pages: %d of %.1f KB on average (30 to 60 KB), best of %d rounds taken in turn\n", entries,
                bytes / 1024.0 / entries, rounds);
    std::printf("GetQuotes: %d entries, %d quoted, %.1f ms (%.2f ms each), %.3f CPU seconds\n", entries, quoted,
                quotes.ms, quotes.ms / entries, quotes.cpu);
    std::printf("of which:  %.1f ms fetching the pages with GetURLData alone (%.2f ms each), %.3f CPU seconds\n",
                fetch.ms, fetch.ms / entries, fetch.cpu);
    std::printf("libcurl:   %d pages, %d fetched, %.1f ms (%.2f ms each), %.3f CPU seconds\n", entries, curlOk,
                curled.ms, curled.ms / entries, curled.cpu);
    const double ratio = quotes.ms / curled.ms;
    std::printf("ratio GetQuotes/curl: %.2f (target: at most 1.5) %s\n", ratio, ratio <= 1.5 ? "ok" : "OVER TARGET");
    std::sort(roundRatios.begin(), roundRatios.end());
    std::printf("           round by round: median %.2f, from %.2f to %.2f\n", roundRatios[roundRatios.size() / 2],
                roundRatios.front(), roundRatios.back());

    // ---- CPU used while the pages are awaited
    RestoreGlobalStartupValues();
    g_StockQuoteServers.Clear();
    g_StockQuoteServers.Add(testenv::QuoteDefinition(server.url("/slow?s=")), "Bench");
    for (int i = 0; i < 5; ++i) {
        PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(i)];
        e.Ticker = QStringLiteral("S%1").arg(i);
        e.ServerID = 2;
    }
    g_iPortfolioCount = 5;
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    GetQuotes(true);
    const double waitSec = t.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    std::printf("5 pages each answered after 1 s: %.2f s, %d quoted, %.3f CPU seconds (target: under 0.1 s) %s\n",
                waitSec, g_StockQuotes.Count(), cpu, cpu < 0.1 ? "ok" : "OVER TARGET");
    g_HTTP = nullptr;
    return 0;
}
