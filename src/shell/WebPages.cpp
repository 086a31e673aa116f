/*
 * Builds the web-page buttons from the kButtons table. Each host, and the QuoteCom button's
 * caption, is read from the "WebButtons" section through MakerServiceValue, with the table's value
 * as the default. Each address is the cleaned host followed by the table's fixed path.
 * MakerPageAddress simply appends a path to MakerWebSite.
 */
#include "shell/WebPages.h"

#include "update/MakerServices.h"

namespace {

const QString kSection = QStringLiteral("WebButtons");

struct ButtonSource {
    const char* name;
    const char* caption;
    const char* toolTip;
    const char* hostKey;
    // No trailing slash; the path supplies its own leading one.
    const char* defaultHost;  // scheme and host
    const char* path;
};

// The bar's buttons in order. The QuoteCom button's caption is a setting too.
constexpr ButtonSource kButtons[] = {
    {"cmdYahoo", "Yahoo! Finance", "Yahoo! Finance Home Page", "Yahoo", "http://finance.yahoo.com", ""},
    {"cmdPCQuote", "PCQuote", "PCQuote Home Page", "PCQuote", "http://www.pcquote.com", ""},
    {"cmdCBOE", "CBOE", "Chicago Board Options Exchange Quotes Page", "CBOE", "http://www.cboe.com",
     "/cgi-bin/cboeopt.exe?"},
    {"cmdEtrade", "E*Trade", "E*Trade Customer Main Page", "Etrade", "https://us.etrade.com",
     "/cgi-bin/cgitrade/MainMenu"},
    {"cmdQuoteCom", nullptr, nullptr, "QuoteCom", "http://www.amberline.example", ""},
    {"cmdMarketWatch", "Market Watch ", "CBS Marketwatch Home Page", "MarketWatch", "http://www.marketwatch.com",
     "/news/newsroom.htx"},
};
const char kQuoteComNameKey[] = "QuoteComName";
const char kDefaultQuoteComName[] = "Amberline.example";

// A configured host without the slashes a user may have typed at its end.
QString host(const char* key, const char* fallback)
{
    QString h = MakerServiceValue(kSection, QLatin1String(key), QLatin1String(fallback)).trimmed();
    // A setting that is blank or only spaces falls back to the built-in host, as if it were
    // absent.
    if (h.isEmpty()) h = QLatin1String(fallback);
    while (h.endsWith(QLatin1Char('/'))) h.chop(1);
    return h;
}

} // namespace

std::vector<WebButton> WebButtons()
{
    std::vector<WebButton> out;
    for (const ButtonSource& s : kButtons) {
        WebButton b;
        b.name = QLatin1String(s.name);
        // Only the QuoteCom row has a null caption; its caption and tool tip come from the
        // settings instead.
        if (s.caption) {
            b.caption = QLatin1String(s.caption);
            b.toolTip = QLatin1String(s.toolTip);
        } else {
            b.caption = MakerServiceValue(kSection, QLatin1String(kQuoteComNameKey), QLatin1String(kDefaultQuoteComName))
                            .trimmed();
            b.toolTip = b.caption + QStringLiteral(" Home Page");
        }
        // A row with an empty path opens the bare host.
        b.address = host(s.hostKey, s.defaultHost) + QLatin1String(s.path);
        out.push_back(b);
    }
    return out;
}

QString MakerPageAddress(const QString& path)
{
    return MakerWebSite() + path;
}
