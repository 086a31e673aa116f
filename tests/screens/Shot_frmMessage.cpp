// The immediate-message window with a message typed.
#include <QPlainTextEdit>

#include "dialogs/DialogFixtures.h"
#include "dialogs/frmMessage.h"
#include "screens/Shots.h"

static ShotRegistrar shot("frmMessage", [] {
    // The fixture document is loaded before the form is built, so anything the form reads from it
    // on Load comes from the fixture.
    dialogfixtures::LoadFixtureDocument();
    auto* form = new frmMessage;
    form->Load();
    // Set after Load, so the pictured text is this one whatever Load leaves in the box.
    form->txtMessage->setPlainText(QStringLiteral("Call the office about IBM before the close."));
    return form;
});
