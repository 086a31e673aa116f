/*
 * Writes timestamped lines to a log file, opening and closing it for each line. Path and
 * LogFileName must be set before setLogEnable, which refuses either one empty. Opening, renaming
 * and writing failures share one reportFailure flag, so only the first of them shows a box.
 */
#include "common/CLogFile.h"

#include <QDir>
#include <QFileInfo>

#include "common/Ansi.h"
#include "common/Clock.h"
#include "common/TextBox.h"
#include "platform/MessageBox.h"

CLogFile::CLogFile(bool createFolder) : m_createFolder(createFolder) {}

CLogFile::~CLogFile()
{
    CloseLogFile();
}

QString CLogFile::OldNameFor(const QString& fileName)
{
    // The name is cut at the first dot, not the last: "app.2.log" gives "app.old", and a name
    // without a dot gains ".old".
    const int dot = fileName.indexOf('.');
    if (dot < 0) return fileName + ".old";
    return fileName.left(dot) + ".old";
}

void CLogFile::setPath(const QString& folder)
{
    m_path = folder;
    if (m_createFolder && !FolderExists(folder)) {
        if (!QDir().mkdir(folder)) throw std::runtime_error(("Path not found: " + folder).toStdString());
    }
}

void CLogFile::setLogFileName(const QString& name)
{
    m_fileName = name;
    m_oldName = OldNameFor(name);
}

void CLogFile::setLogEnable(bool enable)
{
    if (m_path.isEmpty() || m_fileName.isEmpty()) {
        MsgBox("Invalid path or filename in LogFile Class", vbOKOnly);
        return;
    }
    m_enable = enable;
    // Rotation happens only when logging goes from off to on; enabling again while on keeps the
    // same file.
    if (!m_wasEnabled && enable) {
        RotateLogFile();
        // Rotation ends by opening the file, which is closed here because LogMessage opens it for
        // each line.
        CloseLogFile();
    }
    m_wasEnabled = m_enable;
}

int CLogFile::reportFailure(const QString& text, int style)
{
    // After the first report no box shows: a Retry/Cancel prompt answers Cancel, so WriteLogFile
    // gives up, and any other prompt answers OK.
    if (m_failureReported) return (style & 7) == vbRetryCancel ? vbCancel : vbOK;
    m_failureReported = true;
    return MsgBox(text, style);
}

void CLogFile::RotateLogFile()
{
    const QString logPath = m_path + "/" + m_fileName;
    const QString oldPath = m_path + "/" + m_oldName;
    const QFileInfo log(logPath);
    if (log.exists() && log.isFile()) {
        // The old generation goes first because QFile::rename does not replace an existing target;
        // either failure leaves the log where it is and skips opening.
        if (QFileInfo::exists(oldPath) && !QFile::remove(oldPath)) {
            reportFailure("Permission denied: " + oldPath, vbExclamation);
            return;
        }
        if (!QFile::rename(logPath, oldPath)) {
            reportFailure("Permission denied: " + logPath, vbExclamation);
            return;
        }
    }
    OpenLogFile();
}

void CLogFile::OpenLogFile()
{
    CloseLogFile();
    auto f = std::make_unique<QFile>(m_path + "/" + m_fileName);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append)) {
        reportFailure(f->errorString() + ": " + f->fileName(), vbExclamation);
        return;
    }
    m_file = std::move(f);
}

void CLogFile::WriteLogFile(const QByteArray& bytes)
{
    if (!m_file) return;
    // A failed or short write is retried with the whole line while the answer is Retry; any other
    // answer drops this line, and the next LogMessage opens the file again.
    for (;;) {
        const qint64 n = m_file->write(bytes);
        if (n == bytes.size() && m_file->flush()) return;
        const int answer = reportFailure(m_file->errorString(), vbCritical | vbRetryCancel);
        if (answer != vbRetry) {
            CloseLogFile();
            return;
        }
        m_file->unsetError();
    }
}

void CLogFile::CloseLogFile()
{
    if (m_file) m_file->close();
    m_file.reset();
}

bool CLogFile::FolderExists(const QString& folder)
{
    if (folder.isEmpty()) return false;
    return QFileInfo(folder).isDir();
}

void CLogFile::MsgBoxLog(const QString& message)
{
    MsgBox(message, vbOKOnly);
    LogMessage(message, nullptr);
}

void CLogFile::LogMessage(const QString& message, TextBox* box)
{
    if (!m_enable) return;
    try {
        const QString tail = " " + NowText() + "\r\n";
        OpenLogFile();
        WriteLogFile(ansi::Encode(message + tail));
        CloseLogFile();
        // The box gets the line even when the file could not be opened or written.
        if (box) box->setText(box->text() + message + tail);
    } catch (const std::exception& e) {
        MsgBox(QString("Log Message Error in LogFile Class: ") + e.what(), vbOKOnly);
    }
}
