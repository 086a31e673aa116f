#pragma once
// The portfolio window "Portfolio": the tickers of the portfolio table in a
// sorted list (several can be selected), a panel with the details of the
// selected entry, and Add, Edit, Remove and Exit. Each list row carries the
// table index of its entry; rows and entries are always matched through it.
// While the window is open it holds the minute timer, so no scheduled update
// runs while the portfolio is being edited.
//
// Opening it: frmPortfolio::ShowPortfolio() loads the window when needed,
// shows it modeless and brings it to the front; Loaded() is the loaded window
// or nullptr. Exit and the close box unload it.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <memory>

class MinuteTimerHold;
class QCloseEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class frmPortfolioEdit;

class frmPortfolio : public QWidget {
    Q_OBJECT
public:
    static frmPortfolio* Loaded();
    static frmPortfolio* ShowPortfolio();

    frmPortfolio();
    ~frmPortfolio() override;

    // Centres the window, holds the minute timer and lists the tickers.
    void Load();

    // Shows the selected entry in the detail panel (an empty panel when no
    // row is selected).
    void UpdatePortfolio();
    // The detail fields the selected quote service knows (again each time the
    // window is shown or comes to the front).
    void ShowServiceFields();
    // Removes entry index from the table: every later entry moves down one
    // slot, and the rows after it follow.
    void RemoveTicker(qint16 index);
    // "Yes" when state (inverted when invert is set) is true, else "No".
    static QString YesNo(bool state, bool invert);

    // The row the details and the editor work on (the current row when it is
    // selected, else the first selected one), or nullptr; and its entry index
    // (-1 when none).
    QListWidgetItem* SelectedRow() const;
    int SelectedEntry() const;
    // Adds a row for entry index (kept in ticker order).
    void AddRow(const QString& ticker, int index);

    // The Add editor while it is open.
    frmPortfolioEdit* AddEditor() const;

    // Event handlers.
    void lstPortfolio_Click();
    void lstPortfolio_SelectionChange();
    void lstPortfolio_DblClick();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdExit_Click();

    QLabel* lblCaption = nullptr;
    QListWidget* lstPortfolio = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdExit = nullptr;
    QLabel* lblIndex = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTicker = nullptr;
    QLabel* lblHigh = nullptr;
    QLabel* lblLow = nullptr;
    QLabel* lblPager = nullptr;
    QLabel* lblMarketOnly = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblHighChg = nullptr;
    QLabel* lblLowChg = nullptr;
    QLabel* lblVolume = nullptr;
    QLabel* lblServer = nullptr;
    QLabel* lblNews = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearDetails();

    std::unique_ptr<MinuteTimerHold> m_timerHold;
    QPointer<frmPortfolioEdit> m_addEditor;
};
