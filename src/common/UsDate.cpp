/*
 * Writes and reads month/day/year date text in fixed forms, the same under any locale.
 */
#include "common/UsDate.h"

#include <QRegularExpression>

QString UsDateText(const QDate& date)
{
    if (!date.isValid()) return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate ReadUsDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return QDate();
    // QDate rejects impossible days, so "2/30/2024" matches the pattern but still gives a null
    // date.
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return d.isValid() ? d : QDate();
}
