#pragma once
// Hands a web or mail address to the user's desktop (browser, mail program).
#include <QString>
#include <functional>
#include "platform/PlatformExport.h"

using UrlOpenHandler = std::function<bool(const QString& url)>;

// True when the desktop accepted the address.
QV_PLATFORM_API bool ShellOpenURL(const QString& url);
// Tests install a recorder; an empty handler restores the desktop.
QV_PLATFORM_API void SetUrlOpenHandler(UrlOpenHandler handler);
