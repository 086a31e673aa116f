#pragma once
// The maker's two services as configured: the version service (its host and
// the product identifier) and the download account of the quote-server files.
// Each value comes from the user's settings (application "Quorvane", section
// "VersionService" or "Download") when set there, else from services.ini in
// the program folder (shipped with the program, copied there at first start).
// The password is never written to a log.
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
