/*
 * Builds the user-facing sentences for file faults from a path, a runtime error number and the
 * place of a bad field. CannotReadText and CannotWriteText give the outer sentence.
 * DamagedFileText appends a detail built by FieldFaultText or EndsEarlyText, and those quote the
 * field through FieldWhere and ShownField.
 */
#include "model/FileFaults.h"

#include "model/FieldReader.h"
#include "model/RuntimeError.h"

QString CannotReadText(const QString& path, const QString& why)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" cannot be read: ") + why;
}

QString CannotWriteText(const QString& path, const QString& why)
{
    return QStringLiteral("The file ") + path + QStringLiteral(" cannot be written: ") + why;
}

QString DamagedFileText(const QString& path, const QString& kind, const QString& detail)
{
    // The detail begins a new paragraph after the reason sentence.
    return CannotReadText(path, QStringLiteral("it is damaged, or it is not ") + kind + QStringLiteral(".\n\n")) +
           detail;
}

QString ReadAccessFault(int number)
{
    switch (number) {
    case RuntimeError::FileNotFound: return QStringLiteral("it does not exist.");
    case RuntimeError::PathNotFound: return QStringLiteral("its folder does not exist.");
    case RuntimeError::PathFileAccess: return QStringLiteral("it is a folder, or you are not allowed to read it.");
    case RuntimeError::DeviceIO: return QStringLiteral("the disk could not be read.");
    // Any other error number falls back to its general description, followed by a full stop.
    default: return RuntimeError::DescriptionOf(number) + QLatin1Char('.');
    }
}

QString WriteFault(int number)
{
    switch (number) {
    case RuntimeError::PathNotFound: return QStringLiteral("its folder does not exist.");
    case RuntimeError::PathFileAccess:
        return QStringLiteral("it is a folder, or you are not allowed to write in its folder.");
    case RuntimeError::DeviceIO: return QStringLiteral("the disk could not be written (it may be full).");
    case RuntimeError::Overflow: return QStringLiteral("a number of the document is too large to be stored.");
    case RuntimeError::SubscriptOutOfRange:
        return QStringLiteral("a count or position of the document lies outside its list.");
    default: return RuntimeError::DescriptionOf(number) + QLatin1Char('.');
    }
}

QString FieldWhere(const FieldPlace& at)
{
    return QStringLiteral("Line %1, field %2").arg(at.line).arg(at.field);
}

QString ShownField(const QString& text)
{
    // Only the first 24 characters are quoted: a 30-character field shows 24 of them and then
    // "...", so a damaged file cannot flood the message.
    constexpr int kShown = 24;
    QString shown = text.left(kShown);
    // Control characters, including line ends, and DEL become "?" so the quoted text stays on one
    // line.
    for (QChar& c : shown)
        if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char('?');
    if (text.size() > kShown) shown += QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString FieldFaultText(const FieldPlace& at, int number, FieldWanted wanted, int highest)
{
    const QString where = FieldWhere(at);
    const QString held = ShownField(at.text);
    switch (number) {
    case RuntimeError::TypeMismatch:
        return where +
               (wanted == FieldWanted::Truth ? QStringLiteral(" should be #TRUE# or #FALSE#")
                                             : QStringLiteral(" should be a number")) +
               QStringLiteral(", but it holds ") + held + QLatin1Char('.');
    case RuntimeError::Overflow:
        return where + QStringLiteral(" holds the number ") + held + QStringLiteral(", which is too large for it.");
    case RuntimeError::SubscriptOutOfRange:
        // Without a known highest value, a range error has no bound to name and falls through to
        // the general sentence.
        if (highest >= 0)
            return where + QStringLiteral(" holds ") + held +
                   QStringLiteral(", but it may only be a number from 0 to %1.").arg(highest);
        break;
    default: break;
    }
    // Every other case names the error's description in brackets after the quoted field.
    return where + QStringLiteral(" holds ") + held + QStringLiteral(", which the program cannot use (") +
           RuntimeError::DescriptionOf(number) + QStringLiteral(").");
}

QString EndsEarlyText(int line, const QString& what)
{
    // A line of 0 means no field was ever read, as LastPlace reports before any read, so the file
    // held nothing.
    if (line <= 0) return QStringLiteral("It is empty.");
    return QStringLiteral("It ends after line %1, ").arg(line) + what + QLatin1Char('.');
}
