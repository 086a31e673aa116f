#pragma once
// Weblane's HTTP client class: GET and header-only requests with redirection,
// time-out, cancel, proxy and cookies, page-to-text functions and the
// library's traffic window. One object serves one request at a time; every
// failure is reported through HTTPError and gives an empty result.
#include <QString>
#include <memory>

#include "HTTP/ICHTTP.h"

class CLogFile;
class Cookies;
class frmHTTP;
class HttpTransport;

class CHTTP final : public ICHTTP {
    Q_OBJECT
public:
    CHTTP();
    ~CHTTP() override;

    unsigned long AddRef() override;
    unsigned long Release() override;

    void setRemotePath(const QString& v) override { m_RemotePath = v; }
    QString RemotePath() const override { return m_RemotePath; }
    void setHostAddress(const QString& v) override { m_HostAddress = v; }
    QString HostAddress() const override { return m_HostAddress; }
    void setEnableRedirection(bool v) override { m_EnableRedirection = v; }
    bool EnableRedirection() const override { return m_EnableRedirection; }
    void setEnableCookies(bool v) override { m_EnableCookies = v; }
    bool EnableCookies() const override { return m_EnableCookies; }
    void setURL(const QString& v) override;
    QString URL() const override;
    void setHTTPHeader(const QString& v) override;
    QString HTTPHeader() const override;
    void setPassword(const QString& v) override;
    QString Password() const override { return m_Password; }
    QString HostName() const override { return m_HostName; }
    void setUsername(const QString& v) override;
    QString Username() const override { return m_Username; }
    void setLogFilePath(const QString& v) override;
    QString LogFilePath() const override { return m_LogFilePath; }
    void setLogFileName(const QString& v) override;
    QString LogFileName() const override { return m_LogFileName; }
    void setLogFileEnable(bool v) override;
    bool LogFileEnable() const override { return m_LogFileEnable; }
    void setUseProxy(bool v) override;
    bool UseProxy() const override { return m_UseProxy; }
    void setCancelFlag(bool v) override { m_CancelFlag = v; }
    bool CancelFlag() const override { return m_CancelFlag; }
    void setHTTPPort(int v) override;
    int HTTPPort() const override;
    void setProxyServerName(const QString& v) override;
    QString ProxyServerName() const override;
    void setProxyAddress(const QString& v) override;
    QString ProxyAddress() const override;
    void setHTTPTimeout(qint16 v) override { m_HTTPTimeout = v; }
    qint16 HTTPTimeout() const override { return m_HTTPTimeout; }

    QString RemoveStringBetween(const QString& sStart, const QString& sEnd, const QString& sText,
                                std::optional<bool> bExclusive = std::nullopt,
                                std::optional<bool> bRemoveAll = std::nullopt) override;
    QString Strip_HTML(const QString& sBuffer) override;
    QString Strip_All_HTML(const QString& sBuffer) override;
    QString GetHeader(const QString& sURL = QString()) override;
    QString GetLastModifiedDate(const QString& sURL = QString()) override;
    QString GetURLData(QString& sURL) override;
    void ShowTerminal() override;

    QMetaObject::Connection OnHTTPError(QObject* context, std::function<void(const QString&)> handler) override;

Q_SIGNALS:
    void HTTPError(const QString& sMessage);

private:
    // Keeps the object alive while one of its calls is on the stack; the
    // outermost one ends an object released meanwhile.
    class CallGuard {
    public:
        CallGuard(CHTTP* h, bool fromEvent) : m_h(h), m_fromEvent(fromEvent) { ++m_h->m_depth; }
        ~CallGuard();
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;

    private:
        CHTTP* m_h;
        bool m_fromEvent;
    };

    // One request (GET, or HEAD when head); returns the status code (GET) or
    // the header (HEAD), empty on failure.
    QString request(QString& sURL, bool head, bool setUrl);
    QString SendGetRequest(QString& sURL) { return request(sURL, false, true); }
    QString headerRequest(const QString& sURL);
    QString GetStatusCode() const;
    QString GetRedirectURL() const;
    // The host name and remote path of the current URL, for messages.
    QString target() const;
    void raiseError(const QString& text);
    // True (and the caller told why) when a request of this object is running.
    bool refuseNested();

    frmHTTP* f_HTTP = nullptr;
    HttpTransport* m_transport = nullptr;
    Cookies* m_Cookies = nullptr;
    std::unique_ptr<CLogFile> m_logFile;

    QString m_RemotePath, m_HostAddress, m_HTTPHeader, m_Username, m_Password, m_HostName;
    QString m_LogFilePath, m_LogFileName, m_ProxyServerName, m_ProxyAddress;
    bool m_EnableCookies = false;
    bool m_EnableRedirection = false;
    bool m_UseProxy = false;
    bool m_CancelFlag = false;
    bool m_LogFileEnable = false;
    int m_HTTPPort = 80;
    qint16 m_HTTPTimeout = 40;

    unsigned long m_refs = 1;
    int m_depth = 0;
    // A request (with its events) is running: set for the whole of each public
    // request call, after refuseNested.
    bool m_busy = false;
    bool m_released = false;
};
