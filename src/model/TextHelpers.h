#pragma once
// Small text procedures shared by the quote scrapers, the quote values, the
// document and the windows, and the scrambling of the passwords that the
// portfolio document stores. None keeps state; none shows a message.
#include <QString>
#include <QtGlobal>
#include <stdexcept>

// The text with every blank (character 32) removed; tabs and other characters stay.
QString StripSpaces(const QString& text);

// Blanks (character 32 only) trimmed from both ends.
QString TrimBlanks(const QString& text);

// Where part first occurs in text from from on, letter case counting: the same
// as text.indexOf(part, from), quicker where the part's first character is rare
// in the text (as the labels of a quote page are).
qsizetype IndexOfText(const QString& text, const QString& part, qsizetype from = 0);

// Where part first occurs in text from from on, ignoring letter case (-1: nowhere
// or an empty part).
qsizetype IndexOfNoCase(const QString& text, const QString& part, qsizetype from = 0);

// The text with every occurrence of part removed, ignoring letter case. The scan
// goes on where a removed occurrence stood. An empty part leaves the text as it is.
QString RemoveAll(const QString& text, const QString& part);

// The text with every occurrence of find replaced, ignoring letter case. The scan
// goes on after the inserted replacement, so a replacement is never scanned
// again. An empty find leaves the text as it is.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

// The text between the first startKey and the next endKey after it (letter case
// counts), unchanged; "" when either is missing.
QString ExtractBetween(const QString& startKey, const QString& endKey, const QString& text);

// Raised by FormatPrice when a price with a fraction holds a number too large
// to work with (whole part beyond the 32-bit range, or a value beyond single
// precision).
class PriceOverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Normalises a price text to a fixed number of decimals.
// Both arguments belong to the caller: a negative `digits` becomes 2, and
// `text` keeps its cleaned form (commas removed, blanks trimmed).
// "n/a" is returned unchanged; "102 1/2" and "-3/8" are read as fractions;
// any other text gives its leading number (0 when none), e.g. "???" -> "0.00".
// With digits 0 the result ends in a bare point ("12.").
// Throws PriceOverflowError for an overflow while reading a fraction.
QString FormatPrice(QString& text, qint16& digits);

// Month, strike and call/put of an option ticker, read from its last two
// characters: "...AJ" gives "JAN 50 CALL", "...XU" gives "DEC 7 1/2 PUT".
// A code that is not one of the listed capitals gives an empty part; the
// blanks between the parts always stay.
QString DecodeOptionSymbol(const QString& ticker);

// The fixed offset added to each character's code (Windows-1252) by ScrambleText.
constexpr int kScrambleOffset = 3;

// Raised by ScrambleText for a character it cannot store: one that has no
// Windows-1252 code, or whose code plus the offset exceeds 255.
class ScrambleError : public std::runtime_error {
public:
    ScrambleError(int position, QChar character);
    int position() const { return m_position; }  // 0-based
    QChar character() const { return m_character; }

private:
    int m_position;
    QChar m_character;
};

// The stored form of a password: each character's Windows-1252 code plus
// kScrambleOffset. Same length as the argument. Throws ScrambleError.
QString ScrambleText(const QString& text);

// The clear password back from its stored form. Never fails: a character that
// ScrambleText cannot produce (no Windows-1252 code, or a code below the offset)
// is kept as it is. Same length as the argument.
QString UnscrambleText(const QString& stored);
