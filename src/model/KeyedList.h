#pragma once
// An ordered collection of shared objects, each optionally under a text key
// compared without regard to letter case, that never fails: adding under a
// key already present leaves it unchanged, and looking up a key or position
// that is not there gives null. The quote collections and the working list
// of securities are such lists.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

template <class T>
class KeyedList {
public:
    using Item_t = std::shared_ptr<T>;

    // Adds the object under Key (without a key when Key is empty) and returns it.
    Item_t Add(Item_t NewMember, const QString& Key = QString())
    {
        if (!NewMember) return NewMember;
        if (!Key.isEmpty()) {
            const QString k = Fold(Key);
            if (m_byKey.contains(k)) return NewMember;
            m_byKey.insert(k, NewMember);
        }
        m_items.push_back(NewMember);
        return NewMember;
    }
    // The object with that key, or null (also for an empty key).
    Item_t Item(const QString& Key) const { return Key.isEmpty() ? nullptr : m_byKey.value(Fold(Key)); }
    // The object at a 1-based position, or null.
    Item_t Item(int Index) const
    {
        if (Index < 1 || Index > Count()) return nullptr;
        return m_items[static_cast<std::size_t>(Index - 1)];
    }
    int Count() const { return static_cast<int>(m_items.size()); }

    typename std::vector<Item_t>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<Item_t>::const_iterator end() const { return m_items.end(); }

protected:
    void RemoveAll()
    {
        m_items.clear();
        m_byKey.clear();
    }

private:
    static QString Fold(const QString& key) { return key.toCaseFolded(); }

    std::vector<Item_t> m_items;
    QHash<QString, Item_t> m_byKey;
};
