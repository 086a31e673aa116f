// The "Send Immediate Message" window: the recipient, typing, and the send
// from end to end on each road (numeric pager and the TAP pager through the
// fake modem, e-mail through aiosmtpd), each reporting what really happened:
// sent, failed or cancelled.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "dialogs/frmMessage.h"
#include "support/ActivityLines.h"
#include "support/FakeDialUp.h"
#include "support/FakeModem.h"
#include "support/MailPeers.h"
#include "update/CommRun.h"
#include "update/ProgressWindow.h"
#include "update/PagingFixture.h"
#include "update/RAS.h"

using namespace dialogfixtures;

namespace {

// The progress window, whose Cancel the user presses as soon as it shows a
// step that starts with the given text.
class CancellingProgress : public HeadlessProgressWindow {
public:
    // Arms a cancel for a new run. An empty step disarms it, and clearing m_pressed lets each case
    // cancel once.
    void CancelAt(const QString& step)
    {
        m_step = step;
        m_pressed = false;
    }
    void SetStatusText(const QString& text) override
    {
        HeadlessProgressWindow::SetStatusText(text);
        // Presses Cancel only once per arming, on the first status text that starts with the step,
        // by setting the global flag the send checks.
        if (!m_step.isEmpty() && !m_pressed && text.startsWith(m_step)) {
            g_bCancelRequested = true;
            m_pressed = true;
        }
    }

private:
    QString m_step;
    bool m_pressed = false;
};

const QString kNotSentBox = "The message was not sent.  The activity box says why.";

class MessageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from the saved fixture document. The progress window is installed as
        // the status window so that tests can watch its steps and cancel at one. A time scale of
        // 0.02 shortens the modem waits.
        LoadFixtureDocument();
        LoadRasStateNames();
        LoadRasErrorNames();
        UseTestPagingLine();
        g_bShowStatus = true;
        SetStatusWindow(&progress);
        StatusBox().setText(QString());
        SetTimeScale(0.02);
    }
    void TearDown() override
    {
        Unload(frmMessage::Loaded());
        SetStatusWindow(nullptr);
        SetTimeScale(1.0);
        // The send tests change many globals, so the start-up state is restored for the next test.
        RestoreStartupState();
    }

    // Opens the window, types text and presses Send Now.
    frmMessage* Send(const QString& text)
    {
        frmMessage* f = frmMessage::ShowMessage();
        f->txtMessage->setPlainText(text);
        // Returns the window so that the caller can check whether the send hid it.
        f->cmdSendNow->click();
        return f;
    }
    // The activity lines written so far (without their date and time).
    static QStringList ActivityLines() { return testenv::ActivityLines(); }

    testenv::ScriptedBoxes boxes;
    CancellingProgress progress;
};

} // namespace

TEST_F(MessageWindowTest, ShowsTheRecipientOfTheRoad)
{
    frmMessage* f = frmMessage::ShowMessage();
    EXPECT_EQ(f->windowTitle(), "Send Immediate Message");
    // FillSettings pads the pager user name with blanks to kPagerUserNameLength, and the label
    // keeps the blanks.
    EXPECT_EQ(f->lblUser->text(), "Jane Trader              ");
    EXPECT_EQ(f->lblChar->text(), "Number of Characters: ");
    Unload(f);
    g_bSMTPPaging = true;
    f = frmMessage::ShowMessage();
    EXPECT_EQ(f->lblUser->text(), "5551234@pager.example");
}

TEST_F(MessageWindowTest, TheRecipientFollowsTheSettingsWheneverTheWindowIsShown)
{
    frmMessage* f = frmMessage::ShowMessage();
    EXPECT_EQ(f->lblUser->text(), "Jane Trader              ");
    // Hidden, as after a send, while SMTP paging is switched on.
    f->hide();
    g_bSMTPPaging = true;
    // The hidden window is reused, not rebuilt, and its recipient label is refreshed on showing.
    EXPECT_EQ(frmMessage::ShowMessage(), f);
    EXPECT_EQ(f->lblUser->text(), "5551234@pager.example");
    // Open behind the options while they switch back to the pager.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    // Changes the setting while another window is active, so the refresh must happen when the
    // message window is brought back.
    WhileAnotherWindowIsInFront([] { g_bSMTPPaging = false; });
    EXPECT_EQ(frmMessage::ShowMessage(), f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_EQ(f->lblUser->text(), "Jane Trader              ");
}

TEST_F(MessageWindowTest, EnterGivesABlankAndTheCountFollowsTheText)
{
    frmMessage* f = frmMessage::ShowMessage();
    QTest::keyClicks(f->txtMessage, "IBM up");
    QTest::keyClick(f->txtMessage, Qt::Key_Return);
    QTest::keyClicks(f->txtMessage, "5");
    // Return and Enter each insert a blank and beep: "IBM up", blank, "5", blank makes 9
    // characters.
    QTest::keyClick(f->txtMessage, Qt::Key_Enter);
    EXPECT_EQ(f->txtMessage->toPlainText(), "IBM up 5 ");
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(f->lblChar->text(), "Number of Characters: 9");
    // Pasted line breaks become blanks as well.
    QGuiApplication::clipboard()->setText("call\r\nme\nnow");
    f->txtMessage->paste();
    EXPECT_EQ(f->txtMessage->toPlainText(), "IBM up 5 call me now");
    f->cmdClear->click();
    EXPECT_EQ(f->txtMessage->toPlainText(), "");
    EXPECT_EQ(f->lblChar->text(), "Number of Characters: 0");
}

TEST_F(MessageWindowTest, NumericPagesDialTheTextAfterThePause)
{
    g_bDigitalPager = true;
    const struct {
        qint16 delay;
        const char* dialled;
    } cases[] = {{4, "ATDP5551234,,1234567#\r"}, {5, "ATDP5551234,,1234567#\r"}, {1, "ATDP55512341234567#\r"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        testenv::FakeModem modem;
        ASSERT_TRUE(modem.started());
        g_iDigitalDelay = c.delay;
        StatusBox().setText(QString());
        frmMessage* f = Send("1234567#");
        EXPECT_TRUE(modem.transcript().contains(c.dialled)) << modem.transcript().constData();
        EXPECT_EQ(ActivityLines(), (QStringList{"Digital Pager: Message 1 Sent", "Immediate Message: Sent"}));
        EXPECT_TRUE(f->isHidden());
        // A successful send hides the window and closes the progress window.
        EXPECT_FALSE(progress.IsLoaded());
    }
    // Checked once after all three sends: none of them raised a box.
    EXPECT_TRUE(boxes.prompts().isEmpty());
    // Shown again, the window still holds the last text.
    frmMessage* f = frmMessage::ShowMessage();
    EXPECT_EQ(f->txtMessage->toPlainText(), "1234567#");
    EXPECT_EQ(f->lblChar->text(), "Number of Characters: 8");
}

TEST_F(MessageWindowTest, EachRoadReportsWhatHappened)
{
    testenv::SmtpPeer& smtp = testenv::SharedSmtp();
    ASSERT_TRUE(smtp.ok()) << smtp.errors().toStdString();
    g_sSMTPHostAddress = "127.0.0.1";
    g_sSMTPHostName = "mail.example.test";
    g_iSMTPPort = smtp.port();
    g_sSMTPFrom = "quotes@home.example.test";
    g_sSMTPDomain = "home.example.test";
    // A limit of 10 splits "IBM 101.50 MSFT 85" at a blank into "IBM 101.50" (exactly 10
    // characters) and "MSFT 85", so two SMTP messages are sent.
    g_iSMTPMaxLength = 10;

    enum Road { Numeric, Tap, Email };
    const struct Case {
        const char* name;
        Road road;
        const char* modemScript;
        bool refuseMail;
        const char* cancelAt;
        QStringList lines;
        QStringList prompts;
        // True only for cases that send; a failure or cancel leaves the window open.
        bool hidden;
    } cases[] = {
        {"numeric busy", Numeric, R"({"dials": ["BUSY"]})", false, nullptr,
         {"Digital Pager: Busy", "Immediate Message: Not Sent"}, {kNotSentBox}, false},
        {"numeric cancelled", Numeric, R"({"dials": [""]})", false, "Dialing",
         {"Digital Pager: User Cancelled", "Immediate Message: Cancelled"}, {}, false},
        {"tap sent", Tap, "{}", false, nullptr, {"Pager: Message Sent", "Immediate Message: Sent"}, {}, true},
        {"tap not acknowledged", Tap, R"({"blocks": ["NAK"]})", false, nullptr,
         {"Pager: Message was not sent.", "Immediate Message: Not Sent"}, {kNotSentBox}, false},
        {"tap cancelled", Tap, R"({"id": "none"})", false, "Connected to Paging Service",
         {"Pager: User Cancelled", "Immediate Message: Cancelled"}, {}, false},
        {"email sent", Email, nullptr, false, nullptr,
         {"SMTP Message #1 sent successfully", "SMTP Message #2 sent successfully", "Immediate Message: Sent"}, {},
         true},
        {"email refused", Email, nullptr, true, nullptr,
         {"Unable to send message: Error1 (SMTP server: 550 Requested action not taken: mailbox unavailable)",
          "Immediate Message: Not Sent"}, {kNotSentBox}, false},
        {"email cancelled", Email, nullptr, false, "Message #1 sent successfully",
         {"SMTP Message #1 sent successfully", "Immediate Message: Cancelled"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_bDigitalPager = c.road == Numeric;
        g_bSMTPPaging = c.road == Email;
        g_iDigitalDelay = 2;
        std::unique_ptr<testenv::FakeModem> modem;
        if (c.modemScript) {
            modem = std::make_unique<testenv::FakeModem>(c.modemScript);
            ASSERT_TRUE(modem->started());
        }
        smtp.reset();
        // Makes the local SMTP server answer every message with 550, which the activity line
        // quotes.
        if (c.refuseMail) smtp.rejectAll();
        // Real servers get their full time to answer.
        SetTimeScale(c.road == Email ? 1.0 : 0.02);
        // An empty step disarms the cancel for cases that run to the end.
        progress.CancelAt(c.cancelAt ? c.cancelAt : "");
        StatusBox().setText(QString());
        // Clears the recorded boxes so that prompts compares this case's boxes alone.
        boxes.clear();

        frmMessage* f = Send("IBM 101.50 MSFT 85");

        EXPECT_EQ(ActivityLines(), c.lines);
        EXPECT_EQ(boxes.prompts(), c.prompts);
        EXPECT_EQ(f->isHidden(), c.hidden);
        // Whatever the outcome, the text stays and Send Now is enabled again.
        EXPECT_EQ(f->txtMessage->toPlainText(), "IBM 101.50 MSFT 85");
        EXPECT_TRUE(f->cmdSendNow->isEnabled());
        EXPECT_FALSE(progress.IsLoaded());
        if (c.road == Email && c.hidden) {
            const auto got = smtp.accepted();
            ASSERT_EQ(got.size(), 2);
            // Each part of the split text arrives as its own body, ending in CR LF.
            EXPECT_EQ(got[0].body(), QByteArray("IBM 101.50\r\n"));
            EXPECT_EQ(got[1].body(), QByteArray("MSFT 85\r\n"));
        }
        if (c.road == Tap && c.hidden) {
            // The TAP block carries the whole text between carriage returns and ends with \x03.
            EXPECT_TRUE(modem->transcript().contains("123\rIBM 101.50 MSFT 85\r\x03"));
        }
        Unload(f);
    }
}

TEST_F(MessageWindowTest, MissingPagerSettingsAreSaidAndNothingIsSent)
{
    g_sPagerID.clear();
    frmMessage* f = Send("");
    // The specific reason comes first, then the general not-sent box, and the activity line
    // records the failure.
    EXPECT_EQ(boxes.prompts(), (QStringList{"You must define your pager ID #.", kNotSentBox}));
    EXPECT_EQ(ActivityLines(), QStringList{"Immediate Message: Not Sent"});
    EXPECT_FALSE(f->isHidden());
}

TEST_F(MessageWindowTest, EmailThroughDialUpHangsUpAfterwards)
{
    testenv::SmtpPeer& smtp = testenv::SharedSmtp();
    ASSERT_TRUE(smtp.ok()) << smtp.errors().toStdString();
    smtp.reset();
    SetTimeScale(1.0);
    testenv::FakeDialUp dialup;
    dialup.SetStepSeconds(0.01);
    dialup.AddEntry("ISP", "alice", "secret");
    // 0 selects dial-up through the RAS entry "ISP", unlike the fixture's direct connection (1).
    g_iConnectionType = 0;
    g_sRASEntry = "ISP";
    g_iRASTimeout = 30;
    g_bSMTPPaging = true;
    g_sSMTPHostAddress = "127.0.0.1";
    g_iSMTPPort = smtp.port();
    g_sSMTPFrom = "quotes@home.example.test";
    // 240 is long enough for the whole text to go as one message.
    g_iSMTPMaxLength = 240;

    frmMessage* f = Send("Call the office");

    EXPECT_EQ(smtp.accepted().size(), 1);
    EXPECT_EQ(dialup.Activations(), 1);
    // One activation and one deactivation: the send dialled up for the mail and hung up
    // afterwards.
    EXPECT_EQ(dialup.Deactivations(), 1);
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(ActivityLines().contains("Immediate Message: Sent"));
}

TEST_F(MessageWindowTest, RefusedWhileAnotherRunHoldsTheLine)
{
    testenv::FakeModem modem;
    ASSERT_TRUE(modem.started());
    // While this CommRun named "Update" exists, it holds the line, so the immediate message is
    // refused.
    CommRun update(QStringLiteral("Update"));
    progress.Show();
    frmMessage* f = Send("IBM 101.50");
    EXPECT_EQ(ActivityLines(), (QStringList{CommRunRefusedText("Immediate message"), "Immediate Message: Not Sent"}));
    // The running update keeps its progress window, and no box holds up its waits.
    EXPECT_TRUE(progress.IsVisible());
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join(" | ").toStdString();
    // The refused send never touched the modem.
    EXPECT_TRUE(modem.transcript().isEmpty());
    EXPECT_FALSE(f->isHidden());
}

// Keys typed after a send reach the message box, whether the window was hidden
// by the send and opened again or left open by a failure: neither lost on
// Clear, nor a blank that presses it and wipes the text.
TEST_F(MessageWindowTest, TypingAfterASendGoesToTheMessageBox)
{
    g_bDigitalPager = true;
    g_iDigitalDelay = 0;
    const struct {
        const char* name;
        const char* modemScript;
        bool hidden;
    } cases[] = {{"sent, opened again", "{}", true}, {"failed, left open", R"({"dials": ["BUSY"]})", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::FakeModem modem(c.modemScript);
        ASSERT_TRUE(modem.started());
        frmMessage* f = frmMessage::ShowMessage();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
        // Keys go wherever the focus is, as the user's do.
        QTest::keyClicks(static_cast<QWidget*>(nullptr), "1234");
        ASSERT_EQ(f->txtMessage->toPlainText(), "1234");
        // A real mouse click, which can move focus to the button; the later typing checks that it
        // goes back to the text.
        QTest::mouseClick(f->cmdSendNow, Qt::LeftButton);
        ASSERT_EQ(f->isHidden(), c.hidden);
        if (c.hidden) {
            EXPECT_EQ(frmMessage::ShowMessage(), f);
        }
        ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));

        QTest::keyClicks(static_cast<QWidget*>(nullptr), "56 78");

        // "1234" is kept and "56 78" appended. The blank did not press a focused button, and no
        // Clear wiped the text.
        EXPECT_EQ(f->txtMessage->toPlainText(), "123456 78");
        EXPECT_EQ(f->focusWidget(), f->txtMessage);
        Unload(f);
    }
}
