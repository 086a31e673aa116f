// The activity lines of an update whose steps fail in the running program:
// each line says which step failed and, where one is involved, the host.
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "common/TextBox.h"
#include "support/ActivityLines.h"
#include "model/Quotes.h"
#include "support/PeerProcess.h"
#include "support/TestQuotePages.h"
#include "update/UpdateCycle.h"

using namespace shelltest;

namespace {
using UpdateFailureLines = RunningProgram;
} // namespace

TEST_F(UpdateFailureLines, EachLineNamesItsStepAndHost)
{
    // Mail checked with no mail server set, and nothing listening where the
    // market indices and the quotes are fetched.
    const quint16 closed = testenv::ClosedPort();
    const QString site = QStringLiteral("http://127.0.0.1:%1").arg(closed);
    SaveSetting(AppTitle(), "Settings", kIndexSiteKey, site);
    SaveSetting(AppTitle(), "Settings", kQuoteSiteKey, site);
    g_bCheckUpdates = false;
    g_iConnectionType = 1;
    g_vntCheckMail = true;
    g_sPOPServer.clear();
    // One stock, quoted by a service whose page is on the closed port too.
    g_QuoteServices[0].Name.clear();  // the stock names no service of its own
    g_QuoteServices[2].Name = "Service 2";
    g_iQuoteService = 2;
    g_bFindFastest = false;
    g_StockQuoteServers.Clear();
    g_OptionQuoteServers.Clear();
    g_StockQuoteServers.Add(testenv::QuoteDefinition(site + "/s2?s="), "Service 2");
    g_iPortfolioCount = 1;
    g_Portfolio[0] = PortfolioEntry{};
    g_Portfolio[0].Ticker = "IBM";
    StatusBox().setText(QString());

    UpdateCycle(false, true, false);

    const QStringList lines = testenv::ActivityLines();
    EXPECT_TRUE(lines.contains("Mail check: Invalid socket number: no POP3 server is set "
                               "(set it in Settings > Options, Mail tab, POP3 Server)"))
        << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Market indices from 127.0.0.1: HTTP Winsock Error 61, WSAECONNREFUSED: Connection refused"))
        << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("Quote for IBM from 127.0.0.1: HTTP Winsock Error 61, WSAECONNREFUSED: Connection refused"))
        << lines.join(" | ").toStdString();
    EXPECT_FALSE(lines.contains("Invalid socket number"));
    // No bare HTTP error line is left.
    EXPECT_TRUE(lines.filter(QRegularExpression("^HTTP ")).isEmpty()) << lines.join(" | ").toStdString();
}
