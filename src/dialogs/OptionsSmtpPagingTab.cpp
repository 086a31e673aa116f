/*
 * Builds the SMTP paging page: the enable box, recipient, sender and maximum page length, and the
 * outgoing server fields, which are placed inside the Frame4 group. The page-length box is watched
 * by an EntryGuard. The guard is checked each time the box loses focus, so a length that reads
 * below 1 is put back to the last accepted text.
 */
#include "dialogs/OptionsSmtpPagingTab.h"

#include <QLabel>
#include <QLineEdit>

#include "dialogs/DialogControls.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "dialogs/OptionsNumbers.h"

// Shown by the saver when it refuses the SMTP port box.
const QString OptionsSmtpPagingTab::kPortText = QStringLiteral("The SMTP port must be a number from 1 to 65535.");

OptionsSmtpPagingTab::OptionsSmtpPagingTab(frmOptions& form)
    : OptionsTab(form, "Frame1(5)", QStringLiteral("SMTP Paging"))
{
    chkSMTPPageEnable =
        dlg::Check(this, "chkSMTPPageEnable", QStringLiteral("Enable SMTP (Internet email) Paging"), 120, 240, 5000);
    chkSMTPPageEnable->setToolTip(QStringLiteral("Send stock and email info to pager via internet?"));
    Label36 = dlg::Label(this, "Label36", QStringLiteral("Recipient Email Address:"), 120, 630, 2280);
    txtSMTPRecipient = dlg::Edit(this, "txtSMTPRecipient", 2460, 600, 3930);
    txtSMTPRecipient->setToolTip(QStringLiteral("The e-mail address of your pager"));
    Label37 = dlg::Label(this, "Label37", QStringLiteral("From:"), 120, 1020, 2280);
    txtSMTPFrom = dlg::Edit(this, "txtSMTPFrom", 2460, 990, 3930);
    txtSMTPFrom->setToolTip(QStringLiteral("Your return e-mail address"));
    Label35 = dlg::Label(this, "Label35", QStringLiteral("Max Page Length:"), 120, 1410, 2280);
    txtSMTPMax = dlg::Edit(this, "txtSMTPMax", 2460, 1380, 800);
    txtSMTPMax->setToolTip(QStringLiteral("Maximum number of character per page"));
    // Save reads the box by its leading number.
    maxLength.emplace(txtSMTPMax, OptionsDirectPagingTab::kPageLengthText,
                      EntryGuard::LengthAtLeastOne(
                          [](const QString& text, qint16& out) { return options::LeadingNumber(text, out); }));
    Label44 =
        WrappedLabel(this, "Label44",
                     QStringLiteral("SMTP Settings are required if you will be forwarding stock quotes to another "
                                    "email account or your SMTP paging service."),
                     120, 1770, 6270, 480);
    Frame4 = dlg::Frame(this, "Frame4", QStringLiteral("Outgoing Mail Settings"), 120, 2280, 6270, 2010);
    Label22 = dlg::Label(Frame4, "Label22", QStringLiteral("SMTP Host Name:"), 120, 330, 2040);
    txtSMTPHostName = dlg::Edit(Frame4, "txtSMTPHostName", 2220, 300, 3900);
    txtSMTPHostName->setToolTip(QStringLiteral("The host name of your SMTP (outgoing mail) server"));
    Label20 = dlg::Label(Frame4, "Label20", QStringLiteral("SMTP Host Address:"), 120, 720, 2040);
    txtSMTPHostAddress = dlg::Edit(Frame4, "txtSMTPHostAddress", 2220, 690, 3900);
    txtSMTPHostAddress->setToolTip(QStringLiteral("IP address of SMTP server"));
    Label23 = dlg::Label(Frame4, "Label23", QStringLiteral("Domain Name:"), 120, 1110, 2040);
    txtSMTPDomainName = dlg::Edit(Frame4, "txtSMTPDomainName", 2220, 1080, 3900);
    txtSMTPDomainName->setToolTip(QStringLiteral("The domain name of your Internet provider"));
    Label19 = dlg::Label(Frame4, "Label19", QStringLiteral("SMTP Port:"), 120, 1500, 2040);
    txtSMTPPort = dlg::Edit(Frame4, "txtSMTPPort", 2220, 1470, 800);
    // The check is started by focus leaving the box, not by each edit, so partial typing is never
    // refused.
    dlg::OnFocusOut(txtSMTPMax, [this] { txtSMTPMax_LostFocus(); });
}

void OptionsSmtpPagingTab::txtSMTPMax_LostFocus()
{
    // Refused text is replaced with the last text the guard accepted or was given through SetText.
    maxLength->Check();
}
