// Newer quote-server files end to end: the version checker (created by name)
// asks the local HTTP server playing the version service, and the files come
// from a local pyftpdlib server with a test account. Whatever goes wrong, the
// files on disk and the tables in memory stay as they were.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "HTTP/ICHTTP.h"
#include "common/AppPath.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "common/VersionText.h"
#include "model/Global.h"
#include "model/Quote.h"
#include "model/UpdateSettings.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/FTP.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/Wait.h"
#include "support/ActivityLines.h"
#include "support/LocalHttpServer.h"
#include "support/PeerProcess.h"
#include "support/StartupState.h"
#include "support/TestEnv.h"
#include "update/CommRun.h"
#include "update/ConnectedRun.h"
#include "update/MinuteTimer.h"
#include "update/ProgressWindow.h"
#include "update/ServerFileUpdate.h"
#include "update/VersionCheck.h"
#include "versioncheck/ICWebVersion.h"

namespace {

// The test account's password is given to the FTP server and saved in the download settings. The
// tests check that it never shows in the status box.
const QString kPassword = QStringLiteral("kwtlbd-test");
// kOldDate is the date the shipped files carry, and kNewDate is the one the newer files are
// rewritten to. Both are compared as text.
const QString kOldDate = QStringLiteral("12/01/2026");
const QString kNewDate = QStringLiteral("02/01/2027");

// A missing shipped file fails the test, but the read still goes on and yields empty bytes.
QByteArray shipped(const char* name)
{
    QFile f(ShippedDataDir() + "/" + name);
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing shipped file " << name;
    return f.readAll();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unopenable file reads as the text <missing>, so a failed comparison shows that value
    // instead of an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // The test fails if the file cannot be opened or if fewer bytes than given are written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << qPrintable(path);
}

QString httpUrl(const QString& path)
{
    return testenv::SharedHttpServer().url(path);
}

// The newer files the maker publishes: a later date, and the first quote
// service's page moved to the local HTTP server.
QByteArray newServerList()
{
    // Only the date text changes, so apart from it the new server list is byte for byte the
    // shipped one.
    return shipped("server.dat").replace(kOldDate.toLatin1(), kNewDate.toLatin1());
}
QByteArray newDefinitions()
{
    // Besides the date, the first quote service's page address is replaced by the local server's
    // /quotes/q?s= path, so a later quote request reaches the test server.
    return shipped("servers.dat")
        .replace(kOldDate.toLatin1(), kNewDate.toLatin1())
        .replace("http://quotes.amberline.example/q?s=", httpUrl("/quotes/q?s=").toLatin1());
}

// The FTP server's folder: good files, a file that does not load, and two
// that the server breaks off half-way (one closed, one stalled).
class FtpServer {
public:
    // The files go into www/download under a fresh temporary folder. The peer is then started on
    // that folder with the test account, a command log path, and the two files it is to break off.
    FtpServer()
        : m_root(testenv::MakeTempDir()), m_log(testenv::MakeTempDir() + "/commands.log")
    {
        QDir().mkpath(m_root + "/www/download");
        const QString folder = m_root + "/www/download/";
        writeFile(folder + "server0201.dat", newServerList());
        writeFile(folder + "servers0201.dat", newDefinitions());
        writeFile(folder + "cut-servers.dat", newDefinitions());
        writeFile(folder + "stall-servers.dat", newDefinitions());
        // Only the first 700 bytes of the definitions are kept, so the file transfers whole but
        // does not load.
        writeFile(folder + "bad-servers.dat", newDefinitions().left(700));
        m_peer = std::make_unique<testenv::PeerProcess>(
            "ftp_server.py", QStringList{"--root", m_root, "--user", "velmorux", "--password",
                                         kPassword, "--log", m_log, "--cut", "cut-servers.dat:300", "--stall",
                                         "stall-servers.dat:300"});
    }
    // This is false when the peer was never made or did not start.
    bool ok() const { return m_peer && m_peer->ok(); }
    quint16 port() const { return m_peer->port(); }
    QString errors() const { return m_peer ? m_peer->errors() : QString(); }
    // The commands the server received, one a line.
    QStringList commands() const
    {
        QFile f(m_log);
        // A missing log, as after clearCommands, gives an empty list.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }
    // Removing the log lets each test and each case count only its own commands.
    void clearCommands() const { QFile::remove(m_log); }

private:
    QString m_root;
    QString m_log;
    std::unique_ptr<testenv::PeerProcess> m_peer;
};

// One FTP server serves the whole suite. Each test gets a fresh program folder holding the shipped
// files, a fixed clock, and settings that point the version service and the download at the local
// servers.
class ServerFileUpdate : public testenv::StartupState {
protected:
    // The server is started once for the suite and deleted after its last test. SetUp asserts that
    // it is running before each test.
    static void SetUpTestSuite() { s_ftp = new FtpServer; }
    static void TearDownTestSuite()
    {
        delete s_ftp;
        s_ftp = nullptr;
    }

    void SetUp() override
    {
        // Both servers are checked before any start-up state is set.
        ASSERT_TRUE(s_ftp->ok()) << "the FTP server did not start: " << qPrintable(s_ftp->errors());
        ASSERT_TRUE(server().ok());
        // Resetting clears the HTTP server's script and request log from the previous test.
        ASSERT_TRUE(server().reset());
        s_ftp->clearCommands();
        StartupState::SetUp();
        SetStatusWindow(nullptr);
        HeadlessStatusWindow().Unload();
        HeadlessStatusWindow().ClearHistory();
        StatusBox().setText(QString());
        // A fixed clock makes the day written and compared by the once-a-day checks a known value.
        SetClock([] { return QDateTime(QDate(2027, 3, 10), QTime(9, 31)); });

        // A program folder holding the files a user has now.
        m_savedAppPath = g_sAppPath;
        // The real program folder is saved above and restored in TearDown. The files are loaded so
        // the tables start from the shipped dates.
        g_sAppPath = testenv::MakeTempDir();
        writeFile(g_sAppPath + "/server.dat", shipped("server.dat"));
        writeFile(g_sAppPath + "/servers.dat", shipped("servers.dat"));
        LoadQuoteServers();
        // Every test relies on this: the loaded server list carries the old date.
        ASSERT_EQ(g_sServerListDate, kOldDate);

        // The maker's services, set for this user.
        DeleteSetting(AppTitle(), "Settings");
        // The version service host includes the local HTTP server's port. The download host and
        // port point at the local FTP server.
        SaveSetting(AppTitle(), "VersionService", "Host", QStringLiteral("127.0.0.1:%1").arg(server().port()));
        SaveSetting(AppTitle(), "VersionService", "ProductID", "20000133581");
        SaveSetting(AppTitle(), "Download", "Host", "127.0.0.1");
        SaveSetting(AppTitle(), "Download", "Port", QString::number(s_ftp->port()));
        SaveSetting(AppTitle(), "Download", "Password", kPassword);
        // InitOrvanta builds the version checker from these settings, so it must come after them.
        ASSERT_TRUE(InitOrvanta());
    }

    void TearDown() override
    {
        // This undoes SetUp: the checker is released, the two setting sections removed, and the
        // program folder, clock and time scale restored.
        ReleaseOrvanta();
        DeleteSetting(AppTitle(), "Download");
        DeleteSetting(AppTitle(), "VersionService");
        g_sAppPath = m_savedAppPath;
        SetClock({});
        SetTimeScale(1.0);
        StartupState::TearDown();
    }

    static testenv::LocalHttpServer& server() { return testenv::SharedHttpServer(); }

    // The version service names these two files, server.dat newer.
    void offer(const QString& file1, const QString& file2, const QString& date2 = kOldDate)
    {
        // The reply gives server.dat the new date and servers.dat the date passed in, old by
        // default. Each date and file name sits between its own pair of tags.
        const QString body = "<html>\r\n<!SERVERDATE1>" + kNewDate + "<!/SERVERDATE1>\r\n<!SERVERDATE2>" + date2 +
                             "<!/SERVERDATE2>\r\n<!SERVERFILE1>" + file1 + "<!/SERVERFILE1>\r\n<!SERVERFILE2>" + file2 +
                             "<!/SERVERFILE2>\r\n</html>";
        // Only a request that carries this product id gets the reply.
        ASSERT_TRUE(server().script(
            {{"/cgi-bin/orvanta.cgi?productid=20000133581", QJsonObject{{"body", body}}}}));
    }

    // The activity lines written so far (without their date and time).
    static QStringList activity() { return testenv::ActivityLines(); }

    // Nothing changed: the same bytes on disk, the same tables, no file left behind.
    void expectUnchanged()
    {
        EXPECT_EQ(readFile(g_sAppPath + "/server.dat"), shipped("server.dat"));
        EXPECT_EQ(readFile(g_sAppPath + "/servers.dat"), shipped("servers.dat"));
        EXPECT_EQ(g_sServerListDate, kOldDate);
        EXPECT_EQ(g_sServerDefinitionsDate, kOldDate);
        EXPECT_EQ(g_StockQuoteServers.Item(QStringLiteral("Amberline Quotes"))->URL, "http://quotes.amberline.example/q?s=");
        // Only the two files may remain in the folder, so no partly downloaded or temporary copy
        // is left behind.
        EXPECT_EQ(QDir(g_sAppPath).entryList(QDir::Files | QDir::Hidden), (QStringList{"server.dat", "servers.dat"}));
        // The failure line must be present and the success line absent.
        EXPECT_TRUE(activity().contains("Transfer of quote server files failed...")) << qPrintable(activity().join('\n'));
        EXPECT_FALSE(activity().contains("Your quote server files have been updated..."));
    }

    static FtpServer* s_ftp;
    QString m_savedAppPath;
};
FtpServer* ServerFileUpdate::s_ftp = nullptr;

} // namespace

// A successful unforced update first logs the two current files with their dates, then the check,
// the offer, the transfer and the success. The files, both table dates and the last-check day all
// end up new.
TEST_F(ServerFileUpdate, BothFilesArriveAndTheNextQuoteUsesTheNewDefinitions)
{
    offer("server0201.dat", "servers0201.dat");  // only server.dat is newer: both still come
    // The unforced call runs here because SetUp removed the last-check day.
    ASSERT_TRUE(UpdateServerFiles(false));
    EXPECT_EQ(activity(), (QStringList{"Server.dat (12/01/2026)", "Servers.dat (12/01/2026)",
                                       "Checking for quote server updates...", "Updated quote server files are available...",
                                       "Transferring new quote server files...",
                                       "Your quote server files have been updated..."}));
    EXPECT_TRUE(HeadlessStatusWindow().History().contains("Updating the quote server files..."));
    EXPECT_EQ(readFile(g_sAppPath + "/server.dat"), newServerList());
    EXPECT_EQ(readFile(g_sAppPath + "/servers.dat"), newDefinitions());
    // Only the two files remain; no download copy is left beside them.
    EXPECT_EQ(QDir(g_sAppPath).entryList(QDir::Files | QDir::Hidden), (QStringList{"server.dat", "servers.dat"}));
    EXPECT_EQ(g_sServerListDate, kNewDate);
    EXPECT_EQ(g_sServerDefinitionsDate, kNewDate);
    // Today is saved as the last check, so another unforced call today asks nothing, as
    // AsksOnceADayUnlessForced shows.
    EXPECT_EQ(GetSetting(AppTitle(), "Settings", "OrvantaServer"), "03/10/2027");

    // The account and folder of the configuration; the password never shows.
    const QStringList commands = s_ftp->commands();
    // The log must show the configured user, RETR of both files, and changes into www and then
    // download.
    EXPECT_TRUE(commands.contains("USER velmorux")) << qPrintable(commands.join('\n'));
    EXPECT_TRUE(commands.contains("RETR server0201.dat"));
    EXPECT_TRUE(commands.contains("RETR servers0201.dat"));
    EXPECT_TRUE(commands.contains("CWD www") && commands.contains("CWD download"));
    EXPECT_FALSE(StatusBox().text().contains(kPassword));

    // The next quote run asks the page the new definition names.
    auto http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
    ASSERT_TRUE(http);
    ASSERT_TRUE(server().script({{"/quotes/q", QJsonObject{{"body", "no quote today"}}}}));
    Quote quote;
    quote.setTicker("VLMR");
    const auto definition = g_StockQuoteServers.Item(QStringLiteral("Amberline Quotes"));
    // The definition's own Ticker field is set as well as the quote's ticker before GetQuote is
    // called.
    definition->Ticker = "VLMR";
    definition->GetQuote(quote, http.get());
    const QStringList targets = server().targets();
    // The ticker is appended to the new /quotes/q?s= address from the updated definitions.
    EXPECT_TRUE(targets.contains("/quotes/q?s=VLMR")) << qPrintable(targets.join('\n'));
}

// Every failing case returns false, writes a line that gives the reason, and leaves the old files
// and tables in place.
TEST_F(ServerFileUpdate, AFailedTransferLeavesTheOldFilesAndTables)
{
    struct Case {
        const char* name;
        QString file1, file2;
        QString password;
        QString line;   // an activity line that says why
        // The RETR count shows how far each case got: 0 when the login is refused, 1 when the
        // second file is missing, and 2 when both were asked.
        int transfers;  // RETR commands the server saw
    } cases[] = {
        {"only the first file exists", "server0201.dat", "servers-missing.dat", kPassword,
         "FTP: file not found on the server: servers-missing.dat from 127.0.0.1", 1},
        {"a file that does not load", "server0201.dat", "bad-servers.dat", kPassword,
         "UpdateServerFiles: the new quote server files do not load: ERROR 62: The servers.dat file is corrupted.  "
         "Please update your servers.dat file.  It ends after line 16, with 2 of the 11 stock definitions that line 2 "
         "counts.",
         2},
        {"cut off half-way", "server0201.dat", "cut-servers.dat", kPassword,
         "FTP: transfer cut off before the whole file arrived: cut-servers.dat from 127.0.0.1", 2},
        {"wrong password", "server0201.dat", "servers0201.dat", "wrong1",
         "FTP: the server refused the login of user velmorux at 127.0.0.1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusBox().setText(QString());
        s_ftp->clearCommands();
        ASSERT_TRUE(server().reset());
        // Clearing the last-check day makes the unforced call due again in every case.
        SaveSetting(AppTitle(), "Settings", "OrvantaServer", "");
        SaveSetting(AppTitle(), "Download", "Password", c.password);
        // Both files are offered with the new date here, so both transfers are attempted.
        offer(c.file1, c.file2, kNewDate);
        EXPECT_FALSE(UpdateServerFiles(false));
        EXPECT_TRUE(activity().contains(c.line)) << qPrintable(activity().join('\n'));
        EXPECT_EQ(s_ftp->commands().filter("RETR ").size(), c.transfers);
        // Whatever the failure, the status box never shows the password that was tried.
        EXPECT_FALSE(StatusBox().text().contains(c.password));
        expectUnchanged();
    }
}

// A name is refused if it climbs out of the folder, names a subfolder, holds a backslash, carries
// a CR LF followed by a second command, or is the parent folder itself.
TEST_F(ServerFileUpdate, NamesThatLeaveTheFolderAreRefusedBeforeAnyTransfer)
{
    const QString names[] = {"../server.dat", "sub/servers.dat", "a\\b.dat", "x.dat\r\nDELE y", ".."};
    for (const QString& bad : names) {
        SCOPED_TRACE(qPrintable(bad));
        StatusBox().setText(QString());
        ASSERT_TRUE(server().reset());
        SaveSetting(AppTitle(), "Settings", "OrvantaServer", "");
        offer("server0201.dat", bad, kNewDate);
        EXPECT_FALSE(UpdateServerFiles(false));
        // The FTP server saw no command at all, not even the login.
        EXPECT_TRUE(s_ftp->commands().isEmpty()) << qPrintable(s_ftp->commands().join('\n'));
        expectUnchanged();
    }
}

// A watcher firing every 20 ms waits until the stalled file is the current remote file, then sets
// the cancel flag 200 ms later, as a user pressing Cancel would.
TEST_F(ServerFileUpdate, CancelStopsAStalledTransferWhileTheWindowsKeepRunning)
{
    offer("server0201.dat", "stall-servers.dat", kNewDate);
    // The user presses Cancel a moment after the second file has started to come.
    int ticks = 0;
    qint64 stalledSince = 0, cancelledAt = 0;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        ++ticks;
        // g_FTP is tested first because it may not exist yet when the watcher fires.
        if (!stalledSince && g_FTP && g_FTP->RemoteFile() == "stall-servers.dat") stalledSince = MonotonicMs();
        if (stalledSince && !cancelledAt && MonotonicMs() - stalledSince > 200) {
            g_bCancelRequested = true;
            cancelledAt = MonotonicMs();
        }
    });
    watcher.start(20);
    EXPECT_FALSE(UpdateServerFiles(false));
    ASSERT_GT(cancelledAt, 0);
    // The run must end within 5 s of the press.
    EXPECT_LT(MonotonicMs() - cancelledAt, 5000);
    EXPECT_GT(ticks, 3);  // the event loop ran all along (a busy machine delays timers)
    EXPECT_TRUE(activity().contains("FTP: transfer cancelled: stall-servers.dat from 127.0.0.1")) << qPrintable(activity().join('\n'));
    expectUnchanged();
}

// With no cancel, the stalled transfer ends on its time limit and reports a timeout instead.
TEST_F(ServerFileUpdate, AStalledTransferTimesOut)
{
    SetTimeScale(0.02);  // the minute of one file lasts 1.2 s
    offer("server0201.dat", "stall-servers.dat", kNewDate);
    EXPECT_FALSE(UpdateServerFiles(false));
    EXPECT_TRUE(activity().contains("FTP: transfer timed out: stall-servers.dat from 127.0.0.1")) << qPrintable(activity().join('\n'));
    expectUnchanged();
}

// With today saved as the last check, the unforced call returns false without any request. The
// forced call checks and updates, and writes today again.
TEST_F(ServerFileUpdate, AsksOnceADayUnlessForced)
{
    offer("server0201.dat", "servers0201.dat");
    SaveSetting(AppTitle(), "Settings", "OrvantaServer", "03/10/2027");
    EXPECT_FALSE(UpdateServerFiles(false));
    // The HTTP log stays empty: not even the version question went out.
    EXPECT_TRUE(server().log().isEmpty());
    EXPECT_EQ(g_sServerListDate, kOldDate);

    EXPECT_TRUE(UpdateServerFiles(true));
    EXPECT_EQ(server().log().size(), 1);
    EXPECT_EQ(g_sServerListDate, kNewDate);
    EXPECT_EQ(GetSetting(AppTitle(), "Settings", "OrvantaServer"), "03/10/2027");
}

// Nothing is asked in two cases: a server-list date that is not a date, and no version checker.
// Each writes its own line.
TEST_F(ServerFileUpdate, NothingIsAskedWithoutUsableDatesOrAChecker)
{
    g_sServerListDate = "Dec 1";
    EXPECT_FALSE(UpdateServerFiles(true));
    EXPECT_EQ(activity(), QStringList{"UpdateServerFiles: the date of server.dat (Dec 1) is not a date; the quote server files were not checked."});
    EXPECT_TRUE(server().log().isEmpty());

    g_sServerListDate = kOldDate;
    StatusBox().setText(QString());
    // After ReleaseOrvanta there is no checker. Both the unforced call and the cycle's step then
    // return without a request.
    ReleaseOrvanta();
    EXPECT_FALSE(UpdateServerFiles(false));
    EXPECT_EQ(activity().last(), "UpdateServerFiles: the version checker is not available; the quote server files were not checked.");
    CheckVersionAndServerFiles();  // the cycle's step does nothing without a checker
    EXPECT_TRUE(server().log().isEmpty());
}

TEST_F(ServerFileUpdate, TheCheckerIsSetUpFromTheSettingsAndTheOpenDocument)
{
    struct Case {
        const char* port;
        int expected;
    } cases[] = {{"", 80}, {"0", 80}, {"8080", 8080}, {"40000", 40000}, {"proxy", 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        g_bUseProxy = true;
        g_sProxyAddress = "10.0.0.8";
        g_sProxyHostName = "proxy.example";
        g_sProxyPort = c.port;
        // InitOrvanta is called again in each case and reads the proxy globals as they are at that
        // moment.
        ASSERT_TRUE(InitOrvanta());
        ASSERT_TRUE(g_Orvanta);
        EXPECT_EQ(g_Orvanta->ProxyPort(), c.expected);
        EXPECT_TRUE(g_Orvanta->UseProxy());
        EXPECT_EQ(g_Orvanta->ProxyAddress(), "10.0.0.8");
        EXPECT_EQ(g_Orvanta->ProxyServer(), "proxy.example");
    }
    // The CGI URL is the host setting followed by the CGI path. The product name and version come
    // from the program itself.
    EXPECT_EQ(g_Orvanta->CGIURL(), QStringLiteral("127.0.0.1:%1/cgi-bin/orvanta.cgi").arg(server().port()));
    EXPECT_EQ(g_Orvanta->ProductID(), "20000133581");
    EXPECT_EQ(g_Orvanta->ProductName(), AppTitle());
    EXPECT_EQ(g_Orvanta->AppVersion(), GetVersionString());
    EXPECT_TRUE(g_Orvanta->DailyCheck());
    EXPECT_FALSE(g_Orvanta->ShowTerminal());
    EXPECT_EQ(g_Orvanta->NumDays(), 5);

    // Without the user's own values, the shipped configuration names the maker's hosts.
    DeleteSetting(AppTitle(), "VersionService");
    // With the VersionService section gone, the checker takes its host and an 11-character product
    // id from the shipped configuration.
    ASSERT_TRUE(InitOrvanta());
    EXPECT_EQ(g_Orvanta->CGIURL(), "www.velmora.example/cgi-bin/orvanta.cgi");
    EXPECT_EQ(g_Orvanta->ProductID().size(), 11);
}

TEST_F(ServerFileUpdate, TheCyclesStepAsksForVersionsThenServerFilesAndReportsThem)
{
    g_bUseProxy = false;
    // The version question is scripted but must not be sent, because the version check is not due.
    ASSERT_TRUE(server().script({{"/cgi-bin/orvanta.cgi?productid=20000133581&version=" + GetVersionString(),
                                  QJsonObject{{"body", "<!NEWVERSION>" + GetVersionString() + "<!/NEWVERSION>"}}}}));
    offer("server0201.dat", "servers0201.dat");
    SaveSetting(AppTitle(), "Settings", "Orvanta", "03/09/2027");  // checked yesterday: not due
    CheckVersionAndServerFiles();
    const QStringList targets = server().targets();
    // Only the server-file question, without a version parameter, reaches the server, and the
    // files are then updated.
    EXPECT_EQ(targets, QStringList{"/cgi-bin/orvanta.cgi?productid=20000133581"});
    EXPECT_EQ(g_sServerListDate, kNewDate);

    // Check for Updates clears the date first, so the version question goes out today.
    ASSERT_TRUE(server().reset());
    ASSERT_TRUE(server().script({{"/cgi-bin/orvanta.cgi?productid=20000133581&version=" + GetVersionString(),
                                  QJsonObject{{"body", "<!NEWVERSION>" + GetVersionString() + "<!/NEWVERSION>"}}}}));
    StatusBox().setText(QString());
    // CheckVersionNow sends the version question, and today is then saved as the last version
    // check.
    CheckVersionNow();
    EXPECT_EQ(server().log().size(), 1);
    EXPECT_TRUE(activity().contains("Your version is up-to-date...")) << qPrintable(activity().join('\n'));
    EXPECT_EQ(GetSetting(AppTitle(), "Settings", "Orvanta"), "03/10/2027");
}

// The Help menu's two commands run on their own: connect, one step, hang up,
// the progress window gone and the minute timer free again.
TEST_F(ServerFileUpdate, HelpMenuCommandsConnectAskAndHangUp)
{
    // With a direct connection and no proxy, the run connects without dialling. The timer control
    // records each stop as false and each start as true.
    g_iConnectionType = 1;  // direct
    g_bUseProxy = false;
    QList<bool> timer;
    SetMinuteTimerControl([&timer](bool run) { timer << run; });
    const QString version = "/cgi-bin/orvanta.cgi?productid=20000133581&version=" + GetVersionString();

    // Check for Updates: asked today although the last check was yesterday.
    SaveSetting(AppTitle(), "Settings", "Orvanta", "03/09/2027");
    ASSERT_TRUE(server().script({{version, QJsonObject{{"body", "<!NEWVERSION>" + GetVersionString() + "<!/NEWVERSION>"}}}}));
    // Connecting is logged first, then only the version is asked, with no FTP command. The minute
    // timer is stopped once and started once, and the progress window is unloaded at the end.
    CheckForUpdates();
    EXPECT_EQ(server().targets(), QStringList{version});
    EXPECT_EQ(activity().value(0), "Internet: Connection established...");
    EXPECT_TRUE(activity().contains("Your version is up-to-date...")) << qPrintable(activity().join('\n'));
    EXPECT_TRUE(s_ftp->commands().isEmpty());
    EXPECT_EQ(timer, (QList<bool>{false, true}));
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());

    // Update Server Files: forced, although the files were checked today.
    ASSERT_TRUE(server().reset());
    StatusBox().setText(QString());
    timer.clear();
    offer("server0201.dat", "servers0201.dat");
    SaveSetting(AppTitle(), "Settings", "OrvantaServer", "03/10/2027");
    // The forced run goes ahead although the setting says the files were checked today.
    UpdateServerFilesNow();
    EXPECT_EQ(activity().value(0), "Internet: Connection established...");
    EXPECT_TRUE(activity().contains("Your quote server files have been updated...")) << qPrintable(activity().join('\n'));
    EXPECT_TRUE(s_ftp->commands().contains("RETR servers0201.dat"));
    EXPECT_EQ(readFile(g_sAppPath + "/servers.dat"), newDefinitions());
    EXPECT_EQ(timer, (QList<bool>{false, true}));
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
    EXPECT_FALSE(CommRunActive());
    // The recording control is removed because its lambda refers to the local list, which ends
    // with this test.
    SetMinuteTimerControl(nullptr);
}

// Started while an update cycle or a mail check runs, both are refused with a
// status line: nothing is asked, nothing dialled or hung up, the running one keeps the line.
TEST_F(ServerFileUpdate, HelpMenuCommandsRefusedWhileARunHoldsTheLine)
{
    // While a CommRun holds each running name in turn, both commands are refused. Each writes only
    // its refusal line and leaves the holder's name in place.
    offer("server0201.dat", "servers0201.dat");
    for (const char* running : {"Update", "Mail check"}) {
        SCOPED_TRACE(running);
        StatusBox().setText(QString());
        // The run is held for the body of the loop and given back at its end, before the next name
        // is tried.
        CommRun run(running);
        ASSERT_TRUE(run.acquired());
        CheckForUpdates();
        UpdateServerFilesNow();
        EXPECT_EQ(activity(), (QStringList{CommRunRefusedText("Check for Updates"), CommRunRefusedText("Update Server Files")}));
        EXPECT_EQ(CommRunName(), running);
        EXPECT_TRUE(server().log().isEmpty());
        EXPECT_TRUE(s_ftp->commands().isEmpty());
        EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
    }
    // No update happened in either round, so the server list keeps its old date.
    EXPECT_EQ(g_sServerListDate, kOldDate);
}
