#pragma once
// The client's view of Orvanta's version checker class CWebVersion (program
// identifier "Orvanta.CWebVersion"). Create it through the class registry:
//
//   auto checker = com::CreateObject<ICWebVersion>(QStringLiteral("Orvanta.CWebVersion"));
//
// and end it with Release() (ComPtr does that). Its events are the Qt signals
// OrvantaError(QString), OrvantaActivity(QString) and UnloadOrvanta(); connect
// to them by name, or hand functions to OnOrvantaError, OnOrvantaActivity and
// OnUnloadOrvanta. Nothing here needs a symbol of the library.
//
// Each question to the version service is one GET through a new Weblane CHTTP
// with the checker's proxy settings; the wait lets the caller's windows and
// timers run. A failed question is reported through OrvantaError and gives
// false or an empty text; nothing is thrown.
#include <QDate>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>

// The class interface (_CWebVersion in the library's type information).
class ICWebVersion : public QObject {
public:
    static constexpr char IID[] = "{5EE11F3A-F671-4480-B100-874A19B18D80}";
    static constexpr char CLSID[] = "{1CCCE95E-E42A-49FC-B456-44AD223E8B59}";
    static constexpr char ProgID[] = "Orvanta.CWebVersion";
    // The event interface's identifier, for the record.
    static constexpr char EventIID[] = "{12670ED1-7705-44DC-A443-6FAAAD13E0BC}";

    // ---- lifetime: the creator calls Release() once; an object released
    // while one of its questions waits ends as soon as that question unwinds.
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

    // ---- properties, in interface order (set before get)
    // Show Weblane's traffic window before each request.
    virtual void setShowTerminal(bool v) = 0;
    virtual bool ShowTerminal() const = 0;
    // Gate CheckVersion by the date of the last check and NumDays.
    virtual void setDailyCheck(bool v) = 0;
    virtual bool DailyCheck() const = 0;
    // Product identifier sent with every question.
    virtual void setProductID(const QString& v) = 0;
    virtual QString ProductID() const = 0;
    // Address of the version service: a host followed by a path
    // ("www.example.com/cgi-bin/orvanta.cgi"); without a scheme it is asked over http.
    virtual void setCGIURL(const QString& v) = 0;
    virtual QString CGIURL() const = 0;
    // Download page named by the last version answer.
    virtual void setDownloadURL(const QString& v) = 0;
    virtual QString DownloadURL() const = 0;
    // The application name under which the checker keeps its per-user values
    // (section "Settings"), also the name its windows show.
    virtual void setProductName(const QString& v) = 0;
    virtual QString ProductName() const = 0;
    // Message text of the last version, message or bulletin answer.
    virtual void setMessage(const QString& v) = 0;
    virtual QString Message() const = 0;
    // Newest version named by the last version answer.
    virtual void setWebVersion(const QString& v) = 0;
    virtual QString WebVersion() const = 0;
    // The client's own version, major.minor.revision.
    virtual void setAppVersion(const QString& v) = 0;
    virtual QString AppVersion() const = 0;

    // ---- methods and the remaining properties, in interface order
    // Asks for the version answer's message and returns it.
    virtual QString GetMessages() = 0;
    // Opens a new message window with Message (an earlier one stays open).
    virtual void ShowMessages() = 0;
    // Asks whether a newer version or a new bulletin exists and shows what it
    // finds; true when a newer version exists (also an ignored one).
    virtual bool CheckVersion() = 0;
    // The library's own version ("1.0.0019").
    virtual QString GetMyVersion() = 0;
    virtual void setUseProxy(bool v) = 0;
    virtual bool UseProxy() const = 0;
    virtual void setProxyAddress(const QString& v) = 0;
    virtual QString ProxyAddress() const = 0;
    virtual void setProxyServer(const QString& v) = 0;
    virtual QString ProxyServer() const = 0;
    // The proxy's port, 0 to 65535 (like CHTTP's HTTPPort).
    virtual void setProxyPort(int v) = 0;
    virtual int ProxyPort() const = 0;
    // Days that must lie between two gated version checks (1).
    virtual void setNumDays(qint16 v) = 0;
    virtual qint16 NumDays() const = 0;
    // Fetches bulletin iBulletin and returns its text (also left in Message).
    virtual QString GetBulletin(qint16& iBulletin) = 0;
    // Asks, at most once a calendar day, whether the service has quote-server
    // files newer than the two dates; true when it has, with their names in
    // the two texts (left unchanged otherwise).
    virtual bool CheckServerVersion(const QDate& ServerDate1, const QDate& ServerDate2, QString& sServerFile1,
                                    QString& sServerFile2) = 0;

    // ---- the events, for callers without slots: each handler runs until
    // context (when given) is destroyed or the connection is disconnected.
    virtual QMetaObject::Connection OnOrvantaError(QObject* context,
                                                   std::function<void(const QString& sMessage)> handler) = 0;
    virtual QMetaObject::Connection OnOrvantaActivity(QObject* context,
                                                      std::function<void(const QString& sMessage)> handler) = 0;
    virtual QMetaObject::Connection OnUnloadOrvanta(QObject* context, std::function<void()> handler) = 0;

    // ---- the caller's Cancel: check is asked before each question and while
    // one waits (every tenth of a second). When it says true the waiting request
    // ends at once and no further question of the running operation goes out;
    // the question counts as asked and failed, like one the service left
    // unanswered. An empty function (the default) never cancels.
    virtual void setCancelCheck(std::function<bool()> check) = 0;

protected:
    ICWebVersion() = default;
    ~ICWebVersion() override = default;
};
