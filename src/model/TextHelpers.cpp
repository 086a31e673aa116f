#include "model/TextHelpers.h"

#include <cmath>

#include "common/Ansi.h"
#include "common/NumText.h"

QString StripSpaces(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    return out;
}

QString TrimBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    return text.mid(b, e - b);
}

QString RemoveAll(const QString& text, const QString& part)
{
    QString out = text;
    if (part.isEmpty()) return out;
    qsizetype pos = 0;
    while ((pos = out.indexOf(part, pos, Qt::CaseInsensitive)) >= 0) out.remove(pos, part.size());
    return out;
}

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    QString out = text;
    if (find.isEmpty()) return out;
    qsizetype pos = 0;
    while ((pos = out.indexOf(find, pos, Qt::CaseInsensitive)) >= 0) {
        out.replace(pos, find.size(), replacement);
        pos += replacement.size();
    }
    return out;
}

QString ExtractBetween(const QString& startKey, const QString& endKey, const QString& text)
{
    const qsizetype s = text.indexOf(startKey);
    if (s < 0) return QString();
    const qsizetype from = s + startKey.size();
    const qsizetype e = text.indexOf(endKey, from);
    if (e < 0) return QString();
    return text.mid(from, e - from);
}

namespace {

// A number of a fraction as a single; too large for one is an overflow.
float fractionPart(double v)
{
    const float f = static_cast<float>(v);
    if (!std::isfinite(f)) throw PriceOverflowError("price fraction out of range");
    return f;
}

} // namespace

QString FormatPrice(QString& text, qint16& digits)
{
    if (digits < 0) digits = 2;
    const QString pattern = QStringLiteral("0.") + QString(digits, QLatin1Char('0'));

    text.remove(QLatin1Char(','));
    text = TrimBlanks(text);
    if (text == QLatin1String("n/a")) return text;

    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const float denominator = fractionPart(num::LeadingNumber(text.mid(slash + 1)));
        const qsizetype blank = slash > 0 ? text.lastIndexOf(QLatin1Char(' '), slash - 1) : -1;
        float whole = 0.0f;
        float numerator = 0.0f;
        float sign = 1.0f;
        if (blank >= 0) {
            const QString wholeText = text.left(blank);
            qint32 w = 0;
            if (!num::ToInt32(num::LeadingNumber(wholeText), w))
                throw PriceOverflowError("whole part of the price out of range");
            whole = static_cast<float>(w);
            numerator = fractionPart(num::LeadingNumber(text.mid(blank + 1, slash - blank - 1)));
            if (w != 0)
                sign = w < 0 ? -1.0f : 1.0f;
            else
                sign = wholeText.contains(QLatin1Char('-')) ? -1.0f : 1.0f;
        } else {
            numerator = fractionPart(num::LeadingNumber(text.left(slash)));
        }
        float value = whole;
        if (denominator != 0.0f) value = (std::fabs(whole) + numerator / denominator) * sign;
        if (!std::isfinite(value)) throw PriceOverflowError("price out of range");
        return num::FormatSingle(value, pattern);
    }

    // Any other text: its leading number; one too large to hold counts as none.
    double value = num::LeadingNumber(text);
    if (!std::isfinite(value)) value = 0.0;
    return num::Format(value, pattern);
}

QString DecodeOptionSymbol(const QString& ticker)
{
    static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static const char* const kOddStrikes[4] = {"7 1/2", "12 1/2", "17 1/2", "22 1/2"};

    const QString codes = ticker.right(2);
    const QChar monthCode = codes.size() > 0 ? codes[0] : QChar();
    const QChar strikeCode = codes.size() > 1 ? codes[1] : QChar();

    QString month, type, strike;
    if (monthCode >= QLatin1Char('A') && monthCode <= QLatin1Char('X')) {
        const int m = monthCode.unicode() - 'A';
        month = QLatin1String(kMonths[m % 12]);
        type = m < 12 ? QStringLiteral("CALL") : QStringLiteral("PUT");
    }
    if (strikeCode >= QLatin1Char('A') && strikeCode <= QLatin1Char('T'))
        strike = QString::number((strikeCode.unicode() - 'A' + 1) * 5);
    else if (strikeCode >= QLatin1Char('U') && strikeCode <= QLatin1Char('X'))
        strike = QLatin1String(kOddStrikes[strikeCode.unicode() - 'U']);

    return month + QLatin1Char(' ') + strike + QLatin1Char(' ') + type;
}

ScrambleError::ScrambleError(int position, QChar character)
    : std::runtime_error("The password holds a character that cannot be stored: " +
                         QString(character).toStdString()),
      m_position(position), m_character(character)
{
}

QString ScrambleText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = ansi::ByteOf(text[i]);
        if (code < 0 || code + kScrambleOffset > 255) throw ScrambleError(static_cast<int>(i), text[i]);
        out.append(ansi::CharOf(static_cast<unsigned char>(code + kScrambleOffset)));
    }
    return out;
}

QString UnscrambleText(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (QChar c : stored) {
        const int code = ansi::ByteOf(c);
        if (code < kScrambleOffset)
            out.append(c);
        else
            out.append(ansi::CharOf(static_cast<unsigned char>(code - kScrambleOffset)));
    }
    return out;
}
