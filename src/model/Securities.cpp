#include "model/Securities.h"

#include "model/Global.h"
#include "model/TextHelpers.h"

Securities g_Securities;

Securities::Item_t Securities::Add(Item_t NewMember, const QString& Key)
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

Securities::Item_t Securities::Item(const QString& Key) const
{
    if (Key.isEmpty()) return nullptr;
    return m_byKey.value(Fold(Key));
}

Securities::Item_t Securities::Item(int Index) const
{
    if (Index < 1 || Index > Count()) return nullptr;
    return m_items[static_cast<std::size_t>(Index - 1)];
}

void BuildSecurities()
{
    Securities list;
    const int count = qBound(0, static_cast<int>(g_iPortfolioCount), kMaxPortfolioEntries);
    for (int i = 0; i < count; ++i) {
        const PortfolioEntry& entry = g_Portfolio[static_cast<std::size_t>(i)];
        auto s = std::make_shared<Security>();
        s->setindex(static_cast<qint16>(i + 1));
        s->setTicker(StripSpaces(entry.Ticker));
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
