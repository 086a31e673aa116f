#pragma once
// Number and text conversions that the files, pages and alarms rely on.
// They never depend on the user's locale: every number read or written here
// uses "." as the decimal point (and "," only as a group separator).
#include <QString>
#include <QtGlobal>

namespace num {

// Forgiving reading: blanks, TABs and line feeds anywhere are ignored; then an
// optional sign, digits with at most one ".", and an optional exponent (E or D)
// are read up to the first character that cannot continue the number.
// A text that does not begin with a number reads 0. A comma ends the number.
double Val(const QString& text);

// The longest leading decimal number: leading blanks skipped, optional sign,
// digits, optional point and digits (no exponent). None reads 0.
double LeadingNumber(const QString& text);

// Reads a whole text as a number written with "." as the decimal point and ","
// as a group separator (1,250,300 or -3.5 or 1.5E3), blanks at either end allowed.
// False when the text is not such a number.
bool ParseNumber(const QString& text, double& out);

// Format patterns: '0' a digit always shown, '#' a digit shown when needed,
// '.' the decimal point, ',' between digit places groups thousands, '%' scales
// by 100; other characters are copied. Rounds half away from zero on the
// decimal digits of the value (15 significant digits for a double, 7 for a
// single), so 2.675 with "0.00" gives 2.68. A result that rounds to zero has no
// minus sign.
QString Format(double value, const QString& pattern);
QString FormatSingle(float value, const QString& pattern);

// Rounds half away from zero to the given number of decimals.
double RoundHalfAway(double value, int decimals);

// Whole-number conversions: halves go to the even neighbour; false when the
// rounded value does not fit (or is not a number).
bool ToInt32(double value, qint32& out);
bool ToInt16(double value, qint16& out);

// Shortest text of a number with "." as the decimal point: up to 15 significant
// digits for a double, 7 for a single; E notation (1E+10, 1.5E-05) outside
// the range where plain digits are used.
QString NumberToText(double value);
QString SingleToText(float value);

// Like SingleToText, with as many significant digits (7 or more) as it takes
// for ParseNumber to give back exactly the same single.
QString SingleToExactText(float value);

// Single-precision comparison: both sides are taken as float.
inline bool SingleGE(float a, float b) { return a >= b; }
inline bool SingleLE(float a, float b) { return a <= b; }

} // namespace num
