#pragma once
// A keyed, ordered collection of quote page definitions. Keys are service
// names compared without regard to letter case. Unlike the other keyed
// collections this one passes its errors to the caller: a key already present
// raises error 457, an absent key error 5, a position outside 1..Count error 9.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "model/Qserver.h"

class QServers {
public:
    using Item_t = std::shared_ptr<Qserver>;

    // Empties the collection.
    void Clear();

    // Adds the definition under Key (without a key when Key is empty) and
    // returns it. Raises error 457 when Key is already present.
    Item_t Add(Item_t NewMember, const QString& Key = QString());

    // The definition with that key; raises error 5 when the key is absent.
    Item_t Item(const QString& Key) const;
    // The definition at a 1-based position; raises error 9 outside 1..Count.
    Item_t Item(int Index) const;

    int Count() const { return static_cast<int>(m_items.size()); }

    // Enumeration in the order of adding.
    std::vector<Item_t>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Item_t>::const_iterator end() const { return m_items.end(); }

private:
    static QString Fold(const QString& key) { return key.toCaseFolded(); }

    std::vector<Item_t> m_items;
    QHash<QString, Item_t> m_byKey;
};
