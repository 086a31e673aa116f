/*
 * Asks a web version service whether a newer program version, a new bulletin or newer quote-server
 * files exist, and records check dates in per-user settings. Each public question runs under a
 * CallGuard that counts how deeply calls are nested. A nested call is refused, and a Release that
 * arrives during a wait only marks the object, which is deleted when the outermost guard unwinds.
 * request makes one short-lived HTTP object per question, polls the caller's cancel check while
 * GetURLData waits, and checks the status line; GetTagValue then picks fields out of the answer.
 * Window forms are made only in a widget application.
 */
#include "versioncheck/CWebVersion.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <exception>
#include <new>

#include "common/Clock.h"
#include "common/NumText.h"
#include "common/UsDate.h"
#include "common/VersionText.h"
#include "platform/SettingsStore.h"
#include "versioncheck/frmMessages.h"
#include "versioncheck/frmVersion.h"

namespace {
// Incremented by each constructor and decremented by each destructor; LiveObjects reads it.
std::atomic<long> g_live{0};

// A failure inside a trapped operation, with its error number.
struct Fault {
    // Thrown by request (kCannotCreateObject when no HTTP object can be made) and reported after
    // the colon of an error line.
    int number;
};
// The numbers printed after the colon: trapped maps std::bad_alloc to kOutOfMemory and any other
// std::exception to kInvalidCall.
constexpr int kCannotCreateObject = 429;
constexpr int kOutOfMemory = 7;
constexpr int kInvalidCall = 5;

// Every value lives in this section under the application named ProductName. kLastCheck and
// kLastServerCheck hold date text, kLastBulletin holds a number, and kIgnore holds a version text
// for which CheckVersion opens no window.
const QString kSection = QStringLiteral("Settings");
const QString kLastCheck = QStringLiteral("Orvanta");
const QString kLastBulletin = QStringLiteral("OrvantaBulletin");
const QString kIgnore = QStringLiteral("OrvantaIgnore");
const QString kLastServerCheck = QStringLiteral("OrvantaServer");

bool haveWidgets()
{
    // qobject_cast fails for a plain QCoreApplication or when there is no application, so console
    // programs get no windows.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// A value as it goes into the query: letters, digits and "-._~" stay.
QString queryValue(const QString& v)
{
    // Encodes as UTF-8 and percent-escapes everything else, so "a b" becomes "a%20b".
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

// The integer value of a text (0 when it has none or it does not fit 16 bits).
qint16 integerOf(const QString& text)
{
    qint16 v = 0;
    return num::ToInt16(num::Val(text), v) ? v : 0;
}

// The status code of a response header ("200" of "HTTP/1.1 200 OK").
QString statusCode(const QString& header)
{
    // Keeps the first line up to CR or LF, then its second space-separated field. An empty header
    // gives an empty code, which request treats as no answer.
    const QString line = header.section(QLatin1Char('\r'), 0, 0).section(QLatin1Char('\n'), 0, 0);
    return line.section(QLatin1Char(' '), 1, 1);
}
} // namespace

CWebVersion::CallGuard::~CallGuard()
{
    // Only the outermost guard deletes, and only when Release already dropped the last reference.
    // Nothing may touch the object after this line.
    if (--m_v->m_depth == 0 && m_v->m_released) delete m_v;
}

CWebVersion::CWebVersion()
{
    ++g_live;
    // Only a widget application gets the version window; the window's ShowMessages request opens a
    // message window through this object.
    if (haveWidgets()) {
        f_frmVersion = new frmVersion();
        connect(f_frmVersion, &frmVersion::ShowMessages, this, [this] { ShowMessages(); });
    }
    m_NumDays = 1;
}

CWebVersion::~CWebVersion()
{
    // A QPointer becomes null once its window is destroyed elsewhere, so only windows that still
    // live are closed and deleted.
    if (f_frmMessage) {
        f_frmMessage->close();
        delete f_frmMessage.data();
    }
    if (f_frmVersion) {
        f_frmVersion->close();
        delete f_frmVersion.data();
    }
    dropHTTP();
    --g_live;
}

long CWebVersion::LiveObjects()
{
    return g_live.load();
}

unsigned long CWebVersion::AddRef()
{
    return ++m_refs;
}

unsigned long CWebVersion::Release()
{
    // A Release beyond the count does nothing and reports 0, so it cannot delete a second time.
    if (m_refs == 0) return 0;
    const unsigned long left = --m_refs;
    if (left > 0) return left;
    // A CallGuard is still on the stack, and deleting now would free the object under that frame,
    // so deletion waits for ~CallGuard.
    if (m_depth > 0) {
        // A question is still waiting: its request ends at once, no event
        // reaches the caller any more, and the object goes when it has unwound.
        m_released = true;
        // Disconnecting every signal stops events to the caller. request sees m_released after its
        // wait and returns false.
        disconnect(this, nullptr, nullptr, nullptr);
        dropHTTP();
    } else {
        delete this;
    }
    return 0;
}

QMetaObject::Connection CWebVersion::OnOrvantaError(QObject* context, std::function<void(const QString&)> handler)
{
    // With no context the checker itself is the context, so the handler lasts as long as the
    // checker does or until it is disconnected; the other two On methods work the same way.
    return connect(this, &CWebVersion::OrvantaError, context ? context : this, std::move(handler));
}

QMetaObject::Connection CWebVersion::OnOrvantaActivity(QObject* context, std::function<void(const QString&)> handler)
{
    return connect(this, &CWebVersion::OrvantaActivity, context ? context : this, std::move(handler));
}

QMetaObject::Connection CWebVersion::OnUnloadOrvanta(QObject* context, std::function<void()> handler)
{
    return connect(this, &CWebVersion::UnloadOrvanta, context ? context : this, std::move(handler));
}

// ---------------------------------------------------------------- helpers

QString CWebVersion::setting(const QString& key, const QString& defaultValue) const
{
    return GetSetting(m_ProductName, kSection, key, defaultValue);
}

void CWebVersion::saveSetting(const QString& key, const QString& value)
{
    SaveSetting(m_ProductName, kSection, key, value);
}

void CWebVersion::dropHTTP()
{
    // Releases the HTTP object. Each question makes a fresh one, and every operation ends by
    // dropping it.
    m_HTTP.reset();
}

QString CWebVersion::versionQuery() const
{
    // ProductID "ab c" and AppVersion "1.2.3" give "?productid=ab%20c&version=1.2.3".
    return QStringLiteral("?productid=") + queryValue(m_ProductID) + QStringLiteral("&version=") + queryValue(m_AppVersion);
}

bool CWebVersion::refuseNested(const QString& who)
{
    // The depth includes the calling guard itself. A depth of 2 or more means this call came from
    // a handler or window that ran during another question's wait.
    if (m_depth <= 1) return false;
    // Asked from inside the wait of another question of this object.
    Q_EMIT OrvantaError(who + QStringLiteral(" refused: another question to the version service is in progress."));
    return true;
}

bool CWebVersion::cancelSeen()
{
    // Once seen, the cancel stays set until the next outermost CallGuard clears it, so the check
    // function is not asked again in this operation.
    if (!m_cancelled && m_cancelCheck && m_cancelCheck()) m_cancelled = true;
    return m_cancelled;
}

QString CWebVersion::serviceURL() const
{
    // The service's address is a host followed by a path; without a scheme it is asked over http.
    return m_CGIURL.contains(QLatin1String("://")) ? m_CGIURL : QStringLiteral("http://") + m_CGIURL;
}

QString CWebVersion::questionFailed() const
{
    if (m_cancelled) return QStringLiteral("the question to the version service was cancelled");
    const QUrl url(serviceURL());
    QString host = url.host();
    if (url.port() > 0) host += QLatin1Char(':') + QString::number(url.port());
    return host.isEmpty() ? QStringLiteral("the question to the version service failed")
                          : QStringLiteral("the question to the version service at ") + host + QStringLiteral(" failed");
}

bool CWebVersion::request(const QString& query, QString& answer)
{
    // The old HTTP object and both answers are cleared first, so a false return never carries an
    // earlier answer.
    dropHTTP();
    answer.clear();
    m_lastAnswer.clear();
    // Cancelled earlier in this operation: no further question goes out.
    if (cancelSeen()) return false;
    QString why;
    m_HTTP = com::CreateObject<ICHTTP>(QString::fromLatin1(ICHTTP::ProgID), &why);
    // trapped reports this as "where:429"; GetMessages and GetBulletin catch it themselves.
    if (!m_HTTP) throw Fault{kCannotCreateObject};
    m_HTTP->setUseProxy(m_UseProxy);
    m_HTTP->setProxyAddress(m_ProxyAddress);
    m_HTTP->setProxyServerName(m_ProxyServer);
    m_HTTP->setHTTPPort(m_ProxyPort);
    bool failed = false;
    // The connection goes with the object, which lives only for this question.
    m_HTTP->OnHTTPError(this, [this, &failed, http = m_HTTP.get()](const QString& sMessage) {
        if (http == m_HTTP.get()) failed = true;
        Q_EMIT OrvantaError(sMessage);
    });
    if (m_ShowTerminal) m_HTTP->ShowTerminal();
    QString url = serviceURL() + query;
    // The caller's Cancel ends the wait as it ends the caller's own requests.
    QTimer watch;
    watch.setInterval(100);
    QObject::connect(&watch, &QTimer::timeout, this, [this, http = m_HTTP.get()] {
        if (cancelSeen() && http == m_HTTP.get()) http->setCancelFlag(true);
    });
    watch.start();
    const QString body = m_HTTP->GetURLData(url);
    watch.stop();
    // If Release came during the wait, m_HTTP is gone and nothing more of the object is used.
    if (m_released || !m_HTTP) return false;
    if (cancelSeen()) return false;
    const QString status = statusCode(m_HTTP->HTTPHeader());
    // No later error of this object may touch the flag on this frame.
    disconnect(m_HTTP.get(), nullptr, this, nullptr);
    m_HTTP->OnHTTPError(this, [this](const QString& sMessage) { Q_EMIT OrvantaError(sMessage); });
    // When failed is set, the HTTP object has already reported its error, so no second line is
    // sent.
    if (failed || status.isEmpty()) {
        if (!failed) Q_EMIT OrvantaError(QStringLiteral("No answer from the version service"));
        return false;
    }
    // Any code but exactly "200", for example "404", gives "HTTP Error 404 from the version
    // service".
    if (status != QLatin1String("200")) {
        Q_EMIT OrvantaError(QStringLiteral("HTTP Error ") + status + QStringLiteral(" from the version service"));
        return false;
    }
    m_lastAnswer = body;
    answer = body;
    return true;
}

QString CWebVersion::GetTagValue(const QString& answer, const QString& startTag, const QString& endTag, bool* found)
{
    if (found) *found = false;
    // Uses the first start tag, then the first end tag found from that position.
    // "<!NEWVERSION>2.1.0<!/NEWVERSION>" gives start 0, from 13 and end 18, which is "2.1.0".
    // Adjacent tags give "" with found true.
    const qsizetype start = answer.indexOf(startTag);
    if (start < 0) {
        Q_EMIT OrvantaError(QStringLiteral("Keyword ") + startTag + QStringLiteral(" not found."));
        return QString();
    }
    const qsizetype end = answer.indexOf(endTag, start);
    if (end < 0) {
        Q_EMIT OrvantaError(QStringLiteral("Keyword ") + endTag + QStringLiteral(" not found."));
        return QString();
    }
    if (found) *found = true;
    const qsizetype from = start + startTag.size();
    // An end tag that lies inside the start tag's own span gives "".
    return end > from ? answer.mid(from, end - from) : QString();
}

CWebVersion::VersionParts CWebVersion::SplitVersion(const QString& text)
{
    VersionParts v;
    auto part = [](const QString& t, qint16& out) {
        double d = 0;
        return num::ParseNumber(t, d) && num::ToInt16(d, out);
    };
    // "2.10.5" gives 2,10,5. "2.10" has no second dot, so it gives 2,0,0. "3" has no dot at all
    // and gives 0,0,0. An unreadable revision gives 0.
    const qsizetype dot1 = text.indexOf(QLatin1Char('.'));
    if (dot1 < 0 || !part(text.left(dot1), v.major)) return v;
    const qsizetype dot2 = text.indexOf(QLatin1Char('.'), dot1 + 1);
    if (dot2 < 0 || !part(text.mid(dot1 + 1, dot2 - dot1 - 1), v.minor)) return v;
    if (!part(text.mid(dot2 + 1), v.revision)) v.revision = 0;
    return v;
}

bool CWebVersion::IsNewerVersion(const QString& web, const QString& app)
{
    const VersionParts w = SplitVersion(web);
    const VersionParts a = SplitVersion(app);
    // Parts are compared from most to least significant, and equal versions are not newer: "2.1.0"
    // against "2.0.9" is decided by minor 1 > 0.
    if (w.major != a.major) return w.major > a.major;
    if (w.minor != a.minor) return w.minor > a.minor;
    return w.revision > a.revision;
}

bool CWebVersion::showVersionWindow(bool bulletin)
{
    // Without widgets there is no window, so CheckVersion then does not store the bulletin number.
    if (!f_frmVersion) return false;
    f_frmVersion->setBulletin(bulletin);
    if (!bulletin) {
        f_frmVersion->setWebVersion(m_WebVersion);
        f_frmVersion->setDownloadURL(m_DownloadURL);
        f_frmVersion->setMyVersion(m_AppVersion);
    }
    f_frmVersion->setAppName(m_ProductName);
    f_frmVersion->ShowWindow();
    // The result tells whether the window actually came up.
    return f_frmVersion->isVisible();
}

bool CWebVersion::fetchBulletin(qint16 iBulletin, QString& text)
{
    Q_EMIT OrvantaActivity(QStringLiteral("Retrieving bulletin from Velmora Software..."));
    QString answer;
    // For example "?productid=X&bulletin=7".
    const bool answered = request(QStringLiteral("?productid=") + queryValue(m_ProductID) + QStringLiteral("&bulletin=") +
                                      QString::number(iBulletin),
                                  answer);
    // Once the object is released, nothing more is read or stored.
    if (m_released) return false;
    bool found = false;
    if (answered) {
        const QString message = GetTagValue(answer, QStringLiteral("<!MESSAGE>"), QStringLiteral("<!/MESSAGE>"), &found);
        // Message changes only when both MESSAGE tags are present.
        if (found) m_Message = message;
    }
    dropHTTP();
    text = found ? m_Message : QString();
    // True only when the text holds something other than white space.
    return found && !text.trimmed().isEmpty();
}

// ---------------------------------------------------------------- the questions

bool CWebVersion::askedWithoutAnswer(const QString& dateKey, const QString& dateText, const QString& error)
{
    dropHTTP();
    // The date is stored even though there was no answer, which moves the next gated check
    // forward.
    saveSetting(dateKey, dateText);
    Q_EMIT OrvantaError(error);
    return false;
}

bool CWebVersion::trapped(const QString& where, const std::function<bool()>& body)
{
    // The guard comes first, so refuseNested counts this call.
    CallGuard guard(this);
    if (refuseNested(where)) return false;
    try {
        return body();
    } catch (const Fault& f) {
        // After Release the caller's events are disconnected, and a fault is not reported.
        if (!m_released) Q_EMIT OrvantaError(where + QStringLiteral(":") + QString::number(f.number));
    } catch (const std::bad_alloc&) {
        Q_EMIT OrvantaError(where + QStringLiteral(":") + QString::number(kOutOfMemory));
    } catch (const std::exception&) {
        Q_EMIT OrvantaError(where + QStringLiteral(":") + QString::number(kInvalidCall));
    }
    // Every caught error ends with the HTTP object dropped.
    dropHTTP();
    return false;
}

bool CWebVersion::CheckVersion()
{
    return trapped(QStringLiteral("Orvanta::CheckVersion"), [this] {
        const qint16 lastBulletin = integerOf(setting(kLastBulletin, QStringLiteral("0")));
        const QString ignored = setting(kIgnore);
        QString dateText;
        const QDate now = CurrentDateTime().date();
        if (m_DailyCheck) {
            // With NumDays 1, a last check on 3 May skips on 4 May (4 May is not before 4 May) and
            // asks on 5 May. A missing or unreadable date always asks.
            const QDate last = ReadUsDate(setting(kLastCheck));  // no date: long past
            dateText = UsDateText(now);
            if (last.isValid() && !(last.addDays(m_NumDays) < now)) {
                // The date is not stored, so the gate keeps counting from the last real check.
                dropHTTP();
                return false;
            }
        }
        auto failed = [&](const QString& why) {
            // This matches the gate: a question stored today is asked again NumDays+1 days later.
            // A negative NumDays gives no date.
            const QString next = m_DailyCheck && m_NumDays >= 0
                                     ? QStringLiteral("on ") + UsDateText(now.addDays(m_NumDays + 1))
                                     : QStringLiteral("at the next check");
            return askedWithoutAnswer(kLastCheck, dateText,
                                      QStringLiteral("Orvanta::CheckVersion: ") + why +
                                          QStringLiteral("; the version service is asked again ") + next + QStringLiteral("."));
        };

        Q_EMIT OrvantaActivity(QStringLiteral("Checking for version updates and bulletins..."));
        QString answer;
        if (!request(versionQuery(), answer)) {
            // A released object stays silent and stores nothing.
            if (m_released) return false;
            return failed(questionFailed());
        }
        bool haveVersion = false;
        m_WebVersion = GetTagValue(answer, QStringLiteral("<!NEWVERSION>"), QStringLiteral("<!/NEWVERSION>"), &haveVersion);
        // These tags are optional for success. Each missing one reports an error and leaves ""
        // behind.
        m_DownloadURL = GetTagValue(answer, QStringLiteral("<!DOWNLOADURL>"), QStringLiteral("<!/DOWNLOADURL>"));
        m_Message = GetTagValue(answer, QStringLiteral("<!MESSAGE>"), QStringLiteral("<!/MESSAGE>"));
        // A missing bulletin tag gives "", which reads as 0, so no bulletin is fetched.
        const qint16 bulletin = integerOf(GetTagValue(answer, QStringLiteral("<!BULLETIN#>"), QStringLiteral("<!/BULLETIN#>")));
        // Without the version the answer says nothing: nothing is up to date.
        if (!haveVersion) return failed(QStringLiteral("the version service's answer holds no version"));

        const bool newer = IsNewerVersion(m_WebVersion, m_AppVersion);
        // A newer version equal to the stored ignored text gets only an activity line, yet
        // CheckVersion still returns true.
        if (newer && m_WebVersion != ignored) {
            Q_EMIT OrvantaActivity(QStringLiteral("An updated version is available..."));
            showVersionWindow(false);
        } else if (newer) {
            Q_EMIT OrvantaActivity(QStringLiteral("Your version ") + m_AppVersion +
                                   QStringLiteral(" is out of date: New version is ") + m_WebVersion);
        } else {
            Q_EMIT OrvantaActivity(QStringLiteral("Your version is up-to-date..."));
            // Bulletins are looked at only when the version is up to date, and only when the
            // service's number is above the stored one.
            if (lastBulletin < bulletin) {
                Q_EMIT OrvantaActivity(QStringLiteral("Their is a new bulletin from Velmora Software..."));
                QString text;
                const bool got = fetchBulletin(bulletin, text);
                if (m_released) return false;
                // Its number is not kept: the next check fetches it again.
                if (!got)
                    return failed(m_cancelled ? questionFailed()
                                              : QStringLiteral("bulletin %1 could not be fetched").arg(bulletin));
                // The number is kept only once the bulletin is in front of the user.
                if (showVersionWindow(true)) saveSetting(kLastBulletin, QString::number(bulletin));
            }
        }
        // On success the date is stored for a gated check; otherwise the stored value is cleared.
        saveSetting(kLastCheck, m_DailyCheck ? dateText : QString());
        dropHTTP();
        return newer;
    });
}

QString CWebVersion::GetBulletin(qint16& iBulletin)
{
    CallGuard guard(this);
    if (refuseNested(QStringLiteral("Orvanta::GetBulletin"))) return QString();
    QString text;
    try {
        // The boolean is not used: text is "" when the tags are missing.
        fetchBulletin(iBulletin, text);
    } catch (const Fault& f) {
        dropHTTP();
        if (!m_released) Q_EMIT OrvantaError(QStringLiteral("Orvanta::GetBulletin:") + QString::number(f.number));
    }
    return text;
}

QString CWebVersion::GetMessages()
{
    CallGuard guard(this);
    if (refuseNested(QStringLiteral("Orvanta::GetMessages"))) return QString();
    try {
        Q_EMIT OrvantaActivity(QStringLiteral("Checking for messages from Velmora Software..."));
        QString answer;
        // Uses the version query and refreshes WebVersion, DownloadURL and Message, but stores no
        // date and shows no window.
        const bool answered = request(versionQuery(), answer);
        if (m_released) return QString();
        QString message;
        if (answered) {
            m_WebVersion = GetTagValue(answer, QStringLiteral("<!NEWVERSION>"), QStringLiteral("<!/NEWVERSION>"));
            m_DownloadURL = GetTagValue(answer, QStringLiteral("<!DOWNLOADURL>"), QStringLiteral("<!/DOWNLOADURL>"));
            m_Message = GetTagValue(answer, QStringLiteral("<!MESSAGE>"), QStringLiteral("<!/MESSAGE>"));
            message = m_Message;
        }
        dropHTTP();
        return message;
    } catch (const Fault& f) {
        dropHTTP();
        if (!m_released) Q_EMIT OrvantaError(QStringLiteral("Orvanta::GetMessages:") + QString::number(f.number));
    }
    return QString();
}

void CWebVersion::ShowMessages()
{
    if (!haveWidgets()) return;
    // Each call makes a new window. f_frmMessage follows only the newest one, which is the only
    // one the destructor deletes.
    f_frmMessage = new frmMessages();
    f_frmMessage->setMessage(m_Message);
    f_frmMessage->show();
}

QString CWebVersion::GetMyVersion()
{
    // The library's file version 1.00.0019.
    static const QString version = BuildVersionString(1, 0, 19);
    return version;
}

bool CWebVersion::CheckServerVersion(const QDate& ServerDate1, const QDate& ServerDate2, QString& sServerFile1,
                                     QString& sServerFile2)
{
    return trapped(QStringLiteral("Orvanta::CheckServerVersion"), [&] {
        const QDate last = ReadUsDate(setting(kLastServerCheck));
        const QDate now = CurrentDateTime().date();
        const QString dateText = UsDateText(now);
        // Asks at most once a calendar day. A stored date at or after today also skips.
        if (last.isValid() && last >= now) {  // asked today already
            dropHTTP();
            return false;
        }

        Q_EMIT OrvantaActivity(QStringLiteral("Checking for quote server updates..."));
        QString answer;
        auto failed = [&](const QString& why) {
            return askedWithoutAnswer(kLastServerCheck, dateText,
                                      QStringLiteral("Orvanta::CheckServerVersion: ") + why +
                                          QStringLiteral("; the quote server files are checked again tomorrow."));
        };
        // This question carries only the product ID.
        if (!request(QStringLiteral("?productid=") + queryValue(m_ProductID), answer)) {
            if (m_released) return false;
            return failed(questionFailed());
        }
        bool haveDate1 = false, haveDate2 = false, haveFile1 = false, haveFile2 = false;
        const QDate date1 = ReadUsDate(GetTagValue(answer, QStringLiteral("<!SERVERDATE1>"), QStringLiteral("<!/SERVERDATE1>"), &haveDate1));
        const QDate date2 = ReadUsDate(GetTagValue(answer, QStringLiteral("<!SERVERDATE2>"), QStringLiteral("<!/SERVERDATE2>"), &haveDate2));
        const QString file1 = GetTagValue(answer, QStringLiteral("<!SERVERFILE1>"), QStringLiteral("<!/SERVERFILE1>"), &haveFile1);
        const QString file2 = GetTagValue(answer, QStringLiteral("<!SERVERFILE2>"), QStringLiteral("<!/SERVERFILE2>"), &haveFile2);
        sServerFile1 = file1;
        sServerFile2 = file2;
        // A date that is not a date is never newer.
        auto later = [](const QDate& web, const QDate& mine) { return web.isValid() && (!mine.isValid() || web > mine); };
        const bool result = later(date1, ServerDate1) || later(date2, ServerDate2);
        // Both dates must be present. The file names are required only when something is newer.
        if (!haveDate1 || !haveDate2 || (result && (file1.isEmpty() || file2.isEmpty())))
            return failed(QStringLiteral("the version service's answer is incomplete"));
        Q_EMIT OrvantaActivity(result ? QStringLiteral("Updated quote server files are available...")
                                      : QStringLiteral("Your quote servers are up-to-date..."));
        // The date is stored only for a complete answer here; failures store it through
        // askedWithoutAnswer.
        saveSetting(kLastServerCheck, dateText);
        dropHTTP();
        return result;
    });
}
