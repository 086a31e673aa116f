#pragma once
// The options dialog's "Quote Server" tab: the quote service with its login,
// the option-quote server, the news source, basic or expanded quotes, and the
// line settings of the withdrawn direct-connect services.
#include <array>

#include "dialogs/OptionsTab.h"

class OptionsQuoteServerTab : public OptionsTab {
    Q_OBJECT
public:
    // Shown when one of the two withdrawn direct-connect services is chosen.
    static const QString kWithdrawnServicesText;

    explicit OptionsQuoteServerTab(frmOptions& form);

    // The selected service changed (by the user or the dialog): the login boxes
    // go back to the slot they came from and show the new slot's login.
    void cmbQSService_Click();
    // The list position of the first line holding the slot, 0 when none does.
    int FindServiceListIndex(int slot) const;

    QLabel* Label1 = nullptr;
    QComboBox* cmbQSService = nullptr;
    QLabel* Label40 = nullptr;
    QComboBox* cmbOption = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* cmbNews = nullptr;
    QCheckBox* chkFindFastest = nullptr;
    QGroupBox* frameQuoteSource = nullptr;
    std::array<QRadioButton*, 2> optQSData{};  // 0 "Basic", 1 "Expanded"
    QLabel* lblQSLogin = nullptr;
    QLabel* lblQSUsername = nullptr;
    QLineEdit* txtQSLogin = nullptr;
    QLabel* lblQSPassword = nullptr;
    QLineEdit* txtQSPassword = nullptr;
    QGroupBox* Frame6 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbQSBaud = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cmbQSParity = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbQSDatabits = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbQSStopbits = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* txtQSPhone = nullptr;
    QLabel* Label8 = nullptr;
};
