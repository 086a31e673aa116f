#pragma once
// The main window. Loading it starts the program and closing it ends the
// program. It holds the activity box txtStatus (every part of the program
// writes to it through AddStatusLine), the clock and the schedule and paging
// switches, runs the one-minute timer that drives the schedule, and offers
// every command of the program through its menus, its toolbar tlbMain, the
// web-page buttons and, while the program sits in the system tray, the tray
// icon's popup menu. Its "Current Settings" frame, mail indicator and blinking
// pager show the settings, waiting mail and newly arrived quotes.
#include <QMainWindow>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "common/TextBox.h"
#include "common/ui/TextBoxView.h"
#include "model/DocumentView.h"
#include "platform/ClassRegistry.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class CLogFile;
class ICHTTP;
class frmIntro;
class MarketsFrame;
class SettingsFrame;
class TrayIcon;

// Makes a toolbar flat with its pictures alone (style 1, and any value other
// than 2) or flat with each button's text beside its picture (style 2).
void SetToolbarStyle(QToolBar* toolbar, int style);

class frmMain : public QMainWindow, public DocumentView {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // ---- controls
    QPlainTextEdit* txtStatus = nullptr;    // the activity box
    QLabel* lblTime = nullptr;              // the clock, set by every minute tick
    QCheckBox* chkScheduleEnable = nullptr; // "Run Schedule"
    QCheckBox* chkPageEnable = nullptr;     // "Activate Paging"
    QWidget* picWWWButtons = nullptr;       // the bar of web-page buttons cmdYahoo ... cmdMarketWatch
    QToolBar* tlbMain = nullptr;            // the toolbar; its buttons carry their key as data
    SettingsFrame* Frame2 = nullptr;        // "Current Settings": lblServer, lblPaging, lblConnection, lblEmail
    MarketsFrame* fraMarkets = nullptr;     // "Markets": the index labels lblDow ... lblSP500Chg
    QLabel* pictMail = nullptr;             // the mail indicator's picture
    QLabel* lblMail = nullptr;              // "You Have Mail"
    QLabel* picPager = nullptr;             // the blinking new-quotes picture
    QTimer tmrMinute;                       // one minute; runs unless someone holds it
    QTimer tmrBlink;                        // 1.5 s while new quotes wait: blinks picPager
    // The serial port the modem paging drivers use.
    SerialComm Comm1;

    // ---- menus
    QMenu* mnuFile = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuPortfolio = nullptr;
    QAction* mnuEvent = nullptr;            // "E&vents...": always disabled
    QMenu* mnuPaging = nullptr;
    QAction* mnuSend = nullptr;
    QAction* mnuSchedule = nullptr;
    QMenu* mnuMail = nullptr;
    QAction* mnuCheckMail = nullptr;
    QAction* mnuMailViewer = nullptr;
    QMenu* mnuSettings = nullptr;
    QAction* mnuOptions = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpSearch = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuCheckUpdates = nullptr;
    QAction* mnuUpdateServers = nullptr;
    QMenu* mnuWeb = nullptr;                // "Web Site...": three pages of the maker's site
    QAction* mnuTroubleFAQ = nullptr;
    QAction* mnuKnownProblems = nullptr;
    QAction* mnuBug = nullptr;
    QAction* mnuShowHTTP = nullptr;
    QAction* mnuDiagnostics = nullptr;      // "Show Terminal Window"
    // The tray icon's menu (not in the menu bar).
    QMenu* mnuPopup = nullptr;
    QAction* mnuViewQuotes = nullptr;
    QAction* mnuViewNews = nullptr;
    QAction* mnuviewMail = nullptr;
    QAction* mnuEnableSchedule = nullptr;
    QAction* mnuEnablePaging = nullptr;
    QAction* mnuOptions2 = nullptr;
    QAction* mnuQuitPopup = nullptr;

    // ---- start-up and shut-down
    // Runs the start-up sequence and shows the window. commandLine: the
    // program's arguments; the first names a document to open after the
    // startup document. False when the program cannot run (it has said why).
    bool Load(const QStringList& commandLine = {});
    // Imports quorva.ini into the per-user store; false when it failed.
    bool INI_to_Registry();
    // True once the window has unloaded: the program ends.
    bool IsUnloaded() const { return m_unloaded; }

    // ---- document commands
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();

    // ---- commands of the menus, the toolbar and the tray menu
    // Runs the action of a toolbar key ("open", "save", ..., "help"); any other key does nothing.
    void tlbMain_ButtonClick(const QString& key);
    // The toolbar button of a key (nullptr when there is none).
    QAction* ToolbarButton(const QString& key) const;
    void mnuCheckMail_Click();
    void mnuMailViewer_Click();
    void mnuAbout_Click();
    void mnuCheckUpdates_Click();
    void mnuUpdateServers_Click();
    void mnuShowHTTP_Click();
    // Shows the quote viewer with the latest quotes; looking at them clears the new-quotes alert.
    void ViewQuotes();
    // The options dialog, modeless.
    void ShowOptions();
    // Closes the program as Exit does; a close the user cancelled keeps it running.
    void mnuQuitPopup_Click();

    // ---- the tray icon
    // Adds the tray icon with the form's icon and hides the form.
    void Tray_Main(QWidget* form);
    // The tray icon takes the form's current icon.
    void Tray_Modify(QWidget* form);
    // Deletes the tray icon.
    void Tray_Remove(QWidget* form);
    // A mouse notification of the tray icon: 515 brings the window back, 517
    // shows the popup menu; other codes do nothing.
    void Tray_Notify(int code);
    // The tray icon while it is in the tray (nullptr otherwise).
    TrayIcon* Tray() const;

    // ---- switches and status panel
    // Shows both switches on the check boxes and the tray menu items.
    void SyncEnableSwitches();
    void UpdateEmailDisplay();
    // The new-quotes alert: the blinking pager, the window's (and the tray's)
    // alert icon and a redraw of the quote viewer; off puts all back.
    void ShowAlert(bool bOn);
    // One blink of picPager.
    void tmrBlink_Timer();
    // The window's normal and alert icons.
    const QIcon& NormalIcon() const { return m_normalIcon; }
    const QIcon& AlertIcon() const { return m_alertIcon; }

    // ---- DocumentView
    void SetDocumentCaption(const QString& caption) override;
    void EnableDocumentMenus(bool mailMenus) override;
    void LoadQuoteViewer() override;
    // Refreshes the "Current Settings" frame; raises RuntimeError 9 (and changes
    // no label) when g_iQuoteService names no row of the quote-service table.
    void UpdateSettings() override;

    // The minute tick: the clock, then the schedule.
    void tmrMinute_Timer();
    // Turns the minute timer on: the clock shows the current minute at once,
    // and the ticks fall on the minutes from then on.
    void StartMinuteTimer();

    // The file dialog's folder (the program folder at start-up, then the
    // folder of the last file chosen).
    QString DialogFolder() const { return m_dialogFolder; }

Q_SIGNALS:
    // The window has unloaded: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildControls();
    void BuildWebButtons();
    // What the dialogs change in this window: the mail menus, the web buttons, the tray icon.
    void InstallMainWindowHooks();
    void EnableMailMenus(bool enabled);
    void CentreOnScreen();
    void SetMainWindowSize();
    void ShowSplash();
    void ApplyStartupValues();

    // The save question at closing; false keeps the program running.
    bool QueryUnload();
    // Cancels the running update or mail check; the window closes once it has unwound.
    void CloseAfterRun();
    void Unload();
    void ReleaseObjects();

    // The document commands' shared steps.
    enum class SaveResult { Saved, Cancelled, Failed };
    // Asks before unsaved changes are dropped; false when the command must stop.
    bool SaveChangesFirst(const QString& question);
    // Saves under the document's name, or asks for one (request) when untitled.
    SaveResult SaveOrAsk(const FileDialogRequest& request);
    // Writes the document to path; false (already reported) when it failed.
    bool WriteDocument(const QString& path);
    QString AskFileName(FileDialogRequest request);

    void chkScheduleEnable_Click();
    void chkPageEnable_Click();
    void mnuEnableSwitch_Click(QAction* item);
    void mnuDiagnostics_Click();

    // The hook points of the start-up and shut-down that other parts fill in.
    void LoadRasNames();
    void SetMailClientName();
    void UnloadRasWindow();
    void HangUpDialUp();

    // The rows of the window that later controls join: the panels ("Current
    // Settings" before the Markets frame) and the switches with the indicators
    // between them and the clock.
    QHBoxLayout* m_panelRow = nullptr;
    QHBoxLayout* m_switchRow = nullptr;

    TextBox m_statusBox;
    TextBoxView m_statusView{m_statusBox};
    std::unique_ptr<CLogFile> m_logFile;
    com::ComPtr<ICHTTP> m_http;
    QPointer<frmIntro> m_splash;
    QString m_dialogFolder;
    QIcon m_normalIcon;        // the window's icon (the drag icon of picPager)
    QIcon m_alertIcon;         // its icon while new quotes wait (the drag icon of tlbMain)
    std::unique_ptr<TrayIcon> m_tray;
    bool m_trayBusy = false;   // a tray notification is being handled
    bool m_blinkShown = false; // picPager's state between two blinks
    QTimer m_closeWait;        // polls for the end of a run the close cancelled
    bool m_closeConfirmed = false;
    bool m_unloaded = false;
    bool m_madeNews = false;
    bool m_inTick = false;
};
