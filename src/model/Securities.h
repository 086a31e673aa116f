#pragma once
// The working list of securities: one Security per portfolio entry, keyed by
// its ticker (letter case ignored), in portfolio order. Rebuilt from the
// portfolio at the start of every quote run, so editing the portfolio changes
// it only at the next run.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "model/Security.h"

class Securities {
public:
    using Item_t = std::shared_ptr<Security>;

    // Adds the security under Key (without a key when Key is empty) and
    // returns it. A key already present leaves the list unchanged; never fails.
    Item_t Add(Item_t NewMember, const QString& Key = QString());
    // The security with that key, or null (also for an empty key).
    Item_t Item(const QString& Key) const;
    // The security at a 1-based position, or null.
    Item_t Item(int Index) const;
    int Count() const { return static_cast<int>(m_items.size()); }

    std::vector<Item_t>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Item_t>::const_iterator end() const { return m_items.end(); }

private:
    static QString Fold(const QString& key) { return key.toCaseFolded(); }

    std::vector<Item_t> m_items;
    QHash<QString, Item_t> m_byKey;
};

// The working list of the last quote run (empty before the first one).
extern Securities g_Securities;

// Replaces g_Securities by a new list made from the portfolio table: one
// security per entry, in table order, keyed by the ticker without blanks. Of
// two entries with the same ticker (any letter case) only the first is kept;
// an entry whose ticker is blanks only is in the list without a key.
void BuildSecurities();
