// Trying the settings out from the options dialog: the phone-book list and an
// entry's login from the (scripted) dial-up service, Test Connection, and
// Test Page by each road — numeric and alphanumeric through the fake modem on
// a pseudo-terminal, and by e-mail through a real SMTP server — each when it
// succeeds and when it fails.
#include "OptionsTestBase.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "platform/Wait.h"
#include "support/ActivityLines.h"
#include "support/FakeDialUp.h"
#include "support/FakeModem.h"
#include "support/MailPeers.h"
#include "update/CommRun.h"
#include "model/UpdateSettings.h"
#include "update/RAS.h"

using namespace optionstest;
using testenv::ActivityLines;
using testenv::FakeDialUp;

namespace {
const QString kConnected = "Successful Connection!";
const QString kNotConnected = "Failed to Connect...";
// The failure box with the reasons the dialling wrote in the activity box.
QString NotConnectedBecause(const QStringList& why)
{
    return kNotConnected + "\n\n" + why.join('\n');
}
const QString kDialUpMissing = NotConnectedBecause({"Error in RASDial:339", kSwitchedToDirectText});
const QString kNumericSent = "You should receive the page 01-2-1234 shortly...";
const QString kSent = "You should receive the page: This is a test message from Quorvane...";
const QString kNotSent = "The test page could not be sent. The activity box says why.";

} // namespace

class OptionsTrialsTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        LoadRasStateNames();
        LoadRasErrorNames();
        UnloadRas();
        dialup.AddEntry("Lakeside ISP", "dialer", "dial-secret");
        dialup.AddEntry("Mobile Broadband", "mobile", "mobile-pw");
        g_bShowStatus = false;
        g_iRetries = 0;
        g_iRetryDelay = 1;
        g_iCommPort = 2;
        // Dial-up pauses of 30 s become 60 ms, the modem's seconds 20 ms.
        SetTimeScale(0.002);
    }
    void TearDown() override
    {
        OptionsTest::TearDown();
        SetTimeScale(1.0);
        UnloadRas();
    }

    FakeDialUp dialup;
};

// ---- the phone book and Test Connection

TEST_F(OptionsTrialsTest, ThePhoneBookIsListedOnlyForDialUpNetworking)
{
    Open();
    auto* entries = Control<QComboBox>("cmbEntries");
    ASSERT_EQ(entries->count(), 2);
    EXPECT_EQ(entries->itemText(0), "Lakeside ISP");
    EXPECT_EQ(entries->itemText(1), "Mobile Broadband");
    EXPECT_EQ(entries->currentText(), "Lakeside ISP");
    Click("cmdCancel");
    ASSERT_TRUE(Gone());

    g_iConnectionType = 1;
    Open();
    EXPECT_EQ(Control<QComboBox>("cmbEntries")->count(), 0);
    Click("optRASType(0)");
    EXPECT_TRUE(Control("cmdTestConn")->isEnabled());
    EXPECT_EQ(Control<QComboBox>("cmbEntries")->count(), 0) << "choosing dial-up does not fill it";
}

TEST_F(OptionsTrialsTest, PickingAnEntryTakesItsLogin)
{
    for (bool popUserKnown : {true, false}) {
        g_sPOPUserName = popUserKnown ? "alice" : "";
        g_sPOPPassword = popUserKnown ? "pop-secret" : "";
        Open();
        Pick("cmbEntries", 1);
        EXPECT_EQ(ValueOf("txtRASUserName"), "mobile");
        EXPECT_EQ(ValueOf("txtRASPassword"), "mobile-pw");
        EXPECT_EQ(ValueOf("txtPOPUserName"), popUserKnown ? "alice" : "mobile");
        EXPECT_EQ(ValueOf("txtPOPPassword"), popUserKnown ? "pop-secret" : "mobile-pw");
        Click("cmdCancel");
        ASSERT_TRUE(Gone());
    }
}

TEST_F(OptionsTrialsTest, TestConnectionDialsWhatTheDialogShowsAndHangsUp)
{
    Open();
    Pick("cmbEntries", 1);
    Click("cmdTestConn");
    EXPECT_EQ(dialup.Calls(), (QStringList{"activate Mobile Broadband user mobile", "deactivate Mobile Broadband"}));
    EXPECT_EQ(dialup.LastPassword(), "mobile-pw");
    EXPECT_EQ(Boxes(), QStringList{kConnected});
    EXPECT_TRUE(ActivityLines().contains("Internet: Connection established..."));
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded()) << "the hang-up unloads the progress window";
    // The stored settings are the document's until Save.
    EXPECT_EQ(g_sRASEntry, "Lakeside ISP");
    EXPECT_EQ(g_sRASUserName, "dialer");
    EXPECT_EQ(g_sRASPassword, "dial-secret");
    EXPECT_TRUE(Control("cmdSave")->isEnabled());
}

TEST_F(OptionsTrialsTest, AFailedTestConnectionSaysSoAndKeepsTheSettings)
{
    dialup.Script({FakeDialUp::BadPassword});
    Open();
    SetText("txtRASPassword", "wrong");
    Click("cmdTestConn");
    // The reason is in the box, not only in the activity box behind the dialog.
    EXPECT_EQ(Boxes(), QStringList{NotConnectedBecause({"Error: ERROR_AUTHENTICATION_FAILURE",
                                                         "Unable to connect to the internet."})});
    EXPECT_TRUE(ActivityLines().contains("Internet: Connection was not established..."));
    EXPECT_EQ(dialup.LastPassword(), "wrong");
    EXPECT_EQ(g_sRASEntry, "Lakeside ISP");
    EXPECT_EQ(g_sRASUserName, "dialer");
    EXPECT_EQ(g_sRASPassword, "dial-secret");
    EXPECT_TRUE(dialup.Active().isEmpty());
    EXPECT_FALSE(StatusBox().text().contains("wrong")) << "the password is never written";
}

// "Use Dial-Up Networking" chosen on the tab but not saved yet: the entry
// the tab shows is dialled all the same, the progress window goes with the
// hang-up, and the stored connection stays what it was until Save.
TEST_F(OptionsTrialsTest, TestConnectionTriesTheDialUpChoiceOnScreen)
{
    g_bShowStatus = true;
    for (qint16 stored : {qint16(1), qint16(2)}) {
        SCOPED_TRACE(stored);
        g_iConnectionType = stored;
        const qsizetype before = dialup.Calls().size();
        transcript.clear();
        Open();
        Click("optRASType(0)");
        SetText("txtRASUserName", "mobile");
        SetText("txtRASPassword", "mobile-pw");
        Click("cmdTestConn");
        EXPECT_EQ(dialup.Calls().mid(before), (QStringList{"activate Lakeside ISP user mobile", "deactivate Lakeside ISP"}));
        EXPECT_EQ(Boxes(), QStringList{kConnected});
        EXPECT_FALSE(HeadlessStatusWindow().IsLoaded()) << "no empty progress window stays behind";
        EXPECT_EQ(g_iConnectionType, stored);
        EXPECT_EQ(g_sRASUserName, "dialer");
        EXPECT_TRUE(Control<QAbstractButton>("optRASType(0)")->isChecked());
        Click("cmdCancel");
        ASSERT_TRUE(Gone());
        EXPECT_EQ(g_iConnectionType, stored);
    }
}

TEST_F(OptionsTrialsTest, TestConnectionWithoutDialUpNetworkingShowsTheSwitchAndSaveKeepsIt)
{
    dialup.SetAvailable(false); // as with no NetworkManager on the bus
    Open();
    ASSERT_TRUE(Control<QAbstractButton>("optRASType(0)")->isChecked());
    Click("cmdTestConn");
    EXPECT_EQ(Boxes(), QStringList{kDialUpMissing});
    EXPECT_TRUE(ActivityLines().contains("Error in RASDial:339"));
    EXPECT_EQ(g_iConnectionType, 1) << "switched to the direct connection";
    // The tab shows the switch: the direct connection chosen, nothing to dial.
    EXPECT_TRUE(Control<QAbstractButton>("optRASType(1)")->isChecked());
    EXPECT_FALSE(Control<QAbstractButton>("optRASType(0)")->isChecked());
    EXPECT_FALSE(Control("cmdTestConn")->isEnabled());
    EXPECT_FALSE(Control("frameDUN")->isEnabled());
    EXPECT_EQ(frmOptions::Loaded()->m_iConnectionType, 1);
    Click("cmdSave");
    ASSERT_TRUE(Gone());
    EXPECT_EQ(g_iConnectionType, 1) << "Save keeps the switch instead of storing dial-up again";
    EXPECT_TRUE(dialup.Calls().isEmpty());
}

// The switch is made at once: Cancel in the dialog does not take it back, and
// the main window's status panel was told when it happened.
TEST_F(OptionsTrialsTest, TheSwitchToTheDirectConnectionStaysAfterCancelAndThePanelIsTold)
{
    dialup.SetAvailable(false);
    Open();
    transcript.clear();
    Click("cmdTestConn");
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_TRUE(transcript.contains("UpdateSettings")) << transcript.join("\n").toStdString();
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
    Click("cmdCancel");
    ASSERT_TRUE(Gone());
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_TRUE(g_bDocumentModified) << "saving the document keeps the switch";
}

// With the direct connection stored, trying dial-up on the tab where it is
// missing puts the tab back on the direct connection; the document holds what
// it held, so it is not marked changed.
TEST_F(OptionsTrialsTest, ATrialOfDialUpWhereItIsMissingLeavesADirectDocumentUnchanged)
{
    dialup.SetAvailable(false);
    g_iConnectionType = 1;
    g_bDocumentModified = 0;
    Open();
    Click("optRASType(0)");
    Click("cmdTestConn");
    EXPECT_EQ(Boxes(), QStringList{kDialUpMissing});
    EXPECT_TRUE(Control<QAbstractButton>("optRASType(1)")->isChecked());
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_FALSE(g_bDocumentModified);
    Click("cmdCancel");
    ASSERT_TRUE(Gone());
    EXPECT_FALSE(g_bDocumentModified);
}

TEST_F(OptionsTrialsTest, TestsWaitWhileAnUpdateRuns)
{
    Open();
    CommRun update("Update");
    Click("cmdTestConn");
    Click("cmdTestPage");
    EXPECT_TRUE(dialup.Calls().isEmpty()) << "the update's connection is left alone";
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_TRUE(ActivityLines().contains(CommRunRefusedText("Test Connection")));
    EXPECT_TRUE(ActivityLines().contains(CommRunRefusedText("Test Page")));
}

// ---- Test Page: numeric

TEST_F(OptionsTrialsTest, ANumericTestPageDialsOnePausePerTwoSecondsOfDelay)
{
    g_bDigitalPager = false; // the dialog's box decides, not the setting
    SetTimeScale(0.005);
    testenv::FakeModem modem(R"({"dials": [""]})");
    ASSERT_TRUE(modem.started());
    const struct {
        const char* delay;
        const char* prefix;
        const char* dialled;
    } cases[] = {
        {"8", "99", "ATDT18005550199,,,,9901*2*1234#"}, {"5", "99", "ATDT18005550199,,9901*2*1234#"}, // 2.5 goes to 2
        {"7", "99", "ATDT18005550199,,,,9901*2*1234#"},                                               // 3.5 goes to 4
        {"1", "99", "ATDT180055501999901*2*1234#"},     {"8", "", "ATDT18005550199,,,,01*2*1234#"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialled);
        expected << QString::fromLatin1(c.dialled);
        g_sDigitalPrefix = QString::fromLatin1(c.prefix);
        Open();
        Click("chkDigital");
        Control<QLineEdit>("txtDelay")->setText(QString::fromLatin1(c.delay));
        transcript.clear();
        Click("cmdTestPage");
        EXPECT_EQ(Boxes(), QStringList{kNumericSent});
        EXPECT_EQ(g_iDigitalDelay, QString::fromLatin1(c.delay).toShort()) << "kept without Save";
        EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
        Click("cmdCancel");
        ASSERT_TRUE(Gone());
    }
    QStringList dialled;
    for (const QString& command : QString::fromLatin1(modem.transcript()).split('\r'))
        if (command.startsWith("ATDT")) dialled << command;
    EXPECT_EQ(dialled, expected);
}

TEST_F(OptionsTrialsTest, AFailedNumericTestPageIsNotReportedAsSent)
{
    SetTimeScale(0.02);
    testenv::FakeModem modem(R"({"dials": ["NO DIALTONE"]})");
    ASSERT_TRUE(modem.started());
    Open();
    Click("chkDigital");
    Click("cmdTestPage");
    EXPECT_EQ(Boxes(), QStringList{kNotSent});
    EXPECT_TRUE(ActivityLines().contains("Digital Pager: No Dialtone")) << ActivityLines().join("|").toStdString();
}

// ---- Test Page: alphanumeric through the paging centre

TEST_F(OptionsTrialsTest, AnAlphanumericTestPageGoesThroughThePagingCentre)
{
    g_bSMTPPaging = false;
    g_bDigitalPager = true; // cleared in the dialog: the dialog's box decides
    SetTimeScale(0.02);
    {
        testenv::FakeModem modem;
        ASSERT_TRUE(modem.started());
        Open();
        Click("chkDigital");
        Click("cmdTestPage");
        EXPECT_EQ(Boxes(), QStringList{kSent});
        EXPECT_TRUE(modem.transcript().contains("5550123\rThis is a test message from Quorvane...\r"))
            << modem.transcript().toStdString();
        EXPECT_TRUE(ActivityLines().contains("Pager: Message Sent"));
    }
    {
        testenv::FakeModem busy(R"({"dials": ["BUSY"]})");
        ASSERT_TRUE(busy.started());
        transcript.clear();
        Click("cmdTestPage");
        EXPECT_EQ(Boxes(), QStringList{kNotSent});
    }
}

// ---- Test Page: by e-mail

class OptionsMailPageTest : public OptionsTrialsTest {
protected:
    void SetUp() override
    {
        OptionsTrialsTest::SetUp();
        ASSERT_TRUE(smtp().ok()) << smtp().errors().toStdString();
        smtp().reset();
        SetTimeScale(1.0); // a real server gets the controls' full time
        g_bSMTPPaging = true;
        g_sSMTPHostAddress = "127.0.0.1";
        g_iSMTPPort = smtp().port();
    }
    static testenv::SmtpPeer& smtp() { return testenv::SharedSmtp(); }
};

TEST_F(OptionsMailPageTest, ByDirectConnectionNothingIsDialled)
{
    g_iConnectionType = 1;
    Open();
    Control<QLineEdit>("txtSMTPRecipient")->setText("not-saved@example.test");
    Click("cmdTestPage");
    EXPECT_EQ(Boxes(), QStringList{kSent});
    const auto got = smtp().accepted();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].body(), "This is a test message from Quorvane...\r\n");
    EXPECT_EQ(got[0].rcptTos, QStringList{"5550101@pager.example.test"}) << "the stored recipient";
    EXPECT_TRUE(dialup.Calls().isEmpty());
}

TEST_F(OptionsMailPageTest, ByDialUpTheConnectionIsHungUpAfterwards)
{
    dialup.SetStepSeconds(0.01);
    Open();
    Click("cmdTestPage");
    EXPECT_EQ(Boxes(), QStringList{kSent});
    EXPECT_EQ(smtp().accepted().size(), 1);
    EXPECT_EQ(dialup.Calls(), (QStringList{"activate Lakeside ISP user dialer", "deactivate Lakeside ISP"}));
}

TEST_F(OptionsMailPageTest, ARefusedTestPageIsNotReportedAsSent)
{
    g_iConnectionType = 1;
    smtp().rejectAll();
    Open();
    Click("cmdTestPage");
    EXPECT_EQ(Boxes(), QStringList{kNotSent});
    EXPECT_TRUE(smtp().accepted().isEmpty());
}
