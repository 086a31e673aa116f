#pragma once
// One row of the quote-service table g_QuoteServices: an outside quote service
// that the program can fetch quotes from. Name, ExtraText, PingHost and
// Capabilities come from server.dat; Login and Password come from the
// portfolio document and the Options dialog and survive a reload of server.dat.
#include <QString>
#include <QtGlobal>

struct QuoteServiceEntry {
    QString Name;         // shown to the user; key of the service's page definitions
    QString PingHost;     // host name of the service; held, not used by the quote run
    QString ExtraText;    // a further text of the service's line; held, unused
    qint16 Capabilities = 0;  // ServiceCapabilities
    QString Login;
    QString Password;
};

// The Capabilities word. 0 offers nothing, 1 stocks, 2 stocks and options;
// 3 and above are bit flags (the bits of 1 and 2 then mean nothing).
namespace ServiceCapabilities {
enum : qint16 {
    None = 0,
    StocksOnly = 1,
    StocksAndOptions = 2,
    Stocks = 4,
    Options = 8,
    Futures = 16,
    MutualFunds = 32,
    NeedsLogin = 64,
    Incompatible = 128,  // no longer works with this program; left out of the lists
};
} // namespace ServiceCapabilities
