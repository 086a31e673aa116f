#pragma once
// The program's own files and the modem line are single-byte Windows-1252 text.
#include <QByteArray>
#include <QString>

namespace ansi {
// Characters without a Windows-1252 byte become '?'.
QByteArray Encode(const QString& text);
QString Decode(const QByteArray& bytes);
// The byte of one character (-1 when it has none).
int ByteOf(QChar c);
QChar CharOf(unsigned char b);
} // namespace ansi
