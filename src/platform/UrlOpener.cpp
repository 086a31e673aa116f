/*
 * Opens a URL through a handler that can be set, and falls back to the desktop's default opener
 * when none is set.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
UrlOpenHandler& slot()
{
    static UrlOpenHandler h;
    return h;
}
} // namespace

void SetUrlOpenHandler(UrlOpenHandler handler)
{
    slot() = std::move(handler);
}

bool ShellOpenURL(const QString& url)
{
    // A handler that is set replaces the desktop opener, and its result is returned.
    if (slot()) return slot()(url);
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}
