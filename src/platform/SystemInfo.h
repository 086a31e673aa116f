#pragma once
// Starting the desktop's system-information program (the About window's
// System Info button). The program is the per-user value SysInfoProgram
// (section "Settings") when it is set: a program and its arguments, quoted
// like a command line; else the first of the known system-information tools
// found on the PATH. It is started on its own, without a shell in between.
#include <QString>
#include <QStringList>
#include <optional>
#include "platform/PlatformExport.h"

struct SystemInfoCommand {
    QString program;
    QStringList arguments;
};

// The known system-information tools, in the order they are tried.
QV_PLATFORM_API const QList<SystemInfoCommand>& KnownSystemInfoTools();

// The program System Info would start now; nothing when there is none.
QV_PLATFORM_API std::optional<SystemInfoCommand> SystemInfoProgram();

// Starts it detached; false when there is none or it could not be started.
QV_PLATFORM_API bool StartSystemInfoProgram();
