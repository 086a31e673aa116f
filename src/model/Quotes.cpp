/*
 * Builds the pager texts from the quotes of one update and keeps the collection's LimitPage flag.
 * PageMessageString joins each paged quote's sign, ticker, price and alarm marks into one
 * comma-separated text. PageDigitalString writes one numeric page per chosen quote into the global
 * page buffer. Both calls first set LimitPage false, then set it again when a paged quote is in
 * alarm, so the flag reflects only the last call. Which quotes join depends on g_bPageOnAlarms and
 * g_iAlarmMode.
 */
#include "model/Quotes.h"

#include <cmath>

#include "common/NumText.h"
#include "model/Global.h"

Quotes g_StockQuotes;
Quotes g_OptionQuotes;

namespace {

// A change with its sign always and two decimals; a change that is not a
// number ("n/a") stays as it is.
QString signedChange(const QString& change)
{
    double value = 0.0;
    // A text that does not parse as a number comes back unchanged; "-1.5" gives "-1.50" and "0.25"
    // gives "+0.25".
    if (!num::ParseNumber(change, value)) return change;
    if (value < 0.0) return QStringLiteral("-") + num::Format(-value, QStringLiteral("0.00"));
    return QStringLiteral("+") + num::Format(value, QStringLiteral("0.00"));
}

// Whether a quote with these alarms joins the alphanumeric text.
bool includedInText(const Quote& q, bool alarmed, bool scheduled)
{
    // Without paging on alarms, or on a scheduled page, every paged quote joins. Otherwise mode 1
    // keeps quotes in alarm, mode 2 those with a new alarm, and any other mode keeps none.
    if (!g_bPageOnAlarms || scheduled) return true;
    switch (g_iAlarmMode) {
    case 0: return true;
    case 1: return alarmed;
    case 2: return q.NewLimit();
    default: return false;
    }
}

} // namespace

bool Quotes::NewLimitPage() const
{
    // Checks every quote, whether it goes to the pager or not.
    for (const Item_t& q : *this)
        if (q->NewLimit()) return true;
    return false;
}

void Quotes::Clear()
{
    RemoveAll();
    m_limitPage = false;
}

void Quotes::CopyObjects(Quotes& Target) const
{
    // Copying into itself would clear this collection before it is read, so that case returns at
    // once.
    if (&Target == this) return;
    Target.Clear();
    for (const Item_t& q : *this) Target.Add(q, q->Ticker());
}

QString Quotes::PageMessageString(qint16 PageFormat, bool Scheduled)
{
    m_limitPage = false;
    QString text;
    for (const Item_t& item : *this) {
        const Quote& q = *item;
        if (!q.ToPager()) continue;

        QString sign;
        if (q.HighAlarm()) sign = QStringLiteral("+");
        // When both price alarms are on, the low sign wins because it is set last.
        if (q.LowAlarm()) sign = QStringLiteral("-");
        QString marks;
        if (q.HighChgAlarm() || q.LowChgAlarm()) marks += QLatin1Char('%');
        if (q.VolumeAlarm()) marks += QLatin1Char('V');
        if (!marks.isEmpty()) marks = QLatin1Char('(') + marks + QLatin1Char(')');

        const bool alarmed = q.HighAlarm() || q.LowAlarm() || q.HighChgAlarm() || q.LowChgAlarm() || q.VolumeAlarm();
        // This is set before the inclusion test, so an alarmed quote that the alarm mode leaves
        // out still raises LimitPage.
        if (alarmed) m_limitPage = true;
        if (!includedInText(q, alarmed, Scheduled)) continue;

        QString entry = sign + q.Ticker() + QLatin1Char(' ') + q.Last();
        if (PageFormat == 1) entry += signedChange(q.Change());
        if (q.News()) entry += QLatin1Char('*');
        entry += marks;
        text += entry + QStringLiteral(", ");
    }
    // A text shorter than four characters gives an empty string. Otherwise the ", " after the last
    // entry is cut off, so "ABC 1.00, " becomes "ABC 1.00".
    if (text.size() < 4) return QString();
    return text.left(text.size() - 2);
}

void Quotes::PageDigitalString()
{
    m_limitPage = false;
    g_iPageCount = 0;
    qint32 pauseCount = 0;
    num::ToInt32(g_iDigitalDelay / 2.0, pauseCount);
    // Each comma is a pause. Their number is g_iDigitalDelay halved through num::ToInt32, and a
    // negative count gives no commas.
    const QString pauses(qMax(0, pauseCount), QLatin1Char(','));

    for (const Item_t& item : *this) {
        try {
            const Quote& q = *item;
            if (!q.ToPager()) continue;

            bool alarmed = false;
            QChar priceDigit = QLatin1Char('0');
            // The high alarm wins here, which is the opposite of the sign in the alphanumeric
            // text.
            if (q.HighAlarm()) priceDigit = QLatin1Char('1');
            else if (q.LowAlarm()) priceDigit = QLatin1Char('2');
            QChar changeDigit = QLatin1Char('0');
            if (q.HighChgAlarm()) changeDigit = QLatin1Char('1');
            else if (q.LowChgAlarm()) changeDigit = QLatin1Char('2');
            const QChar volumeDigit = q.VolumeAlarm() ? QLatin1Char('1') : QLatin1Char('0');
            if (priceDigit != QLatin1Char('0') || changeDigit != QLatin1Char('0') || volumeDigit != QLatin1Char('0')) {
                alarmed = true;
                m_limitPage = true;
            }

            // Modes 0 and 1 page a quote in alarm, mode 2 one with a new alarm.
            const bool included = g_iAlarmMode == 2 ? q.NewLimit() : alarmed;
            if (!included) continue;
            // Slot 0 stays unused, so at most kPageBufferSlots - 1 pages are written. Later quotes
            // are skipped, but their alarms have already raised LimitPage.
            if (g_iPageCount >= kPageBufferSlots - 1) continue;

            // The price in units of its last decimal.
            const int digits = q.Digits();
            // For example, Last "9.50" with 2 digits gives units 950, which is written as "0950".
            const QString rounded =
                num::Format(num::Val(q.Last()), QStringLiteral("###.") + QString(digits, QLatin1Char('0')));
            const double units = std::nearbyint(num::Val(rounded) * std::pow(10.0, digits));

            // For example, index 3 with a high price alarm and price 9.50 gives pauses + prefix +
            // "03*100*0950#".
            const QString page = pauses + g_sDigitalPrefix + num::Format(q.SecurityIndex(), QStringLiteral("00")) +
                                 QLatin1Char('*') + priceDigit + changeDigit + volumeDigit + QLatin1Char('*') +
                                 num::Format(units, QStringLiteral("0000")) + QLatin1Char('#');
            // The count is raised before the store, so the first page lands in slot 1.
            ++g_iPageCount;
            g_sPageBuffer[static_cast<std::size_t>(g_iPageCount)] = page;
        } catch (...) {
            // A numeric page that cannot be built is left out; the others stay.
        }
    }
}
