#pragma once
// The per-user settings store: values kept per application name and section,
// one INI file per application name in the settings folder. Value names are
// compared without regard to case ("Defaultfile" and "DefaultFile" are one value).
#include <QString>
#include <QStringList>
#include "platform/PlatformExport.h"

QV_PLATFORM_API QString GetSetting(const QString& appName, const QString& section, const QString& key,
                                   const QString& defaultValue = QString());
// Returns false when the store could not be written.
QV_PLATFORM_API bool SaveSetting(const QString& appName, const QString& section, const QString& key,
                                 const QString& value);
// Removes one key, or the whole section when key is empty.
QV_PLATFORM_API void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
QV_PLATFORM_API QStringList GetSettingKeys(const QString& appName, const QString& section);

// The folder of the store: QUORVANE_SETTINGS when set, else the user's configuration folder.
QV_PLATFORM_API QString SettingsFolder();
// Points the store elsewhere (tests use a temporary folder); empty restores the default.
QV_PLATFORM_API void SetSettingsFolder(const QString& folder);
