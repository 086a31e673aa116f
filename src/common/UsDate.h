#pragma once
// Dates kept as text in the settings store, in the quote-server files and in
// the version service's answers: month/day/four-digit year ("12/01/2026"),
// written and read the same way whatever the user's locale.
#include <QDate>
#include <QString>

// "mm/dd/yyyy" of the date.
QString UsDateText(const QDate& date);
// The date of a "m/d/yyyy" text (one or two digits for month and day, blanks
// around it ignored); a null date when the text is not a date.
QDate ReadUsDate(const QString& text);
