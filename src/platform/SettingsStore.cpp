/*
 * Keeps per-user values in one INI file per application name, and each call opens that file anew
 * through QSettings. Names inside a section are matched without regard to case by scanning the
 * section's keys, and saving removes the other spellings so that only one stays. The folder comes
 * from the test override first, then the QUORVANE_SETTINGS variable, then the user's configuration
 * folder.
 */
#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString& overrideFolder()
{
    // A function-local static, so the override exists on first use; empty means no override is
    // set.
    static QString f;
    return f;
}

QString fileFor(const QString& appName)
{
    QString safe = appName;
    // Slashes, backslashes, colons and control characters become '_', so the name stays one file
    // name in the folder; "a/b:c" gives "a_b_c.ini".
    for (QChar& c : safe)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32) c = '_';
    // An empty, "." or ".." name would not name a file of its own, so it becomes "_.ini".
    if (safe.isEmpty() || safe == "." || safe == "..") safe = "_";
    return SettingsFolder() + "/" + safe + ".ini";
}

// Value names are compared without regard to case: "Defaultfile" finds the
// value written as "DefaultFile". The store itself keeps names as written, so
// this finds every spelling of a name in the open group.
QStringList spellingsOf(const QSettings& s, const QString& key)
{
    QStringList found;
    for (const QString& k : s.childKeys())
        if (k.compare(key, Qt::CaseInsensitive) == 0) found << k;
    return found;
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
    QVariant v = s.value(key);
    if (!v.isValid()) {
        // The scan runs only when the exact name misses, and the first spelling found wins.
        const QStringList spellings = spellingsOf(s, key);
        if (!spellings.isEmpty()) v = s.value(spellings.first());
    }
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    // The folder is created first, so the first save can create the file.
    QDir().mkpath(SettingsFolder());
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(section);
    // One value per name: another spelling of it is replaced, not kept beside it.
    for (const QString& other : spellingsOf(s, key))
        if (other != key) s.remove(other);
    s.setValue(key, value);
    s.endGroup();
    // Writing happens at sync, and a failure there shows up in status().
    s.sync();
    return s.status() == QSettings::NoError;
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(fileFor(appName), QSettings::IniFormat);
    if (key.isEmpty()) {
        // An empty key removes the whole group and every value in it.
        s.remove(section);
    } else {
        s.beginGroup(section);
        for (const QString& k : spellingsOf(s, key)) s.remove(k);
        s.endGroup();
    }
    s.sync();
}

QStringList GetSettingKeys(const QString& appName, const QString& section)
{
    QSettings s(fileFor(appName), QSettings::IniFormat);
    s.beginGroup(section);
    // Names come back as written in the file, not in the spelling that was asked for.
    return s.childKeys();
}
