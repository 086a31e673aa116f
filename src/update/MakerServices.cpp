/*
 * Looks up each maker service value first in the user's settings under the application title. When
 * that value is empty, it falls back to services.ini. From these values it builds the download
 * account, the version service address and the web values, trimming and defaulting each as it
 * needs.
 */
#include "update/MakerServices.h"

#include <QFileInfo>
#include <QSettings>

#include "common/AppPath.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

namespace {
const QString kFile = QStringLiteral("services.ini");

QString shippedValue(const QString& section, const QString& key, const QString& fallback)
{
    QString path = g_sAppPath + "/" + kFile;
    // Uses the shipped data folder when the program path is unknown or holds no services.ini.
    // QSettings returns fallback when the key is missing from the file.
    if (g_sAppPath.isEmpty() || !QFileInfo(path).isFile()) path = ShippedDataDir() + "/" + kFile;
    QSettings file(path, QSettings::IniFormat);
    return file.value(section + "/" + key, fallback).toString();
}
} // namespace

QString MakerServiceValue(const QString& section, const QString& key, const QString& fallback)
{
    const QString own = GetSetting(AppTitle(), section, key);
    // An empty user value counts as unset, so a user setting cannot blank out a services.ini
    // value.
    return own.isEmpty() ? shippedValue(section, key, fallback) : own;
}

DownloadAccount ReadDownloadAccount()
{
    const QString section = QStringLiteral("Download");
    DownloadAccount a;
    a.Host = MakerServiceValue(section, QStringLiteral("Host")).trimmed();
    a.User = MakerServiceValue(section, QStringLiteral("User"), QStringLiteral("velmorux"));
    a.Password = MakerServiceValue(section, QStringLiteral("Password"));
    bool ok = false;
    // A port that does not parse becomes 21. An empty value or "ftp" gives 21, and " 2121 " parses
    // to 2121 after trimming.
    const int port = MakerServiceValue(section, QStringLiteral("Port"), QStringLiteral("21")).trimmed().toInt(&ok);
    a.Port = ok ? port : 21;
    a.Folder = MakerServiceValue(section, QStringLiteral("Folder"), QStringLiteral("/www/download"));
    return a;
}

QString VersionServiceAddress()
{
    return MakerServiceValue(QStringLiteral("VersionService"), QStringLiteral("Host")).trimmed() +
           QStringLiteral("/cgi-bin/orvanta.cgi");
}

QString VersionServiceProductID()
{
    return MakerServiceValue(QStringLiteral("VersionService"), QStringLiteral("ProductID")).trimmed();
}

QString MakerWebSite()
{
    QString site =
        MakerServiceValue(QStringLiteral("WebSite"), QStringLiteral("Address"), QStringLiteral("http://www.velmora.example"))
            .trimmed();
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    return site;
}

QString MakerMailAddress()
{
    return MakerServiceValue(QStringLiteral("WebSite"), QStringLiteral("Mail"), QStringLiteral("support@velmora.example"))
        .trimmed();
}
