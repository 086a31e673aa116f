#pragma once
// The options dialog's "Mail" tab: the mailbox check, mail download with its
// size limit, paging mail headers, and the POP3 server with its login.
#include "dialogs/OptionsTab.h"

class OptionsMailTab : public OptionsTab {
    Q_OBJECT
public:
    explicit OptionsMailTab(frmOptions& form);

    static const QString kPortText; // the message for a mail port outside 1 to 65535

    // The mail controls can be used only while mail is checked.
    void chkEmail_Click();
    // The size limit applies only to downloaded mail.
    void chkGetMail_Click();

    QCheckBox* chkEmail = nullptr;
    QCheckBox* chkGetMail = nullptr;
    QCheckBox* chkPageHeader = nullptr;
    QLabel* lblIgnore1 = nullptr;
    QLineEdit* txtMailSize = nullptr;
    QLabel* lblIgnore2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* txtPOPServer = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* txtPOPPort = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* txtPOPUserName = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* txtPOPPassword = nullptr;
    QLabel* Label43 = nullptr;
};
