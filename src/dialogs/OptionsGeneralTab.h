#pragma once
// The options dialog's "General" tab: the startup document and the per-user
// preferences (communication status window, tray, web-page buttons, update checks).
#include "dialogs/OptionsTab.h"

class OptionsGeneralTab : public OptionsTab {
    Q_OBJECT
public:
    explicit OptionsGeneralTab(frmOptions& form);

    // Lets the user pick a portfolio document into txtStartup; cancelling changes nothing.
    void cmdChange_Click();

    QLabel* Label24 = nullptr;
    QLineEdit* txtStartup = nullptr;
    QPushButton* cmdChange = nullptr;
    QCheckBox* chkStatus = nullptr;
    QCheckBox* chkSystemTray = nullptr;
    QCheckBox* chkWWWButtons = nullptr;
    QCheckBox* chkCheckUpdates = nullptr;
};
