#include "model/TextHelpers.h"

#include <QStringMatcher>

#include <bit>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

namespace {

// Looks for a part at the places of its first character from from on, one
// place to the next, and returns the first place where matches(at) holds: a
// fast search while those places are rare. When they turn out to be common
// (more than one in 32 characters), returns -1 with resume set to the place a
// search of another kind is to go on from; else resume is -1. last is the last
// place a match can start.
template <typename Matches>
qsizetype searchByRareFirst(QStringView text, QChar first, qsizetype from, qsizetype last, qsizetype& resume,
                            Matches matches)
{
    resume = -1;
    qsizetype tried = 0;
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at <= last; at = text.indexOf(first, at + 1)) {
        if (matches(at)) return at;
        if (++tried >= 16 && at - from < tried * 32) {
            resume = at + 1;
            return -1;
        }
    }
    return -1;
}

// Finds part in text from pos on, ignoring letter case. The callers scan
// whole web pages several times per quote for markup ("<sup>", "&nbsp;"), so
// a part of plain ASCII is looked for by two neighbouring characters of it at
// once, eight places at a time, and compared whole only where both are there:
// a pair of letters where the part has one, as markup characters ("<", "/",
// "&") are everywhere in a page and a given pair of letters far less often.
// Any other part that starts with a character without case is found by that
// character and a comparison of the rest; the rest by a folding search.
class NoCaseFinder {
public:
    explicit NoCaseFinder(const QString& part) : m_part(part), m_matcher(part, Qt::CaseInsensitive)
    {
        const QChar first = part.front();
        m_exactFirst = first.toCaseFolded() == first && first.toUpper() == first && first.toLower() == first;
        m_ascii = true;
        for (const QChar c : part) m_ascii = m_ascii && c.unicode() < 128;
        if (!m_ascii) return;
        m_lower = part.toLower();
        m_upper = part.toUpper();
        for (qsizetype k = 0; k + 1 < part.size(); ++k) {
            if (part.at(k).isLetter() && part.at(k + 1).isLetter()) {
                m_pairAt = k;
                break;
            }
        }
    }

    qsizetype indexIn(const QString& text, qsizetype pos) const
    {
        const qsizetype last = text.size() - m_part.size(); // the last place a match can start
        if (m_ascii && m_part.size() == 1 && m_exactFirst) return text.indexOf(m_part.front(), pos);
        if (m_ascii && m_exactFirst) {
            bool common = false;
            const qsizetype at = searchByFirst(text, pos, common);
            if (!common) return at;
            pos = at;
        }
        if (m_ascii) {
            const char16_t* t = reinterpret_cast<const char16_t*>(text.utf16());
#ifdef __SSE2__
            if (m_part.size() >= 2) {
                const qsizetype k = m_pairAt;
                const auto lane = [](QChar c) { return _mm_set1_epi16(static_cast<short>(c.unicode())); };
                const __m128i lo0 = lane(m_lower.at(k)), up0 = lane(m_upper.at(k));
                const __m128i lo1 = lane(m_lower.at(k + 1)), up1 = lane(m_upper.at(k + 1));
                const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80)), zero = _mm_setzero_si128();
                const __m128i ones = _mm_cmpeq_epi16(zero, zero);
                // The eight places from p, with characters beyond ASCII: such
                // a character may fold to a letter of the part, so its place
                // is compared whole too.
                const auto careful = [&](qsizetype p) -> qsizetype {
                    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p + k));
                    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + p + k + 1));
                    const __m128i aWide = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero), ones);
                    const __m128i bWide = _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(b, high), zero), ones);
                    const __m128i hit = _mm_and_si128(
                        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, lo0), _mm_cmpeq_epi16(a, up0)), aWide),
                        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(b, lo1), _mm_cmpeq_epi16(b, up1)), bWide));
                    // Each character is two bits of the mask.
                    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)); mask;) {
                        const int bit = std::countr_zero(mask);
                        mask &= ~(3u << bit);
                        if (matchesAt(text, p + bit / 2)) return p + bit / 2;
                    }
                    return -1;
                };
                // Sixteen places at a time. In plain ASCII, bit 0x20 set makes
                // a letter its lower case, so one comparison takes both cases
                // of a letter of the pair (some other characters pass too;
                // every place that passes is compared whole).
                const __m128i caseBit = _mm_set1_epi16(0x20);
                const __m128i folded0 = _mm_or_si128(lo0, caseBit), folded1 = _mm_or_si128(lo1, caseBit);
                for (; pos + 15 <= last; pos += 16) {
                    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + pos + k));
                    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + pos + k + 1));
                    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + pos + k + 8));
                    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + pos + k + 9));
                    const __m128i wide = _mm_and_si128(_mm_or_si128(_mm_or_si128(a0, b0), _mm_or_si128(a1, b1)), high);
                    if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, zero)) != 0xFFFF) {
                        qsizetype at = careful(pos);
                        if (at < 0) at = careful(pos + 8);
                        if (at >= 0) return at;
                        continue;
                    }
                    const __m128i hit0 = _mm_and_si128(_mm_cmpeq_epi16(_mm_or_si128(a0, caseBit), folded0),
                                                       _mm_cmpeq_epi16(_mm_or_si128(b0, caseBit), folded1));
                    const __m128i hit1 = _mm_and_si128(_mm_cmpeq_epi16(_mm_or_si128(a1, caseBit), folded0),
                                                       _mm_cmpeq_epi16(_mm_or_si128(b1, caseBit), folded1));
                    // One bit per place.
                    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(hit0, hit1))); mask;
                         mask &= mask - 1) {
                        const qsizetype at = pos + std::countr_zero(mask);
                        if (matchesAt(text, at)) return at;
                    }
                }
                for (; pos + 7 <= last; pos += 8)
                    if (const qsizetype at = careful(pos); at >= 0) return at;
            }
#endif
            for (; pos <= last; ++pos)
                if (matchesAt(text, pos)) return pos;
            return -1;
        }
        if (!m_exactFirst) return m_matcher.indexIn(text, pos);
        const QChar first = m_part.front();
        for (pos = text.indexOf(first, pos); pos >= 0 && pos <= last; pos = text.indexOf(first, pos + 1))
            if (QStringView(text).mid(pos, m_part.size()).compare(m_part, Qt::CaseInsensitive) == 0) return pos;
        return -1;
    }

private:
    // Looks for the part at the places of its first character, which has no
    // case: a fast search while those places are rare. When they turn out to
    // be common (more than one in 32 characters), sets common and returns the
    // place the search by the letter pair is to go on from.
    qsizetype searchByFirst(const QString& text, qsizetype pos, bool& common) const
    {
        qsizetype resume = -1;
        const qsizetype at = searchByRareFirst(text, m_part.front(), pos, text.size() - m_part.size(), resume,
                                               [&](qsizetype p) { return matchesAt(text, p); });
        common = resume >= 0;
        return common ? resume : at;
    }

    // A part of plain ASCII matches a character in its own two cases; only a
    // page character beyond ASCII needs the full comparison.
    bool matchesAt(const QString& text, qsizetype pos) const
    {
        const qsizetype n = m_part.size();
        const QChar* t = text.constData() + pos;
        const QChar* lo = m_lower.constData();
        const QChar* up = m_upper.constData();
        qsizetype k = 0;
        while (k < n && (t[k] == lo[k] || t[k] == up[k])) ++k;
        if (k == n) return true;
        if (t[k].unicode() < 128) return false;
        return QStringView(t, n).compare(m_part, Qt::CaseInsensitive) == 0;
    }

    const QString& m_part;
    QStringMatcher m_matcher;
    bool m_exactFirst = false;
    bool m_ascii = false;
    QString m_lower;
    QString m_upper;
    qsizetype m_pairAt = 0; // where the pair looked for first starts in the part
};

} // namespace

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty()) return text;
    const NoCaseFinder finder(find);
    qsizetype pos = finder.indexIn(text, 0);
    if (pos < 0) return text;
    // One pass that copies the text between the matches: removing or
    // replacing in place would move the rest of a whole page for each match.
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    const QStringView whole(text);
    for (; pos >= 0; pos = finder.indexIn(text, from)) {
        out.append(whole.mid(from, pos - from));
        out.append(replacement);
        from = pos + find.size();
    }
    out.append(whole.mid(from));
    return out;
}

qsizetype IndexOfText(const QString& text, const QString& part, qsizetype from)
{
    if (part.size() < 2 || from < 0) return text.indexOf(part, from);
    // By the places of the part's first character while they are rare; once
    // they turn out common, the library's search takes over.
    const QStringView v(text);
    const QStringView rest = QStringView(part).mid(1);
    qsizetype resume = -1;
    const qsizetype at = searchByRareFirst(v, part.front(), from, text.size() - part.size(), resume,
                                           [&](qsizetype p) { return v.mid(p + 1, rest.size()) == rest; });
    return resume >= 0 ? text.indexOf(part, resume) : at;
}

qsizetype IndexOfNoCase(const QString& text, const QString& part, qsizetype from)
{
    if (part.isEmpty()) return -1;
    return NoCaseFinder(part).indexIn(text, qMax<qsizetype>(from, 0));
}

QString RemoveAll(const QString& text, const QString& part)
{
    return ReplaceAll(text, part, QString());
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
