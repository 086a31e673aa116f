#pragma once
// The mail viewer "Mail Viewer": the messages that the last mailbox check
// found, one at a time (sender, date, subject and text), a scroll bar to step
// through them and "Print" for the message shown. It never changes the mail
// table; opening it clears the mail-waiting flag.
//
// Opening it: frmMail::ShowViewer() says "Mailbox is empty" when the last
// check found no message; otherwise it loads the window when needed, shows it
// modeless and brings it to the front. Loaded() is the loaded window or
// nullptr. Closing unloads it.
#include <QWidget>
#include <QtGlobal>

class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QScrollBar;

// The number of the message the viewer shows (kept after it closes).
extern qint16 g_iMailViewIndex;

class frmMail : public QWidget {
    Q_OBJECT
public:
    static frmMail* Loaded();
    static frmMail* ShowViewer();

    frmMail();
    ~frmMail() override;

    // Centres the window, sets up the scroll bar for the messages found and
    // shows message 1; clears the mail-waiting flag.
    void Load();
    // Shows message index (1 to g_iMailCount); other numbers do nothing.
    void DisplayMessage(qint16 index);

    // Event handlers.
    void HScroll_Change();
    void cmdPrint_Click();
    void cmdClose_Click();

    // Prints the message shown (header from the window's labels, body from
    // the text box as it stands). Returns "" or the reason it failed.
    QString PrintMessage(QPrinter& printer);

    QLabel* Label1 = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblSubject = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* txtMail = nullptr;
    QScrollBar* HScroll = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
};
