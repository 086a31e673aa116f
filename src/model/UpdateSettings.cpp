/*
 * Holds the program's update state: the quote-service table and page definitions read from
 * server.dat and servers.dat, the chosen quote service with its login, and the connection, proxy,
 * SMTP paging and POP settings. SwitchToDirectConnection sets the direct connection and reports
 * it. RestoreUpdateStartupValues empties the server tables, then reapplies the document's start
 * values for the update settings.
 */
#include "model/UpdateSettings.h"

#include "common/StatusLine.h"
#include "model/DocumentFields.h"
#include "model/DocumentView.h"
#include "model/Global.h"

ICHTTP* g_HTTP = nullptr;
ICWebVersion* g_Orvanta = nullptr;

std::array<QuoteServiceEntry, kQuoteServiceRows> g_QuoteServices;
// The number of rows of g_QuoteServices actually filled by LoadServerList, so readers stop there.
qint16 g_iQuoteServiceCount = 0;
QString g_sServerListDate;
QServers g_StockQuoteServers;
QServers g_OptionQuoteServers;
QString g_sServerDefinitionsDate;

qint16 g_iQuoteService = 0;
QString g_sQSLogin;
QString g_sQSPassword;
QString g_sQSPhone;
QString g_sQSSettings;
qint16 g_iQSBaud = 0, g_iQSParity = 0, g_iQSDataBits = 0, g_iQSStopBits = 0;
qint16 g_bExpandedQuotes = 0;
qint16 g_iOptionServerIndex = 0;
bool g_bFindFastest = false;

qint16 g_iConnectionType = 0;
QString g_sRASEntry;
QString g_sRASUserName;
QString g_sRASPassword;
QString g_sExternalDialer;
qint16 g_iRASTimeout = 0;
qint16 g_iRASRetries = 0;
bool g_bUseProxy = false;
QString g_sProxyHostName;
QString g_sProxyAddress;
QString g_sProxyPort;

bool g_bSMTPPaging = false;
QString g_sSMTPRecipient;
QString g_sSMTPFrom;
QString g_sSMTPHostAddress;
QString g_sSMTPHostName;
qint32 g_iSMTPPort = 0;
qint16 g_iSMTPMaxLength = 0;
QString g_sSMTPDomain;

QString g_sPOPServer;
qint32 g_iPOPPort = 0;
QString g_sPOPUserName;
QString g_sPOPPassword;

const char* const kSwitchedToDirectText =
    "Dial-up networking is not available on this PC: switched to the direct connection (saving the document "
    "keeps it).";

void SwitchToDirectConnection()
{
    g_iConnectionType = 1;
    // Marks the document changed, so saving keeps the switch, as the status message says.
    g_bDocumentModified = -1;
    AddStatusLine(QString::fromLatin1(kSwitchedToDirectText));
    // The status panel names the connection the next update uses.
    if (DocumentView* view = GetDocumentView()) view->UpdateSettings();
}

void RestoreUpdateStartupValues()
{
    // Empties the tables, count and dates read from both server files, so nothing from an earlier
    // load stays.
    g_QuoteServices.fill(QuoteServiceEntry{});
    g_iQuoteServiceCount = 0;
    g_sServerListDate.clear();
    g_StockQuoteServers.Clear();
    g_OptionQuoteServers.Clear();
    g_sServerDefinitionsDate.clear();
    ApplyDocumentStartValues(SettingsModule::Update);
}
