#pragma once
// The options dialog "Options": the settings of the open portfolio document
// and the eight per-user preferences on ten tabs. Opening copies the settings
// into the controls (OptionsLoader), Save checks three things and copies the
// controls back in a fixed order (OptionsSaver), Cancel and the close box
// write nothing. While the window exists the main window's minute timer is
// held, so no scheduled update starts under half-edited settings.
//
// Opening it: frmOptions::ShowOptions() loads the window when needed, shows it
// modeless and brings it to the front; a second call only brings it forward.
// Loaded() is the loaded window or nullptr. Closing unloads it.
#include <QWidget>
#include <QtGlobal>
#include <array>
#include <optional>

#include "update/MinuteTimer.h"

class QPushButton;
class TabStrip;
class OptionsTab;
class OptionsGeneralTab;
class OptionsQuoteServerTab;
class OptionsConnectionTab;
class OptionsModemTab;
class OptionsDirectPagingTab;
class OptionsSmtpPagingTab;
class OptionsPagerDataTab;
class OptionsMailTab;
class OptionsStockNewsTab;
class OptionsAlarmsTab;

class frmOptions : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabs = 10;
    // The place of the visible page inside the window, in twips.
    static constexpr int kFrameLeft = 300, kFrameTop = 1140, kFrameWidth = 6495, kFrameHeight = 4395;
    // m_iLoginSlot while the login boxes hold the document's old single login
    // rather than the login of a quote-service slot.
    static constexpr qint16 kNoLoginSlot = -1;

    static frmOptions* Loaded();
    static frmOptions* ShowOptions();

    frmOptions();
    ~frmOptions() override;

    // Form_Load: holds the minute timer, centres the window and fills every tab.
    void Load();
    // Shows the page of the selected tab and hides the nine others.
    void tbsServer_Click();
    // Checks, writes every setting back and closes; a failed check keeps the
    // window open with all it holds.
    void cmdSave_Click();
    void cmdCancel_Click();

    // Stops the minute timer until the window unloads (a hold on it).
    void HoldMinuteTimer();

    // Shows page index (0 to 9) at the frame place, its design caption emptied.
    void ShowFrame(int index);
    // Selects the tab whose page holds control.
    void SelectTabOf(const QWidget* control);

    // While a connection or page test runs (its waits let the window work),
    // Save and Cancel are off and the close box does nothing, so the window
    // stays until the test returns.
    class TestRunning {
    public:
        explicit TestRunning(frmOptions& form);
        ~TestRunning();
        TestRunning(const TestRunning&) = delete;
        TestRunning& operator=(const TestRunning&) = delete;

    private:
        frmOptions& m_form;
    };
    bool IsTestRunning() const { return m_tests > 0; }

    TabStrip* tbsServer = nullptr;
    std::array<OptionsTab*, kTabs> Frame1{};
    OptionsGeneralTab* General = nullptr;
    OptionsQuoteServerTab* QuoteServers = nullptr;
    OptionsConnectionTab* Connection = nullptr;
    OptionsModemTab* Modem = nullptr;
    OptionsDirectPagingTab* DirectPaging = nullptr;
    OptionsSmtpPagingTab* SmtpPaging = nullptr;
    OptionsPagerDataTab* PagerData = nullptr;
    OptionsMailTab* Mail = nullptr;
    OptionsStockNewsTab* StockNews = nullptr;
    OptionsAlarmsTab* Alarms = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    // ---- form-held state
    qint16 m_iConnectionType = 0;       // optRASType: 0 dial-up, 1 direct, 2 external dialer
    qint16 m_iPageFormat = 0;           // optPageFormat: 0 price, 1 price and change
    qint16 m_iFormatStyle = 0;          // optFormat: 0 line feeds, 1 blanks
    qint16 m_iAlarmMode = 0;            // optAlarm: as g_iAlarmMode
    qint16 m_iLoginSlot = kNoLoginSlot; // the quote-service slot whose login the login boxes hold

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::optional<MinuteTimerHold> m_timerHold;
    int m_tests = 0;
};
