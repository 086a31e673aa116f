// The rules a document load applies: dial-up, the window, the proxy settings
// handed to the HTTP client, the pager user name, a missing file or folder.
#include "PortfolioDocumentFixture.h"

TEST_F(PortfolioDocument, DialUpMissingMeansADirectConnectionToBeSaved)
{
    struct Case {
        qint16 connection;
        bool available;
        qint16 after;
        bool message;
    };
    const Case cases[] = {{0, false, 1, true}, {0, true, 0, false}, {1, false, 1, false}, {2, false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.connection << " available " << c.available);
        g_iConnectionType = c.connection;
        const QString path = PathOf("d.pgr");
        ASSERT_TRUE(Save(path));
        SetDialUpAvailableOverride(c.available);
        m_boxes.clear();
        StatusBox().setText(QString());
        EXPECT_EQ(Load(path), DocumentLoad::Current);
        EXPECT_EQ(g_iConnectionType, c.after);
        EXPECT_EQ(m_boxes.prompts(), c.message ? QStringList{kDialUpMessage} : QStringList());
        EXPECT_EQ(g_bDocumentModified, c.message ? -1 : 0);
        // The switch is also in the activity box and the log.
        EXPECT_EQ(StatusBox().text().contains(kSwitchedToDirectText), c.message);
    }
}

TEST_F(PortfolioDocument, WindowFollowsTheQuoteService)
{
    struct Case {
        qint16 service;
        QStringList calls;
    };
    const QString path = PathOf("w.pgr");
    const Case cases[] = {
        {0, {"caption Quorvane - " + path, "menus mail=0", "panel"}},
        {1, {"caption Quorvane - " + path, "menus mail=1", "panel"}},
        {2, {"caption Quorvane - " + path, "menus mail=1", "viewer", "panel"}},
    };
    for (const Case& c : cases) {
        g_iQuoteService = c.service;
        ASSERT_TRUE(Save(path));
        m_view.calls.clear();
        Load(path);
        EXPECT_EQ(m_view.calls, c.calls) << c.service;
    }
    // Without a registered window the load still works.
    SetDocumentView(nullptr);
    EXPECT_EQ(Load(path), DocumentLoad::Current);
}

TEST_F(PortfolioDocument, ProxySettingsArePushedInOrderAndAnyPortFits)
{
    g_sProxyAddress = "10.1.2.3";
    g_sProxyHostName = "proxy.local";
    g_bUseProxy = true;
    for (const char* port : {"1", "8080", "65535", " 443", "0"}) {
        g_sProxyPort = port;
        const QString path = PathOf("p.pgr");
        ASSERT_TRUE(Save(path));
        m_http.calls.clear();
        EXPECT_EQ(Load(path), DocumentLoad::Current) << port;
        EXPECT_EQ(m_http.calls, (QStringList{"ProxyAddress=10.1.2.3", "ProxyServerName=proxy.local", "UseProxy=1",
                                             QString("HTTPPort=%1").arg(QString(port).trimmed())}));
    }
    // A text that is no port number (empty with the proxy off, for one) is kept
    // as it is and loads; the client keeps the port it had.
    for (const char* port : {"", "abc", "65536", "-1", "80,80"}) {
        g_sProxyPort = port;
        const QString path = PathOf("p.pgr");
        ASSERT_TRUE(Save(path));
        g_sProxyPort = "x";
        m_http.calls.clear();
        EXPECT_EQ(Load(path), DocumentLoad::Current) << port;
        EXPECT_EQ(g_sProxyPort, port);
        EXPECT_EQ(m_http.calls, (QStringList{"ProxyAddress=10.1.2.3", "ProxyServerName=proxy.local", "UseProxy=1"}));
        EXPECT_EQ(m_boxes.count(), 0);
    }
    // Without an HTTP client (tests, early start-up) nothing is pushed and nothing fails.
    g_HTTP = nullptr;
    EXPECT_EQ(Load(PathOf("p.pgr")), DocumentLoad::Current);
}

TEST_F(PortfolioDocument, UserNameIsAlwaysTwentyFiveCharacters)
{
    SetEveryValue();
    const auto base = Parse(SavedDocument());
    for (const QString& name : {QString("Bob"), QString("A name that is longer than twenty-five")}) {
        auto lines = base;
        lines[LineOf(6)][0] = "\"" + name + "\"";
        Load(modeltest::WriteTempFile("u.pgr", Join(lines)));
        EXPECT_EQ(g_sPagerUserName, name.leftJustified(25, ' ', true));
    }
    g_sPagerUserName = "Al";
    EXPECT_EQ(Parse(SavedDocument())[LineOf(6)][0], "\"" + QString("Al").leftJustified(25) + "\"");
}

TEST_F(PortfolioDocument, MissingFileAndFolders)
{
    SetEveryValue();
    g_sQSPassword = "legacy";
    auto before = DocumentValues();
    const QString missing = PathOf("none.pgr");
    g_bDocumentModified = 0;
    EXPECT_EQ(Load(missing), DocumentLoad::Missing);
    EXPECT_EQ(m_boxes.prompts(), QStringList{"File " + missing + " does not exist."});
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_EQ(g_sQSPassword, "");
    before["1.2 g_sQSPassword[0]"] = "\"\"";
    ExpectSameValues(before, DocumentValues());
    EXPECT_EQ(m_view.calls, QStringList());
    EXPECT_FALSE(QFileInfo::exists(missing));

    // A folder that does not exist, and a folder in place of the file.
    m_boxes.clear();
    EXPECT_EQ(Load(PathOf("nofolder/x.pgr")), DocumentLoad::Failed);
    EXPECT_EQ(Load(m_dir), DocumentLoad::Failed);
    EXPECT_EQ(m_boxes.prompts(), (QStringList{CannotReadMessage(PathOf("nofolder/x.pgr"), "its folder does not exist."),
                                              CannotReadMessage(m_dir, "it is a folder, or you are not allowed to read it.")}));
}
