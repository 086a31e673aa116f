#pragma once
// The quotes of one update, keyed by ticker (letter case ignored), in the
// order they were added, and the pager texts built from them: the
// alphanumeric quote text and the numeric pages. The collection holds shared
// references, so one Quote may sit in two collections at once.
#include <QString>

#include "model/KeyedList.h"
#include "model/Quote.h"

// Add and Item never fail: a ticker already present is not added again, an
// absent one gives null.
class Quotes : public KeyedList<Quote> {
public:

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

private:
    bool m_limitPage = false;
};

// Quotes of the last update: every security that is not an option, and the options.
extern Quotes g_StockQuotes;
extern Quotes g_OptionQuotes;
