// The main window as a user sees it after a morning of scheduled updates.
#include <QDateTime>

#include "common/Clock.h"
#include "common/StatusLine.h"
#include "model/Global.h"
#include "platform/DialUp.h"
#include "platform/Wait.h"
#include "screens/Shots.h"
#include "shell/frmMain.h"
#include "update/MarketsDisplay.h"

static ShotRegistrar shot("frmMain", [] {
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
    return w;
});
