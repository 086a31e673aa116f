/*
 * Keeps each definition twice: in a vector that gives the order and the 1-based positions, and in
 * a hash from the case-folded key to the same shared pointer. Clear and Add therefore change both
 * containers together.
 */
#include "model/QServers.h"

#include "model/RuntimeError.h"

void QServers::Clear()
{
    m_items.clear();
    m_byKey.clear();
}

QServers::Item_t QServers::Add(Item_t NewMember, const QString& Key)
{
    if (!NewMember) throw RuntimeError(RuntimeError::InvalidArgument);
    if (!Key.isEmpty()) {
        const QString k = Fold(Key);
        // The duplicate check comes before any insertion, so a refused Add leaves both containers
        // unchanged.
        if (m_byKey.contains(k)) throw RuntimeError(RuntimeError::DuplicateKey);
        m_byKey.insert(k, NewMember);
    }
    m_items.push_back(NewMember);
    return NewMember;
}

QServers::Item_t QServers::Item(const QString& Key) const
{
    const auto it = m_byKey.constFind(Fold(Key));
    if (it == m_byKey.constEnd()) throw RuntimeError(RuntimeError::InvalidArgument);
    return it.value();
}

QServers::Item_t QServers::Item(int Index) const
{
    if (Index < 1 || Index > Count()) throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    return m_items[static_cast<size_t>(Index - 1)];
}
