#pragma once
// Reads the comma-separated field stream that server.dat, servers.dat and the
// portfolio document share. The files are single-byte Windows-1252 text.
//
// Rules: a comma or a line end (CR LF, CR or LF) ends a field, so the reader
// does not care on which line a field stands; blanks and TABs before a field
// are skipped; a field starting with a double quote is the text up to the next
// double quote (there is no escape), and whatever follows it up to the comma or
// line end is dropped; an unquoted field runs to the next comma or line end,
// trailing blanks dropped; an empty line reads as one empty field. Reading when
// no field is left raises error 62 (input past end of file).
//
// Numbers are read with "." as the decimal point whatever the user's locale:
// an optional sign, digits with at most one point (the zero before it may be
// left out) and an optional exponent. An empty field reads as 0; "#TRUE#" and
// "#FALSE#" read as -1 and 0. Anything else raises error 13 (type mismatch); a
// value too large for its type raises error 6 (overflow).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Where a field stands in its file, and its text as it stands there.
struct FieldPlace {
    int line = 0;   // from 1; 0 before any field was read
    int field = 0;  // its place on that line, from 1
    QString text;
};

class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes);

    // The bytes of a whole file. Raises error 53 for a missing file, 76 when
    // its folder does not exist, 75 when it cannot be opened (a folder, no
    // permission) and 57 when reading fails.
    static QByteArray ReadFileBytes(const QString& path);

    // True when no field is left (only at the very end of the text: a line end
    // after the last field is part of that field).
    bool AtEnd() const { return m_pos >= m_text.size(); }

    QString ReadText();
    double ReadNumber();
    qint16 ReadInteger();   // 16-bit; halves go to the even neighbour
    qint32 ReadLong();      // 32-bit; halves go to the even neighbour
    float ReadSingle();
    bool ReadTruth();       // "#TRUE#" / "#FALSE#", or a number (not 0 is true)
    void SkipField();

    // The line (from 1) on which the next field starts.
    int Line() const { return m_line; }

    // The field read last (line 0 before any). After an error it is the field
    // that did not convert; after error 62, the last one there was.
    const FieldPlace& LastPlace() const { return m_last; }

    // Turns one field's text into a number by the rules above.
    static double NumberOf(const QString& field);

private:
    QString ReadRaw();
    bool AtLineEnd() const;
    void SkipLineEnd();

    QString m_text;
    int m_pos = 0;
    int m_line = 1;
    int m_fieldsOnLine = 0;
    FieldPlace m_last;
};
