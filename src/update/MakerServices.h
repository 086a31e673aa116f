#pragma once
// The maker's services as configured: the version service (its host and the
// product identifier), the download account of the quote-server files, the
// maker's web site and e-mail address, and the outside pages of the main
// window's web buttons. Each value comes from the user's settings (application
// "Quorvane", the section of the same name) when set there, else from
// services.ini in the program folder (shipped with the program, copied there at
// first start). The password is never written to a log.
#include <QString>

struct DownloadAccount {
    QString Host;
    QString User;      // "velmorux"
    QString Password;
    int Port = 21;
    QString Folder;    // "/www/download"
};

DownloadAccount ReadDownloadAccount();

// The version service's address as the checker takes it: the host followed
// by "/cgi-bin/orvanta.cgi", without a scheme.
QString VersionServiceAddress();
// The product identifier sent with every question (eleven digits).
QString VersionServiceProductID();

// One configured value: the user's own when set, else services.ini's, else fallback.
QString MakerServiceValue(const QString& section, const QString& key, const QString& fallback = QString());

// The maker's web site (scheme and host, no slash at the end) and e-mail address.
QString MakerWebSite();
QString MakerMailAddress();
