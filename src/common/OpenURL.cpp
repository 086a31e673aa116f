#include "common/OpenURL.h"

#include <QUrl>

#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"

bool OpenURL(const QString& url)
{
    // Read as a browser would (a blank or "^" in a page address is encoded, not refused);
    // only the scheme decides what may reach the desktop.
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    const bool allowed = u.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto");
    if (allowed && ShellOpenURL(u.toString(QUrl::FullyEncoded))) return true;
    MsgBox("Error URL open command!  You browser may not be set up to automatically open.", vbOKOnly);
    return false;
}
