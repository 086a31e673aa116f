#pragma once
// The window "Send Immediate Message": the user types a short text and pages
// it at once, outside the schedule, by the road the document's settings
// select: numeric pager, e-mail to a paging gateway, or the alphanumeric pager
// through the modem. The progress window's Cancel stops a send. A message that
// went out hides the window (the text stays for the next time it is shown); one
// that failed, was cancelled or was refused (another network run holding the
// line) leaves it open, and the outcome is said in the activity box (and, for
// a failure, in a message box).
//
// Opening it: frmMessage::ShowMessage() loads the window when needed, shows it
// modeless and brings it to the front; Loaded() is the loaded window or
// nullptr. Cancel and the close box unload it.
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// How a send ended; Refused: it never started, another network run holding the line.
enum class SendOutcome { Sent, Failed, Cancelled, Refused };

// Sends text at once by the road the settings select (numeric pager first,
// then e-mail, then the modem's alphanumeric pager) and tells how it ended.
// Refused while another network run holds the line: that run, and its
// progress window, are left alone.
SendOutcome SendImmediateMessage(const QString& text);

// The activity line that reports an outcome.
QString SendOutcomeText(SendOutcome outcome);

class frmMessage : public QWidget {
    Q_OBJECT
public:
    static frmMessage* Loaded();
    static frmMessage* ShowMessage();

    frmMessage();
    ~frmMessage() override;

    // Centres the window and shows the recipient.
    void Load();
    // The recipient of the road the settings select (again each time the
    // window is shown or comes to the front).
    void ShowRecipient();

    // Event handlers.
    void txtMessage_Change();
    void cmdSendNow_Click();
    void cmdClear_Click();
    void cmdCancel_Click();

    QLabel* Label1 = nullptr;
    QLabel* lblUser = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QLabel* lblChar = nullptr;
    QPushButton* cmdSendNow = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // Typing goes to the message box whenever the window is shown.
    void showEvent(QShowEvent* event) override;
};
