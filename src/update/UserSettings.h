#pragma once
// The per-user settings store as the program uses it: the values of the
// section "Settings" under the program's name, read with a default for a
// missing value, and the one-time import of the old settings file quorva.ini.
//
//   DefaultFile    the startup document; "" = none          default <program folder>/DEFAULT.PGR
//   ShowStatus     progress window during communication ("0" off)       "1"
//   CheckMail      check the mailbox during an update ("0" off)         "1"
//   GetMail        download mail ("0" off)                              "1"
//   SystemTray     minimising puts the program in the tray ("0" off)    "1"
//   MailSize       size limit of mail to fetch, KB (leading number)     "20"
//   WWWButtons     the web-page button bar (only "1" shows it)          "1"
//   CheckUpdates   ask the version service (only "True" turns it on)    "True"
//
// Nothing is written at shut-down: each value is written where it changes.
#include <QString>

// The section's values (names compared without regard to case).
QString GetUserSetting(const QString& key, const QString& defaultValue = QString());
// False when the store could not be written.
bool SaveUserSetting(const QString& key, const QString& value);

// The startup document when DefaultFile is missing.
QString DefaultStartupFile();

// Reads the eight values in the order of the table into the preference globals
// (g_bShowStatus, g_vntCheckMail, g_bGetMail, g_bSystemTray, g_lMailSize,
// g_bCheckUpdates). A MailSize too large for its number is reported through
// the status line (after prefix) and leaves g_lMailSize as it was.
struct UserPreferences {
    QString defaultFile;  // DefaultFile as read
    bool wwwButtons = true;
};
UserPreferences ReadUserPreferences(const QString& errorPrefix);

// ---- the old settings file
// "quorva.ini" in the program folder.
QString LegacySettingsFile();

// Reads one value of an initialisation file the way the old program did:
// section and key names without regard to case, blanks around the value
// dropped, one pair of enclosing quotes removed, at most 254 characters kept.
// A missing section or key gives defaultValue. ok (when given) is false when
// the file could not be read.
QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue, bool* ok = nullptr);

// Copies DefaultFile, ShowStatus, CheckMail and GetMail of the section
// "Quorvane" of quorva.ini into the per-user store (a missing key as "", GetMail
// as "1"); DefaultFile also becomes g_sDocumentPath. False when the file could
// not be read or the store not written; the caller keeps the file then.
bool ImportLegacySettings();
