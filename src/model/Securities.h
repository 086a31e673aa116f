#pragma once
// The working list of securities: one Security per portfolio entry, keyed by
// its ticker (letter case ignored), in portfolio order. Rebuilt from the
// portfolio at the start of every quote run, so editing the portfolio changes
// it only at the next run.
#include <QString>

#include "model/KeyedList.h"
#include "model/Security.h"

// Add and Item never fail: a ticker already present is not added again, an
// absent one (or an empty one) gives null.
class Securities : public KeyedList<Security> {};

// The working list of the last quote run (empty before the first one).
extern Securities g_Securities;

// Replaces g_Securities by a new list made from the portfolio table: one
// security per entry, in table order, keyed by the ticker without blanks. Of
// two entries with the same ticker (any letter case) only the first is kept;
// an entry whose ticker is blanks only is in the list without a key.
void BuildSecurities();
