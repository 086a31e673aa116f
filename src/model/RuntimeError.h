#pragma once
// A run-time error with the program's error number and its description text.
// The file readers raise these and turn them into the message texts of each
// file; collections that pass their errors to the caller raise them too.
#include <QString>
#include <exception>

class RuntimeError : public std::exception {
public:
    // Error numbers the model raises.
    enum Number : int {
        InvalidArgument = 5,     // invalid procedure call or argument (absent key)
        Overflow = 6,            // a number too large for its field
        OutOfMemory = 7,
        SubscriptOutOfRange = 9, // an index outside its table
        TypeMismatch = 13,       // a field that does not convert to its type
        FileNotFound = 53,
        DeviceIO = 57,
        InputPastEnd = 62,       // the file ended before all its fields were read
        DriveNotAvailable = 68,
        PermissionDenied = 70,
        PathFileAccess = 75,
        PathNotFound = 76,
        ObjectNotSet = 91,       // a shared object that was never made
        DuplicateKey = 457,      // a key already present in a collection
    };

    explicit RuntimeError(int number, QString description = QString(), QString source = QString());

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    // The procedure that reported the error ("NewsServer::GetNews:"), empty when none did.
    const QString& source() const { return m_source; }
    void setSource(const QString& source) { m_source = source; }
    const char* what() const noexcept override { return m_what.constData(); }

    // The standard description of an error number ("Application-defined or
    // object-defined error" for numbers without one of their own).
    static QString DescriptionOf(int number);

    // The error number of any exception: its own for a RuntimeError, 6 for an
    // overflow, 7 for memory running out, 5 for anything else.
    static int NumberOf(const std::exception& e);

private:
    int m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};
