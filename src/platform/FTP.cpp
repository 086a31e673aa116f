/*
 * Fetches one remote file over FTP with libcurl into a local file. Transfer checks the host, port,
 * file and folder names, opens the local file, and then runs libcurl's multi interface on a worker
 * thread while the calling thread waits in WaitUntil and checks the cancel callback. Job is the
 * only state the two threads share. Before Transfer returns, the worker is joined and the curl
 * handles and the file are closed. Every failure goes through fail(), which keeps the text in
 * m_lastError and emits FTPError. m_busy refuses a second transfer while one is running.
 */
#include "platform/FTP.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <curl/curl.h>
#include <mutex>
#include <thread>

#include "platform/Wait.h"

namespace {

void initCurlOnce()
{
    // curl_global_init is not thread-safe, so call_once runs it exactly once even when transfers
    // start from several threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the worker thread and the waiting caller share.
struct Job {
    // The caller sets abort and the worker reads it. The worker writes code and errorText and then
    // sets done, and the caller reads them after done or join.
    std::atomic<bool> abort{false};
    std::atomic<bool> done{false};
    CURLcode code = CURLE_OK;
    char errorText[CURL_ERROR_SIZE] = {};
    std::FILE* out = nullptr;
};

size_t writeBytes(char* data, size_t size, size_t count, void* user)
{
    auto* job = static_cast<Job*>(user);
    // The return value is the number of bytes written; a short write makes libcurl end the
    // transfer with a write error.
    return std::fwrite(data, size, count, job->out) * size;
}

// A name as it may stand in a message: control characters shown as "?".
QString visible(const QString& name)
{
    QString s = name;
    for (QChar& c : s)
        if (c.unicode() < 32) c = '?';
    return s;
}

QByteArray encodedPath(const QString& folder, const QString& file)
{
    QByteArray path;
    // "%2F" keeps a leading "/" as the server's root rather than the login folder.
    if (folder.startsWith('/')) path += "%2F";
    for (const QString& part : folder.split('/', Qt::SkipEmptyParts)) path += QUrl::toPercentEncoding(part) + "/";
    return path + QUrl::toPercentEncoding(file);
}

} // namespace

bool FTP::PlainName(const QString& name)
{
    // Rejects empty names, ".", anything containing ".." (even "a..b"), both slashes and line
    // breaks, so a name can never step outside its folder.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1String("..")) &&
           !name.contains('/') && !name.contains('\\') && !name.contains('\r') && !name.contains('\n');
}

FTP::FTP() = default;
FTP::~FTP() = default;

void FTP::fail(const QString& text)
{
    m_lastError = text;
    Q_EMIT FTPError(text);
}

bool FTP::Transfer()
{
    m_lastError.clear();
    const QString what = m_RemoteFile + QStringLiteral(" from ") + m_HostName;
    // Guards against a second call starting while a transfer is in progress.
    if (m_busy) {
        fail(QStringLiteral("FTP: another transfer is in progress; ") + m_RemoteFile + QStringLiteral(" not fetched"));
        return false;
    }
    // A "/" or "@" in the host would change which server and path the URL names.
    if (m_HostName.isEmpty() || m_HostName.contains('/') || m_HostName.contains('@') || m_Port < 1 || m_Port > 65535) {
        fail(QStringLiteral("FTP: no usable file server is set (host \"%1\", port %2)").arg(visible(m_HostName)).arg(m_Port));
        return false;
    }
    if (!PlainName(m_RemoteFile)) {
        fail(QStringLiteral("FTP: refused the file name \"%1\"").arg(visible(m_RemoteFile)));
        return false;
    }
    // Each folder part must be a plain name; an empty folder leaves the path at the login folder.
    for (const QString& part : m_RemoteFolder.split('/', Qt::SkipEmptyParts)) {
        if (!PlainName(part)) {
            fail(QStringLiteral("FTP: refused the folder \"%1\"").arg(visible(m_RemoteFolder)));
            return false;
        }
    }

    Job job;
    // m_Append adds to an existing file, and otherwise the file is truncated. The file is opened
    // before curl starts, so nothing is fetched when it cannot be written.
    job.out = std::fopen(QFile::encodeName(m_LocalFile).constData(), m_Append ? "ab" : "wb");
    if (!job.out) {
        fail(QStringLiteral("FTP: cannot write ") + m_LocalFile);
        return false;
    }

    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        std::fclose(job.out);
        fail(QStringLiteral("FTP: the transfer cannot start"));
        return false;
    }
    // ":", "[" and "]" are kept so that a bracketed IPv6 address such as "[::1]" stays valid in
    // the URL.
    const QByteArray host = QUrl::toPercentEncoding(m_HostName, ":[]");
    const QByteArray url = "ftp://" + host + ":" + QByteArray::number(m_Port) + "/" + encodedPath(m_RemoteFolder, m_RemoteFile);
    const QByteArray user = m_UserName.toUtf8();
    const QByteArray password = m_Password.toUtf8();
    // At least 1 ms, because 0 would mean no time limit to libcurl.
    const long limitMs = static_cast<long>(qMax<qint64>(1, ScaledMs(m_Timeout)));
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    // No signals are used, which libcurl needs when it runs outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    // A transfer type of 0 selects text (ASCII) mode; every other value is binary.
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, m_TransferType == 0 ? 1L : 0L);
    // "-" selects active mode on the default address; without it libcurl stays passive.
    if (!m_Passive) curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, job.errorText);

    // The multi interface lets the waiting caller wake the worker at once on Cancel.
    CURLM* multi = curl_multi_init();
    if (!multi || curl_multi_add_handle(multi, curl) != CURLM_OK) {
        if (multi) curl_multi_cleanup(multi);
        curl_easy_cleanup(curl);
        std::fclose(job.out);
        fail(QStringLiteral("FTP: the transfer cannot start"));
        return false;
    }
    // Set only after every setup step has succeeded, so the early returns leave it false.
    m_busy = true;
    std::thread worker([multi, &job] {
        int running = 1;
        // Runs until libcurl finishes or abort is set; each poll sleeps at most 1000 ms, and
        // curl_multi_wakeup ends it early.
        while (running && !job.abort) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // The default result is the aborted code, or a receive error when the loop broke without a
        // finish message. A finish message replaces it unless the transfer was aborted.
        job.code = job.abort ? CURLE_ABORTED_BY_CALLBACK : CURLE_RECV_ERROR;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && !job.abort) job.code = msg->data.result;
        // Set only after code is final, so a caller that sees done also sees the result.
        job.done = true;
        // Wakes the waiting caller at once.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
    });

    bool cancelled = false;
    // True once the worker is done, or once the cancel check has said yes; cancelled latches that
    // answer.
    auto stop = [&] {
        if (job.done) return true;
        if (m_cancelCheck && m_cancelCheck()) cancelled = true;
        return cancelled;
    };
    // libcurl keeps the time limit; the extra seconds only guard against a stuck line.
    WaitUntil(MonotonicMs() + limitMs + 5000, stop);
    // Stuck means the guard expired with the worker still running and no cancel: with a 30000 ms
    // limit, still busy after 35000 ms.
    const bool stuck = !job.done && !cancelled;
    if (!job.done) {
        // Asks the worker to stop and wakes its poll. join waits for the worker regardless, even
        // past the 10 seconds.
        job.abort = true;
        curl_multi_wakeup(multi);
        WaitUntil(MonotonicMs() + 10000, [&] { return job.done.load(); });
    }
    worker.join();
    // Cleared only after the worker has ended, so no new transfer can overlap it.
    m_busy = false;
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);

    // Closing flushes buffered bytes; a failed close turns a clean curl result into a cannot-write
    // failure.
    const bool written = std::fclose(job.out) == 0;
    const CURLcode code = job.code;
    const QString detail = QString::fromLocal8Bit(job.errorText).trimmed();
    curl_easy_cleanup(curl);

    if (code == CURLE_OK && written) return true;
    // A cancel is checked first: the aborted code it produces is reported as a cancel, not as a
    // curl error.
    if (cancelled) {
        fail(QStringLiteral("FTP: transfer cancelled: ") + what);
    } else if (code == CURLE_OK) {
        fail(QStringLiteral("FTP: cannot write ") + m_LocalFile);
    } else if (stuck || code == CURLE_OPERATION_TIMEDOUT) {
        fail(QStringLiteral("FTP: transfer timed out: ") + what);
    } else if (code == CURLE_LOGIN_DENIED) {
        fail(QStringLiteral("FTP: the server refused the login of user ") + m_UserName + QStringLiteral(" at ") + m_HostName);
    } else if (code == CURLE_REMOTE_FILE_NOT_FOUND) {
        fail(QStringLiteral("FTP: file not found on the server: ") + what);
    } else if (code == CURLE_PARTIAL_FILE) {
        fail(QStringLiteral("FTP: transfer cut off before the whole file arrived: ") + what);
    } else {
        QString text = QStringLiteral("FTP: transfer failed: ") + what + QStringLiteral(": ") +
                       QString::fromLatin1(curl_easy_strerror(code));
        // The detail from libcurl's error buffer is added to the message when libcurl filled it.
        if (!detail.isEmpty()) text += QStringLiteral(" (") + detail + QStringLiteral(")");
        fail(text);
    }
    return false;
}
