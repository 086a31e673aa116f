/*
 * Reads and writes numbers without the locale. Val, LeadingNumber and ParseNumber each copy the
 * text into a plain ASCII number string and hand it to parseClean, which converts it with
 * std::from_chars. Writing goes through std::to_chars in scientific form at a fixed count of
 * significant digits, 15 for a double and 7 for a float. decimalDigits turns that into rounded
 * integer and fraction digit strings for formatWith and RoundHalfAway. shortText turns it into the
 * shortest plain or E-notation text.
 */
#include "common/NumText.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <string>

namespace num {

namespace {

bool isDigit(QChar c)
{
    return c >= '0' && c <= '9';
}

// Parses an ASCII number text that is known to be well formed ("-12.5e3").
double parseClean(const std::string& s)
{
    // Empty input reads 0.
    if (s.empty()) return 0.0;
    double v = 0.0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*b == '+') ++b;
    auto res = std::from_chars(b, e, v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large: infinity with the sign; too small: zero.
        bool neg = (*b == '-');
        bool big = false;
        // Decide by the exponent's sign when there is one.
        auto epos = s.find_first_of("eE");
        // With no exponent, or a positive one, an out-of-range value counts as too large. So
        // "1e400" gives infinity with the sign, and "1e-400" gives 0.
        if (epos == std::string::npos || s[epos + 1] != '-') big = true;
        return big ? (neg ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    // Any other conversion failure reads 0 rather than reporting an error.
    if (res.ec != std::errc()) return 0.0;
    return v;
}

// Decimal digits of |value| rounded half away from zero at `decimals` places.
// Returns the integer digits (at least "0") and exactly `decimals` fraction digits.
void decimalDigits(double value, int sig, int decimals, std::string& intPart, std::string& fracPart, bool& neg)
{
    // The sign is taken from the input, but negative zero is not marked negative. The sign is
    // cleared again at the end when the rounded result is zero.
    neg = std::signbit(value) && value != 0.0;
    double a = std::fabs(value);
    intPart = "0";
    fracPart.assign(decimals > 0 ? decimals : 0, '0');
    if (!std::isfinite(a)) {
        intPart = "inf";
        return;
    }
    if (a == 0.0) {
        neg = false;
        return;
    }
    char buf[64];
    // Scientific form with sig-1 fraction digits gives exactly sig significant digits. The
    // half-away rounding below then works on these decimal digits rather than on the binary value.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, sig - 1);
    std::string sci(buf, r.ptr);
    // sci: d.ddddde[+-]XX
    auto epos = sci.find('e');
    int exp10 = std::stoi(sci.substr(epos + 1));
    std::string digits;
    for (size_t i = 0; i < epos; ++i)
        if (sci[i] != '.') digits.push_back(sci[i]);
    // digits[k] has weight 10^(exp10 - k). Keep those with weight >= 10^-decimals.
    int keep = exp10 + decimals + 1; // number of digits kept
    std::string kept;
    bool roundUp = false;
    // When keep is 0, no digit is kept and the first digit decides the rounding. With 2 decimals,
    // 0.004 (exp10 -3) gives 0.00 and 0.006 gives 0.01. A negative keep means the value is under
    // half a unit of the last place, so it rounds to 0.
    if (keep <= 0) {
        kept = "";
        roundUp = (keep == 0 && digits[0] >= '5');
    } else if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(keep - digits.size(), '0');
    } else {
        kept = digits.substr(0, keep);
        // Example: 2.675 with 2 decimals has digits 267500000000000 and exp10 0, so keep is 3. The
        // kept digits 267 are followed by 5, so they round up to 268, which is 2.68.
        roundUp = digits[keep] >= '5';
    }
    // kept represents an integer N with value N * 10^-decimals.
    if (kept.empty()) kept = "0";
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                ++kept[i];
                break;
            }
        }
        // A carry out of every digit adds a leading 1. So 9.995 with 2 decimals turns 999 into
        // 1000, which is 10.00.
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    // Pads with zeros so at least one integer digit stands before the last decimals digits are
    // split off. The integer part's leading zeros are then stripped down to a single 0.
    if (static_cast<int>(kept.size()) <= decimals) kept = std::string(decimals + 1 - kept.size(), '0') + kept;
    intPart = kept.substr(0, kept.size() - decimals);
    fracPart = kept.substr(kept.size() - decimals);
    size_t nz = intPart.find_first_not_of('0');
    intPart = (nz == std::string::npos) ? "0" : intPart.substr(nz);
    // Example: -0.001 with 2 decimals rounds to 0.00 and loses its minus sign.
    if (intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos) neg = false;
}

// Everything before the first and after the last placeholder character is copied literally.
// Example: "$#,##0.00" with 1234.5 gives prefix $, grouping on, one required integer digit and
// exactly two fraction digits. The result is $1,234.50.
QString formatWith(double value, const QString& pattern, int sig)
{
    // Split into literal prefix, numeric part and literal suffix.
    int first = -1, last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        QChar c = pattern[i];
        if (c == '0' || c == '#' || c == '.' || c == ',') {
            if (first < 0) first = i;
            last = i;
        }
    }
    // A pattern with no digit places is returned as it stands, without the value.
    if (first < 0) return pattern;
    QString prefix = pattern.left(first);
    QString body = pattern.mid(first, last - first + 1);
    QString suffix = pattern.mid(last + 1);
    // A percent sign anywhere in the pattern scales the value, even inside the literal prefix or
    // suffix.
    if (pattern.contains('%')) value *= 100.0;

    int point = body.indexOf('.');
    QString intPat = point >= 0 ? body.left(point) : body;
    QString fracPat = point >= 0 ? body.mid(point + 1) : QString();
    fracPat.remove(',');
    bool grouping = false;
    {
        // A comma between digit places groups thousands.
        int c = intPat.indexOf(',');
        // A comma at either end of the integer places does not turn grouping on, but all commas
        // are removed next either way.
        if (c > 0 && c < intPat.size() - 1) grouping = true;
    }
    intPat.remove(',');
    int minInt = intPat.count('0');
    // minFrac is the position of the last '0' among the fraction places, so "0.0#0" needs 3
    // digits. maxFrac counts every place, and digits beyond it are rounded away.
    int minFrac = 0, maxFrac = fracPat.size();
    for (int i = 0; i < fracPat.size(); ++i)
        if (fracPat[i] == '0') minFrac = i + 1;

    std::string ip, fp;
    bool neg = false;
    decimalDigits(value, sig, maxFrac, ip, fp, neg);
    if (ip == "inf") return QStringLiteral("Infinity");
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') fp.pop_back();
    // Optional fraction zeros have already been trimmed. With no required integer digit, a zero
    // integer part is left out, so "#.##" turns 0.5 into .5.
    if (ip == "0" && minInt == 0) ip.clear();
    while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
    if (grouping && ip.size() > 3) {
        std::string g;
        int n = static_cast<int>(ip.size());
        for (int i = 0; i < n; ++i) {
            g.push_back(ip[i]);
            int rest = n - 1 - i;
            if (rest > 0 && rest % 3 == 0) g.push_back(',');
        }
        ip = g;
    }
    QString out = prefix;
    if (neg) out += '-';
    out += QString::fromLatin1(ip.c_str());
    // The point is written whenever the pattern has one, even when no fraction digits remain.
    if (point >= 0) out += '.';
    out += QString::fromLatin1(fp.c_str());
    out += suffix;
    // Example: "$0" with -5 first builds $-5, which is rearranged here to -$5.
    if (neg && !prefix.isEmpty()) {
        // The sign stands in front of any literal prefix.
        out = '-' + prefix + out.mid(prefix.size() + 1);
    }
    return out;
}

// Drops trailing zeros from the to_chars digits, then places the point. Plain digits are used for
// decimal exponents from -4 to sig-1. Outside that range it writes one digit, the rest after a
// point, and E with a sign and at least two exponent digits. Examples: 1e10 gives 1E+10 at 7
// digits but 10000000000 at 15. 0.000015 gives 1.5E-05, and 0.00015 stays 0.00015.
QString shortText(double value, int sig)
{
    // Negative zero also compares equal here and gives 0.
    if (value == 0.0) return QStringLiteral("0");
    if (!std::isfinite(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, sig - 1);
    std::string sci(buf, r.ptr);
    auto epos = sci.find('e');
    int exp10 = std::stoi(sci.substr(epos + 1));
    std::string mant = sci.substr(0, epos);
    bool neg = false;
    if (mant[0] == '-') {
        neg = true;
        mant.erase(0, 1);
    }
    std::string digits;
    for (char c : mant)
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (exp10 >= sig || exp10 < -4) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        out += e;
    } else if (exp10 >= 0) {
        // Example: 1200 has digits 12 and exp10 3, so two zeros are appended. 12.5 has digits 125
        // and exp10 1, so the point goes after two digits.
        if (static_cast<int>(digits.size()) <= exp10 + 1) {
            out = digits + std::string(exp10 + 1 - digits.size(), '0');
        } else {
            out = digits.substr(0, exp10 + 1) + "." + digits.substr(exp10 + 1);
        }
    } else {
        out = "0." + std::string(-exp10 - 1, '0') + digits;
    }
    if (neg) out.insert(out.begin(), '-');
    return QString::fromLatin1(out.c_str());
}

} // namespace

// Blanks, TABs and line feeds are skipped between every character, so " 1 2 . 5" reads 12.5. A
// second point or any other character ends the number. A D exponent is written as e for
// from_chars.
double Val(const QString& text)
{
    std::string s;
    int i = 0;
    const int n = text.size();
    auto skip = [&]() {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    };
    skip();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        s.push_back(static_cast<char>(text[i].unicode()));
        ++i;
    }
    bool digits = false, point = false;
    for (;;) {
        skip();
        if (i >= n) break;
        QChar c = text[i];
        if (isDigit(c)) {
            s.push_back(static_cast<char>(c.unicode()));
            digits = true;
            ++i;
        } else if (c == '.' && !point) {
            s.push_back('.');
            point = true;
            ++i;
        } else {
            break;
        }
    }
    // A sign or point with no digit reads 0.
    if (!digits) return 0.0;
    // Optional exponent: E or D, optional sign, digits.
    skip();
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        int j = i + 1;
        std::string e = "e";
        while (j < n && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n')) ++j;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            e.push_back(static_cast<char>(text[j].unicode()));
            ++j;
        }
        bool ed = false;
        for (;;) {
            while (j < n && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n')) ++j;
            if (j < n && isDigit(text[j])) {
                e.push_back(static_cast<char>(text[j].unicode()));
                ed = true;
                ++j;
            } else {
                break;
            }
        }
        // An E with no digits after it is left out, so "3E" reads 3.
        if (ed) s += e;
    }
    if (s == "+" || s == "-") return 0.0;
    return parseClean(s);
}

// Unlike Val, only leading spaces are skipped and no exponent is read. So "12.5E3" reads 12.5 and
// " -.5x" reads -0.5.
double LeadingNumber(const QString& text)
{
    std::string s;
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) s.push_back(static_cast<char>(text[i++].unicode()));
    bool digits = false;
    while (i < n && isDigit(text[i])) {
        s.push_back(static_cast<char>(text[i++].unicode()));
        digits = true;
    }
    if (i < n && text[i] == '.') {
        s.push_back('.');
        ++i;
        while (i < n && isDigit(text[i])) {
            s.push_back(static_cast<char>(text[i++].unicode()));
            digits = true;
        }
    }
    if (!digits) return 0.0;
    return parseClean(s);
}

// The whole trimmed text must be consumed. Commas are dropped wherever they follow a digit before
// the point. An E must have digits after it. The result must be finite for true, though out is
// assigned before that check.
bool ParseNumber(const QString& text, double& out)
{
    const QString t = text.trimmed();
    std::string s;
    int i = 0;
    const int n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) s.push_back(static_cast<char>(t[i++].unicode()));
    bool digits = false;
    while (i < n && (isDigit(t[i]) || (t[i] == ',' && digits))) {
        if (t[i] != ',') {
            s.push_back(static_cast<char>(t[i].unicode()));
            digits = true;
        }
        ++i;
    }
    if (i < n && t[i] == '.') {
        s.push_back('.');
        ++i;
        while (i < n && isDigit(t[i])) {
            s.push_back(static_cast<char>(t[i++].unicode()));
            digits = true;
        }
    }
    if (!digits) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        std::string e = "e";
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) e.push_back(static_cast<char>(t[i++].unicode()));
        bool ed = false;
        while (i < n && isDigit(t[i])) {
            e.push_back(static_cast<char>(t[i++].unicode()));
            ed = true;
        }
        if (!ed) return false;
        s += e;
    }
    if (i != n) return false;
    out = parseClean(s);
    return std::isfinite(out);
}

QString Format(double value, const QString& pattern)
{
    return formatWith(value, pattern, 15);
}

QString FormatSingle(float value, const QString& pattern)
{
    return formatWith(static_cast<double>(value), pattern, 7);
}

double RoundHalfAway(double value, int decimals)
{
    std::string ip, fp;
    bool neg = false;
    decimalDigits(value, 15, decimals, ip, fp, neg);
    if (ip == "inf") return value;
    std::string s = (neg ? "-" : "") + ip + (decimals > 0 ? "." + fp : "");
    return parseClean(s);
}

// The range check is made on the rounded value. So 2147483647.4 fits, while 2147483647.5 rounds to
// the even 2147483648 and does not.
bool ToInt32(double value, qint32& out)
{
    if (!std::isfinite(value)) return false;
    const double r = std::nearbyint(value); // ties to even in the default rounding mode
    if (r < -2147483648.0 || r > 2147483647.0) return false;
    out = static_cast<qint32>(r);
    return true;
}

bool ToInt16(double value, qint16& out)
{
    if (!std::isfinite(value)) return false;
    // Example: 0.5 gives 0 and 1.5 gives 2; 32767.5 rounds to 32768 and fails the range check.
    const double r = std::nearbyint(value);
    if (r < -32768.0 || r > 32767.0) return false;
    out = static_cast<qint16>(r);
    return true;
}

QString NumberToText(double value)
{
    return shortText(value, 15);
}

QString SingleToText(float value)
{
    return shortText(static_cast<double>(value), 7);
}

QString SingleToExactText(float value)
{
    if (!std::isfinite(value)) return SingleToText(value);
    // Example: 0.1f shows as 0.1 at 7 digits, and that reads back as the same float, so the loop
    // ends at once. A float whose 7-digit text reads back as a neighbouring float is retried with
    // one more digit each time.
    for (int sig = 7;; ++sig) {
        const QString text = shortText(static_cast<double>(value), sig);
        double back = 0.0;
        // 17 digits give the double of the single exactly, so the loop ends there at the latest.
        if (sig >= 17 || (ParseNumber(text, back) && static_cast<float>(back) == value)) return text;
    }
}

} // namespace num
