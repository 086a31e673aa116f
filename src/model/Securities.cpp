/*
 * Holds the working list and rebuilds it from the global portfolio table. The new list is filled
 * locally and moved into g_Securities only at the end.
 */
#include "model/Securities.h"

#include "model/Global.h"
#include "model/TextHelpers.h"

Securities g_Securities;

void BuildSecurities()
{
    Securities list;
    // The count is clamped into 0..kMaxPortfolioEntries, so a stored count out of range cannot
    // read past the table.
    const int count = qBound(0, static_cast<int>(g_iPortfolioCount), kMaxPortfolioEntries);
    for (int i = 0; i < count; ++i) {
        const PortfolioEntry& entry = g_Portfolio[static_cast<std::size_t>(i)];
        auto s = std::make_shared<Security>();
        s->setindex(static_cast<qint16>(i + 1));
        s->setTicker(StripSpaces(entry.Ticker));
        // Unlike Quote's setters, these keep a 0 limit as 0.
        s->setLowLimit(entry.LowLimit);
        s->setHighLimit(entry.HighLimit);
        s->setHighChgLimit(entry.HighChgLimit);
        s->setHighVolumeLimit(entry.HighVolumeLimit);
        s->setLowChgLimit(entry.LowChgLimit);
        s->setPageCloseOnly(entry.PageCloseOnly != 0);
        s->setToPager(entry.ToPager != 0);
        s->setSecurityType(entry.SecurityType);
        s->setDigits(entry.Digits);
        s->setServerID(entry.ServerID);
        s->setDisableNews(entry.DisableNews);
        list.Add(s, s->Ticker());
    }
    g_Securities = std::move(list);
}
