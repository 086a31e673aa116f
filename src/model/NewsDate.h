#pragma once
// Dates of headlines: reading the date texts of headline pages and of
// news.dat, the stored form "mm/dd/yy", and today's date from the program's
// clock (which tests fix through SetNowFunction).
#include <QDate>
#include <QString>

// Today, from the program's clock.
QDate NewsToday();

// Reads a date text. Understood: "mm/dd/yy", "mm/dd/yyyy", "mm/dd",
// "yyyy-mm-dd", an English month name or its abbreviation with a day
// ("Dec 31", "December 31", "31 Dec"), optionally followed by a year
// ("Dec 31, 2026"). A text without a year is taken in defaultYear (hadYear
// false); a two-digit year is put in the century that brings it within 80
// years before and 19 after defaultYear. False when the text is no valid date.
bool ReadNewsDate(const QString& text, int defaultYear, QDate& out, bool* hadYear = nullptr);

// Reads a date text as ReadNewsDate does, a text without a year in today's year.
bool ReadNewsDate(const QString& text, QDate& out);

// The stored form: two-digit month, day and year, "12/31/26".
QString NewsDateText(const QDate& date);
