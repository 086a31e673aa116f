#pragma once
// The options dialog's "SMTP Paging " tab: paging by e-mail (recipient,
// sender, page length) and the outgoing mail server.
#include <optional>

#include "dialogs/OptionsTab.h"

class OptionsSmtpPagingTab : public OptionsTab {
    Q_OBJECT
public:
    explicit OptionsSmtpPagingTab(frmOptions& form);

    static const QString kPortText; // the message for an SMTP port outside 1 to 65535

    // A page length typed below 1 is refused with a message and the box goes
    // back to the length it held before.
    void txtSMTPMax_LostFocus();

    QCheckBox* chkSMTPPageEnable = nullptr;
    QLabel* Label36 = nullptr;
    QLineEdit* txtSMTPRecipient = nullptr;
    QLabel* Label37 = nullptr;
    QLineEdit* txtSMTPFrom = nullptr;
    QLabel* Label35 = nullptr;
    QLineEdit* txtSMTPMax = nullptr;
    QLabel* Label44 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* txtSMTPHostName = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* txtSMTPHostAddress = nullptr;
    QLabel* Label23 = nullptr;
    QLineEdit* txtSMTPDomainName = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* txtSMTPPort = nullptr;

    std::optional<EntryGuard> maxLength;
};
