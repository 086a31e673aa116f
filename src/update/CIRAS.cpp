#include "update/CIRAS.h"

#include <QMetaObject>

#include "model/RuntimeError.h"
#include "platform/DialUpBackend.h"

CIRAS::CIRAS() = default;

CIRAS::~CIRAS() = default;

void CIRAS::requireService() const
{
    if (!DialUpService().Available())
        throw RuntimeError(kControlMissing, QStringLiteral("Component not correctly registered"));
}

void CIRAS::GetConnections(QStringList& list)
{
    requireService();
    list << DialUpService().ActiveEntries();
}

void CIRAS::GetPhoneBookEntries(QStringList& list)
{
    requireService();
    list << DialUpService().Entries();
}

void CIRAS::GetEntryParams(const QString& entry)
{
    requireService();
    QString user;
    QString password;
    if (!DialUpService().EntryCredentials(entry, user, password))
        throw RuntimeError(raserror::CannotFindPhonebookEntry, QStringLiteral("The phone-book entry cannot be read"));
    m_userName = user;
    m_password = password;
}

void CIRAS::Dial()
{
    requireService();
    m_owned = m_entryName;
    m_failed = false;
    // Listens to the service in use now (tests install theirs after the control exists).
    disconnect(m_listening);
    m_listening = connect(&DialUpService(), &DialUpBackend::StateChanged, this, &CIRAS::onServiceState);
    DialUpService().Activate(m_entryName, m_userName, m_password);
}

void CIRAS::HangUp()
{
    if (m_owned.isEmpty()) return;
    const QString entry = m_owned;
    // Forgotten first: the events of taking it down are not a dial's events.
    m_owned.clear();
    requireService();
    DialUpService().Deactivate(entry);
}

void CIRAS::HangUpEntry(const QString& entry)
{
    HangUp();
    if (entry.isEmpty()) return;
    requireService();
    if (DialUpService().ActiveEntries().contains(entry)) DialUpService().Deactivate(entry);
}

void CIRAS::onServiceState(const QString& entry, int state, int error)
{
    // Only the connection this control dialled is its business.
    if (m_owned.isEmpty() || entry != m_owned || m_failed) return;
    if (error >= raserror::FirstError) m_failed = true;
    else if (state == rasstate::Disconnected) m_owned.clear(); // it went down by itself: nothing to hang up
    Q_EMIT StateChange(state, error);
}
