// The menu's mail check run (connect, check, hang up) against a real Dovecot
// and a scripted dial-up service, its transcript, the guard against a second
// network run, the forwarding of the mail it finds, and the mail notice.
#include <QRegularExpression>
#include <QTimer>

#include "MailFixture.h"
#include "support/FakeDialUp.h"
#include "support/MailPeers.h"
#include "update/CommRun.h"
#include "update/MailCheck.h"
#include "update/MailControls.h"
#include "update/MinuteTimer.h"
#include "update/SMTP.h"
#include "update/StartupState.h"

using testenv::FakeDialUp;
using testenv::TestMail;

namespace {
// Builds test message i with i in the sender, subject and message id, and as the two-digit minute
// of its date, so 3 becomes "03".
TestMail mail(int i)
{
    TestMail m;
    m.from = QStringLiteral("Broker <desk%1@broker.example.test>").arg(i);
    m.subject = QStringLiteral("Fill report %1").arg(i);
    m.messageId = QStringLiteral("<fill%1@broker.example.test>").arg(i);
    m.date = QStringLiteral("Wed, 03 Jan 2024 15:%1:00 +0000").arg(i, 2, 10, QChar('0'));
    m.body = QStringLiteral("Filled %1 lots.\r\n").arg(i);
    return m;
}
} // namespace

// Adds to the mail fixture the dial-up settings, a scripted service with the "ISP" entry, and a
// record of the minute timer's start and stop requests.
class MailCheckRunTest : public MailTest {
protected:
    static testenv::DovecotPeer& dovecot() { return testenv::SharedDovecot(); }

    void SetUp() override
    {
        MailTest::SetUp();
        // Empties the mailbox and points the mail settings at Dovecot; errors() explains a server
        // that did not start.
        ASSERT_TRUE(UseDovecot().ok()) << dovecot().errors().toStdString();
        g_iConnectionType = 0;
        g_sRASEntry = "ISP";
        g_sRASUserName = "alice";
        g_sRASPassword = "ras-Secret-55";
        g_iRASTimeout = 60;
        dialup.AddEntry("ISP", "alice", "ras-Secret-55");
        // A short step between scripted events keeps each dial fast.
        dialup.SetStepSeconds(0.01);
        ResetMinuteTimer();
        // Each stop or start request is recorded in timer, so tests can check the run held the
        // timer and gave it back.
        SetMinuteTimerControl([this](bool run) { timer << (run ? "start" : "stop"); });
    }
    void TearDown() override
    {
        // Reset again so the next test starts with a free timer.
        ResetMinuteTimer();
        UnloadRas();
        MailTest::TearDown();
    }

    FakeDialUp dialup;
    QStringList timer;
};

TEST_F(MailCheckRunTest, DialsChecksAndHangsUpWithTheTimerHeldMeanwhile)
{
    dovecot().addMessage(mail(1));

    // True here and in every other call in this file.
    CheckMailAndPage(true);

    EXPECT_EQ(ActivityLines(), (QStringList{"Connecting to ISP", "Internet: Connection established...",
                                            "Checking Mail...", "Internet: Mail Retrieved"}));
    EXPECT_EQ(g_iMailCount, 1);
    // The subject is stored lower-cased.
    EXPECT_EQ(Row(1).Subject, "fill report 1");
    EXPECT_EQ(dialup.Calls(), (QStringList{"activate ISP user alice", "deactivate ISP"}));
    // The timer is stopped before the connect and started again after the hang-up.
    EXPECT_EQ(timer, (QStringList{"stop", "start"}));
    EXPECT_TRUE(MinuteTimerFree());
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
    EXPECT_FALSE(CommRunActive());
}

TEST_F(MailCheckRunTest, NoConnectionSaysSoHangsUpAndGivesTheTimerBack)
{
    // Every dial is refused, so the run never reaches the check.
    dialup.Script({FakeDialUp::BadPassword});
    // A preset row that a run which never checked mail must leave as it is.
    g_MailMessages[1].Subject = "kept";
    // The three 30 s pauses take 60 ms each.
    SetTimeScale(0.002);  // four dials 30 s apart

    CheckMailAndPage(true);

    EXPECT_EQ(ActivityLines().last(), "Internet: Connection was not established...");
    EXPECT_FALSE(ActivityLines().contains("Checking Mail..."));
    EXPECT_EQ(Row(1).Subject, "kept");
    // A failed connection still gives the timer back.
    EXPECT_EQ(timer, (QStringList{"stop", "start"}));
    EXPECT_FALSE(HeadlessStatusWindow().IsLoaded());
}

TEST_F(MailCheckRunTest, RefusedWhileAnUpdateRunsAndTheUpdatesConnectionStaysUp)
{
    dialup.SetUp("ISP");  // the update's connection
    {
        // Holds the Update run for the length of this block; the checks after it run once it has
        // ended.
        CommRun update(QStringLiteral("Update"));
        CheckMailAndPage(true);
    }
    EXPECT_EQ(ActivityLines(), QStringList{"Mail check refused: Update is in progress."});
    EXPECT_TRUE(dialup.Calls().isEmpty());
    // The refused check did not hang up the update's connection.
    EXPECT_EQ(dialup.Active(), QStringList{"ISP"});
    // The timer was never touched.
    EXPECT_TRUE(timer.isEmpty());
    EXPECT_TRUE(Traffic().isEmpty());
}

TEST_F(MailCheckRunTest, AnUpdateAskedForDuringTheCheckIsRefused)
{
    dovecot().addMessage(mail(1));
    // The schedule or the toolbar asks for an update while the check waits for the server.
    QString refused;
    QTimer ask;
    // Tries only once, and only while the check's own run is active; a refused update returns
    // false from okOrReport() after writing its reason.
    QObject::connect(&ask, &QTimer::timeout, [&] {
        if (!refused.isEmpty() || !CommRunActive()) return;
        CommRun update(QStringLiteral("Update"));
        if (!update.okOrReport()) refused = ActivityLines().last();
    });
    ask.start(1);

    CheckMailAndPage(true);

    EXPECT_EQ(refused, "Update refused: Mail check is in progress.");
    EXPECT_TRUE(ActivityLines().contains("Internet: Mail Retrieved"));
    // The refused update did not hang up anything.
    EXPECT_EQ(dialup.Deactivations(), 1);  // only the check's own hang-up
}

TEST_F(MailCheckRunTest, TheActivityAndTrafficOfAWholeCheck)
{
    // Direct, so the transcript holds only the POP exchange.
    g_iConnectionType = 1;  // direct
    // A limit of 1 lets message 1 through and skips message 2, which is padded to 2000.
    g_lMailSize = 1;
    const TestMail small = mail(1);
    TestMail large = mail(2);
    large.padTo = 2000;
    dovecot().addMessage(small);
    dovecot().addMessage(large);
    const QByteArray smallBytes = small.bytes();
    const QByteArray largeBytes = large.bytes();
    const QString n1 = QString::number(smallBytes.size());
    const QString n2 = QString::number(largeBytes.size());
    // The header block up to and including the blank line, which is what "TOP n 0" returns.
    const QString head1 = QString::fromLatin1(smallBytes.left(smallBytes.indexOf("\r\n\r\n") + 4));
    const QString head2 = QString::fromLatin1(largeBytes.left(largeBytes.indexOf("\r\n\r\n") + 4));

    CheckMailAndPage(true);

    QString transcript = "Activity:\r\n" + ActivityLines().join("\r\n") + "\r\nTraffic:\r\n" + Traffic();
    // The unique ids are the server's own: in the listing, and nowhere else,
    // only their place is compared.
    const QString listingStart = "POP Packet Sent: UIDL\r\nPOP Recv: +OK\r\n";
    // Each listing line's id, made of printable non-space ASCII, becomes "<id>", so "1 xyz" reads
    // "1 <id>". If no listing is found, end stays at -1, the text is left as it is, and the
    // comparison shows the whole transcript.
    const qsizetype at = transcript.indexOf(listingStart);
    const qsizetype begin = at + listingStart.size();
    const qsizetype end = at < 0 ? -1 : transcript.indexOf("\r\n.\r\n", begin);
    if (end > begin) {
        QStringList listing = transcript.mid(begin, end - begin).split("\r\n");
        for (QString& line : listing) line.replace(QRegularExpression("^(\\d+) [\\x21-\\x7e]+$"), "\\1 <id>");
        transcript.replace(begin, end - begin, listing.join("\r\n"));
    }
    const QString expected = "Activity:\r\n"
                             "Internet: Connection established...\r\n"
                             "Checking Mail...\r\n"
                             "Internet: Mail Retrieved\r\n"
                             "Message #2 was skipped due to size.\r\n"
                             "Traffic:\r\n"
                             "POP Recv: +OK Dovecot (Debian) ready.\r\n"
                             "POP Packet Sent: USER tester\r\n"
                             "POP Recv: +OK\r\n"
                             "POP Packet Sent: PASS ****\r\n"
                             "POP Recv: +OK Logged in.\r\n"
                             "POP Packet Sent: STAT\r\n"
                             "POP Recv: +OK 2 " + QString::number(smallBytes.size() + largeBytes.size()) + "\r\n"
                             // One listing of every message's id.
                             "POP Packet Sent: UIDL\r\n"
                             "POP Recv: +OK\r\n1 <id>\r\n2 <id>\r\n.\r\n"
                             "TCP Packet Sent: TOP 1 0\r\n"
                             "POP Recv: +OK\r\n" + head1 + ".\r\n"
                             "POP Packet Sent: LIST 1\r\n"
                             "POP Recv: +OK 1 " + n1 + "\r\n"
                             "POP Packet Sent: RETR 1\r\n"
                             "POP Recv: +OK " + n1 + " octets\r\n" + QString::fromLatin1(smallBytes) + ".\r\n"
                             "TCP Packet Sent: TOP 2 0\r\n"
                             "POP Recv: +OK\r\n" + head2 + ".\r\n"
                             "POP Packet Sent: LIST 2\r\n"
                             "POP Recv: +OK 2 " + n2 + "\r\n"
                             "POP Packet Sent: QUIT\r\n"
                             "POP Recv: +OK Logging out.\r\n"
                             "POP Socket Closed...: \r\n";
    // Compared as std::string so a mismatch prints both texts.
    EXPECT_EQ(transcript.toStdString(), expected.toStdString());
    // The POP password is only ever sent masked.
    EXPECT_FALSE(transcript.contains(dovecot().password()));
}

TEST_F(MailCheckRunTest, EachNewMailIsForwardedOnceAcrossChecksAndRenumbering)
{
    testenv::SmtpPeer& smtp = testenv::SharedSmtp();
    ASSERT_TRUE(smtp.ok());
    smtp.reset();
    g_iConnectionType = 1;
    g_sSMTPHostAddress = "127.0.0.1";
    g_iSMTPPort = smtp.port();
    g_sSMTPRecipient = "pager@example.test";
    g_sSMTPFrom = "quotes@example.test";
    g_iSMTPMaxLength = 240;
    g_iQuoteService = 2;
    g_bPageEmailHeaders = true;
    // Returns the trimmed bodies the SMTP peer accepted, then clears the peer, so each call sees
    // only new mail.
    auto forwarded = [&] {
        QStringList out;
        for (const testenv::SmtpEnvelope& e : smtp.accepted()) out << QString::fromLatin1(e.body()).trimmed();
        smtp.reset();
        return out;
    };
    QStringList names;
    // The server's names for the messages are kept so one can be removed later.
    for (int i = 1; i <= 3; ++i) names << dovecot().addMessage(mail(i));

    CheckMailAndPage(true);
    SendEmailPages(CISMTP1());
    // With headers on, each page is the lower-cased date, sender and subject, joined by "|".
    EXPECT_EQ(forwarded(),
              (QStringList{"wed, 03 jan 2024 15:01:00 +0000|From:broker <desk1@broker.example.test>|Subject:fill report 1",
                           "wed, 03 jan 2024 15:02:00 +0000|From:broker <desk2@broker.example.test>|Subject:fill report 2",
                           "wed, 03 jan 2024 15:03:00 +0000|From:broker <desk3@broker.example.test>|Subject:fill report 3"}));

    // The next update: nothing new.
    CheckMailAndPage(true);
    SendEmailPages(CISMTP1());
    // A second check finds the same mail and forwards nothing.
    EXPECT_TRUE(forwarded().isEmpty());

    // The first message is deleted elsewhere and a new one comes: only the new one goes out.
    dovecot().removeMessage(names[0]);
    dovecot().addMessage(mail(4));
    CheckMailAndPage(true);
    SendEmailPages(CISMTP1());
    EXPECT_EQ(forwarded(), QStringList{"wed, 03 jan 2024 15:04:00 +0000|From:broker <desk4@broker.example.test>|Subject:fill report 4"});
}

TEST(MailNoticeTest, TheNoticeInFrontOfThePage)
{
    // A plain test with no fixture, so it restores the start-up values itself, both before and
    // after.
    RestoreStartupState();
    // Service 2 shows this count inside the notice.
    g_iPOPMessageCount = 3;
    struct Case {
        bool waiting;
        int service;
        bool formatted;
        const char* expected;
    } cases[] = {
        {false, 2, false, "IBM 101.5"},
        {true, 2, false, "<EMAIL 3> IBM 101.5"},
        {true, 2, true, "<EMAIL 3>,IBM 101.5"},
        {true, 1, false, "<EMAIL> IBM 101.5"},
        {true, 0, true, "<EMAIL> ,IBM 101.5"},
    };
    // Mail not waiting leaves the text as it is; formatting puts a comma before the quote, and
    // services 1 and 0 show no count.
    for (const Case& c : cases) {
        g_bMailWaiting = c.waiting;
        g_iQuoteService = static_cast<qint16>(c.service);
        g_bFormatPage = c.formatted;
        QString text = "IBM 101.5";
        EXPECT_EQ(AddEmailNotice(text), c.expected);
        // The text is changed in place as well as returned.
        EXPECT_EQ(text, c.expected);
    }
    // The start-up values are restored so later tests do not see the mail flags set here.
    RestoreGlobalStartupValues();
    RestoreUpdateStartupValues();
}
