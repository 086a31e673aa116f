/*
 * Chooses the system-information program and starts it. A configured SysInfoProgram value wins,
 * and only when that value is empty are the known tools looked up on the PATH, in list order.
 */
#include "platform/SystemInfo.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

const QList<SystemInfoCommand>& KnownSystemInfoTools()
{
    // Built once on first call; the order is the order in which the tools are tried.
    static const QList<SystemInfoCommand> tools = {
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("info-overview")}},
    };
    return tools;
}

std::optional<SystemInfoCommand> SystemInfoProgram()
{
    const QString configured =
        GetSetting(AppTitle(), QStringLiteral("Settings"), QStringLiteral("SysInfoProgram")).trimmed();
    if (!configured.isEmpty()) {
        // Split like a command line (quotes group blanks); no shell reads it.
        QStringList words = QProcess::splitCommand(configured);
        // When splitting yields no words, nothing is started and the known tools are not tried
        // either.
        if (words.isEmpty()) return std::nullopt;
        SystemInfoCommand c;
        c.program = words.takeFirst();
        c.arguments = words;
        return c;
    }
    for (const SystemInfoCommand& tool : KnownSystemInfoTools()) {
        const QString found = QStandardPaths::findExecutable(tool.program);
        // The full path found is used, together with that tool's own arguments.
        if (!found.isEmpty()) return SystemInfoCommand{found, tool.arguments};
    }
    return std::nullopt;
}

bool StartSystemInfoProgram()
{
    const std::optional<SystemInfoCommand> command = SystemInfoProgram();
    if (!command) return false;
    return QProcess::startDetached(command->program, command->arguments);
}
