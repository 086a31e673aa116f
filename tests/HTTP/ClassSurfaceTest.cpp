// CHTTP as its clients see it: creation by program identifier through the
// class registry, defaults, URL parts, the traffic window and the log-file
// properties.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "HTTP/ICookies.h"
#include "platform/SettingsStore.h"
#include "support/HttpFixture.h"
#include "support/TestEnv.h"

using namespace httptest;

namespace {
QString weblaneFile()
{
    return com::LibraryFileForProgId(QStringLiteral("Weblane.CHTTP"));
}
} // namespace

TEST(WeblaneRegistry, CHTTPIsCreatedByProgramIdentifierThroughTheRegistry)
{
    const QString lib = weblaneFile();
    ASSERT_FALSE(lib.isEmpty()) << "libweblane.so not found in " << qPrintable(com::LibrarySearchFolders().join(", "));
    // Start unregistered: creating registers the library on demand.
    ASSERT_EQ(com::UnregisterServer(lib), com::S_OK);
    EXPECT_EQ(com::ClsidFromProgId("Weblane.CHTTP"), "");

    QString why;
    auto http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why);
    ASSERT_TRUE(http) << qPrintable(why);
    EXPECT_EQ(http->HTTPTimeout(), 40);

    struct Registered {
        const char* progId;
        const char* clsid;
    } classes[] = {{ICHTTP::ProgID, ICHTTP::CLSID}, {ICookies::ProgID, ICookies::CLSID}, {ICCookie::ProgID, ICCookie::CLSID}};
    for (const Registered& c : classes) {
        EXPECT_EQ(com::ClsidFromProgId(c.progId), c.clsid) << c.progId;
        EXPECT_EQ(com::ProgIdFromClsid(c.clsid), c.progId);
        EXPECT_EQ(QFileInfo(com::ServerOfClass(c.clsid)).canonicalFilePath(), QFileInfo(lib).canonicalFilePath());
    }
    EXPECT_TRUE(com::CreateObject<ICookies>(QStringLiteral("Weblane.Cookies")));
    EXPECT_TRUE(com::CreateObject<ICCookie>(QStringLiteral("Weblane.CCookie")));
}

TEST(WeblaneRegistry, UnknownClassesWrongInterfacesAndMovedLibraries)
{
    QString why;
    EXPECT_FALSE(com::CreateObject<ICHTTP>(QStringLiteral("Weblane.Nothing"), &why));
    EXPECT_EQ(why, "Class not registered: Weblane.Nothing");
    EXPECT_FALSE(com::CreateObject<ICHTTP>(QStringLiteral("../../etc.CHTTP"), &why));
    EXPECT_FALSE(com::CreateObject<ICookies>(QStringLiteral("Weblane.CHTTP"), &why));

    // A registration that names a file that has gone is made again.
    com::RegisterClassEntry({"Weblane.CHTTP", ICHTTP::CLSID, "CHTTP", ""}, "/nonexistent/libweblane.so");
    EXPECT_TRUE(com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"), &why)) << qPrintable(why);
    EXPECT_TRUE(QFileInfo(com::ServerOfClass(ICHTTP::CLSID)).isFile());
}

TEST(WeblaneRegistry, LibraryCanUnloadOnlyWhenNoObjectIsAlive)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString lib = weblaneFile();
    {
        auto http = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
        ASSERT_TRUE(http);
        EXPECT_EQ(com::CanUnloadServer(lib), com::S_FALSE);
    }
    EXPECT_EQ(com::CanUnloadServer(lib), com::S_OK);
}

// ---------------------------------------------------------------- the object's surface

TEST_F(HttpTest, NewObjectHasItsDefaultsAndNoProxy)
{
    EXPECT_EQ(http->HTTPPort(), 80);
    EXPECT_EQ(http->HTTPTimeout(), 40);
    EXPECT_FALSE(http->EnableCookies());
    EXPECT_FALSE(http->EnableRedirection());
    EXPECT_FALSE(http->UseProxy());
    EXPECT_FALSE(http->CancelFlag());
    EXPECT_FALSE(http->LogFileEnable());
    EXPECT_EQ(http->ProxyAddress(), "");
    EXPECT_EQ(http->ProxyServerName(), "");
    EXPECT_EQ(http->URL(), "");
    // Stored while the switch is off, but not given to the transport.
    http->setProxyServerName("proxy.example");
    http->setHTTPPort(8080);
    EXPECT_EQ(http->ProxyServerName(), "");
    EXPECT_EQ(http->HTTPPort(), 80);
    http->setUseProxy(true);
    EXPECT_EQ(http->ProxyServerName(), "proxy.example");
    EXPECT_EQ(http->HTTPPort(), 8080);
}

TEST_F(HttpTest, SettingTheUrlCopiesItsParts)
{
    http->setURL("http://user:pa%40ss@127.0.0.1:8080/quote/q?s=IBM#top");
    EXPECT_EQ(http->URL(), "http://user:pa%40ss@127.0.0.1:8080/quote/q?s=IBM#top");
    EXPECT_EQ(http->Username(), "user");
    EXPECT_EQ(http->Password(), "pa@ss");
    EXPECT_EQ(http->HostName(), "127.0.0.1");
    EXPECT_EQ(http->HostAddress(), "127.0.0.1");
    EXPECT_EQ(http->RemotePath(), "/quote/q?s=IBM");
    http->setURL("http://quotes.example?x=1");
    EXPECT_EQ(http->HostName(), "quotes.example");
    EXPECT_EQ(http->HostAddress(), "");
    EXPECT_EQ(http->RemotePath(), "/?x=1");
    EXPECT_EQ(http->Username(), "");
}

TEST_F(HttpTest, TrafficWindowShowsTheEventsAndGoesWithAnyReleasedObject)
{
    script({{"/t", Route("HTTP/1.1 200 OK", {}, "first line\nsecond line")}});
    auto other = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
    ASSERT_TRUE(other);
    EXPECT_EQ(get("/t"), "first line\nsecond line");
    const QString text = TrafficText();
    for (const char* line : {"HTTP Server Connected...", "HTTP Packet Sent...", "HTTP/1.1 200 OK", "first line\nsecond line",
                             "HTTP File Closed...", "HTTP Socket Closed...", "HTTP Server Connection Closed..."})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << qPrintable(text);
    EXPECT_LT(text.indexOf("HTTP Server Connected..."), text.indexOf("HTTP Socket Closed..."));

    http->ShowTerminal();
    EXPECT_TRUE(TrafficWindowLoaded());
    // Releasing any object closes the library's one traffic window.
    other.reset();
    EXPECT_FALSE(TrafficWindowLoaded());
    // The next event line loads it again, hidden.
    EXPECT_EQ(get("/t"), "first line\nsecond line");
    EXPECT_TRUE(TrafficWindowLoaded());
}

TEST_F(HttpTest, TrafficOfRequestsInARowIsWrittenInItsOrder)
{
    // A page's echo is written while the next request waits for its answer;
    // the window still shows every line where it happened.
    script({{"/one", Route("HTTP/1.1 200 OK", {"Connection: close"}, "page one")},
            {"/two", Route("HTTP/1.1 200 OK", {}, "page two")}});
    EXPECT_EQ(get("/one"), "page one");
    EXPECT_EQ(get("/two"), "page two");
    const QString text = TrafficText();
    qsizetype at = 0;
    for (const char* line : {"HTTP Server Connected...", "HTTP Packet Sent...", "page one", "HTTP File Closed...",
                             "HTTP Socket Closed...", "HTTP Server Connection Closed...", "HTTP Server Connected...",
                             "HTTP Packet Sent...", "page two", "HTTP File Closed...", "HTTP Socket Closed...",
                             "HTTP Server Connection Closed..."}) {
        const qsizetype found = text.indexOf(QLatin1String(line), at);
        ASSERT_GE(found, 0) << line << " after " << at << "\n" << qPrintable(text);
        at = found + 1;
    }
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

TEST_F(HttpTest, TrafficWindowKeepsItsSizeWhateverThePagesAndTheLastPageStaysWhole)
{
    // A hundred pages of 40 KB, each ending with its own number: the hidden
    // traffic window holds no more than its 16384 characters (CR LF counted
    // as two, shown as one line end), and its end is the last page's end.
    const QString page = QString(40000, 'q') + "\r\nend of page ";
    for (int i = 1; i <= 100; ++i) {
        script({{"/big", Route("HTTP/1.1 200 OK", {}, page + QString::number(i))}});
        ASSERT_EQ(get("/big").size(), page.size() + QString::number(i).size()) << i;
    }
    const QString text = TrafficText();
    EXPECT_LE(text.size() + text.count('\n'), 16384);
    EXPECT_GT(text.size(), 4096);
    EXPECT_TRUE(text.contains("qqqq\nend of page 100\nHTTP File Closed...")) << qPrintable(text.right(300));
    EXPECT_TRUE(text.endsWith("HTTP Server Connection Closed...\n")) << qPrintable(text.right(300));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(HttpTest, TrafficWindowMakesEveryLineEndOne)
{
    // Received text as the window shows it: CR LF, a lone CR and a lone LF
    // are each one line end.
    script({{"/ends", Route("HTTP/1.1 200 OK", {"Content-Type: text/plain"}, "a\r\nb\rc\nd")}});
    EXPECT_EQ(get("/ends"), "a\r\nb\rc\nd");
    EXPECT_TRUE(TrafficText().contains("Content-Type: text/plain\nContent-Length: 8\n\na\nb\nc\nd\nHTTP File Closed"))
        << qPrintable(TrafficText().right(300));
}

TEST_F(HttpTest, SocketErrorLineGoesToTheTrafficWindowAndToHTTPError)
{
    QString u = QStringLiteral("http://127.0.0.1:%1/").arg(ClosedPort());
    http->GetURLData(u);
    EXPECT_TRUE(TrafficText().contains("HTTP Winsock Error 61, WSAECONNREFUSED: Connection refused"));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(HttpTest, LogFilePropertiesConfigureTheLibrarysOwnLogFile)
{
    {
        testenv::ScriptedBoxes boxes;
        http->setLogFileEnable(true);
        EXPECT_EQ(boxes.prompts(), QStringList{"Invalid path or filename in LogFile Class"});
    }
    const QString folder = testenv::MakeTempDir();
    // The library's copy never creates a missing folder.
    http->setLogFilePath(folder + "/missing");
    EXPECT_FALSE(QFileInfo::exists(folder + "/missing"));

    QFile old(folder + "/http.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous run\r\n");
    old.close();
    auto h = com::CreateObject<ICHTTP>(QStringLiteral("Weblane.CHTTP"));
    h->setLogFilePath(folder);
    h->setLogFileName("http.txt");
    testenv::ScriptedBoxes boxes;
    h->setLogFileEnable(true);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_TRUE(h->LogFileEnable());
    // Rotated: the last log became http.old, the current one is empty and stays so.
    QFile rotated(folder + "/http.old");
    ASSERT_TRUE(rotated.open(QIODevice::ReadOnly));
    EXPECT_EQ(rotated.readAll(), "previous run\r\n");
    EXPECT_EQ(QFileInfo(folder + "/http.txt").size(), 0);
}
