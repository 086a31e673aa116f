#include "shell/Help.h"

#include <QFileInfo>
#include <QUrl>

#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"

QString g_sHelpFile;

namespace {
// The anchor of each topic in the help file.
QString AnchorOf(int topic)
{
    switch (topic) {
    case kHelpStartupFile: return QStringLiteral("startup-file");
    case kHelpIndex: return QStringLiteral("index");
    default: return QStringLiteral("contents");
    }
}
} // namespace

QString HelpFileIn(const QString& folder)
{
    return folder + QStringLiteral("/quorvane.html");
}

QString HelpAddress(int topic)
{
    QUrl url = QUrl::fromLocalFile(g_sHelpFile);
    url.setFragment(AnchorOf(topic));
    return url.toString(QUrl::FullyEncoded);
}

bool ShowHelpTopic(int topic)
{
    if (g_sHelpFile.isEmpty() || !QFileInfo(g_sHelpFile).isFile()) {
        MsgBox(QStringLiteral("The help file ") + g_sHelpFile + QStringLiteral(" cannot be found."), vbExclamation);
        return false;
    }
    if (ShellOpenURL(HelpAddress(topic))) return true;
    MsgBox(QStringLiteral("The help file cannot be opened: no browser is set up to open it."), vbExclamation);
    return false;
}

bool ShowHelpContents()
{
    return ShowHelpTopic(0);
}
