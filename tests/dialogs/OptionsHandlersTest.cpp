// The options dialog's tabs: what each handler enables, shows, fills or
// refuses, the quote-service logins as the selection moves, and the opening
// rules of the lists and option buttons.
#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QRadioButton>

#include "DialogFixtures.h"
#include "OptionsTestBase.h"
#include "dialogs/OptionsConnectionTab.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "dialogs/OptionsPagerDataTab.h"
#include "dialogs/OptionsQuoteServerTab.h"

using namespace optionstest;

namespace {
// The message about the withdrawn direct-connect services.
const QString& Withdrawn()
{
    // Returns the tab's own constant, so each expectation matches the exact text the dialog shows
    // and cannot drift from a copy typed here.
    return OptionsQuoteServerTab::kWithdrawnServicesText;
}

// Leaves a box, as tabbing to the next control does.
void Leave(QLineEdit* box)
{
    // Giving the box focus and then taking it away makes it lose focus, which runs the tab's
    // leave-time checks. The timeout and delay cases rely on this: a typed "45" reads "60" only
    // after this call.
    box->setFocus();
    box->clearFocus();
}
} // namespace

// Each helper finds a control by object name through the base's Control and reads the widget
// itself rather than the settings globals, so the tests see what the dialog shows.
class OptionsHandlersTest : public OptionsTest {
protected:
    // QWidget::isEnabled is also false when an ancestor is disabled. A control inside a disabled
    // frame therefore reads as off.
    bool Enabled(const char* name) const { return Control(name)->isEnabled(); }
    // Not hidden itself (its tab need not be the one shown).
    bool Shown(const char* name) const { return !Control(name)->isHidden(); }
    // currentIndex is -1 when nothing is selected, which is what the out-of-range tests expect
    // from a stored position the list does not have.
    int Position(const char* name) const { return Control<QComboBox>(name)->currentIndex(); }
};

// ---- Quote Server tab

// The withdrawn direct-connect services are slots 0 and 1. A server.dat may
// list them (Capabilities below 128) or leave them out (the shipped one marks
// them incompatible); either way only they are refused.
namespace {
// With 4, below 128, in both withdrawn slots, Open lists them, so picking them can be tested. The
// fixture's shipped values keep them out of the list.
void ListTheWithdrawnServices()
{
    g_QuoteServices[0].Capabilities = 4;
    g_QuoteServices[1].Capabilities = 4;
}
} // namespace

TEST_F(OptionsHandlersTest, ADocumentWithoutQuoteServiceSettingsGetsTheFirstInternetService)
{
    // Runs once with the withdrawn rows listed and once without. Each pass refills the table so
    // the first pass's change cannot leak. It clears g_sQSSettings so the dialog falls back to its
    // defaults. It clears the transcript so Boxes holds only this opening's messages.
    for (bool listed : {true, false}) {
        optionsfixtures::FillQuoteServices();
        if (listed) ListTheWithdrawnServices();
        g_sQSSettings.clear();
        transcript.clear();
        Open();
        EXPECT_EQ(Boxes(), listed ? QStringList{Withdrawn()} : QStringList{}) << "once, when line 0 is withdrawn";
        EXPECT_EQ(ValueOf("cmbQSService"), "Amberline Quotes");
        EXPECT_EQ(ValueOf("cmbQSBaud"), "9600");
        EXPECT_EQ(ValueOf("cmbQSParity"), "EVEN");
        EXPECT_EQ(ValueOf("cmbQSDatabits"), "7");
        EXPECT_EQ(ValueOf("cmbQSStopbits"), "1");
        // Cancelling, and asserting the dialog is gone, makes the second pass open a new dialog;
        // if one stayed open, the loop stops.
        Click("cmdCancel");
        ASSERT_TRUE(Gone());
    }
}

TEST_F(OptionsHandlersTest, TheListShowsCompatibleServicesAndOptionServersApart)
{
    // The test's own value for a service that is incompatible but has options. The name should
    // then be found only in the option-server list.
    g_QuoteServices[9].Capabilities = 136; // incompatible, with options
    Open();
    auto* services = Control<QComboBox>("cmbQSService");
    auto* options = Control<QComboBox>("cmbOption");
    EXPECT_EQ(services->findText("Harborlight Quotes"), -1);
    EXPECT_NE(options->findText("Harborlight Quotes"), -1);
    EXPECT_EQ(services->findText("Lakeshore Dial-In Quotes"), -1) << "withdrawn rows 0 and 1 are incompatible here";
    // Each item's data is a slot number in g_QuoteServices. Comparing every item's text with that
    // slot's name shows the list maps to slots, not to line positions.
    for (int i = 0; i < services->count(); ++i)
        EXPECT_EQ(g_QuoteServices[static_cast<std::size_t>(services->itemData(i).toInt())].Name, services->itemText(i));
}

TEST_F(OptionsHandlersTest, ChoosingAWithdrawnServiceSaysSoAndTakesTheFirstInternetService)
{
    ListTheWithdrawnServices();
    g_QuoteServices[2].Capabilities = 68; // needs a login
    g_QuoteServices[2].Login = "amber";
    g_QuoteServices[2].Password = "amber-pw";
    Open();
    // Opening on the fixture's Foxglen raises no message even though the withdrawn rows are
    // listed; only picking one of them does.
    ASSERT_TRUE(Boxes().isEmpty());
    for (int line : {0, 1}) {
        transcript.clear();
        Pick("cmbQSService", line);
        EXPECT_EQ(Boxes(), QStringList{Withdrawn()});
        EXPECT_EQ(Position("cmbQSService"), 2);
        EXPECT_EQ(ValueOf("txtQSLogin"), "amber");
        EXPECT_EQ(ValueOf("txtQSPassword"), "amber-pw");
        EXPECT_TRUE(Shown("txtQSLogin"));
    }
    // Bluegate needs no login, so its login box is empty and the five login controls are hidden.
    Pick("cmbQSService", Control<QComboBox>("cmbQSService")->findText("Bluegate Markets"));
    EXPECT_EQ(ValueOf("txtQSLogin"), "") << "a service without a login";
    for (const char* name : {"txtQSLogin", "txtQSPassword", "lblQSLogin", "lblQSPassword", "lblQSUsername"})
        EXPECT_FALSE(Shown(name)) << name;
}

TEST_F(OptionsHandlersTest, TheFirstTwoLinesAreChoosableWhenTheyAreInternetServices)
{
    Open(); // the shipped table leaves the withdrawn services out
    for (const char* service : {"Amberline Quotes", "Bluegate Markets"}) {
        transcript.clear();
        Pick("cmbQSService", Control<QComboBox>("cmbQSService")->findText(service));
        EXPECT_TRUE(Boxes().isEmpty()) << service;
        EXPECT_EQ(ValueOf("cmbQSService"), service);
    }
    Click("cmdSave");
    EXPECT_EQ(g_iQuoteService, 3);
}

TEST_F(OptionsHandlersTest, AStoredServiceMissingFromTheListSaysSo)
{
    // Slot 0 is not in the list, so opening reports it and falls back to Amberline.
    g_iQuoteService = 0; // withdrawn, and left out of the list
    Open();
    EXPECT_EQ(Boxes(), QStringList{Withdrawn()});
    EXPECT_EQ(ValueOf("cmbQSService"), "Amberline Quotes");
}

TEST_F(OptionsHandlersTest, AListWithoutInternetServicesKeepsItsLineAndSaveStillWorks)
{
    ListTheWithdrawnServices();
    // Only the two withdrawn slots remain, so there is no internet service to fall back to. The
    // line stays at 0, and Save still closes the dialog and stores 0.
    g_iQuoteServiceCount = 2;
    g_iQuoteService = 0;
    Open();
    EXPECT_EQ(Boxes(), QStringList{Withdrawn()});
    EXPECT_EQ(Position("cmbQSService"), 0);
    // Cleared so the transcript check below sees only what Save wrote.
    transcript.clear();
    Click("cmdSave");
    EXPECT_TRUE(Gone());
    EXPECT_EQ(g_iQuoteService, 0);
    EXPECT_TRUE(transcript.contains("mail menus off")) << "slot 0 has no mail menus";
}

TEST_F(OptionsHandlersTest, ALoginTypedStaysWithItsServiceWhenTheSelectionMoves)
{
    Open();
    // The typed login is written into Foxglen's slot 7 when the selection first leaves it, for
    // Kestrel. Coming back to Foxglen reads the typed text from that slot.
    SetText("txtQSLogin", "fox-typed");
    SetText("txtQSPassword", "fox-typed-pw");
    const int kestrel = Control<QComboBox>("cmbQSService")->findText("Kestrel Futures");
    const int granite = Control<QComboBox>("cmbQSService")->findText("Granite Ticker");
    const int foxglen = Control<QComboBox>("cmbQSService")->findText("Foxglen Investor");
    Pick("cmbQSService", kestrel);
    EXPECT_EQ(ValueOf("txtQSLogin"), "kestrel-user");
    Pick("cmbQSService", granite); // no login
    EXPECT_EQ(ValueOf("txtQSLogin"), "");
    Pick("cmbQSService", foxglen);
    EXPECT_EQ(ValueOf("txtQSLogin"), "fox-typed") << "written into its slot at the first change";
    EXPECT_EQ(ValueOf("txtQSPassword"), "fox-typed-pw");
    // Passing through Kestrel left its stored login as it was.
    EXPECT_EQ(g_QuoteServices[12].Login, "kestrel-user");
    // Cancel keeps what the selection wrote.
    Click("cmdCancel");
    EXPECT_EQ(g_QuoteServices[7].Login, "fox-typed");
}

TEST_F(OptionsHandlersTest, TheOldSingleLoginMovesToItsOwnSlotOnly)
{
    // The old single login is moved on opening into slot 8, Granite, and the single globals are
    // emptied. The checks below show it lands nowhere else, and that cancelling does not undo the
    // move.
    g_sQSLogin = "legacy-user";
    g_sQSPassword = "legacy-pw";
    Open();
    Click("cmdCancel");
    EXPECT_EQ(g_QuoteServices[8].Login, "legacy-user") << "moved even when the dialog is cancelled";
    EXPECT_EQ(g_QuoteServices[8].Password, "legacy-pw");
    EXPECT_EQ(g_sQSLogin, "");
    EXPECT_EQ(g_sQSPassword, "");
    EXPECT_EQ(g_QuoteServices[0].Login, "") << "never given to the first slot";
    EXPECT_EQ(g_QuoteServices[7].Login, "fox-user") << "nor to the service shown";
}

TEST_F(OptionsHandlersTest, ASavedLoginIsNeverHandedToAnotherServiceLater)
{
    Open(); // Foxglen (slot 7) with its login
    // If Save copied slot 7's login back into the old single login, the second opening would move
    // it into Granite. The checks after the reopen rule that out.
    Click("cmdSave");
    ASSERT_TRUE(Gone());
    EXPECT_EQ(g_sQSLogin, "") << "the old single login does not take Foxglen's";
    Open();
    Click("cmdCancel");
    EXPECT_EQ(g_QuoteServices[8].Login, "") << "Granite never receives Foxglen's login";
    EXPECT_EQ(g_QuoteServices[8].Password, "");
    EXPECT_EQ(g_QuoteServices[7].Login, "fox-user");
}

// ---- Internet Connection tab

TEST_F(OptionsHandlersTest, ConnectionTypeChoosesTheUsableControls)
{
    // For each stored connection type: whether the dial-up frame, the dialer frame and the test
    // button are enabled, and the type the dialog keeps. A stored 7 has no button, so type 0's
    // controls and value apply.
    struct Case {
        qint16 stored;
        bool dun, dialer, test;
        qint16 kept;
    } cases[] = {
        {0, true, false, true, 0},
        {1, false, false, false, 1},
        {2, false, true, false, 2},
        {7, true, false, true, 0}, // outside the buttons: the first stays selected
    };
    for (const Case& c : cases) {
        g_iConnectionType = c.stored;
        frmOptions* f = Open();
        EXPECT_EQ(Enabled("frameDUN"), c.dun) << c.stored;
        EXPECT_EQ(Enabled("frameDialer"), c.dialer) << c.stored;
        EXPECT_EQ(Enabled("cmdTestConn"), c.test) << c.stored;
        EXPECT_EQ(f->m_iConnectionType, c.kept);
        Click("cmdCancel");
        ASSERT_TRUE(Gone());
    }
}

TEST_F(OptionsHandlersTest, ProxyFrameFollowsItsBox)
{
    g_bUseProxy = false;
    Open();
    EXPECT_FALSE(Enabled("frameProxy"));
    // Two clicks return the frame to disabled, so it follows every change of the box, not only the
    // first.
    Click("chkProxy");
    EXPECT_TRUE(Enabled("frameProxy"));
    Click("chkProxy");
    EXPECT_FALSE(Enabled("frameProxy"));
}

TEST_F(OptionsHandlersTest, TimeoutBelowAMinuteBecomesSixty)
{
    Open();
    auto* box = Control<QLineEdit>("txtRASTimeout");
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"45", "60"}, {"59.5", "60"}, {"abc", "60"}, {"60", "60"}, {"300", "300"}};
    for (const auto& c : cases) {
        box->setText(QString::fromLatin1(c.typed));
        Leave(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.left)) << c.typed;
    }
}

TEST_F(OptionsHandlersTest, AProxyPortOutsideTheRangeIsRefusedWhereTyped)
{
    Open();
    auto* port = Control<QLineEdit>("txtHTTPProxyPort");
    const struct {
        const char* typed;
        const char* left;
        bool refused;
    } cases[] = {
        {"0", "8080", true}, {"70000", "8080", true},   {"3128", "3128", false},
        {"", "", false},     {"65535", "65535", false}, {"65536", "65535", true},
    };
    for (const auto& c : cases) {
        transcript.clear();
        SetText("txtHTTPProxyPort", QString::fromLatin1(c.typed));
        EXPECT_EQ(port->text(), QString::fromLatin1(c.left)) << c.typed;
        EXPECT_EQ(Boxes(), c.refused ? QStringList{OptionsConnectionTab::kProxyPortText} : QStringList{}) << c.typed;
    }
    SetText("txtHTTPProxyPort", "80a8");
    EXPECT_EQ(port->text(), "808") << "letters cannot be typed";
}

// Left with a port it refuses, the proxy port box takes the focus back after
// the message, its old text selected: a correction typed at once replaces it.
TEST_F(OptionsHandlersTest, ACorrectionTypedAfterTheProxyPortMessageGoesIntoTheBox)
{
    Open();
    ShowTab("Internet Connection");
    // Ticked so the proxy frame, and the port box in it, is enabled before typing.
    Tick("chkProxy", true);
    auto* port = Control<QLineEdit>("txtHTTPProxyPort");
    SetText("txtHTTPProxyPort", "8080");
    port->setFocus();
    // Select-all makes "70000" replace "8080" instead of being added to it.
    port->selectAll();
    QTest::keyClicks(port, "70000");
    transcript.clear();

    // The user goes on to the host name box with the mouse.
    QTest::mouseClick(Control<QLineEdit>("txtHTTPProxyHostname"), Qt::LeftButton);
    ASSERT_EQ(Boxes(), QStringList{OptionsConnectionTab::kProxyPortText});
    QCoreApplication::processEvents();  // what comes before the next key
    // With a null widget, QTest sends the keys to the focus widget, so the text lands wherever the
    // dialog put the focus back. "3128" replacing "70000" shows the old text was selected.
    QTest::keyClicks(static_cast<QWidget*>(nullptr), "3128");

    EXPECT_EQ(QApplication::focusWidget(), port);
    EXPECT_EQ(port->text(), "3128");
}

// ---- Modem tab

TEST_F(OptionsHandlersTest, TheModemButtonOpensTheModemProfilesAndReturnsWhenTheyClose)
{
    Open();
    QString shown;
    // WithModal runs the click and hands the modal window that opens to the second function. That
    // function records the window's name and closes it, so the click can return.
    dialogfixtures::WithModal([&] { Click("cmdModem"); },
              [&](QWidget* modal) {
                  shown = modal->objectName();
                  modal->close();
              });
    EXPECT_EQ(shown, "frmModem");
    EXPECT_TRUE(frmOptions::Loaded()->isVisible()) << "the options stay open";
}

// ---- Direct Paging tab

TEST_F(OptionsHandlersTest, APagerIdWithDashesLosesOnlyTheDashes)
{
    g_sPagerID = "555-0123";
    Open();
    // The dashes are removed while the dialog opens, with the message shown once.
    EXPECT_EQ(Boxes(), QStringList{OptionsDirectPagingTab::kPagerIdDashText}) << "said while opening";
    EXPECT_EQ(ValueOf("txtPagerId"), "5550123");
    auto* id = Control<QLineEdit>("txtPagerId");
    const struct {
        const char* before;
        int at;
        const char* after;
        int caret;
    } cases[] = {{"5550123", 3, "5550123", 3}, {"", 0, "", 0}, {"12", 2, "12", 2}};
    for (const auto& c : cases) {
        id->setText(QString::fromLatin1(c.before));
        id->setCursorPosition(c.at);
        transcript.clear();
        QTest::keyClick(id, Qt::Key_Minus);
        EXPECT_EQ(id->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(id->cursorPosition(), c.caret);
        EXPECT_EQ(Boxes(), QStringList{OptionsDirectPagingTab::kPagerIdDashText});
    }
    id->setText("5550123");
    Click("cmdSave");
    EXPECT_EQ(g_sPagerID, "5550123");
}

TEST_F(OptionsHandlersTest, PageLengthMustBeAWholeNumberOfAtLeastOne)
{
    // A stored 0 is shown as it is, with no message, although typing 0 is refused below.
    g_iPagerMaxLength = 0;
    Open();
    EXPECT_TRUE(Boxes().isEmpty()) << "a stored 0 opens quietly";
    EXPECT_EQ(ValueOf("txtPGRMaxLength"), "0");
    const struct {
        const char* typed;
        const char* left;
        const char* box;
    } cases[] = {
        {"", "80", "Invalid Number"},      {"abc", "80", "Invalid Number"},
        {"99999", "80", "Invalid Number"}, {"0", "80", "The page length must be 1 or more."},
        {"7.9", "7.9", nullptr},           {"160", "160", nullptr},
    };
    auto* box = Control<QLineEdit>("txtPGRMaxLength");
    for (const auto& c : cases) {
        box->selectAll();
        transcript.clear();
        // Select-all makes each row's keys replace the old text. An empty row deletes the
        // selection instead.
        if (*c.typed)
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
        else
            QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.left)) << c.typed;
        const QStringList boxes = Boxes();
        // Only the last message is compared, since typing several keys can raise more than one.
        EXPECT_EQ(boxes.isEmpty() ? QString() : boxes.last(), c.box ? QString::fromLatin1(c.box) : QString())
            << c.typed;
    }
}

TEST_F(OptionsHandlersTest, DelayBelowFourSecondsBecomesFour)
{
    // Ticked so the delay box is shown. Values below 4, such as 2 and 3.9, become 4.
    g_bDigitalPager = true;
    Open();
    auto* box = Control<QLineEdit>("txtDelay");
    for (const auto& [typed, left] : {std::pair{"2", "4"}, {"3.9", "4"}, {"4", "4"}, {"10", "10"}}) {
        box->setText(QString::fromLatin1(typed));
        Leave(box);
        EXPECT_EQ(box->text(), QString::fromLatin1(left)) << typed;
    }
}

TEST_F(OptionsHandlersTest, ANumericPagerPagesOnlyOnAlarms)
{
    // Paging on alarms starts off, so the delay box is hidden and every alarm mode is disabled.
    g_bPageOnAlarms = 0;
    Open();
    EXPECT_FALSE(Shown("txtDelay"));
    EXPECT_FALSE(Enabled("optAlarm(0)")) << "alarm modes off without paging on alarms";
    // Ticking the numeric pager ticks paging on alarms and shows the delay and prefix controls. It
    // disables the text-page boxes and alarm mode 0, and leaves modes 1 and 2 usable.
    Click("chkDigital");
    EXPECT_EQ(ValueOf("chkHiLo"), "1");
    for (const char* name : {"lblDelay", "lblPrefix", "txtPrefix", "txtDelay"}) EXPECT_TRUE(Shown(name)) << name;
    for (const char* name : {"txtPGRMaxLength", "txtPGRPassword", "txtPagerId", "optAlarm(0)"})
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_TRUE(Enabled("optAlarm(1)"));
    EXPECT_TRUE(Enabled("optAlarm(2)"));
    EXPECT_EQ(ValueOf("optAlarm(2)"), "selected") << "the selected mode is left alone";
    Click("chkDigital");
    EXPECT_EQ(ValueOf("chkHiLo"), "1") << "stays ticked";
    EXPECT_TRUE(Enabled("optAlarm(0)"));
    for (const char* name : {"txtPGRMaxLength", "txtPGRPassword", "txtPagerId"}) EXPECT_TRUE(Enabled(name)) << name;
    // Clearing paging on alarms disables all three alarm modes, whatever the pager kind.
    Click("chkHiLo");
    for (const char* name : {"optAlarm(0)", "optAlarm(1)", "optAlarm(2)"}) EXPECT_FALSE(Enabled(name)) << name;
}

TEST_F(OptionsHandlersTest, ADocumentWithANumericPagerSavesPagingOnAlarms)
{
    // With a numeric pager, opening ticks paging on alarms even though 0 is stored, so Save writes
    // -1.
    g_bDigitalPager = true;
    g_bPageOnAlarms = 0;
    Open();
    EXPECT_EQ(ValueOf("chkHiLo"), "1");
    Click("cmdSave");
    EXPECT_EQ(g_bPageOnAlarms, -1);
}

// ---- Pager Data, Mail, Stock News tabs

// The Pager Data tab's line length and the SMTP Paging tab's page length: a
// number below 1 is refused when the box is left, and the box goes back to
// the last length it held. The line length is saved as a strict number (text
// that is none keeps the setting); the e-mail page length by its leading
// number, so text without one would save 0 and is refused as well.
TEST_F(OptionsHandlersTest, LengthsBelowOneAreRefused)
{
    const struct {
        const char* box;
        const char* typed;
        const char* left;
        bool refused;
    } cases[] = {
        {"txtPageLineLength", "0", "20", true},   {"txtPageLineLength", "-3", "20", true},
        {"txtPageLineLength", "0.4", "20", true}, {"txtPageLineLength", "16", "16", false},
        {"txtPageLineLength", "x", "x", false},   {"txtPageLineLength", "0", "x", true},
        {"txtSMTPMax", "0", " 160", true},        {"txtSMTPMax", "-3", " 160", true},
        {"txtSMTPMax", "", " 160", true},         {"txtSMTPMax", "x", " 160", true},
        {"txtSMTPMax", "120", "120", false},      {"txtSMTPMax", "0", "120", true},
        {"txtSMTPMax", "90 chars", "90 chars", false},
    };
    // Maps each box to the message its own tab raises, so one table covers both tabs.
    const QHash<QString, QString> messages = {{"txtPageLineLength", OptionsPagerDataTab::kLineLengthText},
                                              {"txtSMTPMax", OptionsDirectPagingTab::kPageLengthText}};
    Open();
    for (const auto& c : cases) {
        transcript.clear();
        SetText(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(Control<QLineEdit>(c.box)->text(), QString::fromLatin1(c.left)) << c.box << " " << c.typed;
        EXPECT_EQ(Boxes(), c.refused ? QStringList{messages.value(QString::fromLatin1(c.box))} : QStringList{})
            << c.box << " " << c.typed;
    }
    // The line-length box ends on "x" and the page-length box on "90 chars"; these are the values
    // Save reads.
    Click("cmdSave");
    EXPECT_EQ(g_iPageLineLength, 20) << "text that is no number leaves the setting as it was";
    EXPECT_EQ(g_iSMTPMaxLength, 90) << "the leading number";
}

TEST_F(OptionsHandlersTest, CheckBoxesSwitchTheControlsThatDependOnThem)
{
    g_bFormatPage = false;
    g_bGetNews = true;
    g_bPageNews = true;
    Open();
    for (const char* name :
         {"lblOffset", "lblLineLength", "optFormat(0)", "optFormat(1)", "txtPageOffset", "txtPageLineLength"})
        EXPECT_FALSE(Enabled(name)) << name << " without formatted paging";
    Click("chkFormatPage");
    EXPECT_TRUE(Enabled("txtPageLineLength"));

    // Clearing Get News clears and disables Page News along with both news boxes. Ticking it again
    // enables Page News, but it stays clear, so the count box stays off.
    Click("chkGetNews");
    EXPECT_EQ(ValueOf("chkPageNews"), "0");
    EXPECT_FALSE(Enabled("chkPageNews"));
    EXPECT_FALSE(Enabled("txtMaxNews"));
    EXPECT_FALSE(Enabled("txtNewsDays"));
    Click("chkGetNews");
    EXPECT_TRUE(Enabled("chkPageNews"));
    EXPECT_FALSE(Enabled("txtMaxNews")) << "until headlines are paged again";

    Click("chkGetMail");
    EXPECT_FALSE(Enabled("txtMailSize"));
    // Clearing the e-mail box disables the whole mail group. Ticking it again enables all five
    // controls, although Download Email is still clear.
    Click("chkEmail");
    for (const char* name : {"chkGetMail", "chkPageHeader", "txtMailSize", "lblIgnore1", "lblIgnore2"})
        EXPECT_FALSE(Enabled(name)) << name;
    Click("chkEmail");
    for (const char* name : {"chkGetMail", "chkPageHeader", "txtMailSize", "lblIgnore1", "lblIgnore2"})
        EXPECT_TRUE(Enabled(name)) << name << " even with Download Email clear";
}

TEST_F(OptionsHandlersTest, StoredPositionsOutsideTheirListsSelectNothing)
{
    // Each value is beyond its list or button group. The lists select nothing and save -1. The
    // button groups fall back to their first button, and Save writes 0 for the alarm mode.
    g_iOptionServerIndex = 40;
    g_iPagerBaud = 9;
    g_iAlarmMode = 5;
    g_iPageFormat = -1;
    frmOptions* f = Open();
    EXPECT_EQ(Position("cmbOption"), -1);
    EXPECT_EQ(Position("cmbPGRBaud"), -1);
    EXPECT_EQ(ValueOf("optAlarm(0)"), "selected");
    EXPECT_EQ(f->m_iAlarmMode, 0);
    EXPECT_EQ(ValueOf("optPageFormat(0)"), "selected");
    const QString pagerSettings = g_sPagerSettings;
    Click("cmdSave");
    EXPECT_EQ(g_iOptionServerIndex, -1);
    EXPECT_EQ(g_iPagerBaud, -1);
    EXPECT_EQ(g_sPagerSettings, pagerSettings) << "no line-settings text without a baud rate";
    EXPECT_EQ(g_iAlarmMode, 0);
}

// ---- General tab

TEST_F(OptionsHandlersTest, TheStartupDocumentIsPickedFromTheOpenDialog)
{
    QList<FileDialogRequest> asked;
    QString answer;
    // Records each request and returns the current answer; an empty answer acts as a cancelled
    // dialog.
    SetFileDialogHandler([&](const FileDialogRequest& r) {
        asked << r;
        return answer;
    });
    Open();
    const QString before = ValueOf("txtStartup");
    Click("cmdChange");
    EXPECT_EQ(ValueOf("txtStartup"), before) << "cancelled: nothing changes";
    answer = "/home/alice/chosen.pgr";
    Click("cmdChange");
    EXPECT_EQ(ValueOf("txtStartup"), answer);
    // Only the first request's fields are checked: an open dialog titled "Open File", starting in
    // g_sAppPath, with the document filter first and no file name filled in.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].kind, FileDialogRequest::Open);
    EXPECT_EQ(asked[0].title, "Open File");
    EXPECT_EQ(asked[0].folder, g_sAppPath);
    EXPECT_TRUE(asked[0].filter.startsWith("Quorvane Files (*.pgr)"));
    EXPECT_TRUE(asked[0].fileName.isEmpty());
}

TEST_F(OptionsHandlersTest, TickingTheTrayBoxAddsNothingUntilTheNextMinimise)
{
    g_bSystemTray = false;
    Open();
    Click("chkSystemTray");
    // Cleared so only what Save writes is searched. The setting is stored, but no tray action
    // appears in the transcript.
    transcript.clear();
    Click("cmdSave");
    EXPECT_TRUE(g_bSystemTray);
    EXPECT_FALSE(transcript.join("\n").contains("Tray")) << transcript.join("\n").toStdString();
}
