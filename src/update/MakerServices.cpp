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
    if (g_sAppPath.isEmpty() || !QFileInfo(path).isFile()) path = ShippedDataDir() + "/" + kFile;
    QSettings file(path, QSettings::IniFormat);
    return file.value(section + "/" + key, fallback).toString();
}

QString value(const QString& section, const QString& key, const QString& fallback = QString())
{
    return MakerServiceValue(section, key, fallback);
}
} // namespace

QString MakerServiceValue(const QString& section, const QString& key, const QString& fallback)
{
    const QString own = GetSetting(AppTitle(), section, key);
    return own.isEmpty() ? shippedValue(section, key, fallback) : own;
}

DownloadAccount ReadDownloadAccount()
{
    const QString section = QStringLiteral("Download");
    DownloadAccount a;
    a.Host = value(section, QStringLiteral("Host")).trimmed();
    a.User = value(section, QStringLiteral("User"), QStringLiteral("velmorux"));
    a.Password = value(section, QStringLiteral("Password"));
    bool ok = false;
    const int port = value(section, QStringLiteral("Port"), QStringLiteral("21")).trimmed().toInt(&ok);
    a.Port = ok ? port : 21;
    a.Folder = value(section, QStringLiteral("Folder"), QStringLiteral("/www/download"));
    return a;
}

QString VersionServiceAddress()
{
    return value(QStringLiteral("VersionService"), QStringLiteral("Host")).trimmed() + QStringLiteral("/cgi-bin/orvanta.cgi");
}

QString VersionServiceProductID()
{
    return value(QStringLiteral("VersionService"), QStringLiteral("ProductID")).trimmed();
}

QString MakerWebSite()
{
    QString site = value(QStringLiteral("WebSite"), QStringLiteral("Address"), QStringLiteral("http://www.velmora.example")).trimmed();
    while (site.endsWith(QLatin1Char('/'))) site.chop(1);
    return site;
}

QString MakerMailAddress()
{
    return value(QStringLiteral("WebSite"), QStringLiteral("Mail"), QStringLiteral("support@velmora.example")).trimmed();
}
