// The main window's commands: the menu bar and the tray menu read back as
// tables, the toolbar's keys and what each click runs, the web-page buttons,
// View Quotes and the new-quotes alert, the mail commands, and the tray icon
// (minimise to the tray, back, and Quit from its menu); the traffic window's
// check mark, and F1 in every window.
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "ShellFixture.h"
#include "common/VersionText.h"
#include "common/ui/frmTerminal.h"
#include "dialogs/MainWindowHooks.h"
#include "dialogs/OptionsQuoteServerTab.h"
#include "dialogs/TabStrip.h"
#include "dialogs/frmMail.h"
#include "dialogs/frmMessage.h"
#include "dialogs/frmNews.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmPortfolio.h"
#include "dialogs/frmQuotes1.h"
#include "dialogs/frmSchedule.h"
#include "model/NewsStories.h"
#include "platform/UrlOpener.h"
#include "shell/Help.h"
#include "shell/SettingsFrame.h"
#include "shell/TrayIcon.h"
#include "shell/frmAbout.h"
#include "support/ActivityLines.h"
#include "update/CommRun.h"
#include "update/NewQuotes.h"
#include "update/POP.h"

using namespace shelltest;

namespace {

// One line per item: name | caption | access key | on/off [| checked/unchecked];
// "---" for a separator; the items of a submenu indented under it.
QStringList ReadMenu(const QMenu* menu, const QString& indent = QString())
{
    QStringList out;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            out << indent + "---";
            continue;
        }
        QString line = indent + (a->menu() ? a->menu()->objectName() : a->objectName()) + " | " + a->text() + " | " +
                       QKeySequence::mnemonic(a->text()).toString() + " | " + (a->isEnabled() ? "on" : "off");
        if (a->isCheckable()) line += a->isChecked() ? " | checked" : " | unchecked";
        out << line;
        if (a->menu()) out << ReadMenu(a->menu(), indent + "  ");
    }
    return out;
}

// The menu bar: each menu's line, then its items indented.
QStringList ReadMenuBar(QMenuBar* bar)
{
    QStringList out;
    for (QAction* a : bar->actions()) {
        out << a->menu()->objectName() + " | " + a->text() + " | " + QKeySequence::mnemonic(a->text()).toString() +
                   " | " + (a->isEnabled() && a->menu()->isEnabled() ? "on" : "off");
        out << ReadMenu(a->menu(), "  ");
    }
    return out;
}

std::string Lines(const QStringList& l)
{
    return l.join('\n').toStdString();
}

// Records the addresses handed to the desktop.
class RecordedUrls {
public:
    RecordedUrls()
    {
        SetUrlOpenHandler([this](const QString& url) {
            urls << url;
            return accept;
        });
    }
    ~RecordedUrls() { SetUrlOpenHandler(nullptr); }
    QStringList urls;
    bool accept = true;
};

// The tray as the tests see it: what was added, changed and deleted.
struct TrayRecord {
    int made = 0;
    int adds = 0;
    QList<qint64> icons;  // cache keys of the pictures given, in order
    QString tip;
    bool shown = false;
    int deletes = 0;
    TrayIcon* icon = nullptr;
};

class FakeTray : public TrayIcon {
public:
    explicit FakeTray(TrayRecord& r) : m_r(r) { m_r.icon = this; }
    ~FakeTray() override { m_r.icon = nullptr; }
    void Add(const QIcon& icon, const QString& tip) override
    {
        ++m_r.adds;
        m_r.icons << icon.cacheKey();
        m_r.tip = tip;
        m_r.shown = true;
    }
    void Modify(const QIcon& icon) override
    {
        if (m_r.shown) m_r.icons << icon.cacheKey();
    }
    void Delete() override
    {
        ++m_r.deletes;
        m_r.shown = false;
    }
    bool IsShown() const override { return m_r.shown; }
    void Send(int code) { Q_EMIT Notify(code); }

private:
    TrayRecord& m_r;
};

class MainWindowMenus : public RunningProgram {
protected:
    void SetUp() override
    {
        SetTrayIconFactory([this] {
            ++tray.made;
            return std::make_unique<FakeTray>(tray);
        });
        SetSystemTrayAvailableOverride(true);
        RunningProgram::SetUp();
        SetUpdateCycleHandler([this](bool paging, bool quick, bool scheduled) {
            cycles << QString("%1,%2,%3").arg(paging).arg(quick).arg(scheduled);
        });
        StatusBox().setText(QString());
    }
    void TearDown() override
    {
        RunningProgram::TearDown();
        SetTrayIconFactory(nullptr);
        SetSystemTrayAvailableOverride(std::nullopt);
    }
    QWidget* ToolbarWidget(const QString& key) { return window->tlbMain->widgetForAction(window->ToolbarButton(key)); }
    void Minimise()
    {
        window->setWindowState(Qt::WindowMinimized);
        QApplication::processEvents();
    }

    TrayRecord tray;
    QStringList cycles;
    RecordedUrls opened;
};

class MainWindowWithoutDocument : public MainWindowMenus {
protected:
    MainWindowWithoutDocument() { withStartupDocument = false; }
};

const QStringList kHelpMenu = {
    "  mnuHelpContents | &Contents | Alt+C | on",
    "  mnuHelpSearch | &Search for help on... | Alt+S | on",
    "  ---",
    "  mnuAbout | About Quorvane |  | on",
    "  mnuCheckUpdates | Check for Updates |  | on",
    "  mnuUpdateServers | Update Server Files |  | on",
    "  mnuWeb | Web Site... |  | on",
    "    mnuTroubleFAQ | Troubleshooting FAQ |  | on",
    "    mnuKnownProblems | Know Problems |  | on",
    "    mnuBug | Submit a Bug Report |  | on",
    "  ---",
    "  mnuShowHTTP | Show HTTP Data |  | on",
    "  mnuDiagnostics | Show Terminal Window |  | on | unchecked",
};

QStringList MenuBarTable(const char* documentMenus, const char* mailMenu)
{
    const QString d = documentMenus;
    QStringList t = {
        "mnuFile | &File | Alt+F | on",
        "  mnuNew | &New | Alt+N | on",
        "  mnuOpen | &Open | Alt+O | on",
        "  mnuSave | &Save | Alt+S | on",
        "  mnuSaveAs | Save As... |  | on",
        "  ---",
        "  mnuExit | E&xit | Alt+X | on",
        "mnuEdit | &Edit | Alt+E | " + d,
        "  mnuPortfolio | &Portfolio... | Alt+P | on",
        "  mnuEvent | E&vents... | Alt+V | off",
        "mnuPaging | &Paging | Alt+P | " + d,
        "  mnuSend | &Send Immediate Message | Alt+S | on",
        "  ---",
        "  mnuSchedule | Schedule... |  | on",
        "mnuMail | &Mail | Alt+M | " + QString(mailMenu),
        "  mnuCheckMail | Check Mail Now |  | on",
        "  mnuMailViewer | Mail Viewer |  | on",
        "mnuSettings | &Settings | Alt+S | " + d,
        "  mnuOptions | &Options | Alt+O | on",
        "mnuHelp | &Help | Alt+H | on",
    };
    return t + kHelpMenu;
}

} // namespace

// ------------------------------------------------------------------ the menus as tables

TEST_F(MainWindowMenus, MenuBarWithADocument)
{
    ASSERT_FALSE(g_sDocumentPath.isEmpty());
    const char* mail = g_iQuoteService >= 1 ? "on" : "off";
    EXPECT_EQ(Lines(ReadMenuBar(window->menuBar())), Lines(MenuBarTable("on", mail)));

    // The Mail menu and the tray's View Mail follow the quote service (the options dialog's save says which).
    EnableMailMenus(false);
    EXPECT_FALSE(window->mnuMail->isEnabled());
    EXPECT_FALSE(window->mnuviewMail->isEnabled());
    EnableMailMenus(true);
    EXPECT_TRUE(window->mnuMail->isEnabled());
    EXPECT_TRUE(window->mnuviewMail->isEnabled());
}

TEST_F(MainWindowWithoutDocument, MenuBarWithoutADocument)
{
    ASSERT_TRUE(g_sDocumentPath.isEmpty());
    const char* mail = g_iQuoteService >= 1 ? "on" : "off";
    EXPECT_EQ(Lines(ReadMenuBar(window->menuBar())), Lines(MenuBarTable("off", mail)));

    // New opens the three document menus.
    window->mnuNew->trigger();
    EXPECT_EQ(ReadMenuBar(window->menuBar()), MenuBarTable("on", mail));
}

TEST_F(MainWindowMenus, TrayMenuFollowsTheSwitches)
{
    g_bScheduleEnabled = -1;
    g_bPagingEnabled = 0;
    window->SyncEnableSwitches();
    const QStringList expected = {
        "mnuViewQuotes | View Quotes |  | on",
        "mnuViewNews | View News |  | on",
        QString("mnuviewMail | View Mail |  | ") + (g_iQuoteService >= 1 ? "on" : "off"),
        "---",
        "mnuEnableSchedule | Enable Schedule |  | on | checked",
        "mnuEnablePaging | Enable Paging |  | on | unchecked",
        "---",
        "mnuOptions2 | Options |  | on",
        "---",
        "mnuQuitPopup | Quit |  | on",
    };
    EXPECT_EQ(Lines(ReadMenu(window->mnuPopup)), Lines(expected));
    EXPECT_EQ(window->mnuPopup->title(), "&Popup");
    for (QAction* a : window->menuBar()->actions()) EXPECT_NE(a->menu(), window->mnuPopup);
}

// Turning paging on from the tray menu: the check box, the check mark, the
// paging label and the document-changed flag all follow.
TEST_F(MainWindowMenus, EnablePagingFromTheTrayMenu)
{
    g_bPagingEnabled = 0;
    g_bSMTPPaging = 0;
    window->SyncEnableSwitches();
    window->UpdateSettings();
    g_bDocumentModified = 0;
    ASSERT_EQ(window->Frame2->lblPaging->text(), "None");

    window->mnuEnablePaging->trigger();
    EXPECT_EQ(g_bPagingEnabled, -1);
    EXPECT_TRUE(window->chkPageEnable->isChecked());
    EXPECT_TRUE(window->mnuEnablePaging->isChecked());
    EXPECT_EQ(window->Frame2->lblPaging->text(), "Direct Dial");
    EXPECT_EQ(g_bDocumentModified, -1);

    // Enable Schedule off: the schedule stops, the clock keeps going.
    g_bScheduleEnabled = -1;
    window->SyncEnableSwitches();
    ASSERT_TRUE(window->tmrMinute.isActive());
    window->mnuEnableSchedule->trigger();
    EXPECT_EQ(g_bScheduleEnabled, 0);
    EXPECT_FALSE(window->chkScheduleEnable->isChecked());
    EXPECT_TRUE(window->tmrMinute.isActive());
}

// ------------------------------------------------------------------ the toolbar

TEST_F(MainWindowMenus, ToolbarKeysInOrderWithTheirToolTips)
{
    QStringList got;
    for (QAction* a : window->tlbMain->actions()) got << a->data().toString() + " | " + a->toolTip();
    const QStringList expected = {
        "open | Open an existing file", "save | Save file",         "portfolio | Portfolio",
        "schedule | Quote update schedule", "update | Update quotes now", "quotes | View quotes",
        "news | Stock News",            "mail | View mail",         "page | Send a page",
        "options | Quorvane options",   "help | Online help",
    };
    EXPECT_EQ(Lines(got), Lines(expected));
    for (QAction* a : window->tlbMain->actions()) EXPECT_FALSE(a->icon().isNull()) << a->data().toString().toStdString();
    EXPECT_EQ(window->tlbMain->toolButtonStyle(), Qt::ToolButtonIconOnly);
    SetToolbarStyle(window->tlbMain, 2);
    EXPECT_EQ(window->tlbMain->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    SetToolbarStyle(window->tlbMain, 7);  // any other value is style 1
    EXPECT_EQ(window->tlbMain->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// A click on each button runs its key's action.
TEST_F(MainWindowMenus, EachToolbarClickRunsItsAction)
{
    g_iQuoteService = 2;
    g_bPagingEnabled = -1;
    g_iMailCount = 0;
    g_bMailWaiting = true;
    g_bGetMail = -1;
    window->UpdateEmailDisplay();
    g_bDocumentModified = 0;
    const QString saved = g_sDocumentPath;

    struct Case {
        const char* key;
        std::function<bool()> ran;
    } cases[] = {
        {"open", [&] { return dialogs.asked().size() == 1 && dialogs.asked().at(0).title == "Open File"; }},
        {"save", [&] { return ReadFile(saved).size() > 100 && dialogs.asked().isEmpty(); }},
        {"portfolio", [] { return frmPortfolio::Loaded() && frmPortfolio::Loaded()->isVisible(); }},
        {"schedule", [] { return frmSchedule::Loaded() && frmSchedule::Loaded()->isVisible(); }},
        {"update", [&] { return cycles == QStringList{"1,0,0"}; }},
        {"quotes", [] { return frmQuotes1::Loaded() && frmQuotes1::Loaded()->isVisible(); }},
        {"news", [] { return frmNews::Loaded() && frmNews::Loaded()->isVisible(); }},
        {"mail", [&] { return boxes.prompts() == QStringList{"Mailbox is empty"}; }},
        {"page", [] { return frmMessage::Loaded() && frmMessage::Loaded()->isVisible(); }},
        {"options", [] { return frmOptions::Loaded() && frmOptions::Loaded()->isVisible(); }},
        {"help", [&] { return opened.urls == QStringList{HelpAddress(0)}; }},
    };
    QFile::remove(saved);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        dialogs.clear();
        boxes.clear();
        opened.urls.clear();
        QWidget* button = ToolbarWidget(c.key);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(c.ran());
        // Options held the minute timer: close it before the next key.
        if (frmOptions* o = frmOptions::Loaded()) o->close();
    }
    EXPECT_TRUE(opened.urls.first().endsWith("#contents"));
}

// The "update" key starts a cycle only for an Internet quote service; a key
// not in the table does nothing.
TEST_F(MainWindowMenus, UpdateKeyOnlyForInternetServices)
{
    const struct {
        qint16 service;
        qint16 paging;
        QStringList cycles;
    } cases[] = {{0, -1, {}}, {1, -1, {}}, {2, 0, {"0,0,0"}}, {3, -1, {"1,0,0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        cycles.clear();
        g_iQuoteService = c.service;
        g_bPagingEnabled = c.paging;
        window->tlbMain_ButtonClick("update");
        EXPECT_EQ(cycles, c.cycles);
    }
    cycles.clear();
    window->tlbMain_ButtonClick("refresh");
    EXPECT_TRUE(cycles.isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

// With the shipped document the selected quote service is a withdrawn one:
// the update key runs no update, and says why and where to choose another
// service, in the activity box and the activity log. The captions it names
// are the menu's and the options window's own.
TEST_F(MainWindowMenus, UpdateWithTheShippedDocumentSaysWhyNothingIsFetched)
{
    ASSERT_EQ(g_iQuoteService, 0);
    QTest::mouseClick(ToolbarWidget("update"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(cycles.isEmpty());
    const QString line = "Quote service \"Lakeshore Dial-In Quotes\" is no longer offered, so Update fetches "
                         "nothing. Choose another Default Stock Server in Settings > Options > Quote Server.";
    EXPECT_EQ(Lines(testenv::ActivityLines()), Lines({line}));
    EXPECT_TRUE(ReadFile(folder + "/activity.txt").contains(line.toLatin1()));
    EXPECT_EQ(boxes.count(), 0);

    EXPECT_EQ(window->mnuSettings->title(), "&Settings");
    EXPECT_EQ(window->mnuOptions->text(), "&Options");
    window->ShowOptions();
    frmOptions* options = frmOptions::Loaded();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->tbsServer->tabText(1), "Quote Server");
    EXPECT_EQ(options->QuoteServers->Label1->text(), "Default Stock Server");
    options->close();
}

// An Internet service that cannot fetch (no page definition, no address, a
// row without a name) is named before the update runs; one that can is not.
TEST_F(MainWindowMenus, UpdateKeyNamesAnUnusableService)
{
    const QString choose = " Choose another Default Stock Server in Settings > Options > Quote Server.";
    const struct {
        const char* what;
        qint16 service;
        std::function<void()> spoil;
        QString line;
    } cases[] = {
        {"withdrawn, second row", 1, [] {},
         "Quote service \"Meadowbrook Modem Quotes\" is no longer offered, so Update fetches nothing." + choose},
        {"usable", 2, [] {}, ""},
        {"no address", 4, [] { g_StockQuoteServers.Item("Cedarpoint Finance")->URL = " "; },
         "Quote service \"Cedarpoint Finance\" has no quote page address in servers.dat, so no quote can be "
         "fetched through it." + choose},
        {"no page definition", 3,
         [] {
             const auto kept = g_StockQuoteServers.Item("Amberline Quotes");
             g_StockQuoteServers.Clear();
             g_StockQuoteServers.Add(kept, kept->ServerName);
         },
         "Quote service \"Bluegate Markets\" has no stock quote page in servers.dat, so no quote can be fetched "
         "through it." + choose},
        {"row without a name", 12, [] { g_QuoteServices[12].Name.clear(); },
         "The selected quote service (row 12) is not in server.dat, so no quote can be fetched through it." + choose},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        cycles.clear();
        StatusBox().setText(QString());
        g_iQuoteService = c.service;
        g_bPagingEnabled = 0;
        window->tlbMain_ButtonClick("update");
        EXPECT_EQ(Lines(testenv::ActivityLines()), Lines(c.line.isEmpty() ? QStringList{} : QStringList{c.line}));
        // Withdrawn services run no update; every other one still does (its
        // stocks may name services of their own).
        EXPECT_EQ(cycles, c.service < 2 ? QStringList{} : QStringList{"0,0,0"});
    }
}

// ------------------------------------------------------------------ menu items

// Every item opens its window or page (modeless) or says why not.
TEST_F(MainWindowMenus, MenuItemsOpenTheirWindowsAndPages)
{
    g_iQuoteService = 2;
    EnableMailMenus(true);
    g_iMailCount = 0;
    const QString site = "http://www.velmora.example";
    struct Case {
        QAction* item;
        std::function<bool()> ran;
    } cases[] = {
        {window->mnuPortfolio, [] { return frmPortfolio::Loaded() && frmPortfolio::Loaded()->isVisible(); }},
        {window->mnuSend, [] { return frmMessage::Loaded() && frmMessage::Loaded()->isVisible(); }},
        {window->mnuSchedule, [] { return frmSchedule::Loaded() && frmSchedule::Loaded()->isVisible(); }},
        {window->mnuMailViewer, [&] { return boxes.prompts() == QStringList{"Mailbox is empty"}; }},
        {window->mnuviewMail, [&] { return boxes.prompts() == QStringList{"Mailbox is empty"}; }},
        {window->mnuOptions, [] { return frmOptions::Loaded() && frmOptions::Loaded()->isVisible(); }},
        {window->mnuOptions2, [] { return frmOptions::Loaded() && frmOptions::Loaded()->isVisible(); }},
        {window->mnuViewNews, [] { return frmNews::Loaded() && frmNews::Loaded()->isVisible(); }},
        {window->mnuAbout, [] { return frmAbout::Loaded() && frmAbout::Loaded()->isVisible(); }},
        {window->mnuHelpContents, [&] { return opened.urls == QStringList{HelpAddress(0)}; }},
        {window->mnuHelpSearch, [&] { return opened.urls == QStringList{HelpAddress(kHelpIndex)}; }},
        {window->mnuTroubleFAQ, [&] { return opened.urls == QStringList{site + "/quorvane/faq.html"}; }},
        {window->mnuKnownProblems, [&] { return opened.urls == QStringList{site + "/quorvane/bugs.html"}; }},
        {window->mnuBug, [&] { return opened.urls == QStringList{site + "/quorvane/bugreport.html"}; }},
        {window->mnuDiagnostics, [] { return g_bShowTerminal; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        boxes.clear();
        opened.urls.clear();
        c.item->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(c.ran());
        if (frmOptions* o = frmOptions::Loaded()) o->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(HelpAddress(kHelpIndex).endsWith("#index"));

    // The mail viewer opens once a message is there.
    g_iMailCount = 1;
    boxes.clear();
    window->mnuMailViewer->trigger();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(frmMail::Loaded() && frmMail::Loaded()->isVisible());
}

// The maker's web site is a setting.
TEST_F(MainWindowMenus, WebSiteItemsUseTheConfiguredSite)
{
    SaveSetting(AppTitle(), "WebSite", "Address", "https://help.example.test/");
    window->mnuBug->trigger();
    DeleteSetting(AppTitle(), "WebSite");
    EXPECT_EQ(opened.urls, QStringList{"https://help.example.test/quorvane/bugreport.html"});
}

// About shows the window, puts the normal icon back and the document in the caption.
TEST_F(MainWindowMenus, AboutPutsTheNormalIconBack)
{
    SetAlertIndicator(true);
    window->mnuAbout->trigger();
    EXPECT_EQ(window->windowIcon().cacheKey(), window->NormalIcon().cacheKey());
    EXPECT_EQ(window->windowTitle(), "Quorvane - " + g_sDocumentPath);
}

// Check Mail Now: nothing for the modem service; refused while another run
// holds the line, which keeps its connection.
TEST_F(MainWindowMenus, CheckMailNow)
{
    g_iQuoteService = 1;
    window->mnuCheckMail->trigger();
    EXPECT_TRUE(testenv::ActivityLines().isEmpty());

    g_iQuoteService = 2;
    {
        CommRun running("Update");
        ASSERT_TRUE(running.acquired());
        window->mnuCheckMail->trigger();
        EXPECT_EQ(testenv::ActivityLines(), QStringList{CommRunRefusedText("Mail check")});
        EXPECT_EQ(CommRunName(), "Update");
        EXPECT_TRUE(window->tmrMinute.isActive());
    }
    EXPECT_FALSE(CommRunActive());
}

// Check for Updates and Update Server Files while an update or mail check
// runs: refused with a status line, the running one left alone.
TEST_F(MainWindowMenus, NetworkCommandsRefusedWhileARunIsGoing)
{
    for (const char* running : {"Update", "Mail check"}) {
        for (QAction* item : {window->mnuCheckUpdates, window->mnuUpdateServers}) {
            SCOPED_TRACE(std::string(running) + " / " + item->objectName().toStdString());
            StatusBox().setText(QString());
            CommRun run(running);
            ASSERT_TRUE(run.acquired());
            item->trigger();
            EXPECT_EQ(testenv::ActivityLines(), QStringList{CommRunRefusedText(item->text())});
            EXPECT_EQ(CommRunName(), running);
        }
    }
}

// Check for Updates without a connection: the status line, the progress
// window closes and the minute timer runs again.
TEST_F(MainWindowMenus, CheckForUpdatesWithoutAConnection)
{
    g_iConnectionType = 0;  // dial-up, and no dial-up service on this machine
    SetDialUpAvailableOverride(false);
    window->mnuCheckUpdates->trigger();
    EXPECT_TRUE(testenv::ActivityLines().contains("Internet: Connection was not established..."))
        << Lines(testenv::ActivityLines());
    EXPECT_FALSE(testenv::ActivityLines().contains("Internet: Connection established..."));
    EXPECT_TRUE(window->tmrMinute.isActive());
    EXPECT_FALSE(CommRunActive());
}

// ------------------------------------------------------------------ the web buttons

TEST_F(MainWindowMenus, WebButtonsOpenTheirPages)
{
    const struct {
        const char* name;
        const char* caption;
        const char* toolTip;
        const char* address;
    } cases[] = {
        {"cmdYahoo", "Yahoo! Finance", "Yahoo! Finance Home Page", "http://finance.yahoo.com"},
        {"cmdPCQuote", "PCQuote", "PCQuote Home Page", "http://www.pcquote.com"},
        {"cmdCBOE", "CBOE", "Chicago Board Options Exchange Quotes Page", "http://www.cboe.com/cgi-bin/cboeopt.exe?"},
        {"cmdEtrade", "E*Trade", "E*Trade Customer Main Page", "https://us.etrade.com/cgi-bin/cgitrade/MainMenu"},
        {"cmdQuoteCom", "Amberline.example", "Amberline.example Home Page", "http://www.amberline.example"},
        {"cmdMarketWatch", "Market Watch ", "CBS Marketwatch Home Page",
         "http://www.marketwatch.com/news/newsroom.htx"},
    };
    QStringList order;
    for (QToolButton* b : window->picWWWButtons->findChildren<QToolButton*>()) order << b->objectName();
    EXPECT_EQ(order, (QStringList{"cmdYahoo", "cmdPCQuote", "cmdCBOE", "cmdEtrade", "cmdQuoteCom", "cmdMarketWatch"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = window->picWWWButtons->findChild<QToolButton*>(c.name);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->toolTip(), c.toolTip);
        opened.urls.clear();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(opened.urls, QStringList{c.address});
    }

    // A host set by the user counts at the next click.
    SaveSetting(AppTitle(), "WebButtons", "CBOE", "http://127.0.0.1:8123/");
    opened.urls.clear();
    QTest::mouseClick(window->picWWWButtons->findChild<QToolButton*>("cmdCBOE"), Qt::LeftButton);
    DeleteSetting(AppTitle(), "WebButtons");
    EXPECT_EQ(opened.urls, QStringList{"http://127.0.0.1:8123/cgi-bin/cboeopt.exe?"});
}

TEST_F(FreshStart, WebButtonsHiddenByWWWButtonsZero)
{
    InitAppPath();
    SaveSetting(AppTitle(), "Settings", "WWWButtons", "0");
    frmMain w;
    ASSERT_TRUE(w.Load());
    EXPECT_FALSE(w.picWWWButtons->isVisible());
    EXPECT_TRUE(w.Frame2->isVisible());
}

// ------------------------------------------------------------------ View Quotes and the alert

// Looking at the quotes clears the alert; with no viewer to show (a modem
// quote service) the alert stays on.
TEST_F(MainWindowMenus, ViewQuotesClearsTheAlertOnlyWhenTheViewerShows)
{
    const struct {
        qint16 service;
        bool shown;
    } cases[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        if (frmQuotes1* v = frmQuotes1::Loaded()) v->close();
        QApplication::processEvents();
        g_iQuoteService = c.service;
        g_bNewQuotes = true;
        SetAlertIndicator(true);
        window->mnuViewQuotes->trigger();
        const bool shown = frmQuotes1::Loaded() && frmQuotes1::Loaded()->isVisible();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(g_bNewQuotes, !c.shown);
        EXPECT_EQ(window->tmrBlink.isActive(), !c.shown);
    }

    // A minimised viewer comes back to its normal state.
    frmQuotes1::Loaded()->showMinimized();
    window->ViewQuotes();
    EXPECT_FALSE(frmQuotes1::Loaded()->isMinimized());
}

TEST_F(MainWindowMenus, AlertBlinksAndClears)
{
    ASSERT_FALSE(window->tmrBlink.isActive());
    ASSERT_FALSE(window->picPager->isVisible());
    EXPECT_EQ(window->tmrBlink.interval(), 1500);
    EXPECT_EQ(window->picPager->toolTip(), "New quotes available...");

    SetAlertIndicator(true);
    EXPECT_TRUE(window->tmrBlink.isActive());
    EXPECT_EQ(window->windowIcon().cacheKey(), window->AlertIcon().cacheKey());
    QList<bool> blinks;
    for (int i = 0; i < 4; ++i) {
        window->tmrBlink_Timer();
        blinks << window->picPager->isVisible();
    }
    EXPECT_EQ(blinks, (QList<bool>{true, false, true, false}));
    window->tmrBlink_Timer();  // shown when the alert goes off

    SetAlertIndicator(false);
    EXPECT_FALSE(window->tmrBlink.isActive());
    EXPECT_FALSE(window->picPager->isVisible());
    EXPECT_EQ(window->windowIcon().cacheKey(), window->NormalIcon().cacheKey());
    EXPECT_NE(window->NormalIcon().cacheKey(), window->AlertIcon().cacheKey());
}

// With the quote viewer loaded, the alert asks it to redraw.
TEST_F(MainWindowMenus, AlertRefreshesALoadedViewer)
{
    frmQuotes1::LoadViewer();
    g_bRefreshQuotes = false;
    SetAlertIndicator(true);
    // The viewer's refresh tick drew the new quotes at once and cleared the request.
    EXPECT_FALSE(g_bRefreshQuotes);
    g_bRefreshQuotes = true;
    SetAlertIndicator(false);
    EXPECT_FALSE(g_bRefreshQuotes);
}

// ------------------------------------------------------------------ the mail indicator

TEST_F(MainWindowMenus, MailIndicator)
{
    const struct {
        bool waiting;
        qint16 service;
        qint16 getMail;
        bool shown;
        bool mailButton;
    } cases[] = {
        {true, 2, -1, true, true}, {true, 0, -1, true, false}, {true, 2, 0, true, false}, {false, 2, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.waiting << " " << c.service << " " << c.getMail);
        g_bMailWaiting = c.waiting;
        g_iQuoteService = c.service;
        g_bGetMail = c.getMail;
        window->UpdateEmailDisplay();
        EXPECT_EQ(window->pictMail->isVisible(), c.shown);
        EXPECT_EQ(window->lblMail->isVisible(), c.shown);
        EXPECT_EQ(window->ToolbarButton("mail")->isEnabled(), c.mailButton);
    }
    EXPECT_EQ(window->lblMail->text(), "You Have Mail");
    EXPECT_EQ(window->pictMail->toolTip(), "You have messages...");
}

// ------------------------------------------------------------------ the tray icon

TEST_F(MainWindowMenus, MinimiseToTheTrayAndBack)
{
    g_bSystemTray = true;
    Minimise();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->tlbMain->isVisibleTo(window.get()));
    ASSERT_EQ(tray.made, 1);
    EXPECT_EQ(tray.adds, 1);
    EXPECT_EQ(tray.tip, "Quorvane " + QString::number(VersionMajor()) + "." + QString::number(VersionMinor()));
    EXPECT_EQ(tray.icons.value(0), window->windowIcon().cacheKey());
    EXPECT_EQ(window->Tray(), tray.icon);

    // A double click brings the window back; the icon stays in the tray.
    static_cast<FakeTray*>(tray.icon)->Send(TrayIcon::DoubleClick);
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->tlbMain->isVisibleTo(window.get()));
    EXPECT_TRUE(tray.shown);

    // Minimise again: the same one icon, the window hidden again.
    Minimise();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(tray.made, 1);
    EXPECT_TRUE(tray.shown);

    // The alert reaches the tray's picture.
    SetAlertIndicator(true);
    EXPECT_EQ(tray.icons.last(), window->AlertIcon().cacheKey());
    SetAlertIndicator(false);
    EXPECT_EQ(tray.icons.last(), window->NormalIcon().cacheKey());

    // The right button shows the popup menu; other codes do nothing.
    static_cast<FakeTray*>(tray.icon)->Send(512);
    EXPECT_FALSE(window->mnuPopup->isVisible());
    static_cast<FakeTray*>(tray.icon)->Send(TrayIcon::RightButtonUp);
    EXPECT_TRUE(window->mnuPopup->isVisible());
    window->mnuPopup->hide();

    // The options dialog's save takes the icon away through the hook.
    Tray_Remove();
    EXPECT_FALSE(tray.shown);
    EXPECT_EQ(window->Tray(), nullptr);
}

// Without the tray option, or on a desktop without a tray, the window
// minimises normally (it stays on the task bar) and no icon is added.
TEST_F(MainWindowMenus, MinimiseWithoutATray)
{
    const struct {
        const char* name;
        bool option;
        bool trayAvailable;
    } cases[] = {{"tray option off", false, true}, {"no tray on this desktop", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window->showNormal();
        QApplication::processEvents();
        g_bSystemTray = c.option;
        SetSystemTrayAvailableOverride(c.trayAvailable);
        Minimise();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isMinimized());
        EXPECT_EQ(tray.made, 0);
        window->showNormal();
        EXPECT_FALSE(window->isMinimized());
    }
}

TEST_F(MainWindowMenus, QuitFromTheTrayMenu)
{
    g_bSystemTray = true;
    Minimise();
    ASSERT_TRUE(tray.shown);
    QSignalSpy unloaded(window.get(), &frmMain::unloaded);

    // Unsaved changes and Cancel in the save question: the program keeps running.
    g_bDocumentModified = -1;
    boxes.answer(vbCancel);
    window->mnuQuitPopup->trigger();
    EXPECT_EQ(boxes.prompts(), QStringList{"Save File Before Exiting?"});
    EXPECT_EQ(unloaded.count(), 0);
    EXPECT_FALSE(g_bCancelRequested);
    EXPECT_TRUE(tray.shown);

    // No changes: Quit ends the program and takes the icon out of the tray.
    boxes.clear();
    g_bDocumentModified = 0;
    window->mnuQuitPopup->trigger();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_FALSE(tray.shown);
    EXPECT_GE(tray.deletes, 1);
}

// Answering No to the save question also quits.
TEST_F(MainWindowMenus, QuitWithUnsavedChangesAnsweredNo)
{
    QSignalSpy unloaded(window.get(), &frmMain::unloaded);
    g_bDocumentModified = -1;
    boxes.answer(vbNo);
    window->mnuQuitPopup->trigger();
    EXPECT_EQ(unloaded.count(), 1);
}

// The check mark of "Show Terminal Window" follows the traffic window: on
// when shown from the menu, off once it is closed with its close box or
// hidden by other means.
TEST_F(MainWindowMenus, TerminalCheckMarkFollowsTheWindow)
{
    const struct {
        const char* how;
        std::function<void(frmTerminal*)> away;
    } cases[] = {
        {"close box", [](frmTerminal* t) { t->close(); }},
        {"hidden", [](frmTerminal* t) { t->hide(); }},
        {"unloaded", [](frmTerminal*) { UnloadTerminal(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        window->mnuDiagnostics->trigger();
        ASSERT_TRUE(TerminalLoaded());
        EXPECT_TRUE(LoadTerminal()->isVisible());
        EXPECT_TRUE(window->mnuDiagnostics->isChecked());
        c.away(LoadTerminal());
        QApplication::processEvents();
        EXPECT_FALSE(g_bShowTerminal);
        EXPECT_FALSE(window->mnuDiagnostics->isChecked());
    }
}

// F1 opens the help at its contents, as Help > Contents does, from the main
// window and from every other window: modeless ones, a modal one and a
// message box.
TEST_F(MainWindowMenus, F1OpensTheHelpFromEveryWindow)
{
    InstallHelpKey();
    g_iQuoteService = 2;
    EnableMailMenus(true);
    auto pressF1 = [](QWidget* w) {
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_F1);
    };
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } cases[] = {
        {"main window", [&] { return static_cast<QWidget*>(window.get()); }},
        {"portfolio", [] { return static_cast<QWidget*>(frmPortfolio::ShowPortfolio()); }},
        {"options", [&] {
             window->mnuOptions->trigger();
             return static_cast<QWidget*>(frmOptions::Loaded());
         }},
        {"quote viewer", [&] {
             window->mnuViewQuotes->trigger();
             return static_cast<QWidget*>(frmQuotes1::Loaded());
         }},
        {"news", [] { return static_cast<QWidget*>(frmNews::ShowViewer()); }},
        {"send a message", [] { return static_cast<QWidget*>(frmMessage::ShowMessage()); }},
        {"about", [&] {
             window->mnuAbout->trigger();
             return static_cast<QWidget*>(frmAbout::Loaded());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.urls.clear();
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        pressF1(w);
        EXPECT_EQ(opened.urls, QStringList{HelpAddress(0)});
        if (w != window.get()) w->close();
        QApplication::processEvents();
    }

    // The entry editor, shown modally from the portfolio window.
    opened.urls.clear();
    g_iPortfolioCount = 1;
    g_Portfolio[0].Ticker = "IBM";
    frmPortfolio* list = frmPortfolio::ShowPortfolio();
    list->lstPortfolio->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    bool modalSeen = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalSeen = true;
            pressF1(modal);
            modal->close();
        }
    });
    list->cmdEdit_Click();
    EXPECT_TRUE(modalSeen);
    EXPECT_EQ(opened.urls, QStringList{HelpAddress(0)});
    list->close();

    // A message box.
    opened.urls.clear();
    QMessageBox box(QMessageBox::Information, AppTitle(), "Done.", QMessageBox::Ok);
    pressF1(&box);
    EXPECT_EQ(opened.urls, QStringList{HelpAddress(0)});

    // Other keys, and F1 with a modifier, are the window's own.
    opened.urls.clear();
    QTest::keyClick(window.get(), Qt::Key_F2);
    QTest::keyClick(window.get(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(opened.urls.isEmpty());
    RemoveHelpKey();
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_TRUE(opened.urls.isEmpty());
}
