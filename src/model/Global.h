#pragma once
// The global module's shared state that the portfolio document holds: the
// portfolio table, the two main switches, the schedule, direct paging and the
// page layout, mail and headline paging, and the modem table with its line
// settings. Flags are 16-bit integers (-1 true, 0 false); the bool values are
// the document's truth fields.
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <array>

#include "model/MailMessage.h"
#include "model/ModemProfile.h"
#include "model/PortfolioEntry.h"

constexpr int kPortfolioSlots = 51;       // indices 0 to 50
constexpr int kMaxPortfolioEntries = 50;  // slot 50 is never used
constexpr int kModemRows = 21;            // indices 0 to 20
constexpr int kPagerUserNameLength = 25;  // g_sPagerUserName is always this long
constexpr int kPageBufferSlots = 51;      // page positions 1 to 50
constexpr int kMailRows = 101;            // mail rows 1 to 100; row 0 stays empty

// ---- document and portfolio
extern std::array<PortfolioEntry, kPortfolioSlots> g_Portfolio;
extern qint16 g_iPortfolioCount;          // entries 0 to count - 1 are in use
extern qint16 g_bDocumentModified;        // flag: changed since last loaded or saved
extern QString g_sDocumentPath;           // the open document's path; "" = untitled

// ---- main switches
extern qint16 g_bPagingEnabled;
extern qint16 g_bScheduleEnabled;

// ---- schedule
extern qint16 g_bMonday, g_bTuesday, g_bWednesday, g_bThursday, g_bFriday;
extern qint16 g_bMarketOpen, g_bMarketMidday, g_bMarketClose;
extern qint16 g_bPeriodic;
extern QString g_sOpenTime, g_sMiddayTime, g_sCloseTime;  // as typed
extern QString g_sStartTime, g_sStopTime;
extern qint16 g_iFrequency;               // minutes between periodic updates
extern QString g_sScheduleSpare1, g_sScheduleSpare2;     // kept, used nowhere
extern qint16 g_iScheduleSpare1, g_iScheduleSpare2;

// ---- direct paging
extern QString g_sPagerID;
extern QString g_sPagerPassword;          // stored in clear, never sent
extern QString g_sPagerPhone;
extern QString g_sPagerSettings;          // "baud,parity,data,stop" of the paging line
extern qint16 g_iPagerService;
extern qint16 g_iPagerBaud, g_iPagerParity, g_iPagerDataBits, g_iPagerStopBits;
extern QString g_sPagerUserName;          // exactly kPagerUserNameLength characters
extern qint16 g_iPagerMaxLength;
extern bool g_bDigitalPager;
extern qint16 g_iDigitalDelay;            // seconds between dialling and the digits
extern QString g_sDigitalPrefix;

// ---- page contents and layout
extern bool g_bPageDow, g_bPageNasdaq, g_bPageSP500;
extern qint16 g_iPageFormat;              // 0 price, 1 price and change
extern bool g_bFormatPage;
extern qint16 g_iPageOffset;
extern qint16 g_iPageLineLength;
extern qint16 g_iFormatStyle;             // 0 line feeds, 1 lines filled with blanks
extern qint16 g_bPageOnAlarms;
extern qint16 g_iAlarmMode;               // 0 all on any alarm, 1 in alarm, 2 new alarm

// ---- mail and headline paging
extern bool g_bPageEmailHeaders;
extern bool g_bGetNews;
extern bool g_bPageNews;
extern qint16 g_iMaxNews;
extern qint16 g_iNewsDays;

// ---- pages waiting to be sent (run-time state, not in the document)
extern std::array<QString, kPageBufferSlots> g_sPageBuffer;  // positions 1 to g_iPageCount
extern qint16 g_iPageCount;
extern qint16 g_iPagingState;             // result code of the last modem or paging step

// ---- mail found by the last mailbox check (run-time state)
extern std::array<MailMessage, kMailRows> g_MailMessages;
extern qint16 g_iMailCount;               // messages on the server at the last check (may exceed 100)
extern bool g_bMailWaiting;               // the last check found mail
// The messages already forwarded or paged in this run, by Message-ID (or, for
// a message without one, by its date, sender and subject).
extern QSet<QString> g_MailAnnounced;

// ---- run-time switches
extern bool g_bCancelRequested;           // the progress window's Cancel was pressed
extern bool g_bSocketError;               // a mail or TCP control reported a socket error
extern qint16 g_bCloseUpdate;             // flag: the day's market-close update is due or done
// Per-user preferences, read from the settings store at start-up (false until then).
extern bool g_bGetMail;                   // download mail
extern bool g_bShowStatus;                // show the progress window during communication
extern bool g_vntCheckMail;               // check the mailbox during the update cycle
extern bool g_bSystemTray;                // minimising puts the program in the tray
extern qint32 g_lMailSize;                // mail larger than this many kilobytes is not downloaded
extern bool g_bCheckUpdates;              // ask for newer versions and server files during the update cycle

// ---- modem table and line settings
extern std::array<ModemProfile, kModemRows> g_Modems;
extern qint16 g_iLastModem;               // highest used row of g_Modems
extern qint16 g_iModemIndex;              // selected row
extern qint16 g_iCommPort;                // 0 none, 1 to 8
extern qint16 g_iRetryDelay;              // seconds
extern qint16 g_iRetries;
extern qint16 g_iSpeakerVolume;           // 0 low, 1 medium, 2 high
extern qint16 g_iSpeakerControl;          // 0 off .. 3
extern qint16 g_iFlowControl;             // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both
extern qint16 g_iDialType;                // 0 tone, 1 pulse

// Fills rows 0 to 2 of g_Modems with the built-in profiles (Stored Profile,
// Factory Settings, Hayes Compatible).
void SetBuiltInModemProfiles();

// Puts every value of this module back to what the program starts with before
// any document is read: an empty portfolio, the built-in modem table and the
// schedule and modem defaults, every other setting empty, 0 or false.
void RestoreGlobalStartupValues();
