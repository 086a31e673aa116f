#pragma once
// The portfolio entry editor: adds an entry to the portfolio table (InputType
// kAdd, caption "Add a Ticker") or edits the entry of the portfolio window's
// selected row (kEdit, "Edit a Ticker"). It offers only the quote services
// that suit the chosen security type, and OK writes the entry, updates the
// portfolio window and marks the document changed. Every check is made before
// anything is written: an entry that fails one leaves the table as it was.
//
// The portfolio window opens it: for Add without blocking itself, for Edit
// (and a double click) modally.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <array>

#include "model/PortfolioEntry.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmPortfolio;

class frmPortfolioEdit : public QDialog {
    Q_OBJECT
public:
    enum : qint16 { kAdd = 0, kEdit = 1 };

    // The portfolio window whose rows the editor reads and updates.
    explicit frmPortfolioEdit(frmPortfolio* list);
    ~frmPortfolioEdit() override;

    // 0 add a new entry, 1 edit the list window's selected entry; set before Load.
    qint16 InputType = kAdd;
    // The chosen security type (0 stock, 1 option, 2 mutual fund, 3 future).
    qint16 m_iType = SecurityStock;

    // Centres the window, lists the quote services and fills the boxes.
    void Load();

    // The first list row whose quote-service slot is slot; 0 ("Default") when none.
    int FindServerListIndex(int slot) const;
    // The list row of the lowest usable quote service that quotes the type; 0 when none.
    int FirstServerForType(int type) const;

    // Event handlers.
    void optType_Click(int index);
    void cmbServer_Click();
    void chkNews_Click();
    void chkPageEnable_Click();
    void txtLowChg_LostFocus();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel* lblTicker = nullptr;
    QLineEdit* txtTicker = nullptr;
    QLabel* lblHiLimit = nullptr;
    QLineEdit* txtHiLimit = nullptr;
    QLabel* lblLoLimit = nullptr;
    QLineEdit* txtLoLimit = nullptr;
    QCheckBox* chkPageEnable = nullptr;
    QCheckBox* chkCloseOnly = nullptr;
    QGroupBox* fraType = nullptr;
    std::array<QRadioButton*, 4> optType {};
    QLabel* lblHighChg = nullptr;
    QLineEdit* txtHighChg = nullptr;
    QLabel* lblLowChg = nullptr;
    QLineEdit* txtLowChg = nullptr;
    QLabel* lblHighVolume = nullptr;
    QLineEdit* txtHighVolume = nullptr;
    QLabel* lblDigits = nullptr;
    QLineEdit* txtDigits = nullptr;
    QLabel* lblServer = nullptr;
    QComboBox* cmbServer = nullptr;
    QCheckBox* chkNews = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillServerList();
    void SetServerRow(int row);
    // Reads the boxes into entry; false after a message when a value cannot be
    // stored (a blank or unstorable ticker, a number too large for its field).
    bool ReadTicker(QString& ticker) const;
    bool ReadNumbers(PortfolioEntry& entry) const;

    QPointer<frmPortfolio> m_list;
    QButtonGroup* m_typeGroup = nullptr;
};
