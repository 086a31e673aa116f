/*
 * Reads and writes the program's per-user "Settings" section through the settings store, loads the
 * start-up preferences into their globals, and imports the old initialisation file.
 * ReadProfileString parses that file itself, and ImportLegacySettings reads four keys with it and
 * stores them through SaveUserSetting.
 */
#include "update/UserSettings.h"

#include <QFile>

#include "common/AppPath.h"
#include "common/Ansi.h"
#include "common/StatusLine.h"
#include "common/NumText.h"
#include "model/Global.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

namespace {
const QString kSection = QStringLiteral("Settings");
// The old program's buffer held 255 characters with the closing zero.
constexpr int kProfileValueLength = 254;
} // namespace

QString GetUserSetting(const QString& key, const QString& defaultValue)
{
    return GetSetting(AppTitle(), kSection, key, defaultValue);
}

bool SaveUserSetting(const QString& key, const QString& value)
{
    return SaveSetting(AppTitle(), kSection, key, value);
}

QString DefaultStartupFile()
{
    return g_sAppPath + QStringLiteral("/DEFAULT.PGR");
}

UserPreferences ReadUserPreferences(const QString& errorPrefix)
{
    UserPreferences p;
    p.defaultFile = GetUserSetting(QStringLiteral("DefaultFile"), DefaultStartupFile());
    // Any value other than "0" turns these on, so "" or "no" count as on; WWWButtons and
    // CheckUpdates below need exactly "1" and "True", so "true" turns CheckUpdates off.
    g_bShowStatus = GetUserSetting(QStringLiteral("ShowStatus"), QStringLiteral("1")) != QLatin1String("0");
    g_vntCheckMail = GetUserSetting(QStringLiteral("CheckMail"), QStringLiteral("1")) != QLatin1String("0");
    g_bGetMail = GetUserSetting(QStringLiteral("GetMail"), QStringLiteral("1")) != QLatin1String("0");
    g_bSystemTray = GetUserSetting(QStringLiteral("SystemTray"), QStringLiteral("1")) != QLatin1String("0");
    qint32 size = 0;
    // num::Val takes the leading number ("20KB" gives 20); when ToInt32 cannot fit it, g_lMailSize
    // keeps its value and errorPrefix plus "Overflow" is written.
    if (num::ToInt32(num::Val(GetUserSetting(QStringLiteral("MailSize"), QStringLiteral("20"))), size))
        g_lMailSize = size;
    else
        AddStatusLine(errorPrefix + QStringLiteral("Overflow"));
    p.wwwButtons = GetUserSetting(QStringLiteral("WWWButtons"), QStringLiteral("1")) == QLatin1String("1");
    g_bCheckUpdates = GetUserSetting(QStringLiteral("CheckUpdates"), QStringLiteral("True")) == QLatin1String("True");
    return p;
}

QString LegacySettingsFile()
{
    return g_sAppPath + QStringLiteral("/quorva.ini");
}

QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue, bool* ok)
{
    // ok becomes true only after the whole file was read; a missing section or key then still
    // gives defaultValue with ok true.
    if (ok) *ok = false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return defaultValue;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return defaultValue;
    if (ok) *ok = true;

    bool inSection = false;
    // Lines are split on line feeds; the trimming below also drops the carriage return of CRLF
    // lines.
    const QStringList lines = ansi::Decode(bytes).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            // The name runs to the first "]", or to the line's end without one, and is trimmed: "[
            // Quorvane ]" gives "Quorvane". A later matching header turns the section on again.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without "=" are skipped; the first matching key in a matching section wins.
        if (eq < 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        // One pair of matching quotes goes: "\"abc\"" gives abc, while a value starting with "'"
        // and ending with "\"" keeps both.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.left(kProfileValueLength);
    }
    return defaultValue;
}

bool ImportLegacySettings()
{
    const QString file = LegacySettingsFile();
    struct Key {
        const char* name;
        const char* missing;
    };
    static const Key keys[] = {{"DefaultFile", ""}, {"ShowStatus", ""}, {"CheckMail", ""}, {"GetMail", "1"}};
    QStringList values;
    for (const Key& k : keys) {
        bool ok = false;
        values << ReadProfileString(file, QStringLiteral("Quorvane"), QLatin1String(k.name),
                                    QLatin1String(k.missing), &ok);
        // Every read uses the same file, so an unreadable file stops at the first key and nothing
        // is stored.
        if (!ok) return false;
    }
    g_sDocumentPath = values.first();
    bool stored = true;
    // SaveUserSetting comes before "&& stored", so every key is still written after an earlier
    // write failed; the result is false when any failed.
    for (int i = 0; i < values.size(); ++i) stored = SaveUserSetting(QLatin1String(keys[i].name), values[i]) && stored;
    return stored;
}
