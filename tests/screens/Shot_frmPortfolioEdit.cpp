// The entry editor editing the fixture portfolio's future.
#include <QListWidget>

#include "dialogs/DialogFixtures.h"
#include "dialogs/frmPortfolio.h"
#include "dialogs/frmPortfolioEdit.h"
#include "screens/Shots.h"

static ShotRegistrar shot("frmPortfolioEdit", [] {
    dialogfixtures::LoadFixtureDocument();
    // The portfolio window stays hidden: only the editor is pictured.
    auto* list = new frmPortfolio;
    list->Load();
    list->lstPortfolio->setCurrentItem(dialogfixtures::RowOf(list->lstPortfolio, QStringLiteral("CLZ6")));
    auto* editor = new frmPortfolioEdit(list);
    editor->InputType = frmPortfolioEdit::kEdit;
    editor->Load();
    QObject::connect(editor, &QObject::destroyed, list, &QObject::deleteLater);
    return editor;
});
