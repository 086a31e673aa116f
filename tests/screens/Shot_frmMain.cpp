// The main window as a user sees it after a morning of scheduled updates:
// plain, with its Help menu open, and with the tray icon's menu.
#include <QDateTime>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "common/Clock.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "platform/DialUp.h"
#include "platform/Wait.h"
#include "screens/Shots.h"
#include "shell/frmMain.h"
#include "update/MarketsDisplay.h"
#include "update/NewQuotes.h"
#include "model/UpdateSettings.h"

namespace {

frmMain* MorningWindow()
{
    SetDialUpAvailableOverride(true);
    QDateTime now(QDate(2025, 6, 3), QTime(9, 31, 4));
    SetNowFunction([&now] { return now; });
    SetTimeScale(0.001);  // a short splash
    auto* w = new frmMain;
    w->Load();
    SetTimeScale(1.0);
    g_bScheduleEnabled = -1;
    g_bPagingEnabled = -1;
    w->SyncEnableSwitches();
    g_bDocumentModified = 0;
    const char* lines[] = {
        "Internet: Connection established...",
        "Quotes: 12 securities updated",
        "Pager: 2 pages sent",
        "Internet: Connection closed",
        "Next scheduled update at 10:31:00 AM",
    };
    for (const char* line : lines) {
        now = now.addSecs(17);
        AddStatusLine(line);
    }
    Markets().SetCaption("Markets at 09:31");
    const struct {
        MarketsDisplay::Label label;
        const char* text;
    } indices[] = {{MarketsDisplay::Dow, "10512.33"},  {MarketsDisplay::DowChg, "+12.34"},
                   {MarketsDisplay::NASDAQ, "2301.77"}, {MarketsDisplay::NASDAQChg, "-0.46"},
                   {MarketsDisplay::SP500, "1190.05"},  {MarketsDisplay::SP500Chg, "+3.10"}};
    for (const auto& i : indices) Markets().SetLabel(i.label, i.text);
    w->tmrMinute_Timer();
    SetNowFunction(nullptr);
    // An Internet quote service over a dial-up entry, mail downloaded.
    g_iQuoteService = 2;
    g_iConnectionType = 0;
    g_sRASEntry = "Office ISP";
    g_vntCheckMail = true;
    g_bGetMail = true;
    w->UpdateSettings();
    w->EnableDocumentMenus(true);
    g_bDocumentModified = 0;
    // Mail is waiting and new quotes have come in (the pager caught in its shown phase).
    g_bMailWaiting = true;
    w->UpdateEmailDisplay();
    SetAlertIndicator(true);
    w->tmrBlink.stop();
    w->tmrBlink_Timer();
    return w;
}

} // namespace

static ShotRegistrar shot("frmMain", [] { return MorningWindow(); });

// The Help menu pulled down from the menu bar.
static ShotRegistrar menuShot("frmMain_menu", [] {
    frmMain* w = MorningWindow();
    QTimer::singleShot(150, w, [w] { w->menuBar()->setActiveAction(w->mnuHelp->menuAction()); });
    return w;
});

// The tray icon's popup menu, opened over the window's corner.
static ShotRegistrar trayShot("frmMain_tray", [] {
    frmMain* w = MorningWindow();
    QTimer::singleShot(150, w, [w] { w->mnuPopup->popup(w->mapToGlobal(QPoint(w->width() - 160, 60))); });
    return w;
});
