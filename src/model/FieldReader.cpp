/*
 * Turns decoded text into fields one at a time. ReadRaw finds the next field and advances the
 * position, line and field-on-line counters. The typed readers pass its text through NumberOf and
 * then range checks, and raise runtime errors on failure. LastPlace keeps the field read last so a
 * message can point at it.
 */
#include "model/FieldReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cfloat>
#include <cmath>

#include "common/Ansi.h"
#include "common/NumText.h"
#include "model/RuntimeError.h"

FieldReader::FieldReader(const QByteArray& bytes) : m_text(ansi::Decode(bytes)) {}

QByteArray FieldReader::ReadFileBytes(const QString& path)
{
    // A missing path is classified by its folder: if the folder exists, or the path is empty, the
    // file itself is missing; otherwise the folder is.
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo folder(info.absolutePath());
        if (path.isEmpty() || folder.isDir()) throw RuntimeError(RuntimeError::FileNotFound);
        throw RuntimeError(RuntimeError::PathNotFound);
    }
    if (info.isDir()) throw RuntimeError(RuntimeError::PathFileAccess);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw RuntimeError(RuntimeError::PathFileAccess);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw RuntimeError(RuntimeError::DeviceIO);
    return bytes;
}

bool FieldReader::AtLineEnd() const
{
    return m_pos < m_text.size() && (m_text[m_pos] == '\r' || m_text[m_pos] == '\n');
}

void FieldReader::SkipLineEnd()
{
    if (m_pos < m_text.size() && m_text[m_pos] == '\r') ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
    ++m_line;
    m_fieldsOnLine = 0;
}

QString FieldReader::ReadRaw()
{
    const int n = m_text.size();
    while (m_pos < n && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) ++m_pos;
    // Only blanks were left, so no field remains, and m_last still names the previous field.
    if (m_pos >= n) throw RuntimeError(RuntimeError::InputPastEnd);
    m_last.line = m_line;
    m_last.field = ++m_fieldsOnLine;

    QString field;
    if (m_text[m_pos] == '"') {
        const int close = m_text.indexOf('"', m_pos + 1);
        const int end = close < 0 ? n : close;
        field = m_text.mid(m_pos + 1, end - m_pos - 1);
        // A quoted text may span line ends, and counting them keeps Line() right for the fields
        // after it.
        for (QChar c : field)
            if (c == '\n') ++m_line;
        // Without a closing quote, the text runs to the end of the input.
        m_pos = close < 0 ? n : close + 1;
        // Whatever stands between the closing quote and the delimiter is dropped.
        while (m_pos < n && m_text[m_pos] != ',' && !AtLineEnd()) ++m_pos;
    } else {
        const int start = m_pos;
        while (m_pos < n && m_text[m_pos] != ',' && !AtLineEnd()) ++m_pos;
        field = m_text.mid(start, m_pos - start);
        int keep = field.size();
        while (keep > 0 && (field[keep - 1] == ' ' || field[keep - 1] == '\t')) --keep;
        field.truncate(keep);
    }
    // Consumes the delimiter that ended the field so the next read starts after it. A line end
    // also moves to the next line and restarts the field count.
    if (m_pos < n) {
        if (m_text[m_pos] == ',')
            ++m_pos;
        else
            SkipLineEnd();
    }
    m_last.text = field;
    return field;
}

QString FieldReader::ReadText()
{
    return ReadRaw();
}

void FieldReader::SkipField()
{
    ReadRaw();
}

double FieldReader::NumberOf(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty()) return 0.0;
    // The truth words give the values the Flag kind writes: #TRUE# is -1.
    if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0) return -1.0;
    if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0) return 0.0;
    double v = 0.0;
    // Group separators have no place in a field of these files.
    if (t.contains(',') || !num::ParseNumber(t, v)) throw RuntimeError(RuntimeError::TypeMismatch);
    return v;
}

double FieldReader::ReadNumber()
{
    return NumberOf(ReadRaw());
}

qint16 FieldReader::ReadInteger()
{
    qint16 v = 0;
    if (!num::ToInt16(ReadNumber(), v)) throw RuntimeError(RuntimeError::Overflow);
    return v;
}

qint32 FieldReader::ReadLong()
{
    qint32 v = 0;
    if (!num::ToInt32(ReadNumber(), v)) throw RuntimeError(RuntimeError::Overflow);
    return v;
}

float FieldReader::ReadSingle()
{
    const double v = ReadNumber();
    // Values up to half a unit above the largest single still round to it.
    const double limit = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    if (!std::isfinite(v) || std::fabs(v) >= limit) throw RuntimeError(RuntimeError::Overflow);
    if (std::fabs(v) > static_cast<double>(FLT_MAX)) return v < 0 ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(v);
}

bool FieldReader::ReadTruth()
{
    return ReadNumber() != 0.0;
}
