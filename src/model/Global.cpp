/*
 * Defines the global module's shared variables, each starting at zero, empty or false except the
 * mail size limit, and puts them back to start-up state. RestoreGlobalStartupValues clears the
 * run-time state, refills the modem table, and finally lets the document field table set this
 * module's one-line settings to their start-up values.
 */
#include "model/Global.h"

#include "model/DocumentFields.h"

std::array<PortfolioEntry, kPortfolioSlots> g_Portfolio;
qint16 g_iPortfolioCount = 0;
qint16 g_bDocumentModified = 0;
QString g_sDocumentPath;

qint16 g_bPagingEnabled = 0;
qint16 g_bScheduleEnabled = 0;

qint16 g_bMonday = 0, g_bTuesday = 0, g_bWednesday = 0, g_bThursday = 0, g_bFriday = 0;
qint16 g_bMarketOpen = 0, g_bMarketMidday = 0, g_bMarketClose = 0;
qint16 g_bPeriodic = 0;
QString g_sOpenTime, g_sMiddayTime, g_sCloseTime;
QString g_sStartTime, g_sStopTime;
qint16 g_iFrequency = 0;
QString g_sScheduleSpare1, g_sScheduleSpare2;
qint16 g_iScheduleSpare1 = 0, g_iScheduleSpare2 = 0;

QString g_sPagerID;
QString g_sPagerPassword;
QString g_sPagerPhone;
QString g_sPagerSettings;
qint16 g_iPagerService = 0;
qint16 g_iPagerBaud = 0, g_iPagerParity = 0, g_iPagerDataBits = 0, g_iPagerStopBits = 0;
QString g_sPagerUserName;
qint16 g_iPagerMaxLength = 0;
bool g_bDigitalPager = false;
qint16 g_iDigitalDelay = 0;
QString g_sDigitalPrefix;

bool g_bPageDow = false, g_bPageNasdaq = false, g_bPageSP500 = false;
qint16 g_iPageFormat = 0;
bool g_bFormatPage = false;
qint16 g_iPageOffset = 0;
qint16 g_iPageLineLength = 0;
qint16 g_iFormatStyle = 0;
qint16 g_bPageOnAlarms = 0;
qint16 g_iAlarmMode = 0;

std::array<QString, kPageBufferSlots> g_sPageBuffer;
qint16 g_iPageCount = 0;
qint16 g_iPagingState = 0;

std::array<MailMessage, kMailRows> g_MailMessages;
qint16 g_iMailCount = 0;
bool g_bMailWaiting = false;
QSet<QString> g_MailAnnounced;

bool g_bCancelRequested = false;
bool g_bSocketError = false;
qint16 g_bCloseUpdate = 0;
bool g_bGetMail = false;
bool g_bShowStatus = false;
bool g_vntCheckMail = false;
bool g_bSystemTray = false;
// The mail size limit starts at 20 kilobytes here and is set to 20 again in the reset.
qint32 g_lMailSize = 20;
bool g_bCheckUpdates = false;

bool g_bPageEmailHeaders = false;
bool g_bGetNews = false;
bool g_bPageNews = false;
qint16 g_iMaxNews = 0;
qint16 g_iNewsDays = 0;

std::array<ModemProfile, kModemRows> g_Modems;
qint16 g_iLastModem = 0;
qint16 g_iModemIndex = 0;
qint16 g_iCommPort = 0;
qint16 g_iRetryDelay = 0;
qint16 g_iRetries = 0;
qint16 g_iSpeakerVolume = 0;
qint16 g_iSpeakerControl = 0;
qint16 g_iFlowControl = 0;
qint16 g_iDialType = 0;

void RestoreGlobalStartupValues()
{
    // Every slot, slot 50 included, is set to a default entry.
    g_Portfolio.fill(PortfolioEntry{});
    g_bDocumentModified = 0;
    g_sDocumentPath.clear();
    g_sPageBuffer.fill(QString());
    g_iPageCount = 0;
    g_iPagingState = 0;
    g_MailMessages.fill(MailMessage{});
    g_iMailCount = 0;
    g_bMailWaiting = false;
    // Emptying the set makes messages already forwarded or paged count as new again.
    g_MailAnnounced.clear();
    g_bCancelRequested = false;
    g_bSocketError = false;
    g_bCloseUpdate = 0;
    g_bGetMail = false;
    g_bShowStatus = false;
    g_vntCheckMail = false;
    g_bCheckUpdates = false;
    g_lMailSize = 20;
    g_bSystemTray = false;
    // The table is emptied before the built-ins are written, so rows 3 to 20 are left at their
    // defaults instead of holding old profiles.
    g_Modems.fill(ModemProfile{});
    SetBuiltInModemProfiles();
    // Runs last, so the one-line document fields of this module end with the start-up values
    // listed in the field table.
    ApplyDocumentStartValues(SettingsModule::Global);
}

void SetBuiltInModemProfiles()
{
    // Each row takes its three texts in ModemProfile's member order; in rows 0 and 1 the last two
    // texts are the same.
    g_Modems[0] = {QStringLiteral("Stored Profile"), QStringLiteral("ATZ"), QStringLiteral("ATZ")};
    g_Modems[1] = {QStringLiteral("Factory Settings"), QStringLiteral("AT&F"), QStringLiteral("AT&F")};
    g_Modems[2] = {QStringLiteral("Hayes Compatible"), QStringLiteral("AT&F E0 V1 &D2 &C1"),
                   QStringLiteral("AT&F E0 V1 &D2 &C1 &Q0")};
}
