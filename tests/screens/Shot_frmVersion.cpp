// The version checker's window in its two layouts: a newer version found, and
// a new bulletin.
#include "screens/Shots.h"
#include "versioncheck/frmVersion.h"

static ShotRegistrar newVersion("frmVersion", [] {
    auto* w = new frmVersion;
    w->setBulletin(false);
    w->setAppName("Quorvane");
    w->setMyVersion("2.0.0033");
    w->setWebVersion("2.1.0040");
    w->setDownloadURL("http://www.velmora.example/download.html");
    w->ShowWindow();
    return w;
});

static ShotRegistrar bulletin("frmVersion_Bulletin", [] {
    auto* w = new frmVersion;
    w->setBulletin(true);
    w->setAppName("Quorvane");
    w->ShowWindow();
    return w;
});
