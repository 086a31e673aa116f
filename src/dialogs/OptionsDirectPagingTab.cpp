/*
 * Builds the "Direct Paging" tab and keeps its boxes valid while the user types. The delay has a
 * floor of 4 seconds, the page length must be a whole number of at least 1, and dashes are taken
 * out of the pager identifier. The digital box swaps between the numeric pager's controls and the
 * ones it does not use, and it changes the alarms tab. Test Page sends one fixed page by the
 * numeric, e-mail or modem route and always ends with a message saying whether it went out.
 */
#include "dialogs/OptionsDirectPagingTab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/NumText.h"
#include "dialogs/DialogControls.h"
#include "dialogs/OptionsAlarmsTab.h"
#include "dialogs/OptionsNumbers.h"
#include "dialogs/frmOptions.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"
#include "update/CommRun.h"
#include "update/MailControls.h"
#include "update/ModemPort.h"
#include "update/PAGER.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"
#include "update/SMTP.h"

const QString OptionsDirectPagingTab::kInvalidNumberText = QStringLiteral("Invalid Number");
const QString OptionsDirectPagingTab::kPageLengthText = QStringLiteral("The page length must be 1 or more.");
const QString OptionsDirectPagingTab::kPagerIdDashText = QStringLiteral("Please enter Pager ID without dashes");
const QString OptionsDirectPagingTab::kTestDigits = QStringLiteral("01*2*1234#");
const QString OptionsDirectPagingTab::kTestMessage = QStringLiteral("This is a test message from Quorvane...");

namespace {
// Seconds; txtDelay_LostFocus raises a smaller delay to this, e.g. "2" becomes "4".
constexpr int kShortestDelay = 4;
// The text a refused page length is replaced with.
const QString kDefaultPageLength = QStringLiteral("80");
const QString kNumericSentText = QStringLiteral("You should receive the page 01-2-1234 shortly...");
const QString kSentText = QStringLiteral("You should receive the page: This is a test message from Quorvane...");
const QString kNotSentText = QStringLiteral("The test page could not be sent. The activity box says why.");
} // namespace

OptionsDirectPagingTab::OptionsDirectPagingTab(frmOptions& form)
    : OptionsTab(form, "Frame1(4)", QStringLiteral("Direct Paging"))
{
    const int labelLeft = 120, labelWidth = 1380, listLeft = 1500, listWidth = 1200;
    Label25 = dlg::Label(this, "Label25", QStringLiteral("Service Name"), labelLeft, 270, labelWidth);
    cmbPGRService = dlg::Combo(this, "cmbPGRService", listLeft, 240, listWidth);
    Label26 = dlg::Label(this, "Label26", QStringLiteral("Baud Rate"), labelLeft, 660, labelWidth);
    cmbPGRBaud = dlg::Combo(this, "cmbPGRBaud", listLeft, 630, listWidth);
    Label27 = dlg::Label(this, "Label27", QStringLiteral("Parity"), labelLeft, 1050, labelWidth);
    cmbPGRParity = dlg::Combo(this, "cmbPGRParity", listLeft, 1020, listWidth);
    Label28 = dlg::Label(this, "Label28", QStringLiteral("Data Bits"), labelLeft, 1440, labelWidth);
    cmbPGRDatabits = dlg::Combo(this, "cmbPGRDatabits", listLeft, 1410, listWidth);
    Label29 = dlg::Label(this, "Label29", QStringLiteral("Stop Bits"), labelLeft, 1830, labelWidth);
    cmbPGRStopbits = dlg::Combo(this, "cmbPGRStopbits", listLeft, 1800, listWidth);

    chkDigital = dlg::Check(this, "chkDigital", QStringLiteral("Digital Pager?"), labelLeft, 2310, 2640);
    chkDigital->setToolTip(QStringLiteral("Does you pager only display numbers?"));
    lblDelay = dlg::Label(this, "lblDelay", QStringLiteral("Delay (sec)"), labelLeft, 2730, labelWidth);
    txtDelay = dlg::Edit(this, "txtDelay", listLeft, 2700, 600);
    txtDelay->setToolTip(QStringLiteral("Delay after dialing pager before message is sent"));
    lblPrefix = dlg::Label(this, "lblPrefix", QStringLiteral("Message Prefix"), labelLeft, 3120, labelWidth);
    txtPrefix = dlg::Edit(this, "txtPrefix", listLeft, 3090, listWidth);
    txtPrefix->setToolTip(QStringLiteral("Characters to precede the numeric page."));

    const int rightLabel = 2820, rightLabelWidth = 2190, editLeft = 5040, editWidth = 1350;
    Label30 = dlg::Label(this, "Label30", QStringLiteral("Pager Identifier:"), rightLabel, 270, rightLabelWidth);
    txtPagerId = dlg::Edit(this, "txtPagerId", editLeft, 240, editWidth);
    txtPagerId->setToolTip(QStringLiteral("pager identifier (usually 7 digits)"));
    Label31 = dlg::Label(this, "Label31", QStringLiteral("Password:"), rightLabel, 660, rightLabelWidth);
    txtPGRPassword = PasswordEdit(this, "txtPGRPassword", editLeft, 630, editWidth);
    txtPGRPassword->setToolTip(QStringLiteral("typically blank"));
    Label32 = dlg::Label(this, "Label32", QStringLiteral("PGR Service Phone No.:"), rightLabel, 1050, rightLabelWidth);
    txtPGRPhone = dlg::Edit(this, "txtPGRPhone", editLeft, 1020, editWidth);
    txtPGRPhone->setToolTip(QStringLiteral("Dialup number to your pager service"));
    Label33 = dlg::Label(this, "Label33", QStringLiteral("Max Page Length:"), rightLabel, 1440, rightLabelWidth);
    txtPGRMaxLength = dlg::Edit(this, "txtPGRMaxLength", editLeft, 1410, 700);
    txtPGRMaxLength->setToolTip(QStringLiteral("maximum number of characters per page"));
    Label34 = dlg::Label(this, "Label34", QStringLiteral("User Name (Optional):"), rightLabel, 1830, rightLabelWidth);
    txtPGRUserName = dlg::Edit(this, "txtPGRUserName", editLeft, 1800, editWidth);
    cmdTestPage = dlg::Button(this, "cmdTestPage", QStringLiteral("Test Page"), editLeft, 3570, editWidth);
    cmdTestPage->setToolTip(QStringLiteral("Test a sample page to your dial-up paging service."));

    // A numeric pager's controls start hidden, as for a clear box.
    for (QWidget* w : {static_cast<QWidget*>(lblDelay), static_cast<QWidget*>(lblPrefix),
                       static_cast<QWidget*>(txtPrefix), static_cast<QWidget*>(txtDelay)})
        w->setVisible(false);

    // Both signals of the length box are used: textChanged catches every change, including those
    // made by code, while textEdited catches only what the user types.
    connect(chkDigital, &QCheckBox::toggled, this, [this] { chkDigital_Click(); });
    connect(txtPGRMaxLength, &QLineEdit::textChanged, this, [this] { txtPGRMaxLength_Change(); });
    connect(txtPGRMaxLength, &QLineEdit::textEdited, this, [this] { txtPGRMaxLength_Edited(); });
    connect(txtPagerId, &QLineEdit::textChanged, this, [this] { txtPagerId_Change(); });
    connect(cmdTestPage, &QPushButton::clicked, this, [this] { cmdTestPage_Click(); });
    dlg::OnFocusOut(txtDelay, [this] { txtDelay_LostFocus(); });
}

void OptionsDirectPagingTab::chkDigital_Click()
{
    const bool digital = chkDigital->isChecked();
    // The delay and prefix show only for a numeric pager, while the page length, password and
    // identifier boxes are turned off for it.
    for (QWidget* w : {static_cast<QWidget*>(lblDelay), static_cast<QWidget*>(lblPrefix),
                       static_cast<QWidget*>(txtPrefix), static_cast<QWidget*>(txtDelay)})
        w->setVisible(digital);
    for (QWidget* w : {static_cast<QWidget*>(txtPGRMaxLength), static_cast<QWidget*>(txtPGRPassword),
                       static_cast<QWidget*>(txtPagerId)})
        w->setEnabled(!digital);
    OptionsAlarmsTab* alarms = form().Alarms;
    if (digital) {
        // The first mode is turned off before chkHiLo is ticked. Ticking it runs chkHiLo_Click,
        // which also keeps that mode off while this box is ticked, so a numeric pager never gets
        // "page all stocks".
        alarms->optAlarm[0]->setEnabled(false);
        alarms->chkHiLo->setChecked(true);
    } else {
        // With the digital box clear, the first mode follows the alarms box again.
        alarms->optAlarm[0]->setEnabled(alarms->chkHiLo->isChecked());
    }
}

void OptionsDirectPagingTab::txtDelay_LostFocus()
{
    if (options::LeadingValue(txtDelay->text()) < kShortestDelay) txtDelay->setText(QString::number(kShortestDelay));
}

void OptionsDirectPagingTab::txtPGRMaxLength_Change()
{
    qint16 length = 0;
    // Text that TruncatedNumber accepts is kept. Anything else brings the message and "80", and
    // the change to "80" passes this check.
    if (options::TruncatedNumber(txtPGRMaxLength->text(), length)) return;
    MsgBox(kInvalidNumberText);
    txtPGRMaxLength->setText(kDefaultPageLength);
}

void OptionsDirectPagingTab::txtPGRMaxLength_Edited()
{
    qint16 length = 0;
    // Only a parsed value below 1, such as "0", is refused here; text that does not parse is left
    // to txtPGRMaxLength_Change.
    if (!options::TruncatedNumber(txtPGRMaxLength->text(), length) || length >= 1) return;
    MsgBox(kPageLengthText);
    txtPGRMaxLength->setText(kDefaultPageLength);
}

void OptionsDirectPagingTab::txtPagerId_Change()
{
    const QString text = txtPagerId->text();
    if (!text.contains(QLatin1Char('-'))) return;
    // Only the dashes go; what else was typed stays, the caret where it was.
    const int cursor = txtPagerId->cursorPosition();
    const int dashesBefore = static_cast<int>(text.left(cursor).count(QLatin1Char('-')));
    QString cleaned = text;
    cleaned.remove(QLatin1Char('-'));
    txtPagerId->setText(cleaned);
    txtPagerId->setCursorPosition(cursor - dashesBefore);
    MsgBox(kPagerIdDashText);
}

QString OptionsDirectPagingTab::NumericTestPage(qint16 delaySeconds, const QString& prefix)
{
    qint16 pauses = 0;
    // One pause per two seconds: a delay of 4 gives 2.0, so two commas, and a negative count gives
    // none. With prefix "9" the result is ",,9" followed by kTestDigits.
    num::ToInt16(delaySeconds / 2.0, pauses);
    return QString(qMax<int>(pauses, 0), QLatin1Char(',')) + prefix + kTestDigits;
}

void OptionsDirectPagingTab::cmdTestPage_Click()
{
    CommRun run(QStringLiteral("Test Page"));
    if (!run.okOrReport()) return;
    const frmOptions::TestRunning busy(form());
    bool sent = false;
    if (chkDigital->isChecked()) {
        // The delay typed here is the one the test uses (and keeps).
        qint16 delay = 0;
        // A delay that does not parse leaves the stored delay as it was. The prefix used is the
        // stored one, not the text in txtPrefix.
        if (options::TruncatedNumber(txtDelay->text(), delay)) g_iDigitalDelay = delay;
        g_sPageBuffer[1] = NumericTestPage(g_iDigitalDelay, g_sDigitalPrefix);
        // A single page, held in slot 1 of the page buffer.
        g_iPageCount = 1;
        try {
            // Any exception leaves sent false, so the user sees the failure message; the progress
            // window is unloaded on both outcomes.
            sent = SendDigitalPages(ModemPort());
        } catch (const std::exception&) {
        }
        StatusWindow().Unload();
        MsgBox(sent ? kNumericSentText : kNotSentText);
        return;
    }
    QString message = kTestMessage;
    try {
        if (g_bSMTPPaging) {
            sent = SendSMTPMessage(CISMTP1(), message);
            // After an e-mail page the dial-up link is hung up unless the stored connection is
            // direct (1).
            if (g_iConnectionType != 1) RASHangup(LoadRas()->CIRAS1);
        } else {
            SplitIntoPages(message);
            StatusWindow().Load();
            if (g_bShowStatus) StatusWindow().Show();
            sent = SendPage(ModemPort(), message);
        }
    } catch (const std::exception&) {
    }
    StatusWindow().Unload();
    MsgBox(sent ? kSentText : kNotSentText);
}
