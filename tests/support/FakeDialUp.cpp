/*
 * Plays the dial-up backend for tests: a phone book, the entries that are up, every activate and
 * deactivate request recorded as a text line, and each dial replayed as a timed run of state
 * events. Construction installs it and destruction restores the backend it replaced. Activate
 * stops any dial still playing, so at most one timer sends events at a time.
 */
#include "support/FakeDialUp.h"

#include "platform/Wait.h"

namespace testenv {

namespace {
struct Step {
    int state;
    int error;
};

// The events of one dial with its outcome, in order.
QList<Step> StepsOf(FakeDialUp::Outcome outcome)
{
    using namespace rasstate;
    // Each failure ends on its error event at the step where it shows; Timeout stops after
    // ConnectDevice and never sends an outcome.
    switch (outcome) {
    case FakeDialUp::Connect:
        return {{OpenPort, 0}, {ConnectDevice, 0}, {Authenticate, 0}, {Authenticated, 0}, {Projected, 0}, {Connected, 0}};
    case FakeDialUp::Busy: return {{OpenPort, 0}, {ConnectDevice, 0}, {ConnectDevice, raserror::LineBusy}};
    case FakeDialUp::NoAnswer: return {{OpenPort, 0}, {ConnectDevice, 0}, {ConnectDevice, raserror::NoAnswer}};
    case FakeDialUp::NoCarrier: return {{OpenPort, 0}, {ConnectDevice, 0}, {ConnectDevice, raserror::NoCarrier}};
    case FakeDialUp::NoDialtone: return {{OpenPort, 0}, {ConnectDevice, raserror::NoDialtone}};
    case FakeDialUp::BadPassword:
        return {{OpenPort, 0}, {ConnectDevice, 0}, {Authenticate, 0}, {Authenticate, raserror::AuthenticationFailure}};
    case FakeDialUp::Timeout: return {{OpenPort, 0}, {ConnectDevice, 0}};
    }
    return {};
}
} // namespace

FakeDialUp::FakeDialUp() : m_previous(InstalledDialUpBackend())
{
    SetDialUpBackend(this);
}

FakeDialUp::~FakeDialUp()
{
    stopDial();
    SetDialUpBackend(m_previous);
}

void FakeDialUp::AddEntry(const QString& name, const QString& userName, const QString& password)
{
    if (!m_entries.contains(name)) m_order << name;
    m_entries[name] = Entry{userName, password};
}

void FakeDialUp::Drop(const QString& name)
{
    if (!m_active.removeAll(name)) return;
    Q_EMIT StateChanged(name, rasstate::Disconnected, 0);
}

int FakeDialUp::Activations() const
{
    int n = 0;
    for (const QString& c : m_calls) n += c.startsWith("activate ") ? 1 : 0;
    return n;
}

int FakeDialUp::Deactivations() const
{
    int n = 0;
    for (const QString& c : m_calls) n += c.startsWith("deactivate ") ? 1 : 0;
    return n;
}

QStringList FakeDialUp::Entries()
{
    return m_order;
}

QStringList FakeDialUp::ActiveEntries()
{
    return m_active;
}

bool FakeDialUp::EntryCredentials(const QString& entry, QString& userName, QString& password)
{
    if (!m_entries.contains(entry)) return false;
    userName = m_entries[entry].userName;
    password = m_entries[entry].password;
    return true;
}

void FakeDialUp::Activate(const QString& entry, const QString& userName, const QString& password)
{
    m_calls << QStringLiteral("activate %1 user %2").arg(entry, userName);
    m_lastPassword = password;
    m_activationTimes << MonotonicMs();
    stopDial();
    QList<Step> steps;
    // An unknown entry fails at once at OpenPort and takes nothing from the script.
    if (!m_entries.contains(entry)) {
        steps = {{rasstate::OpenPort, raserror::CannotFindPhonebookEntry}};
    } else {
        // A taken outcome is put back when it was the last, so it repeats: with Script({Busy,
        // Connect}) dial one is busy and every later dial connects.
        const Outcome outcome = m_script.isEmpty() ? Connect : m_script.takeFirst();
        if (m_script.isEmpty()) m_script << outcome;
        steps = StepsOf(outcome);
    }
    auto* timer = new QTimer(this);
    m_dial = timer;
    m_dialEntry = entry;
    // Shared counter of the next step, since the lambda's copied captures cannot be changed.
    auto next = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, this, [this, timer, steps, next, entry] {
        const Step step = steps.value(*next);
        ++*next;
        // After the last step the timer is deleted and m_dial's QPointer turns null, so a later
        // stopDial does nothing.
        if (*next >= steps.size()) {
            timer->stop();
            timer->deleteLater();
        }
        // The entry is active before Connected goes out, so handlers of that event already see it
        // up.
        if (step.state == rasstate::Connected && !m_active.contains(entry)) m_active << entry;
        Q_EMIT StateChanged(entry, step.state, step.error);
    });
    timer->start(static_cast<int>(ScaledMs(m_stepSeconds)));
}

void FakeDialUp::Deactivate(const QString& entry)
{
    m_calls << QStringLiteral("deactivate %1").arg(entry);
    if (entry == m_dialEntry) stopDial();
    m_active.removeAll(entry);
}

void FakeDialUp::stopDial()
{
    if (m_dial) {
        m_dial->stop();
        m_dial->deleteLater();
    }
}

} // namespace testenv
