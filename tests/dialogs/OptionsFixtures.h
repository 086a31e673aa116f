#pragma once
// A portfolio document's settings for the options dialog, shared by the
// dialog's tests and its screenshots: the quote-service table as shipped and a
// setting in every field the dialog shows.
#include <QString>

#include "model/Global.h"
#include "model/UpdateSettings.h"

namespace optionsfixtures {

struct ServiceRow {
    const char* name;
    qint16 capabilities;
};

// The thirteen quote services of the shipped server.dat: rows 0 and 1 are the
// withdrawn modem services; 7 and 12 need a login; 9 and 11 offer options
// without a bit of their own for stocks.
inline constexpr ServiceRow kServices[kQuoteServiceRows] = {
    {"Lakeshore Dial-In Quotes", 132}, {"Meadowbrook Modem Quotes", 164}, {"Amberline Quotes", 36},
    {"Bluegate Markets", 4},           {"Cedarpoint Finance", 36},        {"Driftwood Exchange Data", 44},
    {"Eastmere Stock Page", 4},        {"Foxglen Investor", 68},          {"Granite Ticker", 36},
    {"Harborlight Quotes", 12},        {"Ironbridge Funds", 36},          {"Juniper Option Desk", 12},
    {"Kestrel Futures", 84},
};

inline void FillQuoteServices()
{
    for (int i = 0; i < kQuoteServiceRows; ++i) {
        QuoteServiceEntry& e = g_QuoteServices[static_cast<std::size_t>(i)];
        e = QuoteServiceEntry{};
        e.Name = QString::fromLatin1(kServices[i].name);
        e.Capabilities = kServices[i].capabilities;
    }
    g_iQuoteServiceCount = kQuoteServiceRows;
}

// A document with every setting of the dialog filled in (the start-up values
// must have been restored first).
inline void FillSettings()
{
    FillQuoteServices();
    g_QuoteServices[7].Login = "fox-user";
    g_QuoteServices[7].Password = "fox-secret";
    g_QuoteServices[12].Login = "kestrel-user";
    g_QuoteServices[12].Password = "kestrel-secret";
    g_iQuoteService = 7;
    g_sQSSettings = "2400,O,8,2";
    g_iQSBaud = 2;
    g_iQSParity = 2;
    g_iQSDataBits = 1;
    g_iQSStopBits = 2;
    g_sQSPhone = "555-0100";
    g_iOptionServerIndex = 1;
    g_bExpandedQuotes = -1;

    g_iConnectionType = 0;
    g_sRASEntry = "Lakeside ISP";
    g_sRASUserName = "dialer";
    g_sRASPassword = "dial-secret";
    g_iRASTimeout = 90;
    g_iRASRetries = 3;
    g_sExternalDialer = "/usr/local/bin/dialer";
    g_bUseProxy = true;
    g_sProxyHostName = "proxy.example.test";
    g_sProxyAddress = "10.0.0.8";
    g_sProxyPort = "8080";

    g_sPOPServer = "pop.example.test";
    g_iPOPPort = 995;
    g_sPOPUserName = "alice";
    g_sPOPPassword = "pop-secret";
    g_bPageEmailHeaders = true;
    g_sSMTPDomain = "example.test";
    g_sSMTPHostAddress = "10.0.0.25";
    g_sSMTPHostName = "smtp.example.test";
    g_iSMTPPort = 587;
    g_bSMTPPaging = true;
    g_sSMTPRecipient = "5550101@pager.example.test";
    g_sSMTPFrom = "alice@example.test";
    g_iSMTPMaxLength = 160;

    g_bShowStatus = true;
    g_vntCheckMail = true;
    g_bGetMail = true;
    g_lMailSize = 40;
    g_bSystemTray = true;
    g_bCheckUpdates = true;

    g_bPageDow = true;
    g_bPageNasdaq = false;
    g_bPageSP500 = true;
    g_iPageFormat = 1;
    g_bFormatPage = true;
    g_iFormatStyle = 1;
    g_iPageOffset = 4;
    g_iPageLineLength = 20;
    g_bPageOnAlarms = -1;
    g_iAlarmMode = 2;

    g_sPagerSettings = "1200,N,8,1";
    g_iPagerService = 0;
    g_iPagerBaud = 1;
    g_iPagerParity = 0;
    g_iPagerDataBits = 1;
    g_iPagerStopBits = 0;
    g_sPagerID = "5550123";
    g_sPagerPassword = "";
    g_sPagerPhone = "18005550199";
    g_iPagerMaxLength = 240;
    g_sPagerUserName = QString("Alice").leftJustified(kPagerUserNameLength);
    g_bDigitalPager = false;
    g_iDigitalDelay = 8;
    g_sDigitalPrefix = "99";

    g_bGetNews = true;
    g_bPageNews = true;
    g_iMaxNews = 3;
    g_iNewsDays = 14;
}

} // namespace optionsfixtures
