#pragma once
// The options dialog's "Direct Paging" tab: the paging service's line
// settings, the pager's identifier, password, phone number, page length and
// user name, the numeric pager with its delay and prefix, and Test Page.
#include "dialogs/OptionsTab.h"

class OptionsDirectPagingTab : public OptionsTab {
    Q_OBJECT
public:
    static const QString kInvalidNumberText;
    static const QString kPageLengthText;
    static const QString kPagerIdDashText;
    // What the test page carries.
    static const QString kTestDigits;  // "01*2*1234#"
    static const QString kTestMessage; // the alphanumeric and e-mail text

    explicit OptionsDirectPagingTab(frmOptions& form);

    // A numeric pager: the delay and prefix appear, the boxes a numeric pager
    // does not use are off, and pages go out only on alarms.
    void chkDigital_Click();
    // A delay below 4 seconds becomes 4.
    void txtDelay_LostFocus();
    // The page length box holds a whole number: any other text gives way to "80".
    void txtPGRMaxLength_Change();
    // A page length typed below 1 is refused and gives way to "80".
    void txtPGRMaxLength_Edited();
    // Dashes are taken out of the pager identifier as they appear.
    void txtPagerId_Change();
    // Sends a fixed test page with the stored paging settings: numerically
    // when "Digital Pager?" is ticked here, else by e-mail when e-mail paging
    // is on, else through the modem.
    void cmdTestPage_Click();

    // The digits of the numeric test page for a delay: one dial pause (comma)
    // for every two seconds, then the prefix and the test digits.
    static QString NumericTestPage(qint16 delaySeconds, const QString& prefix);

    QLabel* Label25 = nullptr;
    QComboBox* cmbPGRService = nullptr;
    QLabel* Label26 = nullptr;
    QComboBox* cmbPGRBaud = nullptr;
    QLabel* Label27 = nullptr;
    QComboBox* cmbPGRParity = nullptr;
    QLabel* Label28 = nullptr;
    QComboBox* cmbPGRDatabits = nullptr;
    QLabel* Label29 = nullptr;
    QComboBox* cmbPGRStopbits = nullptr;
    QLabel* Label30 = nullptr;
    QLineEdit* txtPagerId = nullptr;
    QLabel* Label31 = nullptr;
    QLineEdit* txtPGRPassword = nullptr;
    QLabel* Label32 = nullptr;
    QLineEdit* txtPGRPhone = nullptr;
    QLabel* Label33 = nullptr;
    QLineEdit* txtPGRMaxLength = nullptr;
    QLabel* Label34 = nullptr;
    QLineEdit* txtPGRUserName = nullptr;
    QCheckBox* chkDigital = nullptr;
    QLabel* lblDelay = nullptr;
    QLineEdit* txtDelay = nullptr;
    QLabel* lblPrefix = nullptr;
    QLineEdit* txtPrefix = nullptr;
    QPushButton* cmdTestPage = nullptr;
};
