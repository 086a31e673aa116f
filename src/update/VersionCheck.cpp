#include "update/VersionCheck.h"

#include <QCoreApplication>

#include "common/NumText.h"
#include "common/StatusLine.h"
#include "common/VersionText.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/ClassRegistry.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "update/MakerServices.h"
#include "update/ServerFileUpdate.h"
#include "versioncheck/ICWebVersion.h"

namespace {
// The proxy port's numeric value; 80 when the text reads 0 (or is no port).
int checkerProxyPort()
{
    qint32 port = 0;
    if (!num::ToInt32(num::Val(g_sProxyPort), port) || port <= 0 || port > 65535) port = 80;
    return port;
}
} // namespace

bool InitOrvanta()
{
    ReleaseOrvanta();
    QString why;
    auto* checker = static_cast<ICWebVersion*>(
        com::CreateObjectByProgId(QString::fromLatin1(ICWebVersion::ProgID), ICWebVersion::IID, &why));
    if (!checker) {
        AddStatusLine(QStringLiteral("frmMain:Load:: ") + why);
        return false;
    }
    g_Orvanta = checker;
    checker->OnOrvantaError(nullptr, [](const QString& sMessage) { AddStatusLine(sMessage); });
    checker->OnOrvantaActivity(nullptr, [](const QString& sMessage) { AddStatusLine(sMessage); });
    // Declared by the checker and never raised; the checker goes once the event has returned.
    checker->OnUnloadOrvanta(nullptr, [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, &ReleaseOrvanta, Qt::QueuedConnection);
    });

    checker->setCGIURL(VersionServiceAddress());
    checker->setProductID(VersionServiceProductID());
    checker->setProductName(AppTitle());
    checker->setAppVersion(GetVersionString());
    checker->setDailyCheck(true);
    checker->setShowTerminal(false);
    checker->setUseProxy(g_bUseProxy);
    checker->setProxyAddress(g_sProxyAddress);
    checker->setProxyPort(checkerProxyPort());
    checker->setProxyServer(g_sProxyHostName);
    checker->setNumDays(5);
    // The progress window's Cancel and a close of the main window end a waiting question.
    checker->setCancelCheck([] { return g_bCancelRequested; });
    return true;
}

void ReleaseOrvanta()
{
    ICWebVersion* checker = g_Orvanta;
    g_Orvanta = nullptr;
    if (checker) checker->Release();
}

void CheckVersionAndServerFiles()
{
    if (!g_Orvanta) return;
    g_Orvanta->CheckVersion();
    // A cancel during the version question asks the service nothing more.
    if (g_bCancelRequested) return;
    UpdateServerFiles(false);
}

void CheckVersionNow()
{
    if (!g_Orvanta) return;
    SaveSetting(AppTitle(), QStringLiteral("Settings"), QStringLiteral("Orvanta"), QString());
    g_Orvanta->CheckVersion();
}
