#pragma once
// The quotes of one update, keyed by ticker (letter case ignored), in the
// order they were added, and the pager texts built from them: the
// alphanumeric quote text and the numeric pages. The collection holds shared
// references, so one Quote may sit in two collections at once.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "model/Quote.h"

class Quotes {
public:
    using Item_t = std::shared_ptr<Quote>;

    // True when the last PageMessageString or PageDigitalString met an alarm
    // on a quote that goes to the pager; Clear sets it false.
    bool LimitPage() const { return m_limitPage; }
    // True when any quote, paged or not, has a new alarm.
    bool NewLimitPage() const;

    // Empties the collection and sets LimitPage false.
    void Clear();
    // Empties Target, then adds this collection's quotes (the same objects) to
    // it in order, each under its Ticker.
    void CopyObjects(Quotes& Target) const;

    // The alphanumeric quote text: "+ABC 105.25*, DEF 88.13, -GHI 9.50(%V)".
    // PageFormat 1 adds the change after the price.
    QString PageMessageString(qint16 PageFormat, bool Scheduled);
    // Writes one numeric page per chosen quote into g_sPageBuffer (from
    // position 1) and their number into g_iPageCount.
    void PageDigitalString();

    // Adds the quote under Key (without a key when Key is empty) and returns
    // it. A key already present leaves the collection unchanged; never fails.
    Item_t Add(Item_t NewMember, const QString& Key = QString());
    // The quote with that key, or null.
    Item_t Item(const QString& Key) const;
    // The quote at a 1-based position, or null.
    Item_t Item(int Index) const;
    int Count() const { return static_cast<int>(m_items.size()); }

    std::vector<Item_t>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Item_t>::const_iterator end() const { return m_items.end(); }

private:
    static QString Fold(const QString& key) { return key.toCaseFolded(); }

    std::vector<Item_t> m_items;
    QHash<QString, Item_t> m_byKey;
    bool m_limitPage = false;
};

// Quotes of the last update: every security that is not an option, and the options.
extern Quotes g_StockQuotes;
extern Quotes g_OptionQuotes;
