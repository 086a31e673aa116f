/*
 * Fetches the portfolio's stock and option quotes. GetQuotes copies the previous quotes aside,
 * rebuilds the securities, clears the live collections and splits the portfolio into stock and
 * option lists, optionally fetching news first. quoteList then walks each list and calls quoteOne,
 * which fills a Quote from the security's limits and the previous run's alarms and asks the
 * service's page definition for it. Problems with one entry are thrown as Unquotable and reported
 * with its ticker while the run goes on; a cancel or socket error stops the run after the current
 * entry.
 */
#include "update/QuoteRun.h"

#include <QStringList>
#include <exception>
#include <vector>

#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/NewsStories.h"
#include "model/Quotes.h"
#include "model/RuntimeError.h"
#include "model/Securities.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "update/BusyScope.h"
#include "update/COMM.h"
#include "update/HttpStep.h"
#include "update/MarketIndices.h"
#include "update/NewQuotes.h"

namespace {

// One element of the stock or option list: the ticker without blanks, and the
// entry's 1-based position for the messages about an entry that has no ticker.
struct ListEntry {
    QString ticker;
    int position;
};

// Why an entry cannot be quoted; the run reports it with the ticker and goes on.
struct Unquotable : std::exception {
    explicit Unquotable(QString why) : text(std::move(why)) {}
    const char* what() const noexcept override { return "entry cannot be quoted"; }
    QString text;
};

QString serviceName(int row)
{
    // Rows below 0 or at kQuoteServiceRows and above throw, so a bad ServerID skips only this
    // entry instead of reading outside g_QuoteServices.
    if (row < 0 || row >= kQuoteServiceRows)
        throw Unquotable(QStringLiteral("quote service %1 is not in the quote-service table").arg(row));
    return g_QuoteServices[static_cast<std::size_t>(row)].Name;
}

// The page definition of a service name.
QServers::Item_t definitionOf(const QServers& servers, const QString& name, bool options)
{
    if (name.isEmpty()) throw Unquotable(QStringLiteral("its quote service has no name"));
    // A RuntimeError from the lookup becomes Unquotable naming the page kind, e.g. no stock quote
    // page is defined for "X".
    try {
        return servers.Item(name);
    } catch (const RuntimeError&) {
        throw Unquotable(QStringLiteral("no %1 quote page is defined for \"%2\"")
                             .arg(options ? QStringLiteral("option") : QStringLiteral("stock"), name));
    }
}

// Makes the quote of one list element, asks its service for the page and keeps
// a quote that came back with values.
void quoteOne(const ListEntry& e, bool options, const Quotes& previous, Quotes& target)
{
    // The message names the 1-based position, since there is no ticker to name.
    if (e.ticker.isEmpty())
        throw Unquotable(QStringLiteral("portfolio entry %1 has no ticker").arg(e.position));
    auto quote = std::make_shared<Quote>();
    quote->setTicker(e.ticker.toUpper());
    const auto security = g_Securities.Item(e.ticker);
    // Tickers missing from the securities built by BuildSecurities cannot be quoted.
    if (!security) throw Unquotable(QStringLiteral("it is not in the working list"));
    quote->setSecurityIndex(security->index());
    quote->setSecurityType(security->SecurityType());
    quote->setHighLimit(security->HighLimit());
    quote->setLowLimit(security->LowLimit());
    quote->setVolumeLimit(static_cast<float>(security->HighVolumeLimit()));
    quote->setHighChgLimit(security->HighChgLimit());
    quote->setLowChgLimit(security->LowChgLimit());
    quote->setPageCloseOnly(security->PageCloseOnly());
    quote->setToPager(security->ToPager());
    if (!options && g_StoredNews) quote->setNews(g_StoredNews->IsNewsOut(e.ticker));
    quote->setDigits(security->Digits());
    quote->setServerID(security->ServerID());

    // The alarms that were on in the previous run: a value set below marks as
    // new only an alarm that was off then.
    if (const auto before = previous.Item(quote->Ticker())) {
        quote->setLowChgAlarm(before->LowChgAlarm());
        quote->setHighChgAlarm(before->HighChgAlarm());
        quote->setLowAlarm(before->LowAlarm());
        quote->setHighAlarm(before->HighAlarm());
        quote->setVolumeAlarm(before->VolumeAlarm());
    }

    QString name = serviceName(quote->ServerID());
    QString requested = e.ticker;
    QServers::Item_t definition;
    if (options) {
        // Option tickers get "%2b" in front when the service's name equals that of table row 5 or
        // 11, else a dot: XYZ is asked as %2bXYZ or .XYZ.
        const bool plusPrefix = name == g_QuoteServices[5].Name || name == g_QuoteServices[11].Name;
        requested = (plusPrefix ? QStringLiteral("%2b") : QStringLiteral(".")) + e.ticker;
        definition = definitionOf(g_OptionQuoteServers, name, true);
    } else {
        // Only stocks fall back to the default service g_iQuoteService; an option with no service
        // name throws in definitionOf.
        if (name.isEmpty()) name = serviceName(g_iQuoteService);
        definition = definitionOf(g_StockQuoteServers, name, false);
    }
    definition->ServerName = name;
    definition->Ticker = requested;
    BusyScope busy;
    const HttpStep step((options ? QStringLiteral("Option quote for ") : QStringLiteral("Quote for ")) + e.ticker);
    // A quote is kept only when GetQuote reports values; otherwise the ticker is absent from
    // target and the run goes on.
    if (definition->GetQuote(*quote, g_HTTP)) target.Add(quote, quote->Ticker());
}

// Quotes every element of one list; false when a cancel or a socket error cut
// the run short.
bool quoteList(const std::vector<ListEntry>& list, bool options, const Quotes& previous, Quotes& target)
{
    const int count = static_cast<int>(list.size());
    const QString progress = options ? QStringLiteral("Getting Options - ") : QStringLiteral("Getting Stocks - ");
    for (int k = 1; k <= count; ++k) {
        const ListEntry& e = list[static_cast<std::size_t>(k - 1)];
        SetCommStatus(progress + ProgressPercent(k, count));
        try {
            quoteOne(e, options, previous, target);
        } catch (const Unquotable& why) {
            // With no ticker the reason already names the entry's position.
            const QString who = e.ticker.isEmpty() ? QString() : e.ticker + QStringLiteral(" ");
            AddStatusLine(QStringLiteral("GetQuotes:: ") + who + QStringLiteral("skipped: ") + why.text);
        } catch (const std::exception& error) {
            AddStatusLine(QStringLiteral("GetQuotes:: ") + e.ticker + QStringLiteral(" skipped: error ") +
                          QString::number(RuntimeError::NumberOf(error)) + QStringLiteral(" (") +
                          QString::fromUtf8(error.what()) + QStringLiteral(")"));
        }
        // Checked after each entry, so the entry in progress always finishes before the run stops.
        if (g_bCancelRequested || g_bSocketError) return false;
    }
    return true;
}

} // namespace

void GetQuotes(bool bQuick)
{
    g_bSocketError = false;
    g_bNewQuotes = false;
    // Returning here leaves the previous quotes in place, since nothing has been copied or cleared
    // yet.
    if (g_bCancelRequested || g_iPortfolioCount <= 0) return;

    // The previous generation lives until this run ends, however it ends.
    Quotes previousStocks;
    Quotes previousOptions;
    try {
        g_StockQuotes.CopyObjects(previousStocks);
        g_OptionQuotes.CopyObjects(previousOptions);
        BuildSecurities();
        // From here on an early return leaves the live collections holding only the quotes fetched
        // so far.
        g_StockQuotes.Clear();
        g_OptionQuotes.Clear();

        std::vector<ListEntry> stocks;
        std::vector<ListEntry> options;
        // Clamped to 0..kMaxPortfolioEntries so a bad count cannot index past g_Portfolio.
        const int count = qBound(0, static_cast<int>(g_iPortfolioCount), kMaxPortfolioEntries);
        for (int i = 0; i < count; ++i) {
            const PortfolioEntry& entry = g_Portfolio[static_cast<std::size_t>(i)];
            // Close-only entries are quoted only in the close update.
            if (entry.PageCloseOnly && !g_bCloseUpdate) continue;
            ListEntry e{StripSpaces(entry.Ticker), i + 1};
            if (entry.IsOption) options.push_back(e);
            else stocks.push_back(e);
        }

        // News comes only in a full run; a failure is logged and quoting still goes ahead.
        if (!bQuick && g_bGetNews) {
            QStringList tickers;
            for (const ListEntry& e : stocks) tickers << e.ticker;
            try {
                GetNews(tickers, static_cast<int>(tickers.size()));
            } catch (const std::exception& e) {
                AddStatusLine(QStringLiteral("GetNews ") + QString::fromUtf8(e.what()));
            }
        }

        SetCommStatus(QStringLiteral("Getting Stock Quotes"));
        AddStatusLine(QStringLiteral("Getting Stock Quotes"));
        // A stop during stocks skips the options too and leaves g_bNewQuotes false.
        if (!quoteList(stocks, false, previousStocks, g_StockQuotes)) return;

        SetCommStatus(QStringLiteral("Getting Option Quotes"));
        AddStatusLine(QStringLiteral("Getting Option Quotes"));
        if (!quoteList(options, true, previousOptions, g_OptionQuotes)) return;

        const int retrieved = g_StockQuotes.Count() + g_OptionQuotes.Count();
        // Zero quotes is told apart: none were asked, e.g. all close-only, or every page failed.
        if (retrieved == 0) {
            const int asked = static_cast<int>(stocks.size() + options.size());
            AddStatusLine(asked == 0 ? QStringLiteral("Internet: No Quotes Retrieved (no security is quoted in this update)")
                                     : QStringLiteral("Internet: No Quotes Retrieved: no quote page gave a quote (%1 asked)").arg(asked));
            return;
        }
        AddStatusLine(QStringLiteral("Internet: Quotes Retrieved"));
        g_bNewQuotes = true;
        SetAlertIndicator(true);
    } catch (const std::exception& e) {
        // Any error outside a single entry ends the run; g_bNewQuotes stays false unless it was
        // already set.
        AddStatusLine(QStringLiteral("GetQuotes::") + QString::number(RuntimeError::NumberOf(e)));
    }
}
