#pragma once
// Orvanta's version checker: asks the maker's version service whether there is
// a newer version of the program, a new bulletin, or newer quote-server files,
// remembers what it did in four per-user values and shows its findings in
// frmVersion and frmMessages. Progress and failures go out as OrvantaActivity
// and OrvantaError.
#include <QPointer>
#include <QString>
#include <functional>

#include "HTTP/ICHTTP.h"
#include "platform/ClassRegistry.h"
#include "versioncheck/ICWebVersion.h"

class frmMessages;
class frmVersion;

class CWebVersion final : public ICWebVersion {
    Q_OBJECT
public:
    CWebVersion();
    ~CWebVersion() override;

    unsigned long AddRef() override;
    unsigned long Release() override;

    void setShowTerminal(bool v) override { m_ShowTerminal = v; }
    bool ShowTerminal() const override { return m_ShowTerminal; }
    void setDailyCheck(bool v) override { m_DailyCheck = v; }
    bool DailyCheck() const override { return m_DailyCheck; }
    void setProductID(const QString& v) override { m_ProductID = v; }
    QString ProductID() const override { return m_ProductID; }
    void setCGIURL(const QString& v) override { m_CGIURL = v; }
    QString CGIURL() const override { return m_CGIURL; }
    void setDownloadURL(const QString& v) override { m_DownloadURL = v; }
    QString DownloadURL() const override { return m_DownloadURL; }
    void setProductName(const QString& v) override { m_ProductName = v; }
    QString ProductName() const override { return m_ProductName; }
    void setMessage(const QString& v) override { m_Message = v; }
    QString Message() const override { return m_Message; }
    void setWebVersion(const QString& v) override { m_WebVersion = v; }
    QString WebVersion() const override { return m_WebVersion; }
    void setAppVersion(const QString& v) override { m_AppVersion = v; }
    QString AppVersion() const override { return m_AppVersion; }

    QString GetMessages() override;
    void ShowMessages() override;
    bool CheckVersion() override;
    QString GetMyVersion() override;
    void setUseProxy(bool v) override { m_UseProxy = v; }
    bool UseProxy() const override { return m_UseProxy; }
    void setProxyAddress(const QString& v) override { m_ProxyAddress = v; }
    QString ProxyAddress() const override { return m_ProxyAddress; }
    void setProxyServer(const QString& v) override { m_ProxyServer = v; }
    QString ProxyServer() const override { return m_ProxyServer; }
    void setProxyPort(int v) override { m_ProxyPort = v; }
    int ProxyPort() const override { return m_ProxyPort; }
    void setNumDays(qint16 v) override { m_NumDays = v; }
    qint16 NumDays() const override { return m_NumDays; }
    QString GetBulletin(qint16& iBulletin) override;
    bool CheckServerVersion(const QDate& ServerDate1, const QDate& ServerDate2, QString& sServerFile1,
                            QString& sServerFile2) override;

    QMetaObject::Connection OnOrvantaError(QObject* context, std::function<void(const QString&)> handler) override;
    QMetaObject::Connection OnOrvantaActivity(QObject* context, std::function<void(const QString&)> handler) override;
    QMetaObject::Connection OnUnloadOrvanta(QObject* context, std::function<void()> handler) override;
    void setCancelCheck(std::function<bool()> check) override { m_cancelCheck = std::move(check); }

    // Live objects of the library, for DllCanUnloadNow.
    static long LiveObjects();

    // Version texts "major.minor.revision" as compared here: each part a
    // 16-bit number; the reading stops at the first part that is not one,
    // leaving it and the rest 0.
    struct VersionParts {
        qint16 major = 0, minor = 0, revision = 0;
    };
    static VersionParts SplitVersion(const QString& text);
    static bool IsNewerVersion(const QString& web, const QString& app);

Q_SIGNALS:
    void OrvantaError(const QString& sMessage);
    void OrvantaActivity(const QString& sMessage);
    // Declared for the client; never raised.
    void UnloadOrvanta();

private:
    // Keeps the object alive while one of its questions is on the stack; the
    // outermost one ends an object released meanwhile.
    class CallGuard {
    public:
        explicit CallGuard(CWebVersion* v) : m_v(v)
        {
            // A cancel belongs to the operation it cut short.
            if (m_v->m_depth++ == 0) m_v->m_cancelled = false;
        }
        ~CallGuard();
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;

    private:
        CWebVersion* m_v;
    };

    // One question: a new CHTTP with the proxy settings, GET of the service's
    // address followed by query. True with the answer when the service
    // answered "200"; false (after OrvantaError) when it did not answer, and
    // false without asking once the caller's Cancel was seen in this operation.
    bool request(const QString& query, QString& answer);
    // The caller wants the running operation to stop (remembered until the next one).
    bool cancelSeen();
    // The service's address with the scheme it is asked with.
    QString serviceURL() const;
    // Why a question gave no answer, for the operation's failure line.
    QString questionFailed() const;
    void dropHTTP();
    // True (after OrvantaError) when a question is asked from inside the wait of another.
    bool refuseNested(const QString& who);
    // Runs a question that traps every error: an error is reported as
    // where + ":" + its number and gives false.
    bool trapped(const QString& where, const std::function<bool()>& body);
    // The value between the two tags; reports a missing tag and gives "".
    QString GetTagValue(const QString& answer, const QString& startTag, const QString& endTag, bool* found = nullptr);
    QString versionQuery() const;
    // The bulletin's text; false when it could not be fetched.
    bool fetchBulletin(qint16 iBulletin, QString& text);
    // A question that was asked counts as a check, answered or not, so a
    // service that fails is not asked again at every update: stores the date
    // text under dateKey, says the error once (never "up-to-date"), false.
    bool askedWithoutAnswer(const QString& dateKey, const QString& dateText, const QString& error);
    QString setting(const QString& key, const QString& defaultValue = QString()) const;
    void saveSetting(const QString& key, const QString& value);
    // Shows the version window in its bulletin or version layout; false when
    // there is no window to show.
    bool showVersionWindow(bool bulletin);

    bool m_ShowTerminal = false;
    bool m_DailyCheck = false;
    QString m_ProductID, m_CGIURL, m_DownloadURL, m_ProductName, m_Message, m_WebVersion, m_AppVersion;
    bool m_UseProxy = false;
    QString m_ProxyAddress, m_ProxyServer;
    int m_ProxyPort = 0;
    qint16 m_NumDays = 1;
    QString m_lastAnswer;

    com::ComPtr<ICHTTP> m_HTTP;
    QPointer<frmVersion> f_frmVersion;
    QPointer<frmMessages> f_frmMessage;

    unsigned long m_refs = 1;
    int m_depth = 0;
    bool m_released = false;
    std::function<bool()> m_cancelCheck;
    bool m_cancelled = false;  // the running operation was cancelled
};
