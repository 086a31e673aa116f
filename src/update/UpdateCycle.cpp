#include "update/UpdateCycle.h"

#include <exception>

#include "common/Clock.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/NewsStories.h"
#include "model/Quotes.h"
#include "model/UpdateSettings.h"
#include "update/COMM.h"
#include "update/CommRun.h"
#include "update/MailCheck.h"
#include "update/MailControls.h"
#include "update/MarketIndices.h"
#include "update/MinuteTimer.h"
#include "update/ModemPort.h"
#include "update/PAGER.h"
#include "update/POP.h"
#include "update/SMTP.h"
#include "update/ProgressWindow.h"
#include "update/QuoteRun.h"
#include "update/RAS.h"
#include "update/VersionCheck.h"

QString g_sQuoteUpdateTime;

namespace {
std::function<void(bool, bool, bool)> g_handler;

// The day of the month of the last cycle (0: none since the program started).
int g_lastCycleDay = 0;

constexpr qint16 kDirectConnection = 1;  // g_iConnectionType: no dial-up

// Seconds the modem is given after the dial-up connection was hung up.
constexpr double kWaitBeforeModemPaging = 15.0;

const QString kCancelled = QStringLiteral("Operation Cancelled");

// Runs one step of the cycle: a step that fails is skipped without a word
// (steps that have something to say about a failure say it themselves).
template <typename F>
void Step(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The dial-up connection and the pager share the modem: before the modem
// pages, the configured connection is hung up, also when it was already up
// before the cycle, and the modem given time to settle. A direct connection
// needs neither.
void FreeModemForPaging()
{
    if (g_iConnectionType == kDirectConnection) return;
    Step([] { LoadRas()->CIRAS1.HangUpEntry(g_sRASEntry); });
    Step([] {
        SetCommStatus(QStringLiteral("Waiting to Dial Pager"));
        DelaySeconds(kWaitBeforeModemPaging);
    });
}

void ReportCancel()
{
    if (!g_bCancelRequested) return;
    AddStatusLine(kCancelled);
    g_bCancelRequested = false;
}

// The alphanumeric text: the index part, the stock quotes and the option
// quotes, each side left out when it is empty.
QString ComposeQuoteText(bool bScheduled)
{
    QString indices = IndexPageString();
    if (indices.endsWith(QStringLiteral(", "))) indices.chop(2);
    const qint16 format = g_iPageFormat == 1 ? 1 : 0;
    const QString stocks = g_StockQuotes.PageMessageString(format, bScheduled);
    const QString options = g_OptionQuotes.PageMessageString(format, bScheduled);
    QStringList sides;
    for (const QString& side : {indices, stocks, options})
        if (!side.isEmpty()) sides << side;
    return sides.join(QStringLiteral(", "));
}

// The page flag: does this update's page have something to say?
bool PageFlag(bool bScheduled)
{
    bool flag = false;
    switch (g_iAlarmMode) {
    case 0:
    case 1: flag = g_StockQuotes.LimitPage() || g_OptionQuotes.LimitPage(); break;
    case 2: flag = g_StockQuotes.NewLimitPage() || g_OptionQuotes.NewLimitPage(); break;
    default: break;
    }
    return flag || bScheduled;
}

void NumericRoad()
{
    Step([] { g_StockQuotes.PageDigitalString(); });
    FreeModemForPaging();
    if (!g_bCancelRequested) Step([] { SendDigitalPages(ModemPort()); });
    Step([] { StatusWindow().Unload(); });
}

void AlphanumericRoad(bool bScheduled)
{
    QString text;
    Step([&] { text = ComposeQuoteText(bScheduled); });
    if (text.isEmpty()) text = QStringLiteral("Quotes unavailable...");
    Step([&] { AddEmailNotice(text); });
    if (g_bFormatPage) {
        Step([&] {
            text = g_iFormatStyle == 1 ? LayoutPageLines(g_iPageOffset, g_iPageLineLength, text)
                                       : LayoutPageLineFeeds(text);
        });
    }
    bool withNews = false;
    if (g_bPageNews && g_StoredNews) {
        Step([&] {
            text = text + QChar(10) + g_StoredNews->PageMessageString(g_iMaxNews);
            withNews = true;
        });
    }

    bool flag = false;
    Step([&] { flag = PageFlag(bScheduled); });

    bool sent = false;
    if (!g_bPageOnAlarms || flag) {
        Step([&] {
            if (g_bSMTPPaging) {
                sent = SendSMTPMessage(CISMTP1(), text);
                return;
            }
            FreeModemForPaging();
            if (g_bCancelRequested) return;
            const QString before = text;
            SendPage(ModemPort(), text);
            // On success SendPage turns the text into its result line.
            sent = text != before && text.startsWith(QStringLiteral("Pager: Message Sent"));
        });
    } else if (!g_bSMTPPaging && !g_bCancelRequested) {
        // No quote page: new mail still goes to the pager.
        Step([] {
            if (!EmailPagesWaiting()) return;
            FreeModemForPaging();
            if (!g_bCancelRequested) PageEmailMessages(ModemPort());
        });
    }
    // The headlines of a page that did not go out stay for the next page.
    if (sent && withNews) Step([] { g_StoredNews->MarkPagedNews(); });

    // New mail is forwarded by e-mail whether or not a quote page went out.
    if (!g_bCancelRequested && g_bSMTPPaging) Step([] { SendEmailPages(CISMTP1()); });
}

void RunUpdateCycle(bool bPaging, bool bQuick, bool bScheduled)
{
    // One network run at a time: a request from inside this cycle's waits (the
    // toolbar, the quote viewer's refresh, a schedule tick) is refused.
    CommRun run(QStringLiteral("Update"));
    if (!run.okOrReport()) return;

    Step([] {
        const int day = CurrentDateTime().date().day();
        if (day != g_lastCycleDay) {
            if (g_StoredNews) g_StoredNews->UpdateNewsOut();
            g_lastCycleDay = day;
        }
    });
    HoldMinuteTimer();

    g_bSocketError = false;
    Step([] {
        StatusWindow().Load();
        if (g_bShowStatus) StatusWindow().Show();
    });

    bool connected = false;
    Step([&] { connected = RASDial(LoadRas()->CIRAS1); });
    if (!connected) {
        AddStatusLine(QStringLiteral("Internet: Connection was not established..."));
        Step([] { RASHangup(LoadRas()->CIRAS1); });
        ReleaseMinuteTimer();
        // A cancel while dialling is a cancelled run too.
        ReportCancel();
        return;
    }
    AddStatusLine(QStringLiteral("Internet: Connection established..."));

    // A newer program version or bulletin, then newer quote-server files, each
    // asked at most as often as the checker's own limits allow.
    if (g_bCheckUpdates && !g_bCancelRequested) Step([] { CheckVersionAndServerFiles(); });
    if (!g_bCancelRequested && g_vntCheckMail) Step([] { CheckMailbox(g_bGetMail); });

    // The index labels are refreshed even after a cancel: later pages read them.
    Step([] { GetMarketIndices(); });
    Step([&] { GetQuotes(bQuick); });

    if (!g_bCancelRequested && bPaging) {
        if (g_bDigitalPager) NumericRoad();
        else AlphanumericRoad(bScheduled);
    }

    Step([] { RASHangup(LoadRas()->CIRAS1); });
    g_sQuoteUpdateTime = NowText();
    ReleaseMinuteTimer();
    ReportCancel();
}
} // namespace

void SetUpdateCycleHandler(std::function<void(bool, bool, bool)> handler)
{
    g_handler = std::move(handler);
}

void UpdateCycle(bool bPaging, bool bQuick, bool bScheduled)
{
    if (g_handler) {
        g_handler(bPaging, bQuick, bScheduled);
        return;
    }
    RunUpdateCycle(bPaging, bQuick, bScheduled);
}

void RestoreUpdateCycleStartupValues()
{
    g_lastCycleDay = 0;
    g_sQuoteUpdateTime.clear();
}
