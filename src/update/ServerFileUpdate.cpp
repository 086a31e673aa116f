/*
 * Checks the two stored server-file dates, asks the version checker for the remote names of newer
 * server.dat and servers.dat, downloads both by FTP into temporary files in the program folder,
 * checks that they load, then renames them into place and reloads the quote-server tables. g_FTP
 * points at the transfer only while its scoped FTP object exists. A failure from the file-name
 * check onward ends with the kFailed line and leaves the files on disk and the tables as they
 * were; temporary files that were not renamed are removed when their objects go.
 */
#include "update/ServerFileUpdate.h"

#include <QDate>
#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

#include "common/AppPath.h"
#include "common/StatusLine.h"
#include "common/UsDate.h"
#include "model/Global.h"
#include "model/ServerFiles.h"
#include "model/UpdateSettings.h"
#include "platform/FTP.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "update/COMM.h"
#include "update/MakerServices.h"
#include "versioncheck/ICWebVersion.h"

// Set only inside UpdateServerFiles' transfer block and cleared before that FTP object is
// destroyed.
FTP* g_FTP = nullptr;

namespace {
// Seconds one file may take.
constexpr int kTransferSeconds = 60;

// Written as the closing line of every failure from the file-name check onward.
const QString kFailed = QStringLiteral("Transfer of quote server files failed...");

// A name as it may stand in an activity line: control characters shown as "?".
QString shown(const QString& name)
{
    // Each character below code 32 becomes "?", so a tab in "a<tab>b" shows as "a?b".
    QString s = name;
    for (QChar& c : s)
        if (c.unicode() < 32) c = '?';
    return s;
}

// A temporary file of the program folder, made and closed (the transfer
// writes it); removed when the object goes unless it was renamed into place.
std::unique_ptr<QTemporaryFile> temporaryFile(const QString& name)
{
    // The ".XXXXXX" pattern lets QTemporaryFile choose a unique suffix in the program folder, so
    // the later rename stays inside that folder. Opening creates the file and closing it lets the
    // transfer open it by name; nullptr when it cannot be created.
    auto f = std::make_unique<QTemporaryFile>(g_sAppPath + "/" + name + ".XXXXXX");
    if (!f->open()) return nullptr;
    f->close();
    return f;
}

bool renameOver(const QString& from, const QString& to)
{
    // Uses std::rename on the names in the local file-name encoding; true only when it returns 0.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Renames both new files over the old ones. When the second cannot go, the
// first old file comes back, so the pair on disk always belongs together.
bool installServerFiles(QTemporaryFile& list, QTemporaryFile& definitions, QString& why)
{
    const QString listPath = g_sAppPath + "/server.dat";
    const QString definitionsPath = g_sAppPath + "/servers.dat";
    std::unique_ptr<QTemporaryFile> backup;
    // The temporary backup name is removed first because QFile::copy does not overwrite an
    // existing target.
    if (QFile::exists(listPath)) {
        backup = temporaryFile(QStringLiteral("server.dat.old"));
        if (!backup || !QFile::remove(backup->fileName()) || !QFile::copy(listPath, backup->fileName())) {
            why = QStringLiteral("cannot keep a copy of ") + listPath;
            return false;
        }
    }
    if (!renameOver(list.fileName(), listPath)) {
        why = QStringLiteral("cannot replace ") + listPath;
        return false;
    }
    // Once renamed into place, the file no longer belongs to the temporary object, so its
    // automatic removal is turned off.
    list.setAutoRemove(false);
    if (!renameOver(definitions.fileName(), definitionsPath)) {
        why = QStringLiteral("cannot replace ") + definitionsPath;
        // The saved copy goes back over server.dat, and its auto-removal is turned off only when
        // that rename worked; with no backup the new list stays.
        if (backup && renameOver(backup->fileName(), listPath)) backup->setAutoRemove(false);
        return false;
    }
    definitions.setAutoRemove(false);
    return true;
}
} // namespace

void LoadQuoteServers()
{
    // Both collections are emptied first so servers from an earlier load do not remain; the list
    // is read before the definitions.
    g_StockQuoteServers.Clear();
    g_OptionQuoteServers.Clear();
    LoadServerList(g_sAppPath + "/server.dat");
    LoadServerDefinitions(g_sAppPath + "/servers.dat");
}

bool UpdateServerFiles(bool bForce)
{
    // Both dates must read as dates; when one does not, the list's date is checked first, so with
    // both bad the message names server.dat.
    const QDate listDate = ReadUsDate(g_sServerListDate);
    const QDate definitionsDate = ReadUsDate(g_sServerDefinitionsDate);
    if (!listDate.isValid() || !definitionsDate.isValid()) {
        const bool list = !listDate.isValid();
        AddStatusLine(QStringLiteral("UpdateServerFiles: the date of %1 (%2) is not a date; the quote server files were not checked.")
                          .arg(list ? QStringLiteral("server.dat") : QStringLiteral("servers.dat"),
                               shown(list ? g_sServerListDate : g_sServerDefinitionsDate)));
        return false;
    }
    AddStatusLine(QStringLiteral("Server.dat (") + g_sServerListDate + QStringLiteral(")"));
    AddStatusLine(QStringLiteral("Servers.dat (") + g_sServerDefinitionsDate + QStringLiteral(")"));
    // With bForce the stored setting OrvantaServer is emptied before the checker is asked.
    if (bForce) SaveSetting(AppTitle(), QStringLiteral("Settings"), QStringLiteral("OrvantaServer"), QString());
    if (!g_Orvanta) {
        AddStatusLine(QStringLiteral("UpdateServerFiles: the version checker is not available; the quote server files were not checked."));
        return false;
    }
    QString file1, file2;
    // CheckServerVersion fills file1 and file2 with the remote names; false ends here without the
    // failure line.
    if (!g_Orvanta->CheckServerVersion(listDate, definitionsDate, file1, file2)) return false;
    if (!FTP::PlainName(file1) || !FTP::PlainName(file2)) {
        AddStatusLine(QStringLiteral("UpdateServerFiles: refused the file names \"%1\" and \"%2\" of the version service.")
                          .arg(shown(file1), shown(file2)));
        AddStatusLine(kFailed);
        return false;
    }

    // Both temporary files are made before connecting, so an unwritable program folder fails
    // before any transfer.
    auto list = temporaryFile(QStringLiteral("server.dat"));
    auto definitions = temporaryFile(QStringLiteral("servers.dat"));
    if (!list || !definitions) {
        AddStatusLine(QStringLiteral("UpdateServerFiles: cannot write in the program folder ") + g_sAppPath);
        AddStatusLine(kFailed);
        return false;
    }

    const DownloadAccount account = ReadDownloadAccount();
    bool ok = false;
    {
        auto ftp = std::make_unique<FTP>();
        g_FTP = ftp.get();
        QObject::connect(ftp.get(), &FTP::FTPError, [](const QString& ErrorMsg) { AddStatusLine(ErrorMsg); });
        ftp->setHostName(account.Host);
        ftp->setUserName(account.User);
        ftp->setPassword(account.Password);
        ftp->setPassive(true);
        ftp->setPort(account.Port);
        ftp->setTransferType(1);
        ftp->setAppend(false);
        ftp->setRemoteFolder(account.Folder);
        ftp->setTimeout(kTransferSeconds);
        ftp->setCancelCheck([] { return g_bCancelRequested; });
        SetCommStatus(QStringLiteral("Updating the quote server files..."));
        AddStatusLine(QStringLiteral("Transferring new quote server files..."));
        ftp->setRemoteFile(file1);
        ftp->setLocalFile(list->fileName());
        // The second file is fetched only when the first arrived, so ok is true only when both
        // transfers succeeded.
        ok = ftp->Transfer();
        if (ok) {
            ftp->setRemoteFile(file2);
            ftp->setLocalFile(definitions->fileName());
            ok = ftp->Transfer();
        }
        g_FTP = nullptr;
    }

    QString why;
    // Checked before installing, so a download that does not load never replaces the working
    // files; CheckServerFiles fills why.
    if (ok && !CheckServerFiles(list->fileName(), definitions->fileName(), &why)) {
        AddStatusLine(QStringLiteral("UpdateServerFiles: the new quote server files do not load: ") + why);
        ok = false;
    }
    if (ok && !installServerFiles(*list, *definitions, why)) {
        AddStatusLine(QStringLiteral("UpdateServerFiles: ") + why);
        ok = false;
    }
    if (!ok) {
        AddStatusLine(kFailed);
        return false;
    }
    // The tables are reloaded only after both files were renamed into place.
    LoadQuoteServers();
    AddStatusLine(QStringLiteral("Your quote server files have been updated..."));
    return true;
}
