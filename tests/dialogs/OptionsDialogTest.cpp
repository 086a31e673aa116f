// The options dialog as a whole: opening shows every setting, Save writes
// every control back (settings, per-user values, the saved document) in its
// order, the three checks, Cancel and the close box, the tabs, and the
// minute timer held while the window exists.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QRadioButton>
#include <map>

#include "OptionsTestBase.h"
#include "dialogs/OptionsConnectionTab.h"
#include "dialogs/OptionsMailTab.h"
#include "dialogs/OptionsSmtpPagingTab.h"
#include "dialogs/OptionsQuoteServerTab.h"
#include "dialogs/OptionsTab.h"
#include "dialogs/TabStrip.h"
#include "model/DocumentFields.h"
#include "model/PortfolioDocument.h"
#include "model/TextHelpers.h"
#include "update/CommRun.h"

using namespace optionstest;

namespace {

// A setting's value as text, by its name: the document's settings and the
// per-user preferences.
QString SettingText(const QString& name)
{
    // Per-user values that are not document fields are read straight from their globals.
    // g_bDocumentModified is included so that a test can check it by name.
    const std::map<QString, std::function<QString()>> preferences = {
        {"g_bShowStatus", [] { return QString::number(g_bShowStatus); }},
        {"g_vntCheckMail", [] { return QString::number(g_vntCheckMail); }},
        {"g_bGetMail", [] { return QString::number(g_bGetMail); }},
        {"g_bSystemTray", [] { return QString::number(g_bSystemTray); }},
        {"g_lMailSize", [] { return QString::number(g_lMailSize); }},
        {"g_bCheckUpdates", [] { return QString::number(g_bCheckUpdates); }},
        {"g_bDocumentModified", [] { return QString::number(g_bDocumentModified); }},
    };
    // This map is searched first, so a name found here is never looked up among the document
    // fields.
    if (auto p = preferences.find(name); p != preferences.end()) return p->second();
    for (const DocumentField& f : DocumentFields()) {
        // Only single-row fields are matched by name. A name in a grouped field falls through to
        // the "no setting" marker.
        if (f.rows != GroupRows::One || name != QLatin1String(f.variable)) continue;
        const FieldValue v = GetFieldValue(f);
        if (auto s = std::get_if<QString>(&v)) return *s;
        if (auto i = std::get_if<qint16>(&v)) return QString::number(*i);
        if (auto l = std::get_if<qint32>(&v)) return QString::number(*l);
        if (auto b = std::get_if<bool>(&v)) return QString::number(*b);
        // Any other alternative gives a fixed marker rather than a number, so a float field is not
        // compared by its value here.
        return "<float>";
    }
    // An unknown name returns a marker containing the name, so a misspelt setting fails with a
    // readable value.
    return "<no setting " + name + ">";
}

// Every setting the document holds in one line each, to see that nothing changed.
QStringList AllSettings()
{
    QStringList out;
    for (const DocumentField& f : DocumentFields()) {
        // Every row of a grouped field is listed, as well as the floats SettingText skips, so a
        // change anywhere in the document alters the snapshot.
        const int rows = GroupLineCount(f.rows);
        for (int row = 0; row < rows; ++row) {
            const FieldValue v = GetFieldValue(f, row);
            QString text;
            if (auto s = std::get_if<QString>(&v))
                text = *s;
            else if (auto i = std::get_if<qint16>(&v))
                text = QString::number(*i);
            else if (auto l = std::get_if<qint32>(&v))
                text = QString::number(*l);
            else if (auto b = std::get_if<bool>(&v))
                text = QString::number(*b);
            else
                text = QString::number(std::get<float>(v));
            // Each entry reads "name[row]=text", so a difference shows which field and row
            // changed.
            out << QStringLiteral("%1[%2]=%3").arg(QLatin1String(f.variable)).arg(row).arg(text);
        }
    }
    // g_bDocumentModified is left out because tests check it on its own; several reset it just
    // before taking a snapshot.
    for (const char* p :
         {"g_bShowStatus", "g_vntCheckMail", "g_bGetMail", "g_bSystemTray", "g_lMailSize", "g_bCheckUpdates"})
        out << QString::fromLatin1(p) + "=" + SettingText(QString::fromLatin1(p));
    return out;
}

struct ControlRow {
    const char* setting; // what the control shows or edits
    const char* control;
    const char* value; // ValueOf(control)
};

} // namespace

TEST_F(OptionsTest, OpeningShowsEverySettingInItsControl)
{
    // Per-user values are written before Open because Load reads them from the per-user store.
    SaveSetting(AppTitle(), "Settings", "DefaultFile", "/home/alice/stocks.pgr");
    SaveSetting(AppTitle(), "Settings", "WWWButtons", "0");
    frmOptions* f = Open();
    // The user name fills 25 characters with trailing blanks, and the box shows them.
    const QString userName = QString("Alice").leftJustified(25);
    // ValueOf gives "1" or "0" for a check box, "selected" or "" for an option button, and
    // otherwise the text. Some numeric boxes show a leading blank, as " 90" does, and others do
    // not.
    const ControlRow rows[] = {
        // General
        {"DefaultFile", "txtStartup", "/home/alice/stocks.pgr"},
        {"g_bShowStatus", "chkStatus", "1"},
        {"g_bSystemTray", "chkSystemTray", "1"},
        {"WWWButtons", "chkWWWButtons", "0"},
        {"g_bCheckUpdates", "chkCheckUpdates", "1"},
        // Quote Server
        {"g_iQuoteService", "cmbQSService", "Foxglen Investor"},
        {"g_iOptionServerIndex", "cmbOption", "Harborlight Quotes"},
        {"(news source)", "cmbNews", "Amberline Quotes News"},
        {"slot 7 Login", "txtQSLogin", "fox-user"},
        {"slot 7 Password", "txtQSPassword", "fox-secret"},
        {"g_bFindFastest", "chkFindFastest", "0"},
        {"g_bExpandedQuotes", "optQSData(1)", "selected"},
        {"g_bExpandedQuotes", "optQSData(0)", ""},
        {"g_iQSBaud", "cmbQSBaud", "2400"},
        {"g_iQSParity", "cmbQSParity", "ODD"},
        {"g_iQSDataBits", "cmbQSDatabits", "8"},
        {"g_iQSStopBits", "cmbQSStopbits", "2"},
        {"g_sQSPhone", "txtQSPhone", "555-0100"},
        // Internet Connection
        {"g_iConnectionType", "optRASType(0)", "selected"},
        {"g_sRASEntry", "cmbEntries", "Lakeside ISP"},
        {"g_sRASUserName", "txtRASUserName", "dialer"},
        {"g_sRASPassword", "txtRASPassword", "dial-secret"},
        {"g_iRASTimeout", "txtRASTimeout", " 90"},
        {"g_iRASRetries", "txtRASRetries", " 3"},
        {"g_sExternalDialer", "txtRASExternalPath", "/usr/local/bin/dialer"},
        {"g_bUseProxy", "chkProxy", "1"},
        {"g_sProxyHostName", "txtHTTPProxyHostname", "proxy.example.test"},
        {"g_sProxyAddress", "txtHTTPProxyAddress", "10.0.0.8"},
        {"g_sProxyPort", "txtHTTPProxyPort", "8080"},
        // Direct Paging
        {"g_iPagerService", "cmbPGRService", "Default"},
        {"g_iPagerBaud", "cmbPGRBaud", "1200"},
        {"g_iPagerParity", "cmbPGRParity", "NONE"},
        {"g_iPagerDataBits", "cmbPGRDatabits", "8"},
        {"g_iPagerStopBits", "cmbPGRStopbits", "1"},
        {"g_sPagerID", "txtPagerId", "5550123"},
        {"g_sPagerPassword", "txtPGRPassword", ""},
        {"g_sPagerPhone", "txtPGRPhone", "18005550199"},
        {"g_iPagerMaxLength", "txtPGRMaxLength", "240"},
        {"g_bDigitalPager", "chkDigital", "0"},
        {"g_iDigitalDelay", "txtDelay", "8"},
        {"g_sDigitalPrefix", "txtPrefix", "99"},
        // SMTP Paging
        {"g_bSMTPPaging", "chkSMTPPageEnable", "1"},
        {"g_sSMTPRecipient", "txtSMTPRecipient", "5550101@pager.example.test"},
        {"g_sSMTPFrom", "txtSMTPFrom", "alice@example.test"},
        {"g_iSMTPMaxLength", "txtSMTPMax", " 160"},
        {"g_sSMTPHostName", "txtSMTPHostName", "smtp.example.test"},
        {"g_sSMTPHostAddress", "txtSMTPHostAddress", "10.0.0.25"},
        {"g_sSMTPDomain", "txtSMTPDomainName", "example.test"},
        {"g_iSMTPPort", "txtSMTPPort", " 587"},
        // Pager Data
        {"g_bPageDow", "chkDow", "1"},
        {"g_bPageNasdaq", "chkNasdaq", "0"},
        {"g_bPageSP500", "chkSP500", "1"},
        {"g_iPageFormat", "optPageFormat(1)", "selected"},
        {"g_bFormatPage", "chkFormatPage", "1"},
        {"g_iFormatStyle", "optFormat(1)", "selected"},
        {"g_iPageOffset", "txtPageOffset", "4"},
        {"g_iPageLineLength", "txtPageLineLength", "20"},
        // Mail
        {"g_vntCheckMail", "chkEmail", "1"},
        {"g_bGetMail", "chkGetMail", "1"},
        {"g_bPageEmailHeaders", "chkPageHeader", "1"},
        {"g_lMailSize", "txtMailSize", " 40"},
        {"g_sPOPServer", "txtPOPServer", "pop.example.test"},
        {"g_iPOPPort", "txtPOPPort", " 995"},
        {"g_sPOPUserName", "txtPOPUserName", "alice"},
        {"g_sPOPPassword", "txtPOPPassword", "pop-secret"},
        // Stock News
        {"g_bGetNews", "chkGetNews", "1"},
        {"g_bPageNews", "chkPageNews", "1"},
        {"g_iMaxNews", "txtMaxNews", "3"},
        {"g_iNewsDays", "txtNewsDays", "14"},
        // Alarms
        {"g_bPageOnAlarms", "chkHiLo", "1"},
        {"g_iAlarmMode", "optAlarm(2)", "selected"},
    };
    for (const ControlRow& r : rows)
        EXPECT_EQ(ValueOf(r.control), QString::fromLatin1(r.value)) << r.setting << " in " << r.control;
    EXPECT_EQ(ValueOf("txtPGRUserName"), userName) << "the 25 characters, trailing blanks included";

    // The choices the dialog keeps for Save.
    EXPECT_EQ(f->m_iConnectionType, 0);
    EXPECT_EQ(f->m_iPageFormat, 1);
    EXPECT_EQ(f->m_iFormatStyle, 1);
    EXPECT_EQ(f->m_iAlarmMode, 2);
    EXPECT_EQ(f->m_iLoginSlot, 7);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
    EXPECT_EQ(f->windowTitle(), "Options");
}

TEST_F(OptionsTest, MissingPerUserValuesOpenWithTheirDefaults)
{
    Open();
    // With no stored DefaultFile, the box shows the path of the open document.
    EXPECT_EQ(ValueOf("txtStartup"), g_sDocumentPath) << "no DefaultFile: the open document";
    EXPECT_EQ(ValueOf("chkWWWButtons"), "1") << "no WWWButtons: shown";
}

TEST_F(OptionsTest, PasswordBoxesAreMasked)
{
    Open();
    for (const char* name : {"txtQSPassword", "txtRASPassword", "txtPGRPassword", "txtPOPPassword"})
        EXPECT_EQ(Control<QLineEdit>(name)->echoMode(), QLineEdit::Password) << name;
}

TEST_F(OptionsTest, OpeningDefaultsAndTheirSettings)
{
    // Zero or empty values get defaults when the dialog opens. The SMTP page length falls back to
    // the direct pager's length of 80, and the SMTP host falls back to the POP server.
    g_iPOPPort = 0;
    g_iSMTPPort = 0;
    g_iSMTPMaxLength = 0;
    g_iPagerMaxLength = 80;
    g_sSMTPHostName.clear();
    g_sSMTPFrom.clear();
    g_iMaxNews = 0;
    g_iNewsDays = 0;
    g_bFindFastest = true;
    Open();
    // The POP port shows with a leading blank and the SMTP port without one.
    EXPECT_EQ(ValueOf("txtPOPPort"), " 110");
    EXPECT_EQ(ValueOf("txtSMTPPort"), "25");
    EXPECT_EQ(ValueOf("txtSMTPMax"), "80") << "the alphanumeric page length";
    EXPECT_EQ(ValueOf("txtSMTPHostName"), "pop.example.test") << "the POP server";
    EXPECT_EQ(ValueOf("txtSMTPFrom"), "Quorvane");
    EXPECT_EQ(ValueOf("txtMaxNews"), "5");
    EXPECT_EQ(ValueOf("txtNewsDays"), "10");
    // Written at once, kept by Cancel.
    Click("cmdCancel");
    // Some defaults are written to the globals as the dialog opens, so Cancel keeps them; others
    // are only shown.
    EXPECT_EQ(g_iPOPPort, 110);
    EXPECT_EQ(g_iMaxNews, 5);
    EXPECT_EQ(g_iNewsDays, 10);
    // Opening clears find-fastest, which marks the document changed even though Cancel follows.
    EXPECT_FALSE(g_bFindFastest);
    EXPECT_EQ(g_bDocumentModified, -1) << "find-fastest cleared marks the document changed";
    EXPECT_EQ(g_iSMTPPort, 0) << "shown values are stored by Save only";
    EXPECT_TRUE(g_sSMTPFrom.isEmpty());
}

TEST_F(OptionsTest, SavingWritesEveryControlBack)
{
    frmOptions* f = Open();
    // General
    SetText("txtStartup", "/home/alice/other.pgr");
    Tick("chkStatus", false);
    Tick("chkSystemTray", false);
    Tick("chkWWWButtons", false);
    Tick("chkCheckUpdates", false);
    // Quote Server: a new login for the service, another option server, basic quotes
    SetText("txtQSLogin", "fox-new");
    SetText("txtQSPassword", "fox-pass");
    Pick("cmbOption", 2);
    Click("optQSData(0)");
    Pick("cmbQSBaud", 6);
    Pick("cmbQSParity", 1);
    Pick("cmbQSDatabits", 0);
    Pick("cmbQSStopbits", 1);
    Control<QLineEdit>("txtQSPhone")->setText("555-0177");
    // Internet Connection: other dial-up values, then direct; proxy on another port
    Control<QComboBox>("cmbEntries")->setEditText("Mobile Broadband");
    SetText("txtRASUserName", "mobile");
    SetText("txtRASPassword", "mobile-pw");
    SetText("txtRASTimeout", "120");
    SetText("txtRASRetries", "5");
    // External is chosen to type its path, then direct is chosen. The path is still saved, even
    // though the type ends as 1.
    Click("optRASType(2)");
    SetText("txtRASExternalPath", "/opt/dial");
    Click("optRASType(1)");
    SetText("txtHTTPProxyHostname", "cache.example.test");
    SetText("txtHTTPProxyAddress", "10.1.1.1");
    SetText("txtHTTPProxyPort", "3128");
    // Direct Paging
    Pick("cmbPGRBaud", 4);
    Pick("cmbPGRParity", 1);
    Pick("cmbPGRDatabits", 0);
    Pick("cmbPGRStopbits", 1);
    SetText("txtPagerId", "7654321");
    SetText("txtPGRPassword", "pgr");
    SetText("txtPGRPhone", "18005550111");
    // Saved as 7, so the fraction is dropped, not rounded.
    SetText("txtPGRMaxLength", "7.9");
    // Saved as its first 25 characters, "A user name longer than t".
    SetText("txtPGRUserName", "A user name longer than twenty-five");
    Tick("chkDigital", true);
    SetText("txtDelay", "12");
    SetText("txtPrefix", "8");
    // SMTP Paging
    Tick("chkSMTPPageEnable", false);
    SetText("txtSMTPRecipient", "other@pager.example.test");
    SetText("txtSMTPFrom", "me@example.test");
    SetText("txtSMTPMax", "100");
    SetText("txtSMTPHostName", "mail.example.test");
    SetText("txtSMTPHostAddress", "10.0.0.26");
    SetText("txtSMTPDomainName", "other.example.test");
    SetText("txtSMTPPort", "2525");
    // Pager Data
    Tick("chkDow", false);
    Tick("chkNasdaq", true);
    Tick("chkSP500", false);
    Click("optPageFormat(0)");
    Click("optFormat(0)");
    SetText("txtPageOffset", "2");
    SetText("txtPageLineLength", "16");
    Tick("chkFormatPage", false);
    // Mail
    SetText("txtMailSize", "64");
    Tick("chkGetMail", false);
    Tick("chkPageHeader", false);
    SetText("txtPOPServer", "pop2.example.test");
    // Saved as 12; the blanks around the number are ignored.
    SetText("txtPOPPort", " 12 ");
    SetText("txtPOPUserName", "bob");
    SetText("txtPOPPassword", "bob-pw");
    // Stock News
    SetText("txtMaxNews", "7");
    SetText("txtNewsDays", "30");
    Tick("chkPageNews", false);
    // Alarms: the numeric pager ticked "Page only on Alarms"; choose mode 1
    Click("optAlarm(1)");

    // Only what Save does is recorded from here on.
    transcript.clear();
    Click("cmdSave");
    EXPECT_FALSE(f->isVisible()) << "Save closes the window";

    // The line settings are built from the four list choices as "baud,parity,bits,stop". Indices
    // 6, 1, 0 and 1 give "19200,E,7,1.5", and the pager's 4, 1, 0 and 1 give "9600,E,7,1.5".
    // g_bPageOnAlarms reads -1, so it is held as an integer with -1 for true, not as a bool.
    const struct {
        const char* setting;
        const char* value;
    } settings[] = {
        {"g_bFindFastest", "0"},
        {"g_iOptionServerIndex", "2"},
        {"g_sQSSettings", "19200,E,7,1.5"},
        {"g_iQuoteService", "7"},
        {"g_sQSLogin", ""}, // the old single login is not this service's
        {"g_sQSPassword", ""},
        {"g_sQSPhone", "555-0177"},
        {"g_iQSBaud", "6"},
        {"g_iQSParity", "1"},
        {"g_iQSDataBits", "0"},
        {"g_iQSStopBits", "1"},
        {"g_bExpandedQuotes", "0"},
        {"g_sRASEntry", "Mobile Broadband"},
        {"g_sRASUserName", "mobile"},
        {"g_sRASPassword", "mobile-pw"},
        {"g_sExternalDialer", "/opt/dial"},
        {"g_iRASTimeout", "120"},
        {"g_iConnectionType", "1"},
        {"g_iRASRetries", "5"},
        {"g_sProxyAddress", "10.1.1.1"},
        {"g_sProxyHostName", "cache.example.test"},
        {"g_sProxyPort", "3128"},
        {"g_bUseProxy", "1"},
        {"g_sPOPServer", "pop2.example.test"},
        {"g_iPOPPort", "12"},
        {"g_sPOPUserName", "bob"},
        {"g_sPOPPassword", "bob-pw"},
        {"g_bPageEmailHeaders", "0"},
        {"g_sSMTPDomain", "other.example.test"},
        {"g_sSMTPHostAddress", "10.0.0.26"},
        {"g_sSMTPHostName", "mail.example.test"},
        {"g_iSMTPPort", "2525"},
        {"g_lMailSize", "64"},
        {"g_bShowStatus", "0"},
        {"g_vntCheckMail", "1"},
        {"g_bGetMail", "0"},
        {"g_bSystemTray", "0"},
        {"g_bPageDow", "0"},
        {"g_bPageNasdaq", "1"},
        {"g_bPageSP500", "0"},
        {"g_bFormatPage", "0"},
        {"g_iPageFormat", "0"},
        {"g_iFormatStyle", "0"},
        {"g_iPageOffset", "2"},
        {"g_iPageLineLength", "16"},
        {"g_bPageOnAlarms", "-1"},
        {"g_iAlarmMode", "1"},
        {"g_bCheckUpdates", "0"},
        {"g_sPagerSettings", "9600,E,7,1.5"},
        {"g_iPagerService", "0"},
        {"g_iPagerMaxLength", "7"},
        {"g_sPagerID", "7654321"},
        {"g_sPagerPassword", "pgr"},
        {"g_sPagerPhone", "18005550111"},
        {"g_iPagerBaud", "4"},
        {"g_iPagerParity", "1"},
        {"g_iPagerDataBits", "0"},
        {"g_iPagerStopBits", "1"},
        {"g_sPagerUserName", "A user name longer than t"},
        {"g_iDigitalDelay", "12"},
        {"g_bDigitalPager", "1"},
        {"g_sDigitalPrefix", "8"},
        {"g_sSMTPRecipient", "other@pager.example.test"},
        {"g_sSMTPFrom", "me@example.test"},
        {"g_iSMTPMaxLength", "100"},
        {"g_bSMTPPaging", "0"},
        {"g_bPageNews", "0"},
        {"g_bGetNews", "1"},
        {"g_iMaxNews", "7"},
        {"g_iNewsDays", "30"},
        {"g_bDocumentModified", "-1"},
    };
    for (const auto& s : settings)
        EXPECT_EQ(SettingText(QString::fromLatin1(s.setting)), QString::fromLatin1(s.value)) << s.setting;
    // The login goes into service 7's own slot. The single global login is emptied, and other
    // slots keep theirs.
    EXPECT_EQ(g_QuoteServices[7].Login, "fox-new");
    EXPECT_EQ(g_QuoteServices[7].Password, "fox-pass");
    EXPECT_EQ(g_QuoteServices[12].Login, "kestrel-user") << "other slots keep their own login";

    // CheckUpdates is stored as "False" while the other flags are stored as "0" and "1".
    const struct {
        const char* key;
        const char* value;
    } user[] = {
        {"DefaultFile", "/home/alice/other.pgr"},
        {"ShowStatus", "0"},
        {"MailSize", "64"},
        {"CheckMail", "1"},
        {"GetMail", "0"},
        {"SystemTray", "0"},
        {"WWWButtons", "0"},
        {"CheckUpdates", "False"},
    };
    for (const auto& u : user) EXPECT_EQ(UserValue(u.key), QString::fromLatin1(u.value)) << u.key;

    // The quote page definitions were made anew with the new login.
    ASSERT_GT(g_StockQuoteServers.Count(), 0);
    // The quote pages are looked up by service name after Save rebuilt them.
    const auto foxglen = g_StockQuoteServers.Item(QStringLiteral("Foxglen Investor"));
    ASSERT_TRUE(foxglen);
    EXPECT_EQ(foxglen->Username, "fox-new");
    EXPECT_EQ(foxglen->Password, "fox-pass");

    // The document the next save writes, byte for byte.
    const QString path = testenv::MakeTempDir() + "/saved.pgr";
    // The second argument is the quote-server password in its scrambled form.
    ASSERT_TRUE(SavePortfolioFile(path, ScrambleText(g_sQSPassword)));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray bytes = saved.readAll();
    // The version text is replaced so that the fixture file matches any build.
    bytes.replace(GetVersionString().toLatin1(), "<version>");
    QFile expected(testenv::FixturesDir() + "/options_saved.pgr");
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << "fixture missing";
    EXPECT_EQ(bytes, expected.readAll());
}

TEST_F(OptionsTest, SaveTellsTheOutsideInItsOrder)
{
    Open();
    SetText("txtHTTPProxyHostname", "cache.example.test");
    SetText("txtHTTPProxyAddress", "10.1.1.1");
    SetText("txtHTTPProxyPort", "3128");
    Tick("chkWWWButtons", false);
    Tick("chkSystemTray", false);
    transcript.clear();
    Click("cmdSave");
    // Save first sets the mail menus and the HTTP client's proxy, then the web buttons and the
    // tray. It then sets the second client's proxy and calls UpdateSettings, and only then turns
    // the minute timer back on.
    const QStringList expected = {
        "mail menus on", // service slot 7
        "HTTP ProxyAddress=10.1.1.1",
        "HTTP ProxyServerName=cache.example.test",
        "HTTP UseProxy=1",
        "HTTP HTTPPort=3128",
        "web buttons hidden",
        "Tray_Remove",
        "Orvanta UseProxy=1",
        "Orvanta ProxyAddress=10.1.1.1",
        "Orvanta ProxyPort=3128",
        "Orvanta ProxyServer=cache.example.test",
        "UpdateSettings",
        "minute timer on",
    };
    EXPECT_EQ(transcript, expected) << transcript.join("\n").toStdString();
}

TEST_F(OptionsTest, ProxyPortsThatAreNoPortLeaveTheClientsPorts)
{
    struct Case {
        bool proxy;
        const char* port;
        const char* stored;
        // In the cases, a ticked proxy with an empty port stores and pushes 80. A clear proxy with
        // an empty port stores "" and pushes no port to either client. 65535 passes unchanged.
        int pushed; // -1: no port given to the two clients
    } cases[] = {
        {true, "", "80", 80}, // ticked and empty: the default port
        {false, "", "", -1},  // clear and empty: nothing to give
        {true, "65535", "65535", 65535},
    };
    for (const Case& c : cases) {
        g_bUseProxy = c.proxy;
        g_sProxyPort = QString::fromLatin1(c.port);
        Open();
        transcript.clear();
        Click("cmdSave");
        EXPECT_EQ(g_sProxyPort, QString::fromLatin1(c.stored));
        // Only an exact "name=port" line counts, so a port pushed with another number fails.
        const bool http = transcript.contains(QStringLiteral("HTTP HTTPPort=%1").arg(c.pushed));
        const bool checker = transcript.contains(QStringLiteral("Orvanta ProxyPort=%1").arg(c.pushed));
        EXPECT_EQ(http, c.pushed > 0) << c.port;
        EXPECT_EQ(checker, c.pushed > 0) << c.port;
        if (c.pushed < 0) {
            EXPECT_FALSE(transcript.join("\n").contains("HTTPPort")) << transcript.join("\n").toStdString();
            EXPECT_FALSE(transcript.join("\n").contains("ProxyPort")) << transcript.join("\n").toStdString();
        }
    }
}

TEST_F(OptionsTest, MailPortsFromOneTo65535AreSavedWithTheDocumentAndOthersRefused)
{
    // Each tab's own refusal text, so a case can tell which box was refused.
    const QString pop = OptionsMailTab::kPortText;
    const QString smtp = OptionsSmtpPagingTab::kPortText;
    const struct {
        const char* pop;
        const char* smtp;
        QString refused;  // empty: saved
        // A refused case leaves the expected ports at 0.
        qint32 popPort = 0, smtpPort = 0;
    } cases[] = {
        {"44397", "65535", {}, 44397, 65535},
        {"1", " 40025", {}, 1, 40025},
        {" 995 ", "587 ", {}, 995, 587},  // blanks around the number aside
        {"0", "25", pop},
        {"65536", "25", pop},
        {"-110", "25", pop},
        {"", "25", pop},
        {"abc", "25", pop},
        // A box must hold the port and nothing else: not its leading number.
        {"1e3", "25", pop},
        {"44397x", "25", pop},
        {"110.5", "25", pop},
        {"+110", "25", pop},
        {"110", "2 5", smtp},
        {"110", "25smtp", smtp},
        {"110", "70000", smtp},
        {"110", "0", smtp},
        {"110", "", smtp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pop) + " / " + c.smtp);
        // Each case starts from the fixture document, because an earlier case may have saved new
        // ports.
        StartFromTheFixtureDocument();
        Open();
        SetText("txtPOPPort", QString::fromLatin1(c.pop));
        SetText("txtSMTPPort", QString::fromLatin1(c.smtp));
        const QStringList before = AllSettings();
        transcript.clear();
        Click("cmdSave");
        // On refusal the only message is that tab's text, nothing in the document or the per-user
        // values changes, and the dialog remains open.
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(Boxes(), QStringList{c.refused});
            EXPECT_EQ(AllSettings(), before) << "nothing is written";
            frmOptions* dialog = frmOptions::Loaded();
            ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog stays open: Save took a port it may not";
            // The dialog is closed and unloaded so the next case opens a new one.
            dialog->close();
            viewerfixtures::Unload(dialog);
            continue;
        }
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
        EXPECT_EQ(g_iPOPPort, c.popPort);
        EXPECT_EQ(g_iSMTPPort, c.smtpPort);

        // The document keeps the ports as they are and gives them back.
        const QString path = testenv::MakeTempDir() + "/ports.pgr";
        ASSERT_TRUE(SavePortfolioFile(path, ScrambleText(g_sQSPassword)));
        // The ports are zeroed so the values checked after the load can only come from the file.
        g_iPOPPort = 0;
        g_iSMTPPort = 0;
        ASSERT_EQ(LoadPortfolioFile(path), DocumentLoad::Current);
        EXPECT_EQ(g_iPOPPort, c.popPort);
        EXPECT_EQ(g_iSMTPPort, c.smtpPort);
        transcript.clear();  // what opening the document says of this machine
        Open();
        // The reopened dialog shows each port with a leading blank, and Save accepts that text
        // again.
        EXPECT_EQ(ValueOf("txtPOPPort"), QStringLiteral(" %1").arg(c.popPort));
        EXPECT_EQ(ValueOf("txtSMTPPort"), QStringLiteral(" %1").arg(c.smtpPort));
        Click("cmdSave");
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
        EXPECT_EQ(g_iPOPPort, c.popPort);
        EXPECT_EQ(g_iSMTPPort, c.smtpPort);
    }
}

// After OK on a port message the refused box has the focus, its text selected:
// a correction typed at once replaces it, and Save takes it. The box's tab
// comes to the front when another one was in front at Save.
TEST_F(OptionsTest, ACorrectionTypedAfterAPortMessageGoesIntoTheRefusedBox)
{
    const struct {
        const char* box;
        const char* typed;
        const char* tabAtSave;
        const char* boxTab;
        const char* correction;
    } cases[] = {
        {"txtPOPPort", "+110", "Mail", "Mail", "110"},
        {"txtSMTPPort", "25smtp", "General", "SMTP Paging", "2525"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        StartFromTheFixtureDocument();
        frmOptions* f = Open();
        auto* box = Control<QLineEdit>(c.box);
        // The box's tab is shown so its text can be typed, then another tab is brought to the
        // front for Save.
        ShowTab(c.boxTab);
        SetText(c.box, QString::fromLatin1(c.typed));
        ShowTab(c.tabAtSave);
        transcript.clear();

        Click("cmdSave");
        ASSERT_EQ(Boxes().size(), 1);
        // Keys go wherever the focus is, as the user's do.
        QTest::keyClicks(static_cast<QWidget*>(nullptr), QString::fromLatin1(c.correction));

        // The tab text is trimmed because one caption ends in a blank.
        EXPECT_EQ(f->tbsServer->tabText(f->tbsServer->currentIndex()).trimmed(), c.boxTab);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The whole selected text is replaced by the keys typed, not appended to.
        EXPECT_EQ(box->text(), QString::fromLatin1(c.correction));
        Click("cmdSave");
        EXPECT_TRUE(Gone()) << Boxes().join(" | ").toStdString();
        EXPECT_EQ(QString::number(c.box == std::string("txtPOPPort") ? g_iPOPPort : g_iSMTPPort), c.correction);
    }
}

TEST_F(OptionsTest, ChecksStopSaveBeforeAnythingIsWritten)
{
    // A page length below 1 is refused as the box is left, so the e-mail page
    // length reaches Save as 0 only from a document that holds 0 for both page
    // lengths (the box then shows the direct one).
    struct Case {
        // In the cases, the SMTP page length is checked before the recipient. For the proxy,
        // either a host name or an address is enough. With dial-up, a name of blanks only is
        // refused, as is a time-out of 0 or empty. Types 1 and 2 need neither.
        bool smtp;
        qint16 stored;     // both page lengths in the document
        const char* typed; // into the e-mail page length box; nullptr = left alone
        const char* recipient;
        bool proxy;
        const char* host;
        const char* address;
        const char* message; // "" = saved
        int connection = 0;          // the connection type chosen in the dialog
        const char* entry = nullptr; // the dial-up service name typed; nullptr = left alone
        const char* timeout = nullptr;
    } cases[] = {
        {true, 0, nullptr, "", false, "", "", "You must enter a non-zero maximum page length."},
        {true, 0, "abc", "", false, "", "", "You must enter a non-zero maximum page length."},
        {true, 240, nullptr, "", false, "", "", "You must enter a valid recipient email address"},
        {false, 0, nullptr, "", false, "", "", ""}, // SMTP paging off: neither is looked at
        {false, 0, nullptr, "", true, "", "", "You must enter either a host name or host address for the proxy server."},
        {false, 0, nullptr, "", true, "proxy", "", ""},
        {false, 0, nullptr, "", true, "", "10.0.0.1", ""},
        // Dial-up networking needs a service name and a time-out; the other types do not.
        {false, 0, nullptr, "", false, "", "", "You must enter a dial-up service name.", 0, ""},
        {false, 0, nullptr, "", false, "", "", "You must enter a dial-up service name.", 0, "   "},
        {false, 0, nullptr, "", false, "", "", "You must enter a dial-up time-out of at least one second.", 0,
         "Lakeside ISP", "0"},
        {false, 0, nullptr, "", false, "", "", "You must enter a dial-up time-out of at least one second.", 0,
         "Lakeside ISP", ""},
        {false, 0, nullptr, "", false, "", "", "", 0, "Lakeside ISP", "45"},
        {false, 0, nullptr, "", false, "", "", "", 1, "", "0"},
        {false, 0, nullptr, "", false, "", "", "", 2, "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        StartFromTheFixtureDocument();
        // Both page lengths are set, because the e-mail box shows the direct one when its own is
        // 0.
        g_iSMTPMaxLength = c.stored;
        g_iPagerMaxLength = c.stored;
        Open();
        Tick("chkSMTPPageEnable", c.smtp);
        if (c.typed) SetText("txtSMTPMax", QString::fromLatin1(c.typed));
        SetText("txtSMTPRecipient", QString::fromLatin1(c.recipient));
        Tick("chkProxy", c.proxy);
        SetText("txtHTTPProxyHostname", QString::fromLatin1(c.host));
        SetText("txtHTTPProxyAddress", QString::fromLatin1(c.address));
        // The option button's name is built from the case's connection type.
        Click(QStringLiteral("optRASType(%1)").arg(c.connection).toLatin1().constData());
        if (c.entry) Control<QComboBox>("cmbEntries")->setEditText(QString::fromLatin1(c.entry));
        // Typed and saved without leaving the box (Save by the keyboard).
        if (c.timeout) Control<QLineEdit>("txtRASTimeout")->setText(QString::fromLatin1(c.timeout));
        // The flag is zeroed so the check below can show that a refused Save did not mark the
        // document.
        g_bDocumentModified = 0;
        const QStringList before = AllSettings();
        transcript.clear();
        Click("cmdSave");
        if (*c.message) {
            EXPECT_EQ(Boxes(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(AllSettings(), before);
            EXPECT_EQ(g_bDocumentModified, 0);
            // UserValue gives "<missing>" for an absent key, so a refused Save wrote no per-user
            // value.
            EXPECT_EQ(UserValue("DefaultFile"), "<missing>");
            EXPECT_TRUE(frmOptions::Loaded() && frmOptions::Loaded()->isVisible()) << "the dialog stays open";
            // The dialog keeps what was typed, for correction.
            EXPECT_EQ(ValueOf("txtSMTPRecipient"), QString::fromLatin1(c.recipient)) << "with what it holds";
            frmOptions::Loaded()->close();
            viewerfixtures::Unload(frmOptions::Loaded());
        } else {
            EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
            EXPECT_TRUE(Gone());
        }
    }
    // Each message box the loop raised carries the program's title and one OK button.
    for (const QString& title : boxTitles) EXPECT_EQ(title, "Quorvane / OK") << "the program's title, an OK button";
}

TEST_F(OptionsTest, CancelAndTheCloseBoxWriteNothing)
{
    // Cancel, the close box and Escape must all leave everything as it was.
    enum class Way { Cancel, CloseBox, Escape };
    for (Way way : {Way::Cancel, Way::CloseBox, Way::Escape}) {
        StartFromTheFixtureDocument();
        // Opening itself writes its few defaults; these settings have none to write.
        Open();
        // The snapshot is taken after Open, so defaults written by opening are not counted as
        // changes.
        const QStringList before = AllSettings();
        g_bDocumentModified = 0;
        SetText("txtPOPServer", "changed.example.test");
        Tick("chkDow", false);
        Click("optRASType(2)");
        SetText("txtHTTPProxyPort", "9999");
        transcript.clear();
        if (way == Way::CloseBox) {
            frmOptions::Loaded()->close();
        } else if (way == Way::Escape) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : frmOptions::Loaded(), Qt::Key_Escape);
        } else {
            Click("cmdCancel");
        }
        EXPECT_TRUE(Gone());
        EXPECT_EQ(AllSettings(), before);
        EXPECT_EQ(g_bDocumentModified, 0);
        // No per-user key is written.
        EXPECT_TRUE(GetSettingKeys(AppTitle(), "Settings").isEmpty());
        // The only outside effect is the minute timer being restored.
        EXPECT_EQ(transcript, QStringList{"minute timer on"}) << "nothing pushed, the timer back";
    }
}

TEST_F(OptionsTest, CtrlTabSwitchesTheTabsAndReturnSaves)
{
    frmOptions* f = Open();
    QLineEdit* box = nullptr;
    // Picks the first visible, enabled line edit on the General frame; box = box ? box : e keeps
    // the first one found.
    for (QLineEdit* e : f->Frame1[0]->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled()) box = box ? box : e;
    ASSERT_NE(box, nullptr);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());

    // Forward and back, round the ends, wherever the focus is.
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->tbsServer->currentIndex(), 1);
    EXPECT_TRUE(f->Frame1[1]->isVisible());
    EXPECT_FALSE(f->Frame1[0]->isVisible());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Ctrl+Shift+Backtab moves one tab back.
    QTest::keyClick(focused, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->tbsServer->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    // From tab 0 it wraps to tab 9, the last of the ten, and Ctrl+Tab wraps back to 0.
    EXPECT_EQ(f->tbsServer->currentIndex(), 9);
    EXPECT_TRUE(f->Frame1[9]->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->tbsServer->currentIndex(), 0);
    EXPECT_TRUE(f->Frame1[0]->isVisible());

    // Return in a box presses Save.
    g_bDocumentModified = 0;
    box->setFocus();
    // Return in a line edit presses Save, which closes the dialog and marks the document.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(g_bDocumentModified, -1);
}

TEST_F(OptionsTest, EachTabShowsItsOwnFrameOnly)
{
    frmOptions* f = Open();
    const char* captions[] = {"General",       "Quote Server", "Internet Connection", "Modem",
                              "Direct Paging", "SMTP Paging ", "Pager Data",          "Mail",
                              "Stock News",    "Alarms"};
    const char* tips[] = {"General Options",
                          "Quote Servers",
                          "Internet Connection Properties",
                          "Non-Internet Modem Settings",
                          "Direct Paging Properties",
                          "Internet Email Paging Properties",
                          "Page Data format",
                          "Internet Mail Properties",
                          "Internet Stock News Retrieval",
                          "Stock Alarm Properties"};
    ASSERT_EQ(f->tbsServer->count(), frmOptions::kTabs);
    EXPECT_TRUE(f->Frame1[0]->isVisible()) << "opens on General";
    EXPECT_EQ(f->Frame1[0]->title(), "");
    // Frame 3 keeps its design caption until its tab is first shown; a shown frame's title is
    // empty.
    EXPECT_EQ(f->Frame1[3]->title(), "Non-Internet Modem Properties") << "a design caption until shown";
    // The tabs are clicked from the last to the first, so each frame is shown while another one
    // was in front.
    for (int tab = frmOptions::kTabs - 1; tab >= 0; --tab) {
        EXPECT_EQ(f->tbsServer->tabText(tab), QString::fromLatin1(captions[tab]));
        EXPECT_EQ(f->tbsServer->tabToolTip(tab), QString::fromLatin1(tips[tab]));
        QTest::mouseClick(f->tbsServer, Qt::LeftButton, {}, f->tbsServer->tabRect(tab).center());
        EXPECT_EQ(f->tbsServer->currentIndex(), tab);
        for (int i = 0; i < frmOptions::kTabs; ++i)
            EXPECT_EQ(f->Frame1[static_cast<std::size_t>(i)]->isVisible(), i == tab) << "tab " << tab << " frame " << i;
        const QGroupBox* frame = f->Frame1[static_cast<std::size_t>(tab)];
        EXPECT_EQ(frame->title(), "");
        // Every frame takes the same place, 300 and 1140 twips from the corner, and the same size,
        // 6495 by 4395.
        EXPECT_EQ(frame->geometry(),
                  QRect(TwipsToPixels(300), TwipsToPixels(1140), TwipsToPixels(6495), TwipsToPixels(4395)));
    }
}

// Why a caption does not fit its control at the font it has now ("" when it fits).
static QString CutCaption(const QWidget* w)
{
    // For a word-wrapped label, the height needed at its width is compared with the room it has.
    // For an unwrapped label, both sides of the size hint are compared. A plain check box or
    // option button is judged by width only.
    const QSize room = w->size();
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(room.width());
            return needed > room.height() ? QStringLiteral("needs %1 px of height").arg(needed) : QString();
        }
        const QSize needed = label->sizeHint();
        return needed.width() > room.width() || needed.height() > room.height()
                   ? QStringLiteral("needs %1 x %2 px").arg(needed.width()).arg(needed.height())
                   : QString();
    }
    if (auto* wrapped = qobject_cast<const WrapCheckBox*>(w)) {
        // The caption wraps in the room right of the mark.
        QStyleOptionButton opt;
        opt.initFrom(wrapped);
        // The caption's room starts 6 pixels right of the mark's right edge.
        const int mark = wrapped->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, wrapped).right() + 6;
        const int needed = wrapped->fontMetrics()
                               .boundingRect(QRect(0, 0, room.width() - mark, 10000), Qt::TextWordWrap, wrapped->text())
                               .height();
        return needed > room.height() ? QStringLiteral("needs %1 px of height").arg(needed) : QString();
    }
    if (w->inherits("QCheckBox") || w->inherits("QRadioButton")) {
        const auto* button = static_cast<const QAbstractButton*>(w);
        const QSize needed = button->sizeHint();
        return needed.width() > room.width() ? QStringLiteral("needs %1 px of width").arg(needed.width()) : QString();
    }
    return {};
}

TEST_F(OptionsTest, EveryTabShowsItsCaptionsWholeAndTheStartOfItsTexts)
{
    // A user name fills its 25 characters with blanks; the other boxes hold
    // texts longer than they are wide.
    g_sPagerUserName = QStringLiteral("Pat Trader").leftJustified(25);
    g_sExternalDialer = "/usr/local/lib/quorvane/dialers/external-dialer-with-a-long-name";
    g_sSMTPRecipient = "5550101-and-some-more@pager.example.test";
    frmOptions* f = Open();
    const qreal designSize = f->font().pointSizeF();
    // Each tab is checked at the design size and again one point larger.
    for (qreal size : {designSize, designSize + 1}) {
        QFont font = f->font();
        font.setPointSizeF(size);
        f->setFont(font);
        for (int tab = 0; tab < frmOptions::kTabs; ++tab) {
            QTest::mouseClick(f->tbsServer, Qt::LeftButton, {}, f->tbsServer->tabRect(tab).center());
            QCoreApplication::processEvents();
            const QGroupBox* frame = f->Frame1[static_cast<std::size_t>(tab)];
            for (const QWidget* w : frame->findChildren<QWidget*>()) {
                const QString cut = CutCaption(w);
                EXPECT_TRUE(cut.isEmpty()) << size << " pt, tab " << tab << ": " << w->objectName().toStdString()
                                           << " " << cut.toStdString();
            }
            for (const QLineEdit* e : frame->findChildren<QLineEdit*>()) {
                // A cursor at 0 keeps the start of a long text in view.
                EXPECT_EQ(e->cursorPosition(), 0) << size << " pt: " << e->objectName().toStdString()
                                                  << " opens at the start of " << e->text().toStdString();
            }
        }
    }
    // Shown fonts or not, the name keeps its trailing blanks to 25 characters.
    EXPECT_EQ(ValueOf("txtPGRUserName"), QStringLiteral("Pat Trader").leftJustified(25));
}

TEST_F(OptionsTest, ShowingAgainBringsTheOpenWindowForward)
{
    frmOptions* f = Open();
    SetText("txtPOPServer", "typed but not saved");
    // ShowOptions returns the open window, which keeps unsaved text and takes no second timer
    // hold.
    EXPECT_EQ(frmOptions::ShowOptions(), f);
    EXPECT_EQ(ValueOf("txtPOPServer"), "typed but not saved") << "not loaded again";
    EXPECT_EQ(MinuteTimerHolds(), 1);
}

TEST_F(OptionsTest, TheMinuteTimerWaitsForTheWindowAndForARunningUpdate)
{
    Open();
    // Opening the dialog turns the minute timer off.
    EXPECT_EQ(transcript, QStringList{"minute timer off"});
    EXPECT_FALSE(MinuteTimerFree());
    {
        // An update started from the main window while the dialog is open.
        CommRun update("Update");
        MinuteTimerHold updateHold;
        Click("cmdSave");
        EXPECT_TRUE(Gone());
        EXPECT_FALSE(MinuteTimerFree()) << "closing the dialog leaves the timer to the update";
        EXPECT_EQ(transcript.count("minute timer on"), 0);
    }
    EXPECT_TRUE(MinuteTimerFree());
    EXPECT_EQ(transcript.last(), "minute timer on") << "the update's end starts it";
}
