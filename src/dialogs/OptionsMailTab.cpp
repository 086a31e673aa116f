/*
 * Builds the Mail tab's controls and ties its two mail checkboxes to handlers that enable or
 * disable the controls under them. chkEmail governs downloading, header paging and the size limit,
 * while chkGetMail governs only the size limit. Each handler sets its controls from its own
 * checkbox alone, so the size-limit row follows whichever of the two last changed.
 */
#include "dialogs/OptionsMailTab.h"

#include <QLabel>
#include <QLineEdit>

#include "dialogs/DialogControls.h"

const QString OptionsMailTab::kPortText = QStringLiteral("The mail port must be a number from 1 to 65535.");

OptionsMailTab::OptionsMailTab(frmOptions& form) : OptionsTab(form, "Frame1(7)", QStringLiteral("Internet Mail"))
{
    chkEmail = dlg::Check(this, "chkEmail", QStringLiteral("Notify if Email is waiting"), 120, 240, 3000);
    chkGetMail = dlg::Check(this, "chkGetMail", QStringLiteral("Download Email "), 120, 570, 3000);
    chkPageHeader = dlg::Check(this, "chkPageHeader", QStringLiteral("Page Email Headers"), 3360, 240, 3000);
    chkPageHeader->setToolTip(QStringLiteral("Page Date, From, and Subject of email message"));
    lblIgnore1 = dlg::Label(this, "lblIgnore1", QStringLiteral("Ignore messages greater than"), 480, 960, 2760);
    txtMailSize = dlg::Edit(this, "txtMailSize", 3270, 930, 720);
    lblIgnore2 = dlg::Label(this, "lblIgnore2", QStringLiteral("KBytes"), 4080, 960, 1000);
    // Checked before the connections at the end of the constructor, so neither handler runs here;
    // the dependent controls keep the enabled state new widgets start with, which matches both
    // boxes being checked.
    chkEmail->setChecked(true);
    chkGetMail->setChecked(true);

    Frame2 = dlg::Frame(this, "Frame2", QStringLiteral("Incoming Mail Settings"), 120, 1380, 6270, 1620);
    Label12 = dlg::Label(Frame2, "Label12", QStringLiteral("POP3 Server:"), 120, 330, 1260);
    txtPOPServer = dlg::Edit(Frame2, "txtPOPServer", 1380, 300, 2520);
    txtPOPServer->setToolTip(QStringLiteral("Domain name of POP server"));
    Label13 = dlg::Label(Frame2, "Label13", QStringLiteral("Mail Port:"), 4020, 330, 1020);
    txtPOPPort = dlg::Edit(Frame2, "txtPOPPort", 5100, 300, 1020);
    Label14 = dlg::Label(Frame2, "Label14", QStringLiteral("UserName:"), 120, 750, 1260);
    txtPOPUserName = dlg::Edit(Frame2, "txtPOPUserName", 1380, 720, 2520);
    txtPOPUserName->setToolTip(QStringLiteral("Login username"));
    Label17 = dlg::Label(Frame2, "Label17", QStringLiteral("Password:"), 120, 1170, 1260);
    txtPOPPassword = PasswordEdit(Frame2, "txtPOPPassword", 1380, 1140, 2520);
    txtPOPPassword->setToolTip(QStringLiteral("Login Password"));
    Label43 = WrappedLabel(this, "Label43",
                           QStringLiteral("POP settings are required if you plan on checking your internet Email "
                                          "account while Quorvane is retrieving your quotes.  If you are unsure what "
                                          "to put here, refer to your internet browser settings."),
                           120, 3150, 6270, 1080);

    // toggled is emitted on every change of state, including setChecked from code, so settings
    // loaded into these boxes after construction also run the handlers.
    connect(chkEmail, &QCheckBox::toggled, this, [this] { chkEmail_Click(); });
    connect(chkGetMail, &QCheckBox::toggled, this, [this] { chkGetMail_Click(); });
}

void OptionsMailTab::chkEmail_Click()
{
    // Unchecking also disables chkGetMail itself but leaves its checked state alone; checking
    // chkEmail again re-enables the size-limit row even when downloading is still unchecked.
    const bool on = chkEmail->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(chkGetMail), static_cast<QWidget*>(chkPageHeader), static_cast<QWidget*>(txtMailSize),
          static_cast<QWidget*>(lblIgnore1), static_cast<QWidget*>(lblIgnore2)})
        w->setEnabled(on);
}

void OptionsMailTab::chkGetMail_Click()
{
    // Does not look at chkEmail; while chkEmail is off, chkGetMail is disabled, so only code that
    // sets chkGetMail can reach this handler then.
    const bool on = chkGetMail->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(txtMailSize), static_cast<QWidget*>(lblIgnore1), static_cast<QWidget*>(lblIgnore2)})
        w->setEnabled(on);
}
