#pragma once
// The main window. Loading it starts the program and closing it ends the
// program. It holds the activity box txtStatus (every part of the program
// writes to it through AddStatusLine), the clock and the schedule and paging
// switches, runs the one-minute timer that drives the schedule, and carries
// the document commands New, Open, Save and Save As.
#include <QMainWindow>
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
class CLogFile;
class ICHTTP;
class frmIntro;
class MarketsFrame;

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
    QWidget* picWWWButtons = nullptr;       // the bar of web-page buttons
    MarketsFrame* fraMarkets = nullptr;     // "Markets": the index labels lblDow ... lblSP500Chg
    QTimer tmrMinute;                       // one minute; runs unless someone holds it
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
    QMenu* mnuPaging = nullptr;
    QMenu* mnuMail = nullptr;
    QMenu* mnuSettings = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuDiagnostics = nullptr;      // "Show Terminal Window"
    // The tray icon's menu (not in the menu bar).
    QMenu* mnuPopup = nullptr;
    QAction* mnuEnableSchedule = nullptr;
    QAction* mnuEnablePaging = nullptr;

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

    // ---- switches and status panel
    // Shows both switches on the check boxes and the tray menu items.
    void SyncEnableSwitches();
    void UpdateEmailDisplay();

    // ---- DocumentView
    void SetDocumentCaption(const QString& caption) override;
    void EnableDocumentMenus(bool mailMenus) override;
    void LoadQuoteViewer() override;
    void UpdateSettings() override;

    // The minute tick: the clock, then the schedule.
    void tmrMinute_Timer();

    // The file dialog's folder (the program folder at start-up, then the
    // folder of the last file chosen).
    QString DialogFolder() const { return m_dialogFolder; }

Q_SIGNALS:
    // The window has unloaded: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BuildControls();
    // What the dialogs change in this window: the mail menus, the web buttons.
    void InstallMainWindowHooks();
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
    QTimer m_closeWait;        // polls for the end of a run the close cancelled
    bool m_closeConfirmed = false;
    bool m_unloaded = false;
    bool m_madeNews = false;
    bool m_inTick = false;
};
