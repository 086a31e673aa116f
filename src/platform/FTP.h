#pragma once
// File transfer: fetches one named file of a folder on an FTP server into a
// local path. The transfer runs on a worker thread while the caller's wait
// lets windows and timers run; it ends by success, an error of the server or
// the line, its time-out, or the caller's cancel check. Every failure is
// reported through FTPError (never with the password) and gives false.
#include <QObject>
#include <QString>
#include <functional>

#include "platform/PlatformExport.h"

class QV_PLATFORM_API FTP : public QObject {
    Q_OBJECT
public:
    FTP();
    ~FTP() override;

    // The account and where the file is.
    void setHostName(const QString& v) { m_HostName = v; }
    QString HostName() const { return m_HostName; }
    void setUserName(const QString& v) { m_UserName = v; }
    QString UserName() const { return m_UserName; }
    void setPassword(const QString& v) { m_Password = v; }
    void setPort(int v) { m_Port = v; }
    int Port() const { return m_Port; }
    // The folder on the server ("/www/download"); a leading "/" starts at the server's root.
    void setRemoteFolder(const QString& v) { m_RemoteFolder = v; }
    QString RemoteFolder() const { return m_RemoteFolder; }
    // The file's name in that folder (a plain name: no folder parts).
    void setRemoteFile(const QString& v) { m_RemoteFile = v; }
    QString RemoteFile() const { return m_RemoteFile; }
    // Where the file goes; the file is made anew (or added to, with Append).
    void setLocalFile(const QString& v) { m_LocalFile = v; }
    QString LocalFile() const { return m_LocalFile; }

    // How the transfer runs: passive data connections (the server never
    // connects back), the transfer type (1 binary, 0 text) and whether the
    // local file is added to rather than made anew.
    void setPassive(bool v) { m_Passive = v; }
    bool Passive() const { return m_Passive; }
    void setTransferType(int v) { m_TransferType = v; }
    int TransferType() const { return m_TransferType; }
    void setAppend(bool v) { m_Append = v; }
    bool Append() const { return m_Append; }

    // Seconds one file may take, connecting included (after the program's time scale).
    void setTimeout(int seconds) { m_Timeout = seconds; }
    int Timeout() const { return m_Timeout; }

    // Asked while the transfer waits; true stops it (the progress window's Cancel).
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }

    // Fetches RemoteFile into LocalFile; true when the whole file arrived.
    bool Transfer();

    // A name of one folder or file: not empty, and nothing that climbs out of
    // the folder ("/", "\\", "..") or breaks the protocol's command line (CR, LF).
    static bool PlainName(const QString& name);

    // The text of the last FTPError ("" after a success).
    QString LastError() const { return m_lastError; }

Q_SIGNALS:
    void FTPError(const QString& ErrorMsg);

private:
    void fail(const QString& text);

    QString m_HostName, m_UserName, m_Password, m_RemoteFolder, m_RemoteFile, m_LocalFile;
    int m_Port = 21;
    bool m_Passive = true;
    int m_TransferType = 1;
    bool m_Append = false;
    int m_Timeout = 60;
    std::function<bool()> m_cancelCheck;
    QString m_lastError;
    bool m_busy = false;
};
