// The splash window shown while the program starts.
#include "screens/Shots.h"
#include "shell/frmIntro.h"

static ShotRegistrar shot("frmIntro", [] {
    auto* w = new frmIntro;
    w->Load();
    return w;
});
