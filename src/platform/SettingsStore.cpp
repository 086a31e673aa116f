#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString& overrideFolder()
{
    static QString f;
    return f;
}

QString fileFor(const QString& appName)
{
    QString safe = appName;
    for (QChar& c : safe)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32) c = '_';
    if (safe.isEmpty() || safe == "." || safe == "..") safe = "_";
    return SettingsFolder() + "/" + safe + ".ini";
}
} // namespace

QString SettingsFolder()
{
    if (!overrideFolder().isEmpty()) return overrideFolder();
    const QByteArray env = qgetenv("QUORVANE_SETTINGS");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quorvane";
}

void SetSettingsFolder(const QString& folder)
{
    overrideFolder() = folder;
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(section);
    const QVariant v = s.value(key);
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(SettingsFolder());
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(section);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(fileFor(appName), QSettings::IniFormat);
    if (key.isEmpty()) {
        s.remove(section);
    } else {
        s.beginGroup(section);
        s.remove(key);
        s.endGroup();
    }
    s.sync();
}

QStringList GetSettingKeys(const QString& appName, const QString& section)
{
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(section);
    return s.childKeys();
}
