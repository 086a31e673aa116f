#include "shell/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "HTTP/ICHTTP.h"
#include "common/AppPath.h"
#include "common/CLogFile.h"
#include "common/Clock.h"
#include "common/StatusLine.h"
#include "common/ui/CheckBoxes.h"
#include "common/NumText.h"
#include "common/OpenURL.h"
#include "common/VersionText.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlace.h"
#include "common/ui/frmTerminal.h"
#include "dialogs/MainWindowHooks.h"
#include "dialogs/frmMail.h"
#include "dialogs/frmMessage.h"
#include "dialogs/frmNews.h"
#include "dialogs/frmOptions.h"
#include "dialogs/frmPortfolio.h"
#include "dialogs/frmQuotes1.h"
#include "dialogs/frmSchedule.h"
#include "model/DocumentFields.h"
#include "model/Global.h"
#include "model/NewsStories.h"
#include "model/PortfolioDocument.h"
#include "model/Quotes.h"
#include "model/RuntimeError.h"
#include "model/Securities.h"
#include "model/UpdateSettings.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "shell/AppIcons.h"
#include "shell/Help.h"
#include "shell/MarketsFrame.h"
#include "shell/SettingsFrame.h"
#include "shell/TrayIcon.h"
#include "shell/WebPages.h"
#include "shell/frmAbout.h"
#include "shell/frmIntro.h"
#include "shell/frmStatus.h"
#include "update/BusyScope.h"
#include "update/COMM.h"
#include "update/CommRun.h"
#include "update/HttpStep.h"
#include "update/ConnectedRun.h"
#include "update/MailCheck.h"
#include "update/MinuteTimer.h"
#include "update/ModemPort.h"
#include "update/NewQuotes.h"
#include "platform/SmtpControl.h"
#include "update/MailControls.h"
#include "update/POP.h"
#include "update/ProgressWindow.h"
#include "update/QuoteServiceCheck.h"
#include "update/RAS.h"
#include "update/Schedule.h"
#include "update/ServerFileUpdate.h"
#include "update/UpdateCycle.h"
#include "update/UserSettings.h"
#include "update/VersionCheck.h"
#include "update/frmRas.h"

namespace {

const QString kLoadError = QStringLiteral("frmMain:Load:: ");
const QString kCaptionPrefix = QStringLiteral("Quorvane - ");
// The document filter of the Open and Save As dialogs; the Save dialog of an
// untitled document offers the pattern alone.
const QString kDocumentFilter = QStringLiteral("Quorvane Files (*.pgr);;All Files (*)");
const QString kDocumentPattern = QStringLiteral("*.pgr");
const QString kDocumentSuffix = QStringLiteral("pgr");

constexpr int kMainWindowWidth = 7284;   // twips
constexpr int kMainWindowHeight = 5508;  // twips
constexpr double kSplashSeconds = 2.2;
constexpr int kMinuteMs = 60 * 1000;
// A minute tick this close before the next minute's start is early.
constexpr int kEarlyTickMs = 1000;
constexpr int kBlinkMs = 1500;
// How often a close that waits for a cancelled run looks whether it has ended.
constexpr int kCloseWaitMs = 100;

QString ErrorText(const std::exception& e)
{
    if (auto* r = dynamic_cast<const RuntimeError*>(&e))
        return r->description().isEmpty() ? RuntimeError::DescriptionOf(r->number()) : r->description();
    if (auto* c = dynamic_cast<const CommError*>(&e)) return c->text();
    return QString::fromLocal8Bit(e.what());
}

// One start-up step: a failure is reported with the start-up's prefix and the
// next step runs.
template <class F>
void Step(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        AddStatusLine(kLoadError + ErrorText(e));
    }
}

// One shut-down step: every step is attempted, a failing one is skipped.
template <class F>
void Quietly(F&& step)
{
    try {
        step();
    } catch (...) {
    }
}

FileDialogRequest DocumentRequest(FileDialogRequest::Kind kind, const QString& title)
{
    FileDialogRequest r;
    r.kind = kind;
    r.title = title;
    r.filter = kDocumentFilter;
    r.defaultSuffix = kDocumentSuffix;
    return r;
}

FileDialogRequest OpenRequest()
{
    return DocumentRequest(FileDialogRequest::Open, QStringLiteral("Open File"));
}

// Save As, and the close question's Save As for an untitled document.
FileDialogRequest SaveAsRequest()
{
    return DocumentRequest(FileDialogRequest::Save, QStringLiteral("Save File As"));
}

// Save of an untitled document.
FileDialogRequest SaveUntitledRequest()
{
    FileDialogRequest r = SaveAsRequest();
    r.filter = kDocumentPattern;
    return r;
}

// The toolbar's buttons in order: key, tool tip, picture.
struct ToolbarKey {
    const char* key;
    const char* toolTip;
    AppIcon icon;
};
constexpr ToolbarKey kToolbarKeys[] = {
    {"open", "Open an existing file", AppIcon::Open},
    {"save", "Save file", AppIcon::Save},
    {"portfolio", "Portfolio", AppIcon::Portfolio},
    {"schedule", "Quote update schedule", AppIcon::Schedule},
    {"update", "Update quotes now", AppIcon::Update},
    {"quotes", "View quotes", AppIcon::Quotes},
    {"news", "Stock News", AppIcon::News},
    {"mail", "View mail", AppIcon::Mail},
    {"page", "Send a page", AppIcon::Page},
    {"options", "Quorvane options", AppIcon::Options},
    {"help", "Online help", AppIcon::Help},
};

// The three pages of the maker's web site in the Help menu.
const QString kTroubleFAQPage = QStringLiteral("/quorvane/faq.html");
const QString kKnownProblemsPage = QStringLiteral("/quorvane/bugs.html");
const QString kBugReportPage = QStringLiteral("/quorvane/bugreport.html");

// The tray icon's tool tip: the program's title and its major.minor version.
QString TrayTip()
{
    return AppTitle() + QLatin1Char(' ') + QString::number(VersionMajor()) + QLatin1Char('.') +
           QString::number(VersionMinor());
}

} // namespace

// ------------------------------------------------------------------ the window

frmMain::frmMain()
{
    setObjectName("frmMain");
    setWindowTitle(AppTitle());
    m_normalIcon = LoadAppIcon(AppIcon::Program);
    m_alertIcon = LoadAppIcon(AppIcon::Alert);
    setWindowIcon(m_normalIcon);
    BuildMenus();
    BuildToolbar();
    // The check mark of "Show Terminal Window" follows the window.
    SetShowTerminalListener([this] { mnuDiagnostics->setChecked(g_bShowTerminal); });
    BuildControls();
    resize(TwipsToPixels(kMainWindowWidth), TwipsToPixels(kMainWindowHeight));

    m_statusView.attach(txtStatus);
    SetStatusBox(&m_statusBox);
    // Communication steps go to the progress window; the update pages through Comm1.
    InstallStatusWindow();
    SetModemPort(&Comm1);
    // The hourglass while the update code waits for a page.
    SetBusyPointerHandler([](bool busy) {
        if (busy) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else QGuiApplication::restoreOverrideCursor();
    });
    SetDocumentView(this);
    InstallMainWindowHooks();
    // The mail check redraws the mail indicator through this.
    SetEmailDisplayHandler([this] { UpdateEmailDisplay(); });
    // The quote run raises the new-quotes alert through this.
    SetAlertIndicatorHandler([this](bool bOn) { ShowAlert(bOn); });
    tmrBlink.setInterval(kBlinkMs);
    connect(&tmrBlink, &QTimer::timeout, this, &frmMain::tmrBlink_Timer);

    // The minute timer runs from the window's creation unless someone holds it.
    // Its ticks fall on the minutes (a coarse timer could be seconds off).
    tmrMinute.setTimerType(Qt::PreciseTimer);
    tmrMinute.setInterval(kMinuteMs);
    connect(&tmrMinute, &QTimer::timeout, this, [this] {
        // A tick that comes a moment before its minute waits for it.
        const int left = MsToNextMinute();
        if (left < kEarlyTickMs) {
            tmrMinute.setInterval(left);
            return;
        }
        tmrMinute_Timer();
    });
    SetMinuteTimerControl([this](bool run) {
        if (run)
            StartMinuteTimer();
        else
            tmrMinute.stop();
    });
    if (MinuteTimerFree()) StartMinuteTimer();

    m_closeWait.setInterval(kCloseWaitMs);
    connect(&m_closeWait, &QTimer::timeout, this, [this] {
        if (CommRunActive()) {
            // The run's next step may have cleared the request: keep it raised.
            g_bCancelRequested = true;
            if (g_HTTP) g_HTTP->setCancelFlag(true);
            return;
        }
        m_closeWait.stop();
        // The cancel has done its work; the hang-up takes its own time.
        g_bCancelRequested = false;
        Quietly([this] { HangUpModem(Comm1); });
        Quietly([this] { HangUpDialUp(); });
        close();
    });
}

frmMain::~frmMain()
{
    m_closeWait.stop();
    tmrMinute.stop();
    tmrBlink.stop();
    SetMinuteTimerControl(nullptr);
    SetEmailDisplayHandler(nullptr);
    SetAlertIndicatorHandler(nullptr);
    SetMainWindowHooks({});
    SetShowTerminalListener(nullptr);
    if (GetDocumentView() == this) SetDocumentView(nullptr);
    m_tray.reset();
    // A window that never unloaded (it did not start, or is simply destroyed)
    // still gives up what it made.
    if (!m_unloaded) ReleaseObjects();
    if (m_splash) delete m_splash.data();
    SetStatusBox(nullptr);
    UninstallStatusWindow();
    if (&ModemPort() == &Comm1) SetModemPort(nullptr);
    SetBusyPointerHandler(nullptr);
}

// The one place the window's menus are made. The menu bar holds File, Edit,
// Paging, Mail, Settings and Help; mnuPopup is the tray icon's menu.
void frmMain::BuildMenus()
{
    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto page = [](const QString& path) { return [path] { OpenURL(MakerPageAddress(path)); }; };

    mnuFile = menu("mnuFile", "&File");
    mnuNew = item(mnuFile, "mnuNew", "&New", &frmMain::mnuNew_Click);
    mnuOpen = item(mnuFile, "mnuOpen", "&Open", &frmMain::mnuOpen_Click);
    mnuSave = item(mnuFile, "mnuSave", "&Save", &frmMain::mnuSave_Click);
    mnuSaveAs = item(mnuFile, "mnuSaveAs", "Save As...", &frmMain::mnuSaveAs_Click);
    mnuFile->addSeparator();
    mnuExit = item(mnuFile, "mnuExit", "E&xit", &QWidget::close);

    mnuEdit = menu("mnuEdit", "&Edit");
    mnuPortfolio = item(mnuEdit, "mnuPortfolio", "&Portfolio...", [] { frmPortfolio::ShowPortfolio(); });
    mnuEvent = item(mnuEdit, "mnuEvent", "E&vents...", [] {});
    mnuEvent->setEnabled(false);

    mnuPaging = menu("mnuPaging", "&Paging");
    mnuSend = item(mnuPaging, "mnuSend", "&Send Immediate Message", [] { frmMessage::ShowMessage(); });
    mnuPaging->addSeparator();
    mnuSchedule = item(mnuPaging, "mnuSchedule", "Schedule...", [] { frmSchedule::ShowSchedule(); });

    mnuMail = menu("mnuMail", "&Mail");
    mnuCheckMail = item(mnuMail, "mnuCheckMail", "Check Mail Now", &frmMain::mnuCheckMail_Click);
    mnuMailViewer = item(mnuMail, "mnuMailViewer", "Mail Viewer", &frmMain::mnuMailViewer_Click);

    mnuSettings = menu("mnuSettings", "&Settings");
    mnuOptions = item(mnuSettings, "mnuOptions", "&Options", &frmMain::ShowOptions);

    mnuHelp = menu("mnuHelp", "&Help");
    mnuHelpContents = item(mnuHelp, "mnuHelpContents", "&Contents", [] { ShowHelpContents(); });
    mnuHelpSearch = item(mnuHelp, "mnuHelpSearch", "&Search for help on...", [] { ShowHelpTopic(kHelpIndex); });
    mnuHelp->addSeparator();
    mnuAbout = item(mnuHelp, "mnuAbout", "About " + AppTitle(), &frmMain::mnuAbout_Click);
    mnuCheckUpdates = item(mnuHelp, "mnuCheckUpdates", "Check for Updates", &frmMain::mnuCheckUpdates_Click);
    mnuUpdateServers = item(mnuHelp, "mnuUpdateServers", "Update Server Files", &frmMain::mnuUpdateServers_Click);
    mnuWeb = mnuHelp->addMenu("Web Site...");
    mnuWeb->setObjectName("mnuWeb");
    mnuTroubleFAQ = item(mnuWeb, "mnuTroubleFAQ", "Troubleshooting FAQ", page(kTroubleFAQPage));
    mnuKnownProblems = item(mnuWeb, "mnuKnownProblems", "Know Problems", page(kKnownProblemsPage));
    mnuBug = item(mnuWeb, "mnuBug", "Submit a Bug Report", page(kBugReportPage));
    mnuHelp->addSeparator();
    mnuShowHTTP = item(mnuHelp, "mnuShowHTTP", "Show HTTP Data", &frmMain::mnuShowHTTP_Click);
    mnuDiagnostics = item(mnuHelp, "mnuDiagnostics", "Show Terminal Window", &frmMain::mnuDiagnostics_Click);
    mnuDiagnostics->setCheckable(true);

    mnuPopup = new QMenu("&Popup", this);
    mnuPopup->setObjectName("mnuPopup");
    mnuViewQuotes = item(mnuPopup, "mnuViewQuotes", "View Quotes", &frmMain::ViewQuotes);
    mnuViewNews = item(mnuPopup, "mnuViewNews", "View News", [] { frmNews::ShowViewer(); });
    mnuviewMail = item(mnuPopup, "mnuviewMail", "View Mail", &frmMain::mnuMailViewer_Click);
    mnuPopup->addSeparator();
    mnuEnableSchedule = item(mnuPopup, "mnuEnableSchedule", "Enable Schedule", [this] { mnuEnableSwitch_Click(mnuEnableSchedule); });
    mnuEnablePaging = item(mnuPopup, "mnuEnablePaging", "Enable Paging", [this] { mnuEnableSwitch_Click(mnuEnablePaging); });
    for (QAction* a : {mnuEnableSchedule, mnuEnablePaging}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    mnuPopup->addSeparator();
    mnuOptions2 = item(mnuPopup, "mnuOptions2", "Options", &frmMain::ShowOptions);
    mnuPopup->addSeparator();
    mnuQuitPopup = item(mnuPopup, "mnuQuitPopup", "Quit", &frmMain::mnuQuitPopup_Click);
}

// The toolbar: one button per key, in the order of the table.
void frmMain::BuildToolbar()
{
    tlbMain = new QToolBar(QStringLiteral("Toolbar"), this);
    tlbMain->setObjectName("tlbMain");
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    tlbMain->setIconSize(QSize(24, 24));
    for (const ToolbarKey& k : kToolbarKeys) {
        const QString key = QLatin1String(k.key);
        QAction* a = tlbMain->addAction(LoadAppIcon(k.icon), QLatin1String(k.toolTip));
        a->setObjectName("tlbMain_" + key);
        a->setData(key);
        a->setToolTip(QLatin1String(k.toolTip));
    }
    connect(tlbMain, &QToolBar::actionTriggered, this,
            [this](QAction* button) { tlbMain_ButtonClick(button->data().toString()); });
    addToolBar(Qt::TopToolBarArea, tlbMain);
}

void SetToolbarStyle(QToolBar* toolbar, int style)
{
    if (!toolbar) return;
    // A toolbar's buttons are flat (raised under the mouse only) by themselves.
    toolbar->setToolButtonStyle(style == 2 ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    toolbar->update();
}

void frmMain::BuildWebButtons()
{
    auto* buttons = new QHBoxLayout(picWWWButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (const WebButton& b : WebButtons()) {
        auto* button = new QToolButton(picWWWButtons);
        button->setObjectName(b.name);
        button->setText(b.caption);
        button->setToolTip(b.toolTip);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The address is read at the click, so a changed setting counts at once.
        const QString name = b.name;
        connect(button, &QToolButton::clicked, this, [name] {
            for (const WebButton& now : WebButtons())
                if (now.name == name) OpenURL(now.address);
        });
        buttons->addWidget(button, 1);
    }
}

// The one place the window's controls are laid out, top to bottom: the bar of
// web-page buttons, the row of panels (the current settings and the
// "Markets" frame), the row of switches with the clock, and the activity box.
void frmMain::BuildControls()
{
    auto* central = new QWidget(this);
    central->setObjectName("frmMainClient");
    setCentralWidget(central);
    auto* rows = new QVBoxLayout(central);
    rows->setContentsMargins(6, 4, 6, 6);
    rows->setSpacing(4);

    picWWWButtons = new QWidget(central);
    picWWWButtons->setObjectName("picWWWButtons");
    BuildWebButtons();
    rows->addWidget(picWWWButtons);

    m_panelRow = new QHBoxLayout;
    m_panelRow->setObjectName("panelRow");
    Frame2 = new SettingsFrame(central);
    connect(Frame2, &SettingsFrame::doubleClicked, this, &frmMain::ShowOptions);
    m_panelRow->addWidget(Frame2, 1);
    // The update writes the index values into this frame.
    fraMarkets = new MarketsFrame(central);
    fraMarkets->Install();
    m_panelRow->addWidget(fraMarkets, 1);
    rows->addLayout(m_panelRow);

    m_switchRow = new QHBoxLayout;
    auto* switches = m_switchRow;
    switches->setObjectName("switchRow");
    chkScheduleEnable = new QCheckBox("Run Schedule", central);
    chkScheduleEnable->setObjectName("chkScheduleEnable");
    chkPageEnable = new QCheckBox("Activate Paging", central);
    chkPageEnable->setObjectName("chkPageEnable");
    lblTime = new QLabel(central);
    lblTime->setObjectName("lblTime");
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The indicators keep their place while hidden, so a blink never moves the row.
    auto indicator = [central](const char* name, const QString& toolTip) {
        auto* l = new QLabel(central);
        l->setObjectName(QLatin1String(name));
        l->setToolTip(toolTip);
        QSizePolicy keep = l->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        l->setSizePolicy(keep);
        l->hide();
        return l;
    };
    picPager = indicator("picPager", "New quotes available...");
    picPager->setPixmap(ShippedAppIcon(AppIcon::Pager).pixmap(24, 24));
    pictMail = indicator("pictMail", "You have messages...");
    pictMail->setPixmap(LoadAppIcon(AppIcon::MailWaiting).pixmap(20, 20));
    lblMail = indicator("lblMail", QString());
    lblMail->setText("You Have Mail");
    switches->addWidget(chkScheduleEnable);
    switches->addWidget(chkPageEnable);
    switches->addSpacing(8);
    switches->addWidget(picPager);
    switches->addWidget(pictMail);
    switches->addWidget(lblMail);
    switches->addStretch(1);
    switches->addWidget(lblTime);
    rows->addLayout(switches);
    // A changed box runs its handling, whoever changed it.
    connect(chkScheduleEnable, &QCheckBox::stateChanged, this, &frmMain::chkScheduleEnable_Click);
    connect(chkPageEnable, &QCheckBox::stateChanged, this, &frmMain::chkPageEnable_Click);

    txtStatus = new QPlainTextEdit(central);
    txtStatus->setObjectName("txtStatus");
    txtStatus->setReadOnly(true);
    txtStatus->setTabChangesFocus(true);
    rows->addWidget(txtStatus, 1);
}

void frmMain::CentreOnScreen()
{
    ::CentreOnScreen(this);
}

void frmMain::SetMainWindowSize()
{
    resize(TwipsToPixels(kMainWindowWidth), TwipsToPixels(kMainWindowHeight));
    // The menus, the toolbar and the panels can need more room than that. A
    // hidden window is laid out only when it is shown: lay it out now, so
    // that it has the size it shows with when it is placed.
    ensurePolished();
    if (layout()) layout()->activate();
}

// ------------------------------------------------------------------ start-up

bool frmMain::Load(const QStringList& commandLine)
{
    if (g_sAppPath.isEmpty() && !InitAppPath()) {
        MsgBox("The program folder " + g_sAppPath + " cannot be created.", vbCritical);
        return false;
    }

    // Without its HTTP client the program cannot do its work: say why and end.
    QString why;
    m_http = com::CreateObject<ICHTTP>(QString::fromLatin1(ICHTTP::ProgID), &why);
    if (!m_http) {
        MsgBox(AppTitle() + " cannot start: its HTTP client library (Weblane) could not be loaded.\n\n" + why,
               vbCritical);
        return false;
    }
    m_http->setEnableCookies(true);
    m_http->setEnableRedirection(true);
    g_HTTP = m_http.get();
    // A failure while a step of a run fetches says which step and which host.
    m_http->OnHTTPError(this, [](const QString& sMessage) { AddStatusLine(HttpErrorLine(sMessage)); });

    // From here on a failing step is reported and the next one runs.
    Step([this] { SetMailClientName(); });
    hide();
    if (!isMinimized()) SetMainWindowSize();
    Step([this] { SetToolbarStyle(tlbMain, 1); });
    Step([this] { LoadRasNames(); });
    Step([] {
        g_StockQuotes.Clear();
        g_OptionQuotes.Clear();
    });
    Step([this] {
        g_StoredNews = std::make_unique<NewsStories>();
        m_madeNews = true;
    });
    Step([this] { UpdateEmailDisplay(); });
    Step([this] {
        auto log = std::make_unique<CLogFile>();
        log->setLogFileName("activity.txt");
        log->setPath(g_sAppPath);
        log->setLogEnable(true);
        m_logFile = std::move(log);
        g_LogFile = m_logFile.get();
    });
    g_sHelpFile = HelpFileIn(g_sAppPath);
    Step([this] { ShowSplash(); });
    if (windowState() == Qt::WindowNoState) CentreOnScreen();

    Step([this] {
        if (!QFileInfo::exists(LegacySettingsFile())) return;
        // The old file goes only once everything in it is in the per-user store.
        if (INI_to_Registry())
            QFile::remove(LegacySettingsFile());
        else
            AddStatusLine(kLoadError + "quorva.ini could not be imported; it is kept for the next start.");
    });

    lblTime->setText(ClockText(CurrentDateTime()));
    AddStatusLine("Quorvane started on");

    UserPreferences preferences;
    preferences.defaultFile = DefaultStartupFile();
    Step([&] {
        preferences = ReadUserPreferences(kLoadError);
        picWWWButtons->setVisible(preferences.wwwButtons);
    });
    Step([this] { ApplyStartupValues(); });

    // A document that cannot be read leaves the one open before (none at first).
    auto loadDocument = [](const QString& path) {
        const QString before = g_sDocumentPath;
        g_sDocumentPath = path;
        if (LoadPortfolioFile(path) != DocumentLoad::Failed) return true;
        g_sDocumentPath = before;
        return false;
    };
    const QString startup = preferences.defaultFile;
    g_sDocumentPath.clear();
    if (startup.isEmpty() || !loadDocument(startup)) {
        mnuEdit->setEnabled(false);
        mnuPaging->setEnabled(false);
        mnuSettings->setEnabled(false);
        EnableMailMenus(g_iQuoteService >= 1);
    }
    m_dialogFolder = g_sAppPath;
    // The document named on the command line (one argument, blanks and all)
    // opens after the startup document and replaces it.
    if (!commandLine.isEmpty() && !commandLine.first().isEmpty()) loadDocument(commandLine.first());

    const qint16 modified = g_bDocumentModified;
    Step([] { LoadQuoteServers(); });
    mnuDiagnostics->setChecked(g_bShowTerminal);
    Step([this] { Comm1.setHandshaking(g_iFlowControl); });
    Step([] {
        if (g_bShowTerminal)
            ShowTerminal();
        else
            LoadTerminal();
    });
    Step([this] { SyncEnableSwitches(); });
    Step([this] { UpdateSettings(); });
    // What the steps since the load changed does not count as a change of the document.
    g_bDocumentModified = modified;
    // A checker that cannot be made says why; the program runs on without version checks.
    Step([] { InitOrvanta(); });

    // It opens centred for the size it shows with, which what was read since
    // it was centred (the web buttons, the panels' texts) can have changed.
    if (windowState() == Qt::WindowNoState) {
        SetMainWindowSize();
        CentreOnScreen();
    }
    show();
    if (!isMinimized()) SetMainWindowSize();
    update();

    double port = 0;
    if (!num::ParseNumber(g_sProxyPort, port) || port == 0) g_sProxyPort = QStringLiteral("80");
    Step([this] {
        m_http->setProxyAddress(g_sProxyAddress);
        m_http->setProxyServerName(g_sProxyHostName);
        m_http->setUseProxy(g_bUseProxy);
    });
    return true;
}

void frmMain::ShowSplash()
{
    m_splash = new frmIntro;
    m_splash->Load();
    CentreOnScreen();
    m_splash->repaint();
    const qint64 until = MonotonicMs() + ScaledMs(kSplashSeconds);
    WaitUntil(until, nullptr);
    if (m_splash) m_splash->close();
}

// The schedule, modem table and modem line as they are before any document is read.
void frmMain::ApplyStartupValues()
{
    SetBuiltInModemProfiles();
    ApplyDocumentStartValues(SettingsModule::Global);
}

bool frmMain::INI_to_Registry()
{
    return ImportLegacySettings();
}

// ------------------------------------------------------------------ shut-down

void frmMain::closeEvent(QCloseEvent* e)
{
    if (m_unloaded) {
        e->accept();
        return;
    }
    if (!m_closeConfirmed) {
        if (!QueryUnload()) {
            e->ignore();
            return;
        }
        m_closeConfirmed = true;
    }
    if (CommRunActive()) {
        // The run waits below this call: it can only unwind once we return.
        CloseAfterRun();
        e->ignore();
        return;
    }
    Unload();
    e->accept();
}

bool frmMain::QueryUnload()
{
    g_bCancelRequested = false;
    if (!g_bDocumentModified) return true;
    switch (MsgBox("Save File Before Exiting?", vbYesNoCancel + vbQuestion)) {
    case vbYes:
        // A document that could not be saved keeps the program running.
        if (SaveOrAsk(SaveAsRequest()) == SaveResult::Saved) return true;
        g_bCancelRequested = true;
        return false;
    case vbNo:
        return true;
    default:
        g_bCancelRequested = true;
        return false;
    }
}

void frmMain::CloseAfterRun()
{
    if (m_closeWait.isActive()) return;
    AddStatusLine("Closing: " + CommRunName() + " is being cancelled...");
    g_bCancelRequested = true;
    if (g_HTTP) g_HTTP->setCancelFlag(true);
    m_closeWait.start();
}

void frmMain::Unload()
{
    if (m_unloaded) return;
    m_unloaded = true;
    tmrMinute.stop();
    Quietly([this] { Tray_Remove(this); });
    // The help opens in the user's browser: there is no help viewer to tell to quit.
    ReleaseObjects();
    Quietly([] { UnloadTerminal(); });
    // Every other window, shown or loaded hidden (the viewers keep their places as they go).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && !qobject_cast<QMenu*>(w)) Quietly([w] { w->close(); });
    Q_EMIT unloaded();
}

// The windows and the program-wide objects the start-up made, in the order
// they are given up.
void frmMain::ReleaseObjects()
{
    Quietly([] { StatusWindow().Unload(); });
    Quietly([] {
        if (frmMail* mail = frmMail::Loaded()) mail->close();
    });
    Quietly([this] { UnloadRasWindow(); });
    Quietly([] { g_StockQuotes.Clear(); });
    Quietly([] { g_OptionQuotes.Clear(); });
    Quietly([] { g_StockQuoteServers.Clear(); });
    Quietly([] { g_OptionQuoteServers.Clear(); });
    Quietly([] { g_Securities = Securities(); });
    Quietly([this] {
        if (g_LogFile == m_logFile.get()) g_LogFile = nullptr;
        m_logFile.reset();
    });
    // Writes news.dat.
    Quietly([this] {
        if (m_madeNews) g_StoredNews.reset();
        m_madeNews = false;
    });
    Quietly([] { ReleaseOrvanta(); });
    Quietly([this] {
        if (g_HTTP == m_http.get()) g_HTTP = nullptr;
        m_http.reset();
    });
}

// ------------------------------------------------------------------ document commands

void frmMain::mnuNew_Click()
{
    if (!SaveChangesFirst("Save changes to the current file before starting a new one?")) return;
    mnuEdit->setEnabled(true);
    mnuPaging->setEnabled(true);
    mnuSettings->setEnabled(true);
    g_sDocumentPath.clear();
    setWindowTitle(AppTitle());
    g_iPortfolioCount = 0;
    // A new document starts from the current settings with an empty portfolio.
    g_bDocumentModified = -1;
}

void frmMain::mnuOpen_Click()
{
    if (!SaveChangesFirst("Save changes to the current file before opening another?")) return;
    MinuteTimerHold hold;
    FileDialogRequest request = OpenRequest();
    const QString chosen = AskFileName(request);
    if (chosen.isEmpty()) return;
    const QString before = g_sDocumentPath;
    g_sDocumentPath = chosen;
    if (LoadPortfolioFile(chosen) == DocumentLoad::Failed) g_sDocumentPath = before;
    // The switches follow the document; that alone does not change it.
    const qint16 modified = g_bDocumentModified;
    SyncEnableSwitches();
    g_bDocumentModified = modified;
}

void frmMain::mnuSave_Click()
{
    SaveOrAsk(SaveUntitledRequest());
}

void frmMain::mnuSaveAs_Click()
{
    MinuteTimerHold hold;
    const QString chosen = AskFileName(SaveAsRequest());
    if (chosen.isEmpty()) return;
    // A document that was not written keeps its old name and is not offered as the startup file.
    if (!WriteDocument(chosen)) return;
    g_sDocumentPath = chosen;
    SetDocumentCaption(kCaptionPrefix + chosen);
    if (MsgBox("Do you want this to be your startup file?", vbYesNo) == vbYes &&
        !SaveUserSetting("DefaultFile", g_sDocumentPath))
        MsgBox("The startup file could not be stored in the settings (" + SettingsFolder() + ").", vbExclamation);
}

bool frmMain::SaveChangesFirst(const QString& question)
{
    if (!g_bDocumentModified) return true;
    switch (MsgBox(question, vbYesNoCancel + vbQuestion)) {
    case vbYes: return SaveOrAsk(SaveAsRequest()) == SaveResult::Saved;
    case vbNo: return true;
    default: return false;
    }
}

frmMain::SaveResult frmMain::SaveOrAsk(const FileDialogRequest& request)
{
    if (!g_sDocumentPath.isEmpty()) return WriteDocument(g_sDocumentPath) ? SaveResult::Saved : SaveResult::Failed;
    const QString chosen = AskFileName(request);
    if (chosen.isEmpty()) return SaveResult::Cancelled;
    if (!WriteDocument(chosen)) return SaveResult::Failed;
    g_sDocumentPath = chosen;
    SetDocumentCaption(kCaptionPrefix + chosen);
    return SaveResult::Saved;
}

bool frmMain::WriteDocument(const QString& path)
{
    return SavePortfolioFile(path);
}

QString frmMain::AskFileName(FileDialogRequest request)
{
    request.folder = m_dialogFolder;
    const QString chosen = FileDialog(request);
    if (!chosen.isEmpty()) m_dialogFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

// ------------------------------------------------------------------ switches

void frmMain::SyncEnableSwitches()
{
    SetCheckValue(chkScheduleEnable, g_bScheduleEnabled ? 1 : 0);
    mnuEnableSchedule->setChecked(g_bScheduleEnabled != 0);
    SetCheckValue(chkPageEnable, g_bPagingEnabled ? 1 : 0);
    mnuEnablePaging->setChecked(g_bPagingEnabled != 0);
}

void frmMain::chkScheduleEnable_Click()
{
    if (CheckValue(chkScheduleEnable) != 0) {
        g_bScheduleEnabled = -1;
        mnuEnableSchedule->setChecked(true);
        if (MinuteTimerFree() && !tmrMinute.isActive()) StartMinuteTimer();
    } else {
        // The clock keeps going; only the schedule stops.
        g_bScheduleEnabled = 0;
        mnuEnableSchedule->setChecked(false);
    }
    g_bDocumentModified = -1;
}

void frmMain::chkPageEnable_Click()
{
    const bool on = CheckValue(chkPageEnable) != 0;
    g_bPagingEnabled = on ? -1 : 0;
    mnuEnablePaging->setChecked(on);
    UpdateSettings();
    g_bDocumentModified = -1;
}

void frmMain::mnuEnableSwitch_Click(QAction* item)
{
    g_bDocumentModified = -1;
    const qint16 value = item->isChecked() ? -1 : 0;
    if (item == mnuEnableSchedule)
        g_bScheduleEnabled = value;
    else
        g_bPagingEnabled = value;
    SyncEnableSwitches();
}

void frmMain::mnuDiagnostics_Click()
{
    g_bShowTerminal = true;
    mnuDiagnostics->setChecked(true);
    ShowTerminal();
}

// ------------------------------------------------------------------ minute timer

void frmMain::StartMinuteTimer()
{
    // The clock stood still while the timer was off: show the current minute
    // now, without asking the schedule (a time passed meanwhile is missed).
    lblTime->setText(ClockText(CurrentDateTime()));
    tmrMinute.start(MsToNextMinute());
}

void frmMain::tmrMinute_Timer()
{
    if (m_inTick) return;
    m_inTick = true;
    // The next tick at the start of the next minute (an active timer restarts).
    tmrMinute.setInterval(MsToNextMinute());
    QCoreApplication::processEvents();
    lblTime->setText(ClockText(CurrentDateTime()));
    // While a modem page is being sent the port is open: no scheduled update then.
    if (!Comm1.portOpen() && g_bScheduleEnabled) CheckSchedule();
    m_inTick = false;
}

// ------------------------------------------------------------------ what loading a document shows

void frmMain::InstallMainWindowHooks()
{
    MainWindowHooks hooks;
    hooks.enableMailMenus = [this](bool enabled) { EnableMailMenus(enabled); };
    hooks.showWWWButtons = [this](bool visible) { picWWWButtons->setVisible(visible); };
    hooks.trayRemove = [this] { Tray_Remove(this); };
    hooks.trayModify = [this] { Tray_Modify(this); };
    SetMainWindowHooks(hooks);
}

// The Mail menu and the tray menu's View Mail: only for the quote services that check mail.
void frmMain::EnableMailMenus(bool enabled)
{
    mnuMail->setEnabled(enabled);
    mnuviewMail->setEnabled(enabled);
}

void frmMain::SetDocumentCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void frmMain::EnableDocumentMenus(bool mailMenus)
{
    mnuEdit->setEnabled(true);
    mnuPaging->setEnabled(true);
    mnuSettings->setEnabled(true);
    EnableMailMenus(mailMenus);
}

void frmMain::LoadQuoteViewer()
{
    frmQuotes1::LoadViewer();
}

void frmMain::UpdateSettings()
{
    // All four texts are made before any label changes: a bad service row changes none.
    Frame2->Show(CurrentSettingsTexts());
}

void frmMain::UpdateEmailDisplay()
{
    pictMail->setVisible(g_bMailWaiting);
    lblMail->setVisible(g_bMailWaiting);
    QAction* mail = ToolbarButton(QStringLiteral("mail"));
    if (!mail) return;
    mail->setEnabled(g_bMailWaiting && g_iQuoteService != 0 && g_bGetMail);
}

// ------------------------------------------------------------------ the new-quotes alert

void frmMain::ShowAlert(bool bOn)
{
    frmQuotes1* viewer = frmQuotes1::Loaded();
    if (bOn) {
        if (viewer) {
            g_bRefreshQuotes = true;
            viewer->tmrRefresh_Timer();
        }
        tmrBlink.start();
        setWindowIcon(m_alertIcon);
    } else {
        setWindowIcon(m_normalIcon);
        tmrBlink.stop();
        picPager->hide();
        if (viewer) g_bRefreshQuotes = false;
    }
    if (g_bSystemTray) Tray_Modify(this);
}

void frmMain::tmrBlink_Timer()
{
    m_blinkShown = !m_blinkShown;
    picPager->setVisible(m_blinkShown);
    QCoreApplication::processEvents();
}

// ------------------------------------------------------------------ toolbar and menu commands

QAction* frmMain::ToolbarButton(const QString& key) const
{
    for (QAction* a : tlbMain->actions())
        if (a->data().toString() == key) return a;
    return nullptr;
}

void frmMain::tlbMain_ButtonClick(const QString& key)
{
    if (key == QLatin1String("open"))
        mnuOpen_Click();
    else if (key == QLatin1String("save"))
        mnuSave_Click();
    else if (key == QLatin1String("portfolio"))
        frmPortfolio::ShowPortfolio();
    else if (key == QLatin1String("schedule"))
        frmSchedule::ShowSchedule();
    else if (key == QLatin1String("update")) {
        // An update through a withdrawn or unusable quote service fetches
        // nothing: say so, and where to choose another, before it runs (or not).
        const QString problem = QuoteServiceProblem();
        if (!problem.isEmpty()) AddStatusLine(problem);
        if (g_iQuoteService >= kFirstInternetQuoteService) UpdateCycle(g_bPagingEnabled != 0, false, false);
    } else if (key == QLatin1String("quotes"))
        ViewQuotes();
    else if (key == QLatin1String("news"))
        frmNews::ShowViewer();
    else if (key == QLatin1String("mail"))
        mnuMailViewer_Click();
    else if (key == QLatin1String("page"))
        frmMessage::ShowMessage();
    else if (key == QLatin1String("options"))
        ShowOptions();
    else if (key == QLatin1String("help"))
        ShowHelpContents();
}

void frmMain::mnuCheckMail_Click()
{
    // The modem quote service has no mailbox.
    if (g_iQuoteService == 1) return;
    CheckMailAndPage(true);
}

void frmMain::mnuMailViewer_Click()
{
    // The viewer itself says "Mailbox is empty" when there is nothing to show.
    frmMail::ShowViewer();
}

void frmMain::mnuAbout_Click()
{
    frmAbout::ShowAbout();
    setWindowIcon(m_normalIcon);
    SetDocumentCaption(g_sDocumentPath.isEmpty() ? AppTitle() : kCaptionPrefix + g_sDocumentPath);
}

void frmMain::mnuCheckUpdates_Click()
{
    CheckForUpdates();
}

void frmMain::mnuUpdateServers_Click()
{
    UpdateServerFilesNow();
}

void frmMain::mnuShowHTTP_Click()
{
    if (g_HTTP) g_HTTP->ShowTerminal();
}

void frmMain::ViewQuotes()
{
    bool shown = false;
    if (g_iQuoteService >= kFirstInternetQuoteService) {
        Quietly([&] {
            frmQuotes1* viewer = frmQuotes1::ShowViewer();
            shown = viewer && viewer->isVisible();
            if (!viewer) return;
            Quietly([viewer] { viewer->DisplayStocks(); });
            Quietly([viewer] { viewer->DisplayOptions(); });
            if (viewer->isMinimized()) viewer->showNormal();
        });
    }
    // Only quotes the user now sees are no longer new.
    if (shown && g_bNewQuotes) {
        SetAlertIndicator(false);
        g_bNewQuotes = false;
    }
}

void frmMain::ShowOptions()
{
    frmOptions::ShowOptions();
}

void frmMain::mnuQuitPopup_Click()
{
    close();
    // A cancelled save question keeps the program running.
    if (g_bCancelRequested) g_bCancelRequested = false;
}

// ------------------------------------------------------------------ the tray icon

void frmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    if (isMinimized()) {
        // Without a tray the window stays on the task bar, where it can be brought back.
        if (g_bSystemTray && SystemTrayAvailable()) {
            tlbMain->hide();
            Tray_Main(this);
        }
    } else if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        tlbMain->show();
    }
}

void frmMain::Tray_Main(QWidget* form)
{
    if (!m_tray) {
        m_tray = CreateTrayIcon();
        connect(m_tray.get(), &TrayIcon::Notify, this, &frmMain::Tray_Notify);
    }
    m_tray->Add(form->windowIcon(), TrayTip());
    form->hide();
}

void frmMain::Tray_Modify(QWidget* form)
{
    if (m_tray) m_tray->Modify(form->windowIcon());
}

void frmMain::Tray_Remove(QWidget* form)
{
    if (m_tray) m_tray->Delete();
}

TrayIcon* frmMain::Tray() const
{
    return m_tray && m_tray->IsShown() ? m_tray.get() : nullptr;
}

void frmMain::Tray_Notify(int code)
{
    if (m_trayBusy) return;
    m_trayBusy = true;
    switch (code) {
    case TrayIcon::DoubleClick:
        if (isMinimized()) showNormal();
        show();
        raise();
        activateWindow();
        break;
    case TrayIcon::RightButtonUp:
        mnuPopup->popup(QCursor::pos());
        break;
    default:
        break;
    }
    m_trayBusy = false;
}

// ------------------------------------------------------------------ hook points

void frmMain::LoadRasNames()
{
    LoadRasStateNames();
    LoadRasErrorNames();
}

void frmMain::SetMailClientName()
{
    CISMTP1().ClientName = AppTitle();
}

void frmMain::UnloadRasWindow()
{
    UnloadRas();
}

// Only a connection the program dialled is hung up.
void frmMain::HangUpDialUp()
{
    if (RasLoaded()) LoadRas()->CIRAS1.HangUp();
}
