// The checker's two windows as the user sees them, driven through the library:
// both layouts of frmVersion, its buttons, the message window, and the class's
// registration and surface.
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "HTTP/ICCookie.h"
#include "HTTP/ICHTTP.h"
#include "HTTP/ICookies.h"
#include "VersionFixture.h"
#include "common/ui/Twips.h"
#include "platform/SettingsStore.h"
#include "platform/UrlOpener.h"

using namespace versiontest;

namespace {
// Adds one helper to the shared fixture: a way to reach frmVersion in its new-version layout,
// which most tests here start from.
class VersionWindows : public VersionTest {
protected:
    // Clears what the local service recorded and scripted, then has it answer the version question
    // with 2.1.0 against the fixture's own 2.0.0033. The checker therefore reports a newer version
    // and CheckVersion returns true. The daily check is turned off before asking. Returns the
    // visible frmVersion, or nullptr when none is showing.
    QWidget* newVersionWindow(const QString& downloadUrl = QStringLiteral("http://www.velmora.example/get"))
    {
        Server().reset();
        // The message mixes "\r\n" and "\n" line ends; NewVersionLayout expects both kinds to come
        // out as three separate lines.
        script({{VersionTarget(), Page(VersionAnswer("2.1.0", 0, downloadUrl, "Line one\r\nLine two\nLine three"))}});
        checker->setDailyCheck(false);
        // True only because a newer version was offered; the bulletin-only checks below expect
        // false even though the window opens.
        EXPECT_TRUE(checker->CheckVersion());
        return VisibleWindow("frmVersion");
    }
};

QString text(QWidget* w, const char* name)
{
    auto* l = Child<QLabel>(w, name);
    return l ? l->text() : QStringLiteral("<none>");
}
} // namespace

TEST_F(VersionWindows, NewVersionLayout)
{
    QWidget* w = newVersionWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "OrvantaTest Version Check");
    EXPECT_EQ(text(w, "lblIntro"), "OrvantaTest has determined that a newer version is available for download.");
    EXPECT_EQ(text(w, "label1"), "Your version:");
    EXPECT_EQ(text(w, "lblYourVersion"), "2.0.0033");
    EXPECT_EQ(text(w, "Label2"), "New version:");
    EXPECT_EQ(text(w, "lblNewVersion"), "2.1.0");
    // These four labels are shown only in the new-version layout; BulletinLayout expects the same
    // four hidden.
    for (const char* l : {"label1", "lblYourVersion", "Label2", "lblNewVersion"}) EXPECT_TRUE(Child<QLabel>(w, l)->isVisible()) << l;
    auto* ignore = Child<QPushButton>(w, "cmdIgnore");
    EXPECT_EQ(ignore->text(), "Ignore");
    EXPECT_EQ(ignore->toolTip(), "Ignore this version");
    EXPECT_TRUE(ignore->isEnabled());
    EXPECT_EQ(Child<QPushButton>(w, "cmdViewWeb")->text(), "View Website");
    EXPECT_TRUE(Child<QPushButton>(w, "cmdViewWeb")->isEnabled());
    EXPECT_EQ(Child<QPushButton>(w, "cmdMessages")->text(), "View Messages");
    EXPECT_TRUE(Child<QLabel>(w, "Picture1"));

    // The message button opens the version answer's message, line by line, in a fixed-pitch font.
    Child<QPushButton>(w, "cmdMessages")->click();
    QWidget* m = VisibleWindow("frmMessages");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->windowTitle(), "Messages from Velmora Software");
    auto* box = Child<QPlainTextEdit>(m, "txtMessages");
    ASSERT_TRUE(box);
    // Both "\r\n" and "\n" become a single break, so the text has three blocks, not four.
    EXPECT_EQ(box->toPlainText(), "Line one\nLine two\nLine three");
    EXPECT_EQ(box->document()->blockCount(), 3);
    EXPECT_TRUE(QFontInfo(box->font()).fixedPitch());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // Each press opens another message window; earlier ones stay open.
    Child<QPushButton>(w, "cmdMessages")->click();
    // The count is two after the second press, because the first message window is not reused.
    EXPECT_EQ(VisibleWindows("frmMessages"), 2);
}

TEST_F(VersionWindows, BulletinLayout)
{
    // The stored bulletin number 4 is below the service's 5, so bulletin 5 counts as new and is
    // fetched. The offered version equals the program's own, so CheckVersion returns false, yet
    // the window still opens.
    SetSetting("OrvantaBulletin", "4");
    script({{VersionTarget(), Page(VersionAnswer("2.0.0033", 5))},
            {BulletinTarget(5), Page(BulletinAnswer("Bulletin 5: new quote servers"))}});
    EXPECT_FALSE(checker->CheckVersion());
    QWidget* w = VisibleWindow("frmVersion");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "OrvantaTest Bulletin");
    EXPECT_EQ(text(w, "lblIntro"), "Their is a new bulletin for OrvantaTest");
    // The bulletin layout hides the version rows and disables Ignore and View Website, leaving
    // only the renamed message button.
    for (const char* l : {"label1", "lblYourVersion", "Label2", "lblNewVersion"}) EXPECT_FALSE(Child<QLabel>(w, l)->isVisible()) << l;
    EXPECT_FALSE(Child<QPushButton>(w, "cmdIgnore")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(w, "cmdViewWeb")->isEnabled());
    auto* read = Child<QPushButton>(w, "cmdMessages");
    EXPECT_EQ(read->text(), "View Bulletin");
    read->click();
    QWidget* m = VisibleWindow("frmMessages");
    ASSERT_TRUE(m);
    EXPECT_EQ(Child<QPlainTextEdit>(m, "txtMessages")->toPlainText(), "Bulletin 5: new quote servers");
}

TEST_F(VersionWindows, AnOpenWindowIsOnlyBroughtForward)
{
    QWidget* w = newVersionWindow();
    ASSERT_TRUE(w);
    // A bulletin while the version window is still open: the window keeps its layout.
    SetSetting("OrvantaBulletin", "0");
    Server().reset();
    script({{VersionTarget(), Page(VersionAnswer("2.0.0033", 1))}, {BulletinTarget(1), Page(BulletinAnswer("B1"))}});
    EXPECT_FALSE(checker->CheckVersion());
    // The same widget is only raised; its title shows the earlier version layout was not redone.
    EXPECT_EQ(VisibleWindow("frmVersion"), w);
    EXPECT_EQ(w->windowTitle(), "OrvantaTest Version Check");
    // Closed and shown again: laid out anew.
    w->close();
    // Set to 0 again so bulletin 1 counts as new whatever the previous check stored; the service's
    // routes from the earlier script still answer.
    SetSetting("OrvantaBulletin", "0");
    EXPECT_FALSE(checker->CheckVersion());
    // After closing, the check reuses the same widget object but lays it out again as a bulletin.
    ASSERT_EQ(VisibleWindow("frmVersion"), w);
    EXPECT_EQ(w->windowTitle(), "OrvantaTest Bulletin");
}

// Only http and https addresses, in any letter case, reach the opener. Other schemes, a bare path
// and an empty string each produce exactly one error box naming the address instead.
TEST_F(VersionWindows, OnlyWebAddressesReachTheBrowser)
{
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://www.velmora.example/download.html", true},
        {"https://www.velmora.example/get?v=2.1.0", true},
        {"HTTP://WWW.VELMORA.EXAMPLE/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:sales@velmora.example", false},
        {"ftp://ftp.velmora.example/q.exe", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    QStringList opened;
    // Replaces the URL opener, so nothing is launched; it records each address and reports
    // success.
    SetUrlOpenHandler([&](const QString& url) {
        opened << url;
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        boxes.clear();
        // An open frmVersion is only brought forward and keeps its layout, so it is closed to make
        // each case's address take effect.
        CloseCheckerWindows();
        QWidget* w = newVersionWindow(c.url);
        ASSERT_TRUE(w);
        Child<QPushButton>(w, "cmdViewWeb")->click();
        EXPECT_EQ(opened.size(), c.opened ? 1 : 0);
        if (c.opened) {
            // Compared ignoring case, so the upper-case address passes whether or not its case is
            // kept.
            EXPECT_EQ(opened.value(0).toLower(), QString(c.url).toLower());
            EXPECT_EQ(boxes.count(), 0);
        } else {
            // The prompts recorded by the scripted boxes must be exactly this one message, with
            // the rejected address filled in.
            EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("Error opening URL %1. Your browser may not be set up to "
                                                                  "automatically open.")
                                                       .arg(c.url)});
        }
        EXPECT_TRUE(w->isVisible());  // the window stays open
    }
}

TEST_F(VersionWindows, ReturnPressesTheFocusedButton)
{
    QStringList opened;
    SetUrlOpenHandler([&](const QString& url) {
        opened << url;
        return true;
    });
    QWidget* w = newVersionWindow();
    ASSERT_TRUE(w);
    w->activateWindow();
    // Key presses reach only the active window; this waits up to 2000 ms for the window manager to
    // activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000));
    auto* web = Child<QPushButton>(w, "cmdViewWeb");
    web->setFocus();
    QTest::keyClick(web, Qt::Key_Return);
    // Return on the focused View Website opens the address newVersionWindow scripted.
    EXPECT_EQ(opened, QStringList{"http://www.velmora.example/get"});
}

TEST_F(VersionWindows, TheMessageWindowKeepsItsMinimumSizeAndStretchesItsText)
{
    // Eighty lines of 60 characters each, ended by "\r\n", which is enough to need a vertical
    // scroll range.
    checker->setMessage(QString(60, 'x').append("\r\n").repeated(80));
    checker->ShowMessages();
    QWidget* m = VisibleWindow("frmMessages");
    ASSERT_TRUE(m);
    auto* box = Child<QPlainTextEdit>(m, "txtMessages");
    // The window refuses 10 x 10. Its minimum is at least 2000 by 1000 twips, with 15 twips of
    // slack for pixel rounding.
    m->resize(10, 10);
    EXPECT_GE(PixelsToTwips(m->height()), 2000 - 15);
    EXPECT_GE(PixelsToTwips(m->width()), 1000 - 15);
    // The gap from the text box's right edge to the window's edge stays the same after growing by
    // 200 x 100, so the box stretches with the window.
    const int right = m->width() - box->geometry().right();
    m->resize(m->width() + 200, m->height() + 100);
    EXPECT_EQ(m->width() - box->geometry().right(), right);
    EXPECT_GT(box->verticalScrollBar()->maximum(), 0);  // long text scrolls

    // Releasing the checker closes its windows.
    checker.reset();
    // Releasing the checker at the line above is enough to close the message window.
    EXPECT_FALSE(VisibleWindow("frmMessages"));
}

TEST(OrvantaLibrary, RegistersItsClassAndTypeLibrary)
{
    const QString lib = com::LibraryFileForProgId(QStringLiteral("Orvanta.CWebVersion"));
    ASSERT_FALSE(lib.isEmpty()) << "liborvanta.so not found in " << qPrintable(com::LibrarySearchFolders().join(", "));
    // The class is unregistered first, so the empty CLSID shows that creating the object by its
    // ProgID registers the library again.
    ASSERT_EQ(com::UnregisterServer(lib), com::S_OK);
    EXPECT_EQ(com::ClsidFromProgId("Orvanta.CWebVersion"), "");
    QString why;
    auto checker = com::CreateObject<ICWebVersion>(QStringLiteral("Orvanta.CWebVersion"), &why);
    ASSERT_TRUE(checker) << qPrintable(why);
    EXPECT_EQ(com::ClsidFromProgId("Orvanta.CWebVersion"), ICWebVersion::CLSID);
    EXPECT_EQ(com::ProgIdFromClsid(ICWebVersion::CLSID), "Orvanta.CWebVersion");
    // Canonical paths are compared so that links or relative forms of the same file match.
    EXPECT_EQ(QFileInfo(com::ServerOfClass(ICWebVersion::CLSID)).canonicalFilePath(), QFileInfo(lib).canonicalFilePath());
    const QString typeLib = QStringLiteral("{6F53EB02-FDA3-4DB2-B7F1-BC868846277D}");
    EXPECT_EQ(GetSetting("Classes", typeLib, "Name"), "Orvanta");
    EXPECT_EQ(GetSetting("Classes", typeLib, "Version"), "2.4");
    EXPECT_EQ(GetSetting("Classes", typeLib, "HelpString"), "Velmora Software Orvanta");
    EXPECT_EQ(GetSetting("Classes", typeLib, "FileVersion"), "1.00.0019");
    // S_FALSE while an object from the library is alive; S_OK once the checker is released below.
    EXPECT_EQ(com::CanUnloadServer(lib), com::S_FALSE);

    // A new object's values.
    EXPECT_EQ(checker->NumDays(), 1);
    EXPECT_FALSE(checker->DailyCheck());
    EXPECT_FALSE(checker->ShowTerminal());
    EXPECT_FALSE(checker->UseProxy());
    EXPECT_EQ(checker->ProxyPort(), 0);
    EXPECT_EQ(checker->CGIURL(), "");
    EXPECT_EQ(checker->GetMyVersion(), "1.0.0019");
    // Creating the object does not show frmVersion.
    EXPECT_FALSE(VisibleWindow("frmVersion"));  // made, not shown
    checker.reset();
    EXPECT_EQ(com::CanUnloadServer(lib), com::S_OK);
}

// Another build of the program (a second clone, an older installation) shares
// the per-user class registry: its libraries may be the ones registered when
// this build starts. This build still loads and registers its own.
TEST(OrvantaLibrary, TheProgramLoadsItsOwnLibrariesWhateverTheRegistryNames)
{
    // A temporary folder stands for the other build's installation.
    const QString other = testenv::MakeTempDir();
    struct Class {
        const char* progId;
        const char* clsid;
        const char* name;
        QString own;
    } classes[] = {
        {ICHTTP::ProgID, ICHTTP::CLSID, "CHTTP", {}},
        {ICookies::ProgID, ICookies::CLSID, "Cookies", {}},
        {ICCookie::ProgID, ICCookie::CLSID, "CCookie", {}},
        {ICWebVersion::ProgID, ICWebVersion::CLSID, "CWebVersion", {}},
    };
    for (Class& c : classes) {
        // Each class's own library path is resolved before the other build's entries replace the
        // registry's.
        c.own = QFileInfo(com::LibraryFileForProgId(QString::fromLatin1(c.progId))).canonicalFilePath();
        ASSERT_FALSE(c.own.isEmpty()) << c.progId;
        // The other build's copy of the library, registered by its program.
        const QString copy = other + "/" + QFileInfo(c.own).fileName();
        // Several classes can share one library file, so each file is copied only once.
        if (!QFileInfo::exists(copy)) {
            ASSERT_TRUE(QFile::copy(c.own, copy));
        }
        // Points the registry entry for the class at the other build's copy.
        com::RegisterClassEntry({c.progId, c.clsid, c.name, "another build"}, copy);
    }

    QString why;
    // Each CreateObject must load this build's library and put it back into the registry, as the
    // loop after these calls checks.
    auto http = com::CreateObject<ICHTTP>(QString::fromLatin1(ICHTTP::ProgID), &why);
    ASSERT_TRUE(http) << qPrintable(why);
    auto checker = com::CreateObject<ICWebVersion>(QString::fromLatin1(ICWebVersion::ProgID), &why);
    ASSERT_TRUE(checker) << qPrintable(why);
    EXPECT_TRUE(com::CreateObject<ICookies>(QString::fromLatin1(ICookies::ProgID), &why)) << qPrintable(why);

    // The registry now names this build's libraries ...
    for (const Class& c : classes)
        EXPECT_EQ(QFileInfo(com::ServerOfClass(c.clsid)).canonicalFilePath(), c.own) << c.progId;
    // ... and the process maps them, and nothing of the other build.
    QFile maps("/proc/self/maps");
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    QStringList mapped;
    // In each maps line the path starts at the first '/'; lines without a path, such as anonymous
    // mappings, are skipped.
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0) continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        const QString name = QFileInfo(path).fileName();
        // Keeps this build's two library names and anything under the other build's folder.
        if (name == "libweblane.so" || name == "liborvanta.so" || path.startsWith(other)) mapped << path;
    }
    // A library mapped in several segments appears once.
    mapped.removeDuplicates();
    // Exactly two libraries, and none from the other folder; each must be the library of CHTTP or
    // of CWebVersion.
    EXPECT_EQ(mapped.size(), 2) << qPrintable(mapped.join("\n"));
    for (const QString& path : mapped) {
        EXPECT_FALSE(path.startsWith(other)) << qPrintable(path);
        EXPECT_TRUE(path == classes[0].own || path == classes[3].own) << qPrintable(path);
    }
}
