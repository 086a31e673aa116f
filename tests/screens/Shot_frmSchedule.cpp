// The schedule dialog with the fixture document's schedule.
#include "dialogs/DialogFixtures.h"
#include "dialogs/frmSchedule.h"
#include "screens/Shots.h"

static ShotRegistrar shot("frmSchedule", [] {
    dialogfixtures::LoadFixtureDocument();
    auto* form = new frmSchedule;
    form->Load();
    return form;
});
