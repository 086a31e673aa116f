/*
 * Turns headline date texts into QDate values by trying four fixed patterns in turn, and formats
 * dates back to the two-digit stored form. ReadNewsDate resolves month names through monthOfName
 * and short years through fullYear, both against the year the caller passes. The two-argument form
 * and NewsToday take that year from the program's clock.
 */
#include "model/NewsDate.h"

#include <QRegularExpression>

#include "common/Clock.h"

namespace {

// 1 to 12 for an English month name or an abbreviation of at least three
// letters of one (any letter case), 0 otherwise.
int monthOfName(const QString& name)
{
    static const char* const kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                            "july",    "august",   "september", "october", "november", "december"};
    const QString n = name.toLower();
    // Fewer than three letters could prefix more than one month ("ma" fits march and may), so they
    // are refused.
    if (n.size() < 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (QString::fromLatin1(kMonths[m]).startsWith(n)) return m + 1;
    // "Sept" is written too.
    if (n == QLatin1String("sept")) return 9;
    return 0;
}

int fullYear(const QString& digits, int pivotYear)
{
    const int y = digits.toInt();
    if (digits.size() > 2) return y;
    // The century that puts the year within 80 years before and 19 after the pivot.
    int year = (pivotYear / 100) * 100 + y;
    // With pivot 2026 and "99", 2000 + 99 = 2099 is above 2045, so the year is 1999; "45" gives
    // 2045 and stays.
    if (year > pivotYear + 19) year -= 100;
    else if (year < pivotYear - 80) year += 100;
    return year;
}

} // namespace

QDate NewsToday()
{
    return CurrentDateTime().date();
}

bool ReadNewsDate(const QString& text, int defaultYear, QDate& out, bool* hadYear)
{
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,2})/(\\d{1,2})(?:/(\\d{2}|\\d{4}))?$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression monthDay(
        QStringLiteral("^([A-Za-z]+)\\.?\\s+(\\d{1,2})(?:(?:,\\s*|\\s+)(\\d{4}))?$"));
    static const QRegularExpression dayMonth(
        QStringLiteral("^(\\d{1,2})\\s+([A-Za-z]+)\\.?(?:(?:,\\s*|\\s+)(\\d{4}))?$"));

    // simplified() trims both ends and turns each inner run of whitespace into one space, so the
    // anchored patterns see single spaces.
    const QString t = text.simplified();
    int year = defaultYear, month = 0, day = 0;
    QString yearText;
    QRegularExpressionMatch m;
    if ((m = numeric.match(t)).hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        yearText = m.captured(3);
    } else if ((m = iso.match(t)).hasMatch()) {
        yearText = m.captured(1);
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if ((m = monthDay.match(t)).hasMatch()) {
        // An unknown name gives month 0, which the QDate check below rejects.
        month = monthOfName(m.captured(1));
        day = m.captured(2).toInt();
        yearText = m.captured(3);
    } else if ((m = dayMonth.match(t)).hasMatch()) {
        day = m.captured(1).toInt();
        month = monthOfName(m.captured(2));
        yearText = m.captured(3);
    } else {
        return false;
    }
    if (!yearText.isEmpty()) year = fullYear(yearText, defaultYear);
    const QDate d(year, month, day);
    // Rejects month 0, day 0 and days past the month's end, such as 02/30.
    if (!d.isValid()) return false;
    out = d;
    // On failure neither out nor hadYear is touched.
    if (hadYear) *hadYear = !yearText.isEmpty();
    return true;
}

bool ReadNewsDate(const QString& text, QDate& out)
{
    return ReadNewsDate(text, NewsToday().year(), out);
}

QString NewsDateText(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yy"));
}
