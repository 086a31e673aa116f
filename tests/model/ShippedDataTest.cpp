// The server files and the startup document shipped with the program: copied into the program folder
// on first start and read there without a message.
#include <QFile>
#include <gtest/gtest.h>

#include "ModelFiles.h"
#include "common/AppPath.h"
#include "model/Global.h"
#include "model/PortfolioDocument.h"
#include "model/ServerFiles.h"
#include "model/UpdateSettings.h"

namespace {

class ShippedData : public testenv::StartupState {};

TEST_F(ShippedData, LoadWithoutAMessageFromTheProgramFolder)
{
    // A new user's program folder: empty until the first start fills it.
    const QByteArray home = qgetenv("QUORVANE_HOME");
    struct KeepAppPath {
        QString saved = g_sAppPath;
        ~KeepAppPath() { g_sAppPath = saved; }
    } keepAppPath;
    const QString fresh = testenv::MakeTempDir() + "/new user";
    qputenv("QUORVANE_HOME", fresh.toLocal8Bit());
    const bool made = InitAppPath();
    qputenv("QUORVANE_HOME", home);
    ASSERT_TRUE(made);
    ASSERT_EQ(g_sAppPath, fresh);
    for (const char* name : {"server.dat", "servers.dat", "DEFAULT.PGR"})
        ASSERT_TRUE(QFile::exists(g_sAppPath + "/" + name)) << name;

    g_QuoteServices[7].Login = "member";
    testenv::ScriptedBoxes boxes;
    LoadServerList(g_sAppPath + "/server.dat");
    LoadServerDefinitions(g_sAppPath + "/servers.dat");
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));

    // A full table: the two withdrawn services, then Internet services.
    EXPECT_EQ(g_iQuoteServiceCount, kQuoteServiceRows);
    EXPECT_FALSE(g_sServerListDate.isEmpty());
    EXPECT_FALSE(g_sServerDefinitionsDate.isEmpty());
    for (int row = 0; row < kQuoteServiceRows; ++row) {
        SCOPED_TRACE(row);
        const auto& s = g_QuoteServices[row];
        ASSERT_FALSE(s.Name.isEmpty());
        bool incompatible = false, stocks = false, options = false, futures = false, funds = false, login = false;
        DecodeServerCapabilities(s.Capabilities, incompatible, stocks, options, futures, funds, login);
        // Withdrawn services stay out of the lists the user chooses from.
        EXPECT_EQ(incompatible, row < kFirstInternetQuoteService);
        EXPECT_FALSE(incompatible && options) << "a withdrawn service would be listed as an option server";
        if (incompatible) continue;
        // Every service the user can choose has a stock page, and an option
        // page when it offers options; the names are the keys.
        const auto def = g_StockQuoteServers.Item(s.Name);
        EXPECT_EQ(def->ServerName, s.Name);
        EXPECT_TRUE(def->URL.startsWith("http://")) << qPrintable(def->URL);
        EXPECT_EQ(def->Username, s.Login);
        if (options) {
            EXPECT_EQ(g_OptionQuoteServers.Item(s.Name)->ServerName, s.Name);
        }
    }
    EXPECT_EQ(g_StockQuoteServers.Item(g_QuoteServices[7].Name)->Username, "member");
    EXPECT_EQ(g_StockQuoteServers.Count(), kQuoteServiceRows - kFirstInternetQuoteService);

    // The startup document a new user gets reads as a current document.
    g_sDocumentPath = g_sAppPath + "/DEFAULT.PGR";
    EXPECT_EQ(LoadPortfolioFile(g_sDocumentPath), DocumentLoad::Current);
    EXPECT_EQ(boxes.count(), 0) << qPrintable(boxes.prompts().join('\n'));
    EXPECT_EQ(g_iPortfolioCount, 0);
    EXPECT_EQ(g_sOpenTime, "9:30 am");
    EXPECT_EQ(g_Modems[2].Name, "Hayes Compatible");
}

TEST(ShippedDataBytes, WindowsLineEndsAndSingleByteText)
{
    for (const char* name : {"server.dat", "servers.dat", "DEFAULT.PGR"}) {
        SCOPED_TRACE(name);
        QFile f(ShippedDataDir() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
        EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n"));
    }
}

} // namespace
