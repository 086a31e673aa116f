#pragma once
// A scripted dial-up service for tests: a phone book, connections that are up,
// and the outcome of each dial in turn. It never talks to NetworkManager.
// Creating one installs it as the program's dial-up service; it goes back to
// the service that was in use when it is destroyed.
//
//     testenv::FakeDialUp dialup;
//     dialup.AddEntry("ISP", "alice", "secret");
//     dialup.Script({FakeDialUp::Busy, FakeDialUp::Connect});
//     ... RASDial(LoadRas()->CIRAS1) ...
//
// Events come out spaced by StepSeconds (through the time-scale seam), in the
// order a real dial gives them: OpenPort, ConnectDevice, Authenticate,
// Authenticated, Projected, then Connected, or the failure's error event at
// the step where the failure shows.
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "platform/DialUpBackend.h"

namespace testenv {

class FakeDialUp : public DialUpBackend {
    Q_OBJECT
public:
    enum Outcome {
        Connect,     // comes up
        Busy,        // the line is busy (676)
        NoAnswer,    // nobody answers (678)
        NoCarrier,   // the modems do not agree (679)
        NoDialtone,  // no dial tone (680)
        BadPassword, // the user name or password is refused (691)
        Timeout,     // stays at ConnectDevice without an outcome
    };

    FakeDialUp();
    ~FakeDialUp() override;

    // The service answers or not (false: as with no NetworkManager on the bus).
    void SetAvailable(bool available) { m_available = available; }
    // A phone-book entry with its stored user name and password.
    void AddEntry(const QString& name, const QString& userName = QString(), const QString& password = QString());
    // A connection that is up without the program having dialled it.
    void SetUp(const QString& name) { if (!m_active.contains(name)) m_active << name; }
    // The outcomes of the next dials in order; the last one repeats. Connect when empty.
    void Script(const QList<Outcome>& outcomes) { m_script = outcomes; }
    // The seconds between two events of a dial (scaled by the time scale).
    void SetStepSeconds(double seconds) { m_stepSeconds = seconds; }
    // The connection of the entry goes down by itself (the provider dropped it).
    void Drop(const QString& name);
    // An event as the service would send it (for states the script does not make).
    void Emit(const QString& name, int state, int error) { Q_EMIT StateChanged(name, state, error); }

    // What was asked, in order: "activate <entry> user <name>" and "deactivate <entry>".
    const QStringList& Calls() const { return m_calls; }
    int Activations() const;
    int Deactivations() const;
    // The password handed over with the last activation (to check it arrived).
    QString LastPassword() const { return m_lastPassword; }
    QStringList Active() const { return m_active; }
    // When each activation came (MonotonicMs).
    const QList<qint64>& ActivationTimes() const { return m_activationTimes; }

    bool Available() override { return m_available; }
    QStringList Entries() override;
    QStringList ActiveEntries() override;
    bool EntryCredentials(const QString& entry, QString& userName, QString& password) override;
    void Activate(const QString& entry, const QString& userName, const QString& password) override;
    void Deactivate(const QString& entry) override;

private:
    struct Entry {
        QString userName;
        QString password;
    };
    void stopDial();

    DialUpBackend* m_previous = nullptr;
    bool m_available = true;
    QStringList m_order;
    QMap<QString, Entry> m_entries;
    QStringList m_active;
    QList<Outcome> m_script;
    double m_stepSeconds = 0.5;
    QStringList m_calls;
    QString m_lastPassword;
    QList<qint64> m_activationTimes;
    QPointer<QTimer> m_dial; // the dial in progress
    QString m_dialEntry;
};

} // namespace testenv
