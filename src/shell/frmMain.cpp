#include "shell/frmMain.h"

#include <QPlainTextEdit>
#include <exception>

#include "common/AppPath.h"
#include "common/CLogFile.h"
#include "common/StatusLine.h"
#include "common/ui/Twips.h"
#include "platform/MessageBox.h"
#include "shell/frmStatus.h"

frmMain::frmMain()
{
    setObjectName("frmMain");
    setWindowTitle(AppTitle());
    txtStatus = new QPlainTextEdit(this);
    txtStatus->setObjectName("txtStatus");
    txtStatus->setReadOnly(true);
    setCentralWidget(txtStatus);
    resize(TwipsToPixels(9000), TwipsToPixels(6000));
    m_statusView.attach(txtStatus);
    SetStatusBox(&m_statusBox);
    // Communication steps go to the progress window.
    InstallStatusWindow();
}

frmMain::~frmMain()
{
    if (g_LogFile == m_logFile.get()) g_LogFile = nullptr;
    SetStatusBox(nullptr);
    UninstallStatusWindow();
}

bool frmMain::Load()
{
    if (g_sAppPath.isEmpty() && !InitAppPath()) return false;
    try {
        m_logFile = std::make_unique<CLogFile>();
        m_logFile->setLogFileName("activity.txt");
        m_logFile->setPath(g_sAppPath);
        m_logFile->setLogEnable(true);
        g_LogFile = m_logFile.get();
    } catch (const std::exception& e) {
        AddStatusLine(QString("frmMain:Load:: ") + e.what());
    }
    return true;
}
