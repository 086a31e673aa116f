// The headline viewer with every stored headline and one of them clicked.
#include <QTreeWidget>

#include "dialogs/ViewerFixtures.h"
#include "dialogs/frmNews.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "screens/Shots.h"

static ShotRegistrar shot("frmNews", [] {
    viewerfixtures::FillNews();
    const QString section = "Settings";
    // The position, size and filter are saved before ShowViewer opens the viewer, so the stored
    // values are already there when it starts.
    SaveSetting(AppTitle(), section, "NewsLeft", "600");
    SaveSetting(AppTitle(), section, "NewsTop", "600");
    SaveSetting(AppTitle(), section, "NewsWidth", "9000");
    SaveSetting(AppTitle(), section, "NewsFilter", "0");
    frmNews* f = frmNews::ShowViewer();
    // The third row is selected and its click handler called directly; topLevelItem returns
    // nullptr if the fixture holds fewer than three headlines.
    QTreeWidgetItem* item = f->ListView1->topLevelItem(2);
    f->ListView1->setCurrentItem(item);
    f->ListView1_ItemClick(item);
    return f;
});
