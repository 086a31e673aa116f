// The "Current Settings" panel of the main window: the four texts for a table
// of settings, a bad quote-service row, text that is shown as written, and
// the schedule and paging check boxes.
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "ShellFixture.h"
#include "model/QuoteServiceEntry.h"
#include "model/RuntimeError.h"
#include "shell/SettingsFrame.h"
#include "support/FakeDialUp.h"
#include "update/RAS.h"

using namespace shelltest;

namespace {

// Each case writes Name and Capabilities into g_QuoteServices, which outlives a test case, so the
// fixture copies the four rows first and puts them back on tear-down.
class StatusPanel : public RunningProgram {
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        // Only rows 0 to 3 are kept, so the table cases may only name services 0 to 3; the bad-row
        // case relies on the lookup refusing the index before it writes anything.
        for (int i = 0; i < 4; ++i) m_rows[i] = g_QuoteServices[i];
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) g_QuoteServices[i] = m_rows[i];
        RunningProgram::TearDown();
    }
    // The four value labels in the same order as the texts column of the table cases: server,
    // paging, connection, e-mail.
    QStringList Shown() const
    {
        const SettingsFrame* f = window->Frame2;
        return {f->lblServer->text(), f->lblPaging->text(), f->lblConnection->text(), f->lblEmail->text()};
    }

private:
    QuoteServiceEntry m_rows[4];
};

// The defaults are service 2 with capabilities 2 on a direct connection (1), with paging, SMTP
// paging and mail off; the on/off flags use -1 for on and 0 for off, the values the checks further
// down read back from the globals.
struct Settings {
    qint16 service = 2;
    qint16 capabilities = 2;
    qint16 paging = 0;
    qint16 smtp = 0;
    bool fastest = false;
    qint16 connection = 1;
    bool checkMail = false;
    qint16 getMail = 0;
    qint16 headers = 0;
};

// Names the chosen row "Service N" so the server label can be matched, and fixes the dial-up
// entry, COM port and line settings that the connection text draws on; for example {.service = 1,
// .capabilities = 0} reads back as "Service 1" and "Modem: COM2:9600,E,7,1".
void Apply(const Settings& s)
{
    g_iQuoteService = s.service;
    g_QuoteServices[s.service].Name = QStringLiteral("Service %1").arg(s.service);
    g_QuoteServices[s.service].Capabilities = s.capabilities;
    g_bPagingEnabled = s.paging;
    g_bSMTPPaging = s.smtp;
    g_bFindFastest = s.fastest;
    g_iConnectionType = s.connection;
    g_sRASEntry = QStringLiteral("Office ISP");
    g_iCommPort = 2;
    g_sQSSettings = QStringLiteral("9600,E,7,1");
    g_vntCheckMail = s.checkMail;
    g_bGetMail = s.getMail;
    g_bPageEmailHeaders = s.headers;
}

} // namespace

TEST_F(StatusPanel, TextsForATableOfSettings)
{
    // The expected texts show that the row's capabilities choose "Modem:" or "Internet:" and the
    // connection type chooses the rest. For example, capabilities 0 with connection 1 gives
    // "Modem: Direct", and connection 7 leaves nothing after the colon.
    const struct {
        const char* name;
        Settings s;
        QStringList texts;  // server, paging, connection, e-mail
    } cases[] = {
        {"paging off whatever else", {.paging = 0, .smtp = -1},
         {"Service 2", "None", "Internet: Direct", "Not checked"}},
        {"paging on, SMTP off", {.paging = -1}, {"Service 2", "Direct Dial", "Internet: Direct", "Not checked"}},
        {"paging on, SMTP on", {.paging = -1, .smtp = -1},
         {"Service 2", "SMTP Paging", "Internet: Direct", "Not checked"}},
        {"modem service on COM2", {.service = 1, .capabilities = 0},
         {"Service 1", "None", "Modem: COM2:9600,E,7,1", "Not checked"}},
        {"modem row with capabilities", {.service = 0, .capabilities = 1},
         {"Service 0", "None", "Internet: COM2:9600,E,7,1", "Not checked"}},
        {"service 3, direct", {.service = 3, .capabilities = 2, .connection = 1},
         {"Service 3", "None", "Internet: Direct", "Not checked"}},
        {"dial-up entry", {.connection = 0}, {"Service 2", "None", "Internet: Office ISP", "Not checked"}},
        {"external dialer", {.connection = 2}, {"Service 2", "None", "Internet: External Dialer", "Not checked"}},
        {"unknown connection type", {.connection = 7}, {"Service 2", "None", "Internet: ", "Not checked"}},
        {"no capabilities on an Internet row", {.capabilities = 0, .connection = 1},
         {"Service 2", "None", "Modem: Direct", "Not checked"}},
        {"fastest", {.fastest = true}, {"(Fastest)", "None", "Internet: Direct", "Not checked"}},
        {"fastest ignored for a modem service", {.service = 1, .capabilities = 0, .fastest = true},
         {"Service 1", "None", "Modem: COM2:9600,E,7,1", "Not checked"}},
        {"mail, no download", {.checkMail = true}, {"Service 2", "None", "Internet: Direct", "Notify Only"}},
        {"mail, download, service 0", {.service = 0, .capabilities = 0, .checkMail = true, .getMail = -1},
         {"Service 0", "None", "Modem: COM2:9600,E,7,1", "Notify Only"}},
        {"download, paging off", {.checkMail = true, .getMail = -1},
         {"Service 2", "None", "Internet: Direct", "Download Messages"}},
        {"download, paging on, headers", {.paging = -1, .checkMail = true, .getMail = -1, .headers = -1},
         {"Service 2", "Direct Dial", "Internet: Direct", "Download, Page MSG Header"}},
        {"download, paging on, no headers", {.paging = -1, .checkMail = true, .getMail = -1},
         {"Service 2", "Direct Dial", "Internet: Direct", "Download and Notify"}},
    };
    // Every case sets all the globals again through Apply, so a case does not depend on the ones
    // before it; SCOPED_TRACE puts the case name on any failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Apply(c.s);
        window->UpdateSettings();
        EXPECT_EQ(Shown(), c.texts);
    }
}

// A service number outside the table changes no label and tells the caller.
TEST_F(StatusPanel, ABadServiceRowChangesNothing)
{
    // The default settings give the baseline labels that each bad index must leave unchanged.
    Apply({});
    window->UpdateSettings();
    const QStringList before = Shown();
    // Paging is switched on for each bad index, so a paging label updated before the failure would
    // read "Direct Dial" instead of the stored "None".
    for (qint16 bad : {qint16(-1), qint16(13), qint16(200)}) {
        SCOPED_TRACE(bad);
        g_iQuoteService = bad;
        g_bPagingEnabled = -1;
        try {
            window->UpdateSettings();
            ADD_FAILURE() << "no error raised";
        } catch (const RuntimeError& e) {
            // Only a RuntimeError is caught; any other exception type escapes and fails the test.
            EXPECT_EQ(e.number(), RuntimeError::SubscriptOutOfRange);
        }
        EXPECT_EQ(Shown(), before);
    }
}

// Names come from files and the user: they are shown as written, never as markup.
TEST_F(StatusPanel, TextIsPlainNeverMarkup)
{
    // Connection 0 makes the connection label show the dial-up entry name, which then carries
    // markup characters and an ampersand.
    Apply({.connection = 0});
    g_sRASEntry = QStringLiteral("<b>Office</b> & <a href=\"x\">ISP</a>");
    g_QuoteServices[2].Name = QStringLiteral("<i>Amber</i>");
    window->UpdateSettings();
    EXPECT_EQ(window->Frame2->lblConnection->text(), "Internet: " + g_sRASEntry);
    EXPECT_EQ(window->Frame2->lblServer->text(), "<i>Amber</i>");
    // Every label in the frame, captions included, must use plain text; the object name in the
    // message says which label failed.
    for (QLabel* l : window->Frame2->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
}

TEST_F(StatusPanel, CaptionsOfTheFrame)
{
    EXPECT_EQ(window->Frame2->title(), "Current Settings");
    QStringList captions;
    // Captions are the labels without an object name, since the value labels are named; they are
    // compared in findChildren order.
    for (QLabel* l : window->Frame2->findChildren<QLabel*>())
        if (l->objectName().isEmpty()) captions << l->text();
    EXPECT_EQ(captions, (QStringList{"Default Server:", "Paging:", "Connection:", "Email:"}));
}

// The check boxes are the switches; each click marks the document changed.
TEST_F(StatusPanel, ScheduleAndPagingCheckBoxes)
{
    // Both switches start off; SyncEnableSwitches brings the check boxes and menus to those
    // values, and the modified flag is cleared, so only the click can set it.
    Apply({});
    g_bPagingEnabled = 0;
    g_bScheduleEnabled = 0;
    window->SyncEnableSwitches();
    window->UpdateSettings();
    g_bDocumentModified = 0;

    QTest::mouseClick(window->chkPageEnable, Qt::LeftButton);
    EXPECT_EQ(g_bPagingEnabled, -1);
    EXPECT_TRUE(window->mnuEnablePaging->isChecked());
    EXPECT_EQ(window->Frame2->lblPaging->text(), "Direct Dial");
    EXPECT_EQ(g_bDocumentModified, -1);

    // Run Schedule on starts the minute timer; off leaves it running.
    window->tmrMinute.stop();
    g_bDocumentModified = 0;
    QTest::mouseClick(window->chkScheduleEnable, Qt::LeftButton);
    EXPECT_EQ(g_bScheduleEnabled, -1);
    EXPECT_TRUE(window->mnuEnableSchedule->isChecked());
    EXPECT_TRUE(window->tmrMinute.isActive());
    EXPECT_EQ(g_bDocumentModified, -1);
    // The second click turns the schedule off again and unchecks the menu, but does not stop the
    // timer.
    QTest::mouseClick(window->chkScheduleEnable, Qt::LeftButton);
    EXPECT_EQ(g_bScheduleEnabled, 0);
    EXPECT_FALSE(window->mnuEnableSchedule->isChecked());
    EXPECT_TRUE(window->tmrMinute.isActive());
}

// Dialling where dial-up networking is missing switches the document to the
// direct connection: the panel names the connection the next update uses at once.
TEST_F(StatusPanel, FollowsASwitchToTheDirectConnectionAtOnce)
{
    // Starts on the dial-up entry; with the fake dial-up reporting no networking, RASDial fails
    // and must itself set the direct connection and refresh the label, without a further
    // UpdateSettings call.
    Settings s;
    s.connection = 0;
    Apply(s);
    window->UpdateSettings();
    ASSERT_EQ(window->Frame2->lblConnection->text(), "Internet: Office ISP");
    testenv::FakeDialUp dialup;
    dialup.SetAvailable(false);
    EXPECT_FALSE(RASDial(LoadRas()->CIRAS1));
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_EQ(window->Frame2->lblConnection->text(), "Internet: Direct");
}
