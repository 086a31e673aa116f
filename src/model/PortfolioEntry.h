#pragma once
// One tracked security of the portfolio table g_Portfolio. Windows and the
// quote run address entries by their table index; there is no key.
#include <QString>
#include <QtGlobal>

// Security types.
enum SecurityTypeValue : qint16 {
    SecurityStock = 0,
    SecurityOption = 1,
    SecurityMutualFund = 2,
    SecurityFuture = 3,
};

struct PortfolioEntry {
    QString Ticker;               // stored trimmed and in upper case by the editor
    float HighLimit = 0;          // alarm when the last price reaches it
    float LowLimit = 0;
    qint16 PageCloseOnly = 0;     // flag (-1 / 0): quoted only by the market-close update
    qint16 ToPager = 0;           // flag: the quote goes into the page texts
    qint16 IsOption = 0;          // flag: asked of the option quote servers
    qint16 SecurityType = SecurityStock;
    float HighChgLimit = 0;       // high percent-change limit
    float LowChgLimit = 0;        // low percent-change limit (meant to be negative)
    qint32 HighVolumeLimit = 0;   // shares
    qint16 Digits = 0;            // decimals shown for the entry's prices
    qint16 ServerID = 0;          // row of g_QuoteServices that quotes this entry
    bool DisableNews = false;     // the headline run skips this entry
};
