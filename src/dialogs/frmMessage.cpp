#include "dialogs/frmMessage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "common/StatusLine.h"
#include "common/ui/WindowPlace.h"
#include "common/ui/WindowKeys.h"
#include "dialogs/DialogControls.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "update/COMM.h"
#include "update/CommRun.h"
#include "update/MailControls.h"
#include "update/ModemPort.h"
#include "update/PAGER.h"
#include "update/ProgressWindow.h"
#include "update/RAS.h"
#include "update/SMTP.h"

namespace {

// No paging step has run yet (the senders leave 0 or a failure code).
constexpr qint16 kNotTried = -1;

// The message box: a page is one line, so Enter gives a blank (with a beep)
// and pasted line breaks become blanks too.
class MessageText : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Beep();
            insertPlainText(QStringLiteral(" "));
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        QString text = source->text();
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        insertPlainText(text);
    }
};

SendOutcome FromPagingState(bool sent)
{
    if (sent) return SendOutcome::Sent;
    if (g_bCancelRequested || g_iPagingState == kPageCancelled) return SendOutcome::Cancelled;
    return SendOutcome::Failed;
}

SendOutcome SendNumericPage(const QString& text)
{
    // One comma (a pause of about 2 seconds) per whole 2 seconds of the delay.
    const int commas = qMax(0, g_iDigitalDelay / 2);
    g_sPageBuffer[1] = QString(commas, QLatin1Char(',')) + text;
    g_iPageCount = 1;
    g_iPagingState = kNotTried;
    SendDigitalPages(ModemPort());
    return FromPagingState(g_iPagingState == kPageOK);
}

SendOutcome SendEmailPage(const QString& text)
{
    QString message = text;
    const bool sent = SendSMTPMessage(CISMTP1(), message);
    const bool cancelled = g_bCancelRequested;
    if (g_iConnectionType != 1) RASHangup(LoadRas()->CIRAS1);
    if (sent) return SendOutcome::Sent;
    return cancelled ? SendOutcome::Cancelled : SendOutcome::Failed;
}

SendOutcome SendModemPage(const QString& text)
{
    QString message = text;
    SplitIntoPages(message);
    StatusWindow().Load();
    if (g_bShowStatus) StatusWindow().Show();
    g_iPagingState = kNotTried;
    SendPage(ModemPort(), message);
    // On success the message has become the result text.
    return FromPagingState(g_iPagingState == kPageOK && message.startsWith(QLatin1String("Pager: Message Sent")));
}

} // namespace

SendOutcome SendImmediateMessage(const QString& text)
{
    CommRun run(QStringLiteral("Immediate message"));
    if (!run.okOrReport()) return SendOutcome::Refused;
    // A Cancel left over from an earlier run does not stop this one.
    g_bCancelRequested = false;
    if (g_bDigitalPager) return SendNumericPage(text);
    if (g_bSMTPPaging) return SendEmailPage(text);
    return SendModemPage(text);
}

QString SendOutcomeText(SendOutcome outcome)
{
    switch (outcome) {
    case SendOutcome::Sent: return QStringLiteral("Immediate Message: Sent");
    case SendOutcome::Cancelled: return QStringLiteral("Immediate Message: Cancelled");
    case SendOutcome::Failed:
    case SendOutcome::Refused: break;
    }
    return QStringLiteral("Immediate Message: Not Sent");
}

frmMessage* frmMessage::Loaded()
{
    return LoadedWindow<frmMessage>().data();
}

frmMessage* frmMessage::ShowMessage()
{
    return ShowLoadedWindow<frmMessage>();
}

frmMessage::frmMessage()
{
    setObjectName(QStringLiteral("frmMessage"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Send Immediate Message"));
    dlg::FixSize(this, 6120, 3600);

    Label1 = dlg::Label(this, "Label1", QStringLiteral("To:"), 120, 150, 900);
    lblUser = dlg::Label(this, "lblUser", QString(), 1080, 150, 4920);
    Label2 = dlg::Label(this, "Label2", QStringLiteral("Message:"), 120, 540, 1800);
    txtMessage = new MessageText(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    dlg::Place(txtMessage, 120, 840, 5880, 1680);
    lblChar = dlg::Label(this, "lblChar", QStringLiteral("Number of Characters: "), 120, 2580, 5880);
    cmdSendNow = dlg::Button(this, "cmdSendNow", QStringLiteral("Send Now"), 840, 3060);
    cmdClear = dlg::Button(this, "cmdClear", QStringLiteral("Clear"), 2460, 3060);
    cmdCancel = dlg::Button(this, "cmdCancel", QStringLiteral("Cancel"), 4080, 3060);

    connect(txtMessage, &QPlainTextEdit::textChanged, this, [this] { txtMessage_Change(); });
    connect(cmdSendNow, &QPushButton::clicked, this, [this] { cmdSendNow_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The window outlives a send (it is hidden): the recipient follows the settings.
    dlg::OnShown(this, [this] { ShowRecipient(); });
    // Tab goes on to the buttons; Enter stays with the message box (a blank).
    TabLeavesTextBoxes(this);
    InstallWindowKeys(this, {nullptr, cmdCancel});
}

frmMessage::~frmMessage()
{
    ForgetLoadedWindow(this);
}

void frmMessage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    txtMessage->setFocus();
}

void frmMessage::Load()
{
    CentreOnScreen(this);
    ShowRecipient();
}

void frmMessage::ShowRecipient()
{
    lblUser->setText(g_bSMTPPaging ? g_sSMTPRecipient : g_sPagerUserName);
}

void frmMessage::txtMessage_Change()
{
    lblChar->setText(QStringLiteral("Number of Characters: ") + QString::number(txtMessage->toPlainText().size()));
}

void frmMessage::cmdClear_Click()
{
    txtMessage->clear();
}

void frmMessage::cmdCancel_Click()
{
    close();
}

void frmMessage::cmdSendNow_Click()
{
    QPointer<frmMessage> self(this);
    // The send keeps the windows running: one send at a time from this window.
    cmdSendNow->setEnabled(false);
    const SendOutcome outcome = SendImmediateMessage(txtMessage->toPlainText());
    // A refused send leaves the run that holds the line alone: its progress
    // window (and Cancel) stay, and no box stops its waits; the activity box
    // says why.
    if (outcome != SendOutcome::Refused) StatusWindow().Unload();
    AddStatusLine(SendOutcomeText(outcome));
    if (outcome == SendOutcome::Failed)
        MsgBox(QStringLiteral("The message was not sent.  The activity box says why."), vbOKOnly + vbExclamation);
    // The window may have been closed while the send waited.
    if (!self) return;
    cmdSendNow->setEnabled(true);
    // Disabled for the send, Send Now gave the focus away to Clear, where a
    // blank would wipe the text: the typing goes back to the message box.
    txtMessage->setFocus();
    if (outcome == SendOutcome::Sent) hide();
}
