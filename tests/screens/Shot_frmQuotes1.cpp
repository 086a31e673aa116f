// The quote viewer after an update: four stocks with alarms and news markers.
#include "dialogs/ViewerFixtures.h"
#include "dialogs/frmQuotes1.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "screens/Shots.h"
#include "update/UpdateCycle.h"

static ShotRegistrar shot("frmQuotes1", [] {
    viewerfixtures::FillQuotes();
    // A fixed update time and news switched on are set before the viewer loads, so what it shows
    // from them is the same on each run.
    g_sQuoteUpdateTime = "12/16/2026 4:05:12 PM";
    g_bGetNews = true;
    const QString section = "Settings";
    // Position and size are saved before LoadViewer, so the viewer opens with the same geometry on
    // every run.
    SaveSetting(AppTitle(), section, "ViewerLeft", "600");
    SaveSetting(AppTitle(), section, "ViewerTop", "600");
    SaveSetting(AppTitle(), section, "ViewerWidth", "9600");
    SaveSetting(AppTitle(), section, "ViewerHeight", "4740");
    return frmQuotes1::LoadViewer();
});
