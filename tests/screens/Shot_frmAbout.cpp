// The About window.
#include "screens/Shots.h"
#include "shell/frmAbout.h"

// Load runs here; the screenshot program then shows and pictures the window.
static ShotRegistrar shot("frmAbout", [] {
    auto* w = new frmAbout;
    w->Load();
    return w;
});
