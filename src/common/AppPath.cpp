/*
 * Finds the program folder and copies in any shipped data files it lacks; g_sAppPath stays empty
 * until InitAppPath runs.
 */
#include "common/AppPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString g_sAppPath;

QString ShippedDataDir()
{
    const QString beside = QCoreApplication::applicationDirPath() + "/data";
    if (QFileInfo(beside).isDir()) return beside;
    // Without a data folder beside the executable, the folder named at build time by
    // QUORVANE_SOURCE_DATA_DIR is used.
    return QStringLiteral(QUORVANE_SOURCE_DATA_DIR);
}

bool InitAppPath()
{
    // The first non-empty of the environment variable, Qt's app data location and a fixed folder
    // under the home folder wins.
    QString home = qEnvironmentVariable("QUORVANE_HOME");
    if (home.isEmpty()) home = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (home.isEmpty()) home = QDir::homePath() + "/.local/share/Quorvane";
    g_sAppPath = QDir::cleanPath(home);
    if (!QDir().mkpath(g_sAppPath)) return false;
    const QDir shipped(ShippedDataDir());
    for (const QFileInfo& f : shipped.entryInfoList(QDir::Files)) {
        const QString target = g_sAppPath + "/" + f.fileName();
        // An existing file is left as it is, and a failed copy is skipped without failing setup.
        if (!QFileInfo::exists(target) && QFile::copy(f.absoluteFilePath(), target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}
