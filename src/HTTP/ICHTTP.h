#pragma once
// The client's view of Weblane's HTTP client class CHTTP (program identifier
// "Weblane.CHTTP"). Create it through the class registry:
//
//   auto http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
//
// and end it with Release() (ComPtr does that). The object is a QObject whose
// one event is the Qt signal HTTPError(QString): connect to it by name,
//   QObject::connect(http.get(), SIGNAL(HTTPError(QString)), receiver, SLOT(onError(QString)));
// or hand a function to OnHTTPError. Both work without any symbol of the library.
//
// Every request blocks until its answer, its time-out, CancelFlag or a socket
// error, letting the caller's windows and timers run meanwhile. A failed
// request returns an empty text and reports why through HTTPError.
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// The class interface (ICHTTP in the library's type information).
class ICHTTP : public QObject {
public:
    static constexpr char IID[] = "{15EA7293-5536-487C-82FA-62C502A865DE}";
    static constexpr char CLSID[] = "{DDAB3E6C-0276-48CC-9D2C-DB59976C5F69}";
    static constexpr char ProgID[] = "Weblane.CHTTP";

    // ---- lifetime: the creator calls Release() once; an object released
    // while one of its requests waits ends as soon as that request unwinds.
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

    // ---- properties, in interface order (set before get)
    virtual void setRemotePath(const QString& v) = 0;
    virtual QString RemotePath() const = 0;
    virtual void setHostAddress(const QString& v) = 0;
    virtual QString HostAddress() const = 0;
    virtual void setEnableRedirection(bool v) = 0;
    virtual bool EnableRedirection() const = 0;
    virtual void setEnableCookies(bool v) = 0;
    virtual bool EnableCookies() const = 0;
    virtual void setURL(const QString& v) = 0;
    virtual QString URL() const = 0;
    virtual void setHTTPHeader(const QString& v) = 0;
    virtual QString HTTPHeader() const = 0;
    virtual void setPassword(const QString& v) = 0;
    virtual QString Password() const = 0;
    virtual QString HostName() const = 0;
    virtual void setUsername(const QString& v) = 0;
    virtual QString Username() const = 0;
    virtual void setLogFilePath(const QString& v) = 0;
    virtual QString LogFilePath() const = 0;
    virtual void setLogFileName(const QString& v) = 0;
    virtual QString LogFileName() const = 0;
    virtual void setLogFileEnable(bool v) = 0;
    virtual bool LogFileEnable() const = 0;
    virtual void setUseProxy(bool v) = 0;
    virtual bool UseProxy() const = 0;
    virtual void setCancelFlag(bool v) = 0;
    virtual bool CancelFlag() const = 0;
    // The proxy's port (0 to 65535; a 16-bit value of the document fits).
    virtual void setHTTPPort(int v) = 0;
    virtual int HTTPPort() const = 0;
    virtual void setProxyServerName(const QString& v) = 0;
    virtual QString ProxyServerName() const = 0;
    virtual void setProxyAddress(const QString& v) = 0;
    virtual QString ProxyAddress() const = 0;
    // Seconds one request may wait (40). Counted on a monotonic clock in the
    // program's seconds: tests shorten them through the time scale (Wait.h).
    virtual void setHTTPTimeout(qint16 v) = 0;
    virtual qint16 HTTPTimeout() const = 0;

    // ---- methods, in interface order
    // Removes the text from sStart to sEnd (the markers kept when bExclusive),
    // every such span when bRemoveAll. sText is not changed.
    virtual QString RemoveStringBetween(const QString& sStart, const QString& sEnd, const QString& sText,
                                        std::optional<bool> bExclusive = std::nullopt,
                                        std::optional<bool> bRemoveAll = std::nullopt) = 0;
    // The visible text runs of a page, each after a TAB.
    virtual QString Strip_HTML(const QString& sBuffer) = 0;
    // The visible text runs of a page, run together.
    virtual QString Strip_All_HTML(const QString& sBuffer) = 0;
    // The response header of a header-only request; an empty URL repeats the current one.
    virtual QString GetHeader(const QString& sURL = QString()) = 0;
    // The date part of the page's Last-Modified field, or empty.
    virtual QString GetLastModifiedDate(const QString& sURL = QString()) = 0;
    // The body of the page; sURL comes back holding the target of a "302" answer.
    virtual QString GetURLData(QString& sURL) = 0;
    // Shows the library's traffic window ("HTTP Data") without waiting.
    virtual void ShowTerminal() = 0;

    // ---- the event HTTPError(sMessage), for callers without slots: handler
    // runs for every message until context (when given) is destroyed or the
    // returned connection is disconnected.
    virtual QMetaObject::Connection OnHTTPError(QObject* context,
                                                std::function<void(const QString& sMessage)> handler) = 0;

protected:
    ICHTTP() = default;
    ~ICHTTP() override = default;
};
