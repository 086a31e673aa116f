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
    // The list position of the first line holding the slot, -1 when none does.
    int FindServiceListIndex(int slot) const;
    // The first line of a service still offered (slot 2 and above), -1 for none.
    int FirstInternetServiceLine() const;
    // True for a line of a withdrawn direct-connect service, or no line.
    bool Withdrawn(int line) const;
    // Selects the stored service's line while the dialog opens; a service the
    // list does not hold is said to be withdrawn and the first one still
    // offered is selected.
    void SelectStoredService(int slot);

    QLabel* Label1 = nullptr;
    QComboBox* cmbQSService = nullptr;
    QLabel* Label40 = nullptr;
    QComboBox* cmbOption = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* cmbNews = nullptr;
    QCheckBox* chkFindFastest = nullptr;
    QGroupBox* frameQuoteSource = nullptr;
    std::array<QRadioButton*, 2> optQSData{}; // 0 "Basic", 1 "Expanded"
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
