#include "update/MarketIndices.h"

#include <QTimer>
#include <exception>

#include "HTTP/ICHTTP.h"
#include "common/Clock.h"
#include "common/NumText.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/NewsServer.h"
#include "model/NewsStories.h"
#include "model/Qserver.h"
#include "model/RuntimeError.h"
#include "model/Securities.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "platform/Wait.h"
#include "update/BusyScope.h"
#include "update/COMM.h"
#include "update/HttpStep.h"
#include "update/MarketsDisplay.h"
#include "update/QuoteSites.h"

namespace {

const QString kNotOffered = QStringLiteral("n/a");

// How long the index page may take once the user has cancelled the update.
constexpr double kIndexSecondsAfterCancel = 0.5;

QString marketsCaption()
{
    return QStringLiteral("Markets at ") + CurrentDateTime().toString(QStringLiteral("hh:mm"));
}

// "+0.0;-0.0": a sign always and one decimal; a text that is not a number stays.
QString signedOneDecimal(const QString& text)
{
    double value = 0.0;
    if (!num::ParseNumber(text, value)) return text;
    if (value < 0.0) return QStringLiteral("-") + num::Format(-value, QStringLiteral("0.0"));
    return QStringLiteral("+") + num::Format(value, QStringLiteral("0.0"));
}

QString indexItem(const char* name, MarketsDisplay::Label value, MarketsDisplay::Label change)
{
    const QString v = Markets().LabelText(value);
    // A value that could not be read has no change of its own: the change label
    // may still hold the one of an earlier update.
    if (v == kNotOffered) return QString::fromLatin1(name) + v;
    return QString::fromLatin1(name) + v + signedOneDecimal(Markets().LabelText(change));
}

} // namespace

QString ProgressPercent(int k, int count)
{
    if (count <= 0) return QString();
    return num::Format(static_cast<double>(k) / count, QStringLiteral("###%"));
}

bool GetMarketIndices()
{
    Qserver finder;  // only for its cell picking
    SetCommStatus(QStringLiteral("Getting Market Data"));
    BusyScope busy;
    if (!g_HTTP) throw RuntimeError(RuntimeError::ObjectNotSet);

    QString address = IndexPageAddress();
    QString page;
    {
        const HttpStep step(QStringLiteral("Market indices"));
        // After a cancel the labels are still refreshed from a site that answers
        // at once, but the request is cut short soon: a site that does not
        // answer must not hold up the end of a cancelled update.
        QTimer cut;
        cut.setSingleShot(true);
        QObject::connect(&cut, &QTimer::timeout, [] {
            if (g_HTTP) g_HTTP->setCancelFlag(true);
        });
        if (g_bCancelRequested) cut.start(static_cast<int>(ScaledMs(kIndexSecondsAfterCancel)));
        page = g_HTTP->GetURLData(address);
    }
    MarketsDisplay& frame = Markets();
    if (page.isEmpty()) {
        frame.SetCaption(marketsCaption());
        frame.SetLabel(MarketsDisplay::Dow, kNotOffered);
        frame.SetLabel(MarketsDisplay::NASDAQ, kNotOffered);
        frame.SetLabel(MarketsDisplay::SP500, kNotOffered);
        return false;
    }

    page = g_HTTP->Strip_HTML(page);
    frame.SetCaption(marketsCaption());
    struct Cell {
        MarketsDisplay::Label label;
        const char* key;
        qint16 offset;
    };
    static const Cell cells[] = {
        {MarketsDisplay::Dow, "DOW", 1},         {MarketsDisplay::DowChg, "DOW", 2},
        {MarketsDisplay::NASDAQ, "NASDAQ", 1},   {MarketsDisplay::NASDAQChg, "NASDAQ", 2},
        {MarketsDisplay::SP500, "S&P 500", 1},   {MarketsDisplay::SP500Chg, "S&P 500", 2},
    };
    for (const Cell& c : cells)
        frame.SetLabel(c.label, StripSpaces(finder.FindKey(QString::fromLatin1(c.key), c.offset, page)));
    return true;
}

QString IndexPageString()
{
    QString text;
    if (g_bPageDow) text += indexItem("DOW ", MarketsDisplay::Dow, MarketsDisplay::DowChg) + QStringLiteral(", ");
    if (g_bPageNasdaq)
        text += indexItem("NASD ", MarketsDisplay::NASDAQ, MarketsDisplay::NASDAQChg) + QStringLiteral(", ");
    if (g_bPageSP500)
        text += indexItem("SP500 ", MarketsDisplay::SP500, MarketsDisplay::SP500Chg) + QStringLiteral(", ");
    return text;
}

void GetNews(const QStringList& Tickers, int Count)
{
    g_bSocketError = false;
    if (g_bCancelRequested) return;
    try {
        if (!g_StoredNews) throw RuntimeError(RuntimeError::ObjectNotSet);
        NewsServer definition;
        definition.SetBuiltInDescription(QuotePagePrefix());
        SetCommStatus(QStringLiteral("Getting News Stories"));
        AddStatusLine(QStringLiteral("Getting News Stories"));
        const int count = qMin(Count, static_cast<int>(Tickers.size()));
        for (int k = 1; k <= count; ++k) {
            SetCommStatus(QStringLiteral("Getting News - ") + ProgressPercent(k, count));
            const QString& ticker = Tickers.at(k - 1);
            const auto security = g_Securities.Item(ticker);
            // A blank ticker has no security; the quote run reports it.
            if (security && !security->DisableNews()) {
                definition.Ticker = ticker;
                BusyScope busy;
                const HttpStep step(QStringLiteral("News for ") + ticker);
                if (!definition.GetNews(*g_StoredNews, g_HTTP))
                    AddStatusLine(QStringLiteral("Internet: Failed to retrieve news on ") + ticker);
            }
            if (g_bCancelRequested || g_bSocketError) return;
        }
        g_StoredNews->PurgeNews(g_iNewsDays);
    } catch (const std::exception& e) {
        AddStatusLine(QStringLiteral("GetNews::") + QString::number(RuntimeError::NumberOf(e)));
    }
}
