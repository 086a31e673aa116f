// The portfolio window with the fixture portfolio and the option entry chosen.
#include <QListWidget>

#include "dialogs/DialogFixtures.h"
#include "dialogs/frmPortfolio.h"
#include "screens/Shots.h"

static ShotRegistrar shot("frmPortfolio", [] {
    dialogfixtures::LoadFixtureDocument();
    auto* form = new frmPortfolio;
    form->Load();
    form->lstPortfolio->setCurrentItem(dialogfixtures::RowOf(form->lstPortfolio, QStringLiteral("IBMAJ")));
    form->lstPortfolio_Click();
    return form;
});
