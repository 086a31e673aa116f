#pragma once
// The update module's shared state: the quote-service table and the quote
// page definitions, and the communication settings that the portfolio document
// holds (quote service, Internet connection and proxy, SMTP paging, mailbox).
#include <QString>
#include <QtGlobal>
#include <array>

#include "model/QServers.h"
#include "model/QuoteServiceEntry.h"

class ICHTTP;
class ICWebVersion;

// Rows of the quote-service table (0 to 12) and the login slots the document keeps (0 to 11).
constexpr int kQuoteServiceRows = 13;
constexpr int kQuoteServiceLoginSlots = 12;
// Rows 0 and 1 are withdrawn direct-connect services; updates run only from this row on.
constexpr int kFirstInternetQuoteService = 2;

// ---- shared objects
// The program's HTTP client. The main window creates it and keeps it for the
// program's life; nullptr until then (and in tests that do not set a fake).
extern ICHTTP* g_HTTP;
// The version checker (InitOrvanta makes it); nullptr when its creation failed,
// and then the program runs without version checks.
extern ICWebVersion* g_Orvanta;

// ---- quote-service table and page definitions
extern std::array<QuoteServiceEntry, kQuoteServiceRows> g_QuoteServices;
extern qint16 g_iQuoteServiceCount;   // rows filled from server.dat
extern QString g_sServerListDate;     // date text at the head of server.dat
extern QServers g_StockQuoteServers;  // stock, mutual fund and future definitions (with logins)
extern QServers g_OptionQuoteServers; // option definitions
extern QString g_sServerDefinitionsDate;  // date text at the head of servers.dat

// ---- quote service
extern qint16 g_iQuoteService;        // selected row of g_QuoteServices
extern QString g_sQSLogin;            // legacy quote-service login
extern QString g_sQSPassword;         // legacy quote-service password (scrambled in the file)
extern QString g_sQSPhone;            // phone of the withdrawn direct-connect services
extern QString g_sQSSettings;         // their serial settings "baud,parity,data,stop"
extern qint16 g_iQSBaud, g_iQSParity, g_iQSDataBits, g_iQSStopBits;  // list positions
extern qint16 g_bExpandedQuotes;      // flag: quote data "Expanded" rather than "Basic"
extern qint16 g_iOptionServerIndex;   // list position of the option quote server
extern bool g_bFindFastest;           // always false once a document is read

// ---- Internet connection
extern qint16 g_iConnectionType;      // 0 dial-up networking, 1 direct, 2 external dialer (as 0)
extern QString g_sRASEntry;
extern QString g_sRASUserName;
extern QString g_sRASPassword;        // scrambled in the file
extern QString g_sExternalDialer;     // stored only
extern qint16 g_iRASTimeout;          // seconds
extern qint16 g_iRASRetries;          // stored only
extern bool g_bUseProxy;
extern QString g_sProxyHostName;
extern QString g_sProxyAddress;
extern QString g_sProxyPort;          // text; start-up makes a port reading 0 "80"

// ---- SMTP paging
extern bool g_bSMTPPaging;
extern QString g_sSMTPRecipient;
extern QString g_sSMTPFrom;
extern QString g_sSMTPHostAddress;
extern QString g_sSMTPHostName;
extern qint32 g_iSMTPPort;          // 1 to 65535 (0: none set)
extern qint16 g_iSMTPMaxLength;
extern QString g_sSMTPDomain;

// ---- mailbox
extern QString g_sPOPServer;
extern qint32 g_iPOPPort;           // 1 to 65535 (0: none set)
extern QString g_sPOPUserName;
extern QString g_sPOPPassword;        // scrambled in the file

// Dial-up networking is missing on this PC: the connection becomes direct from
// now on (g_iConnectionType 1, and the document is marked changed so that the
// next save keeps it), and an activity line tells the user.
void SwitchToDirectConnection();
// That activity line.
extern const char* const kSwitchedToDirectText;

// Puts every value of this module back to what the program starts with before
// any document or server file is read: an empty quote-service table and empty
// definition collections, every setting empty, 0 or false.
void RestoreUpdateStartupValues();
