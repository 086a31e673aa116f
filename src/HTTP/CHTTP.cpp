#include "HTTP/CHTTP.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <cmath>
#include <new>

#include "HTTP/Cookies.h"
#include "HTTP/HttpTransport.h"
#include "HTTP/ObjectCount.h"
#include "HTTP/PageText.h"
#include "HTTP/frmHTTP.h"
#include "common/CLogFile.h"
#include "common/ui/WindowServices.h"
#include "common/ui/frmTerminal.h"
#include "platform/Wait.h"

namespace {
// Blanks (only) removed at both ends.
QString trimBlanks(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == ' ') ++a;
    while (b > a && s.at(b - 1) == ' ') --b;
    return s.mid(a, b - a);
}
} // namespace

CHTTP::CallGuard::~CallGuard()
{
    if (--m_h->m_depth == 0 && m_h->m_released) {
        // A relay of a transport event still has the transport's frames above
        // it: end the object once they have unwound.
        if (m_fromEvent) m_h->deleteLater();
        else delete m_h;
    }
}

CHTTP::CHTTP()
{
    ObjectCreated();
    try {
        if (HaveWidgets()) LoadTerminal();
        m_HTTPPort = 80;
        m_HTTPTimeout = 40;
        f_HTTP = new frmHTTP(this);
        m_transport = f_HTTP->CIHTTP1;
        m_logFile = std::make_unique<CLogFile>(false);
        m_Cookies = new Cookies();
        m_transport->setEcho(true);
        m_transport->setPort(80);
        m_transport->setProxyAddress(QString());
        m_transport->setProxyServerName(QString());
        m_transport->Close();
        connect(f_HTTP, &frmHTTP::WSError, this, [this](const QString& sMessage) {
            CallGuard guard(this, true);
            Q_EMIT HTTPError(sMessage);
        });
    } catch (const std::bad_alloc&) {
        Q_EMIT HTTPError(QStringLiteral("CHTTP::Initialize:7"));
    } catch (const std::exception&) {
        Q_EMIT HTTPError(QStringLiteral("CHTTP::Initialize:5"));
    }
}

CHTTP::~CHTTP()
{
    delete f_HTTP; // ends the transport and any connection
    f_HTTP = nullptr;
    m_transport = nullptr;
    m_logFile.reset();
    if (m_Cookies) m_Cookies->Release();
    m_Cookies = nullptr;
    // The traffic window is the library's one window: it goes with any object.
    UnloadTerminal();
    ObjectDestroyed();
}

unsigned long CHTTP::AddRef()
{
    return ++m_refs;
}

unsigned long CHTTP::Release()
{
    if (m_refs == 0) return 0;
    const unsigned long left = --m_refs;
    if (left > 0) return left;
    if (m_depth > 0) {
        // A request of this object is still on the stack: no event reaches the
        // caller any more, the wait ends at once and the object goes as soon as
        // the request has unwound.
        m_released = true;
        QObject::disconnect(this, &CHTTP::HTTPError, nullptr, nullptr);
    } else {
        delete this;
    }
    return 0;
}

// ---------------------------------------------------------------- properties

void CHTTP::setURL(const QString& v)
{
    m_transport->setURL(v);
    m_Username = m_transport->UserName();
    m_Password = m_transport->Password();
    m_HostName = m_transport->HostName();
    m_RemotePath = m_transport->RemotePath();
    m_HostAddress = m_transport->HostAddress();
    m_Cookies->setRequestURL(m_transport->RemotePath());
    m_Cookies->setRequestHostName(m_transport->HostName());
}

QString CHTTP::URL() const
{
    return m_transport->URL();
}

void CHTTP::setHTTPHeader(const QString& v)
{
    m_HTTPHeader = v;
    m_transport->setHeaderText(v);
}

QString CHTTP::HTTPHeader() const
{
    return m_transport->HeaderText();
}

void CHTTP::setPassword(const QString& v)
{
    m_Password = v;
    m_transport->setPassword(v);
}

void CHTTP::setUsername(const QString& v)
{
    m_Username = v;
    m_transport->setUserName(v);
}

void CHTTP::setLogFilePath(const QString& v)
{
    m_LogFilePath = v;
    m_logFile->setPath(v);
}

void CHTTP::setLogFileName(const QString& v)
{
    m_LogFileName = v;
    m_logFile->setLogFileName(v);
}

void CHTTP::setLogFileEnable(bool v)
{
    m_LogFileEnable = v;
    if (v) {
        m_logFile->setLogEnable(true);
        m_logFile->setPath(m_LogFilePath);
        m_logFile->setLogFileName(m_LogFileName);
    } else {
        m_logFile->setLogEnable(false);
    }
}

void CHTTP::setUseProxy(bool v)
{
    m_UseProxy = v;
    m_transport->setPort(v ? m_HTTPPort : 80);
    m_transport->setProxyAddress(v ? m_ProxyAddress : QString());
    m_transport->setProxyServerName(v ? m_ProxyServerName : QString());
}

void CHTTP::setHTTPPort(int v)
{
    m_HTTPPort = v;
    m_transport->setPort(m_UseProxy ? v : 80);
}

int CHTTP::HTTPPort() const
{
    return m_transport->Port();
}

void CHTTP::setProxyServerName(const QString& v)
{
    m_ProxyServerName = v;
    m_transport->setProxyServerName(m_UseProxy ? v : QString());
}

QString CHTTP::ProxyServerName() const
{
    return m_transport->ProxyServerName();
}

void CHTTP::setProxyAddress(const QString& v)
{
    m_ProxyAddress = v;
    m_transport->setProxyAddress(m_UseProxy ? v : QString());
}

QString CHTTP::ProxyAddress() const
{
    return m_transport->ProxyAddress();
}

// ---------------------------------------------------------------- text functions

QString CHTTP::RemoveStringBetween(const QString& sStart, const QString& sEnd, const QString& sText,
                                   std::optional<bool> bExclusive, std::optional<bool> bRemoveAll)
{
    return ::RemoveStringBetween(sStart, sEnd, sText, bExclusive, bRemoveAll);
}

QString CHTTP::Strip_HTML(const QString& sBuffer)
{
    return StripTags(sBuffer, true);
}

QString CHTTP::Strip_All_HTML(const QString& sBuffer)
{
    return StripTags(sBuffer, false);
}

// ---------------------------------------------------------------- requests

QString CHTTP::target() const
{
    // Host name and path only: a user name or password written in the URL
    // never appears in a message.
    return m_transport->HostName() + m_transport->RemotePath();
}

void CHTTP::raiseError(const QString& text)
{
    Q_EMIT HTTPError(text);
}

bool CHTTP::refuseNested()
{
    if (!m_busy) return false;
    // Started from inside this object's own request (a timer or a window of
    // the caller during the wait, or a handler of one of its HTTPError
    // events): the running request keeps the transport and its answer.
    raiseError(QStringLiteral("HTTP request refused: another request is in progress for ") + target());
    return true;
}

QString CHTTP::request(QString& sURL, bool head, bool setUrl)
{
    m_CancelFlag = false;
    m_transport->Close();
    if (setUrl) setURL(sURL);
    f_HTTP->setSocketClosed(false);
    f_HTTP->setWinsockError(false);
    if (m_transport->Connect() < 1) {
        raiseError(QStringLiteral("Failed to connect to ") + target());
        return QString();
    }

    QCoreApplication::processEvents();
    bool sent = false;
    // The deadline in whole seconds (halves to even) on a monotonic clock, in
    // the program's seconds (tests shorten them through the time scale).
    const double scale = TimeScale();
    auto now = [scale] { return static_cast<double>(MonotonicMs()) / 1000.0 / scale; };
    const double deadline = std::nearbyint(now() + m_HTTPTimeout);

    bool socketClosed = false;
    bool timedOut = false;
    for (;;) {
        // The events just handled may have brought the connection up or the
        // answer in: look before sleeping until the next event.
        if (m_released) break;
        if (f_HTTP->ServerConnection() && !sent) {
            if (m_EnableCookies) m_transport->setHeaderText(m_Cookies->SendCookies());
            if (head) m_transport->SendHeadRequest();
            else m_transport->SendGetRequest();
            sent = true;
        }
        socketClosed = f_HTTP->SocketClosed();
        timedOut = now() > deadline;
        if (socketClosed || timedOut || m_CancelFlag || f_HTTP->WinsockError()) break;
        const double leftMs = (deadline - now()) * scale * 1000.0 + 1.0;
        DoEventsWait(static_cast<int>(qBound(0.0, leftMs, 250.0)));
    }

    if (m_released) {
        m_transport->Close();
        return QString();
    }
    if (socketClosed) {
        if (m_transport->answer() != HttpTransport::Answer::Complete) {
            // Cut off before the whole answer: no page comes back as if it were one.
            if (m_transport->answer() == HttpTransport::Answer::None)
                raiseError(QStringLiteral("HTTP connection closed without an answer from ") + target());
            else
                raiseError(QStringLiteral("HTTP connection closed before the whole answer arrived from ") + target());
            m_transport->Close();
            return QString();
        }
        const QString header = m_transport->HeaderText();
        if (m_EnableCookies) m_Cookies->GetCookies(header);
        if (head) return header;
        const QString status = GetStatusCode();
        if (status == QLatin1String("302")) sURL = GetRedirectURL();
        return status;
    }
    if (timedOut) {
        raiseError(QStringLiteral("HTTP timeout while connecting to ") + target());
        m_transport->Close();
        return QString();
    }
    if (m_CancelFlag) raiseError(QStringLiteral("User-cancelled HTTP connection"));
    m_transport->Close();
    return QString();
}

QString CHTTP::GetStatusCode() const
{
    const QString header = m_transport->HeaderText();
    const qsizetype cr = header.indexOf(QChar(13));
    if (cr < 0) return QString();
    const QString line = header.left(cr);
    const qsizetype b = line.indexOf(' ');
    if (b < 0) return QString();
    const qsizetype b2 = line.indexOf(' ', b + 1);
    return b2 < 0 ? line.mid(b + 1) : line.mid(b + 1, b2 - b - 1);
}

QString CHTTP::GetRedirectURL() const
{
    // The field name in any letter case, with or without a blank after it.
    const QString value = trimBlanks(GetHeaderField(QStringLiteral("Location:"), m_transport->HeaderText()));
    if (!value.startsWith('/')) return value;
    QString url = QStringLiteral("http://");
    if (!m_Username.isEmpty()) url += m_Username + ":" + m_Password + "@";
    return url + m_HostName + value;
}

QString CHTTP::GetURLData(QString& sURL)
{
    CallGuard guard(this, false);
    if (refuseNested()) return QString();
    const QScopedValueRollback<bool> busy(m_busy, true);
    QString status;
    if (!m_EnableRedirection) {
        status = SendGetRequest(sURL);
    } else {
        int requests = 0;
        int follows = 1;
        for (;;) {
            ++requests;
            status = SendGetRequest(sURL);
            if (m_released) {
                status.clear();
                break;
            }
            if (status == QLatin1String("200")) break;
            if (status == QLatin1String("302")) {
                ++follows;
                if (follows <= 5 && requests <= 5) continue;
                break;
            }
            if (!status.isEmpty()) raiseError("HTTP Error " + status + " for " + target());
            break;
        }
    }
    if (status.isEmpty() || m_released) return QString();
    return m_transport->Body();
}

QString CHTTP::headerRequest(const QString& sURL)
{
    QString url = sURL;
    return request(url, true, !sURL.isEmpty());
}

QString CHTTP::GetHeader(const QString& sURL)
{
    CallGuard guard(this, false);
    if (refuseNested()) return QString();
    const QScopedValueRollback<bool> busy(m_busy, true);
    return headerRequest(sURL);
}

QString CHTTP::GetLastModifiedDate(const QString& sURL)
{
    CallGuard guard(this, false);
    if (refuseNested()) return QString();
    const QScopedValueRollback<bool> busy(m_busy, true);
    return LastModifiedDateOf(headerRequest(sURL));
}

void CHTTP::ShowTerminal()
{
    if (HaveWidgets()) ::ShowTerminal();
}

QMetaObject::Connection CHTTP::OnHTTPError(QObject* context, std::function<void(const QString&)> handler)
{
    return connect(this, &CHTTP::HTTPError, context ? context : this, std::move(handler));
}
