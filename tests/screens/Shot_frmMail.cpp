// The mail viewer showing the first of three messages.
#include "dialogs/ViewerFixtures.h"
#include "dialogs/frmMail.h"
#include "screens/Shots.h"

static ShotRegistrar shot("frmMail", [] {
    viewerfixtures::FillMail();
    return frmMail::ShowViewer();
});
