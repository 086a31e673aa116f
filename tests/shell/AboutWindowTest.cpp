// The About window: the version text, the mail and web links through the URL
// opener, and System Info: a configured program (a script that records how it
// was started), the first known tool on the PATH, and none at all.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "ShellFixture.h"
#include "common/VersionText.h"
#include "platform/SystemInfo.h"
#include "platform/UrlOpener.h"
#include "shell/frmAbout.h"

using namespace shelltest;

namespace {

const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// A script that writes its arguments, one a line, into ran.txt beside it.
QString WriteRecorder(const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    // Only the shell's own commands and absolute paths: the tests empty the PATH.
    f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/ran.txt.part\"\n"
            "/bin/mv \"${0%/*}/ran.txt.part\" \"${0%/*}/ran.txt\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    return path;
}

// Waits (without spinning) for the recorder's file; its lines, or "<not run>".
QStringList WaitForRecord(const QString& folder)
{
    const QString path = folder + "/ran.txt";
    WaitUntil(MonotonicMs() + 10000, [&] { return QFile::exists(path); });
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"<not run>"};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

class AboutWindow : public FreshStart {
protected:
    void SetUp() override
    {
        FreshStart::SetUp();
        m_path = qgetenv("PATH");
        SetUrlOpenHandler([this](const QString& url) {
            urls << url;
            return acceptUrls;
        });
        about = frmAbout::ShowAbout();
        boxes.clear();
    }
    void TearDown() override
    {
        if (about) about->close();
        QApplication::processEvents();
        SetUrlOpenHandler(nullptr);
        DeleteSetting(AppTitle(), "WebSite");
        qputenv("PATH", m_path);
        FreshStart::TearDown();
    }
    void SysInfoProgramSetting(const QString& value)
    {
        SaveSetting(AppTitle(), "Settings", "SysInfoProgram", value);
    }

    QPointer<frmAbout> about;
    QStringList urls;
    bool acceptUrls = true;

private:
    QByteArray m_path;
};

} // namespace

TEST_F(AboutWindow, EscapeAndReturnPressOK)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        if (!about) about = frmAbout::ShowAbout();
        about->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(about, 2000));
        QSignalSpy ok(about->cmdOK, &QAbstractButton::clicked);
        // From the other button as well: Escape never presses System Info.
        if (key == Qt::Key_Escape) about->cmdSysInfo->setFocus();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : about.data(), key);
        EXPECT_EQ(ok.count(), 1) << key;
        EXPECT_TRUE(!about || !about->isVisible()) << key;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(AboutWindow, CaptionAndVersion)
{
    ASSERT_TRUE(about && about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About Quorvane");
    EXPECT_EQ(about->lblVersion->text(), "Version " + GetVersionString());
    EXPECT_EQ(GetVersionString().count('.'), 2);
    EXPECT_EQ(about->cmdSysInfo->text(), "System Info");
    // Opening it again brings the same window forward.
    EXPECT_EQ(frmAbout::ShowAbout(), about.data());
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(about.isNull());
    EXPECT_EQ(frmAbout::Loaded(), nullptr);
}

TEST_F(AboutWindow, MailAndWebLinks)
{
    SaveSetting(AppTitle(), "WebSite", "Mail", "help@velmora.test");
    SaveSetting(AppTitle(), "WebSite", "Address", "https://velmora.test/");
    about->close();
    QApplication::processEvents();
    about = frmAbout::ShowAbout();
    EXPECT_EQ(about->Label1->text(), "help@velmora.test");
    EXPECT_EQ(about->Label9->text(), "https://velmora.test");

    QTest::mouseClick(about->Label1, Qt::LeftButton);
    QTest::mouseClick(about->Label9, Qt::LeftButton);
    EXPECT_EQ(urls, (QStringList{"mailto:help@velmora.test", "https://velmora.test"}));
    EXPECT_EQ(boxes.count(), 0);

    // A desktop without a mail program says so.
    acceptUrls = false;
    QTest::mouseClick(about->Label1, Qt::LeftButton);
    EXPECT_EQ(boxes.prompts(),
              QStringList{"Error executing command!  You browser may not be set up to automatically open."});
}

// The configured program starts with its own arguments, no shell between:
// what would be shell syntax reaches it as plain text.
TEST_F(AboutWindow, SystemInfoStartsTheConfiguredProgram)
{
    const QString folder = testenv::MakeTempDir() + "/sys info";
    QDir().mkpath(folder);
    const QString script = WriteRecorder(folder, "show info.sh");
    ASSERT_FALSE(script.isEmpty());
    SysInfoProgramSetting("\"" + script + "\" --summary \"$(touch " + folder + "/pwned)\" ;echo");

    QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
    EXPECT_EQ(WaitForRecord(folder), (QStringList{"--summary", "$(touch " + folder + "/pwned)", ";echo"}));
    EXPECT_FALSE(QFile::exists(folder + "/pwned"));
    EXPECT_EQ(boxes.count(), 0);
}

// Without a setting, the first known tool found on the PATH.
TEST_F(AboutWindow, SystemInfoFindsAKnownToolOnThePath)
{
    const QString bin = testenv::MakeTempDir();
    const SystemInfoCommand& second = KnownSystemInfoTools().at(1);
    ASSERT_FALSE(WriteRecorder(bin, second.program).isEmpty());
    qputenv("PATH", bin.toLocal8Bit());
    DeleteSetting(AppTitle(), "Settings");

    const auto found = SystemInfoProgram();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, bin + "/" + second.program);
    about->StartSysInfo();
    EXPECT_EQ(WaitForRecord(bin), second.arguments);
    EXPECT_EQ(boxes.count(), 0);

    // A tool earlier in the list wins.
    const SystemInfoCommand& first = KnownSystemInfoTools().at(0);
    ASSERT_FALSE(WriteRecorder(bin, first.program).isEmpty());
    EXPECT_EQ(SystemInfoProgram()->program, bin + "/" + first.program);
}

TEST_F(AboutWindow, SystemInfoUnavailable)
{
    const struct {
        const char* name;
        QString setting;
    } cases[] = {
        {"nothing set, no tool on the PATH", QString()},
        {"a configured program that is not there", "/nonexistent/folder/sysinfo --all"},
    };
    qputenv("PATH", testenv::MakeTempDir().toLocal8Bit());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        if (c.setting.isEmpty())
            DeleteSetting(AppTitle(), "Settings");
        else
            SysInfoProgramSetting(c.setting);
        QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
        EXPECT_EQ(boxes.prompts(), QStringList{kUnavailable});
    }
}
