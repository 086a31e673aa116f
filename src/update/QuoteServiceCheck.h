#pragma once
// Whether the selected quote service (the options' "Default Stock Server")
// can fetch quotes at all: checked when the user asks for an update, so that
// an update that would fetch nothing says why and where to choose another.
#include <QString>

// Why the selected quote service cannot fetch quotes, as one activity line
// that ends by naming where to choose another; empty when nothing in the
// quote-server files speaks against it. Reasons: one of the two withdrawn
// direct-connect services (rows 0 and 1: updates do not run at all), a row
// without a name (not filled from server.dat), a service without a stock quote page in
// servers.dat, or one whose page has no address.
QString QuoteServiceProblem();
