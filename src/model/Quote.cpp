#include "model/Quote.h"

#include <cmath>

#include "common/NumText.h"
#include "model/TextHelpers.h"

namespace {

// The number a stored text reads (blanks anywhere ignored, a comma ends it), as a single.
float singleOf(const QString& text)
{
    return static_cast<float>(num::Val(text));
}

} // namespace

QString Quote::priceText(const QString& text)
{
    QString cleaned = TrimBlanks(text);
    try {
        return FormatPrice(cleaned, m_digits);
    } catch (const PriceOverflowError&) {
        // A price too large to read is no number: zero with the decimals.
        QString zero = QStringLiteral("0");
        return FormatPrice(zero, m_digits);
    }
}

QString Quote::ratioText(const QString& text)
{
    if (text == QLatin1String("n/a")) return text;
    double value = num::Val(TrimBlanks(text));
    if (!std::isfinite(value)) value = 0.0;
    return num::Format(value, QStringLiteral("###0.00"));
}

void Quote::setUpdate(const QString& v) { m_update = TrimBlanks(v); }
void Quote::setName(const QString& v) { m_name = TrimBlanks(v); }
void Quote::setTicker(const QString& v) { m_ticker = TrimBlanks(v); }

void Quote::decideAlarm(bool& alarm, bool on)
{
    // NewLimit marks an alarm that comes on; one that stays on or goes off leaves it.
    if (on && !alarm) m_newLimit = true;
    alarm = on;
}

void Quote::setLast(const QString& v)
{
    m_last = priceText(v);
    m_lastValue = singleOf(m_last);

    decideAlarm(m_highAlarm, m_lastValue >= m_highLimit);
    // A price of 0 (also "n/a") at or under the low limit says nothing about the low alarm.
    const bool atOrUnderLow = m_lastValue <= m_lowLimit;
    if (!atOrUnderLow || m_lastValue != 0.0f) decideAlarm(m_lowAlarm, atOrUnderLow);
}

void Quote::setPercentChg(const QString& v)
{
    QString text = v;
    const qsizetype percent = text.indexOf(QLatin1Char('%'));
    if (percent >= 1) text.truncate(percent);
    m_percentChg = priceText(text);

    const float x = singleOf(m_percentChg);
    decideAlarm(m_highChgAlarm, x >= m_highChgLimit);
    decideAlarm(m_lowChgAlarm, x <= m_lowChgLimit);
}

void Quote::setVolume(const QString& v)
{
    // Pages write volumes as 1,250,300: "," groups and "." is the decimal point,
    // whatever the user's locale. Anything that is not such a number, or does
    // not fit 32 bits, counts as 0.
    qint32 shares = 0;
    double value = 0.0;
    if (!num::ParseNumber(TrimBlanks(v), value) || !num::ToInt32(value, shares)) shares = 0;
    m_volume = (shares < 0 ? QString() : QStringLiteral(" ")) + QString::number(shares);

    decideAlarm(m_volumeAlarm, static_cast<double>(shares) >= static_cast<double>(m_volumeLimit));
}

float Quote::Calc_PriceChg() const
{
    const double previous = num::Val(m_previousClose);
    if (!(previous > 0.0)) return 0.0f;
    const float change = static_cast<float>(num::Val(m_last) - previous);
    // Plain digits (never an exponent), so that the price rule reads the whole number.
    QString text = num::FormatSingle(change, QStringLiteral("0.") + QString(45, QLatin1Char('#')));
    qint16 digits = m_digits;
    return singleOf(FormatPrice(text, digits));
}

float Quote::Calc_PricePercentChg() const
{
    const float previous = singleOf(m_previousClose);
    if (!(previous > 0.0f)) return 0.0f;
    return static_cast<float>(num::Val(m_change) * 100.0 / static_cast<double>(previous));
}
