#pragma once
// The options dialog's "Modem" tab: the button to the modem profiles of
// direct paging.
#include "dialogs/OptionsTab.h"

class OptionsModemTab : public OptionsTab {
    Q_OBJECT
public:
    explicit OptionsModemTab(frmOptions& form);

    // Shows the modem profiles dialog and returns when it closes.
    void cmdModem_Click();

    QPushButton* cmdModem = nullptr;
    QLabel* Label45 = nullptr;
};
