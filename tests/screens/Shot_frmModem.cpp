// The modem dialog with the fixture document's line settings and profiles.
#include "dialogs/DialogFixtures.h"
#include "dialogs/frmModem.h"
#include "screens/Shots.h"

static ShotRegistrar shot("frmModem", [] {
    dialogfixtures::LoadFixtureDocument();
    auto* form = new frmModem;
    form->Load();
    return form;
});
