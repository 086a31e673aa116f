#pragma once
// The activity box as tests read it: one entry per line written, without the
// date and time that follow each message.
#include <QString>
#include <QStringList>

#include "common/StatusLine.h"
#include "common/TextBox.h"

namespace testenv {

inline QStringList ActivityLines()
{
    QStringList out;
    for (const QString& line : StatusBox().text().split("\r\n", Qt::SkipEmptyParts))
        out << line.left(line.lastIndexOf("   "));
    return out;
}

} // namespace testenv
