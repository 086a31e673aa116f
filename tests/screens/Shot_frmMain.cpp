// The main window as a new user first sees it.
#include "screens/Shots.h"
#include "shell/frmMain.h"

static ShotRegistrar shot("frmMain", [] {
    auto* w = new frmMain;
    w->Load();
    return w;
});
