#pragma once
// Small helpers for the model tests: fixture files written into a temporary
// folder, errors raised, and document field values as text.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

#include "model/DocumentFields.h"
#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"
#include "support/StartupState.h"
#include "support/TestEnv.h"
#include "support/TextPrinters.h"

namespace modeltest {

// Writes the bytes to a file of that name in a fresh temporary folder and
// returns its path. Texts given here use CR LF line ends like the real files.
inline QString WriteTempFile(const QString& name, const QByteArray& bytes)
{
    const QString path = testenv::MakeTempDir() + "/" + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << qPrintable(path);
    return path;
}

// The number of the error the call raises (0 when it raises none).
inline int ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// A document field's value as comparable text: texts quoted, singles with
// every digit they need.
inline QString ShowFieldValue(const FieldValue& v)
{
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QString>) return "\"" + x + "\"";
            else if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
            else if constexpr (std::is_same_v<T, float>) return QString::number(x, 'g', 9);
            else return QString::number(x);
        },
        v);
}

// The message of a quote-server file that opened but cannot be read through:
// the error's own line, the file, then where and what is wrong (detail).
inline QString ServerFileMessage(const QString& error, const QString& path, const QString& detail)
{
    return error + "\n\nThe file " + path + " cannot be read: it is damaged, or it is not a quote server file.\n\n" +
           detail;
}

// The message of a quote-server file that cannot be opened.
inline QString ServerFileAccessMessage(const QString& error, const QString& path, const QString& why)
{
    return error + "\n\nThe file " + path + " cannot be read: " + why;
}

} // namespace modeltest
