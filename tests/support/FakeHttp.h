#pragma once
// A stand-in for the program's HTTP client where a test needs one that never
// goes on the network.
#include <QStringList>
#include <functional>

#include "HTTP/ICHTTP.h"

namespace testenv {

// An HTTP client that goes on no network and records the connection
// settings it is given (proxy use, port, proxy names), in order. GetURLData
// answers through onGetURLData (which may throw, as a failing client would);
// without it, an empty page.
class RecordingHttp : public ICHTTP {
public:
    QStringList calls;
    std::function<QString(QString&)> onGetURLData;

    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }
    void setRemotePath(const QString&) override {}
    QString RemotePath() const override { return {}; }
    void setHostAddress(const QString&) override {}
    QString HostAddress() const override { return {}; }
    void setEnableRedirection(bool) override {}
    bool EnableRedirection() const override { return false; }
    void setEnableCookies(bool) override {}
    bool EnableCookies() const override { return false; }
    void setURL(const QString&) override {}
    QString URL() const override { return {}; }
    void setHTTPHeader(const QString&) override {}
    QString HTTPHeader() const override { return {}; }
    void setPassword(const QString&) override {}
    QString Password() const override { return {}; }
    QString HostName() const override { return {}; }
    void setUsername(const QString&) override {}
    QString Username() const override { return {}; }
    void setLogFilePath(const QString&) override {}
    QString LogFilePath() const override { return {}; }
    void setLogFileName(const QString&) override {}
    QString LogFileName() const override { return {}; }
    void setLogFileEnable(bool) override {}
    bool LogFileEnable() const override { return false; }
    void setUseProxy(bool v) override { calls << QString("UseProxy=%1").arg(v); }
    bool UseProxy() const override { return false; }
    void setCancelFlag(bool) override {}
    bool CancelFlag() const override { return false; }
    void setHTTPPort(int v) override { calls << QString("HTTPPort=%1").arg(v); }
    int HTTPPort() const override { return 0; }
    void setProxyServerName(const QString& v) override { calls << "ProxyServerName=" + v; }
    QString ProxyServerName() const override { return {}; }
    void setProxyAddress(const QString& v) override { calls << "ProxyAddress=" + v; }
    QString ProxyAddress() const override { return {}; }
    void setHTTPTimeout(qint16) override {}
    qint16 HTTPTimeout() const override { return 0; }
    QString RemoveStringBetween(const QString&, const QString&, const QString&, std::optional<bool>,
                                std::optional<bool>) override
    {
        return {};
    }
    QString Strip_HTML(const QString&) override { return {}; }
    QString Strip_All_HTML(const QString&) override { return {}; }
    QString GetHeader(const QString&) override { return {}; }
    QString GetLastModifiedDate(const QString&) override { return {}; }
    QString GetURLData(QString& sURL) override { return onGetURLData ? onGetURLData(sURL) : QString(); }
    void ShowTerminal() override {}
    QMetaObject::Connection OnHTTPError(QObject*, std::function<void(const QString&)>) override { return {}; }
};

} // namespace testenv
