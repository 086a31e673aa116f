// The per-user store: one value per name whatever the letter case it is
// written or asked with, and a store that cannot be written says so.
#include <QDir>
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

namespace {

struct KeepFolder {
    QString before = SettingsFolder();
    ~KeepFolder() { SetSettingsFolder(before); }
};

TEST(SettingsStore, NamesAreOneValueWhateverTheirCase)
{
    KeepFolder keep;
    SetSettingsFolder(testenv::MakeTempDir());
    EXPECT_TRUE(SaveSetting("App", "Settings", "DefaultFile", "a.pgr"));
    EXPECT_EQ(GetSetting("App", "Settings", "Defaultfile"), "a.pgr");
    EXPECT_EQ(GetSetting("App", "settings", "DEFAULTFILE", "none"), "none") << "sections keep their case";

    // Writing under another spelling replaces the value instead of adding a second one.
    EXPECT_TRUE(SaveSetting("App", "Settings", "Defaultfile", "b.pgr"));
    EXPECT_EQ(GetSetting("App", "Settings", "DefaultFile"), "b.pgr");
    EXPECT_EQ(GetSettingKeys("App", "Settings"), QStringList{"Defaultfile"});

    DeleteSetting("App", "Settings", "DEFAULTFILE");
    EXPECT_EQ(GetSetting("App", "Settings", "DefaultFile", "gone"), "gone");
}

TEST(SettingsStore, AStoreThatCannotBeWrittenSaysSo)
{
    KeepFolder keep;
    const QString folder = testenv::MakeTempDir();
    ASSERT_TRUE(QDir().mkpath(folder + "/App.ini"));  // a folder where the file belongs
    SetSettingsFolder(folder);
    EXPECT_FALSE(SaveSetting("App", "Settings", "Key", "value"));
}

} // namespace
