#pragma once
// The dial-up control: the program's one handle on the dial-up service. It
// lists the open connections and the phone book, reads an entry's stored user
// name and password, dials the entry named by its properties and hangs up, and
// passes the service's state events on as StateChange.
//
// HangUp only ever takes down a connection that it dialled itself: a connection
// that the user (or another program) opened stays up. The one exception is
// HangUpEntry, which frees the modem of the configured entry for paging.
// Every operation that needs the service raises RuntimeError 339 when the
// service is not there (no NetworkManager on the system bus).
#include <QObject>
#include <QString>
#include <QStringList>

class CIRAS : public QObject {
    Q_OBJECT
public:
    // The error number of an operation on a PC without the dial-up service.
    static constexpr int kControlMissing = 339;

    CIRAS();
    ~CIRAS() override;

    // Adds the names of the dial-up connections that are up now to list.
    void GetConnections(QStringList& list);
    // Adds one line per phone-book entry name to list.
    void GetPhoneBookEntries(QStringList& list);
    // Loads the entry's stored dial parameters into UserName and Password.
    // Raises RuntimeError when the entry cannot be read.
    void GetEntryParams(const QString& entry);

    QString EntryName() const { return m_entryName; }
    void setEntryName(const QString& name) { m_entryName = name; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }
    QString Password() const { return m_password; }
    void setPassword(const QString& password) { m_password = password; }

    // Starts dialling EntryName with UserName and Password; returns at once.
    void Dial();
    // Hangs up the connection this control dialled (also while it is still
    // being dialled). Does nothing when it dialled none.
    void HangUp();

    // Takes the entry's connection down whoever brought it up (the pager needs
    // the modem it holds), and hangs up what this control dialled. Other
    // connections are not touched.
    void HangUpEntry(const QString& entry);

    // The entry this control dialled and has not hung up ("" for none).
    QString OwnedEntry() const { return m_owned; }

Q_SIGNALS:
    // The state number and the error number (0, or below 601, for none).
    void StateChange(int state, int error);

private:
    void onServiceState(const QString& entry, int state, int error);
    void requireService() const;

    QString m_entryName;
    QString m_userName;
    QString m_password;
    QMetaObject::Connection m_listening;
    QString m_owned;     // the entry dialled by this control and not hung up
    bool m_failed = false; // the current dial reported its error: later events of it are dropped
};
