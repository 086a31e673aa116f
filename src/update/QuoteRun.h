#pragma once
// The quote run of an update: the working list rebuilt from the portfolio, the
// headlines of the stocks fetched first (unless quick), then one quote page per
// entry, stocks before options, into g_StockQuotes and g_OptionQuotes. The alarm
// flags of the previous run are carried over, so that a quote marks as new only
// the alarms that came on in this run.
#include <QString>

// bQuick: a quotes-only refresh, without the headline run.
// Lets no error out. An entry that cannot be quoted (blank ticker, a quote
// service row outside the table, a service without a page definition) is
// reported with its ticker and skipped. Ends early, without raising the alert,
// at a cancel or a socket error.
void GetQuotes(bool bQuick);

