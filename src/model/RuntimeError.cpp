/*
 * Builds run-time errors that carry the program's error numbers, and maps numbers and standard
 * exceptions onto them. The constructor supplies the standard description when none is given and
 * builds the what() text once. That text is kept in a member, so the pointer what() returns lives
 * as long as the error.
 */
#include "model/RuntimeError.h"

#include <new>
#include <stdexcept>

// An empty description is replaced by DescriptionOf(number), so RuntimeError(53) reads "File not
// found".
RuntimeError::RuntimeError(int number, QString description, QString source)
    : m_number(number), m_description(description.isEmpty() ? DescriptionOf(number) : std::move(description)),
      m_source(std::move(source))
{
    // For example, "Error 53: File not found", stored as UTF-8 bytes.
    m_what = QStringLiteral("Error %1: %2").arg(m_number).arg(m_description).toUtf8();
}

QString RuntimeError::DescriptionOf(int number)
{
    switch (number) {
    case InvalidArgument: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case OutOfMemory: return QStringLiteral("Out of memory");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case FileNotFound: return QStringLiteral("File not found");
    case DeviceIO: return QStringLiteral("Device I/O error");
    case InputPastEnd: return QStringLiteral("Input past end of file");
    case DriveNotAvailable: return QStringLiteral("Device unavailable");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case PathFileAccess: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case ObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case DuplicateKey: return QStringLiteral("This key is already associated with an element of this collection");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

int RuntimeError::NumberOf(const std::exception& e)
{
    if (const auto* r = dynamic_cast<const RuntimeError*>(&e)) return r->number();
    if (dynamic_cast<const std::overflow_error*>(&e)) return Overflow;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return OutOfMemory;
    // Other standard exceptions, std::out_of_range and std::invalid_argument among them, also map
    // to 5, not to 9 or 13.
    return InvalidArgument;
}
