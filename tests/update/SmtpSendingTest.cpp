// E-mail pages and mail forwarding against a real SMTP server (aiosmtpd with a
// handler that stores every message) on 127.0.0.1.
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include "MailFixture.h"
#include "platform/SerialComm.h"
#include "platform/SmtpControl.h"
#include "support/FakeDialUp.h"
#include "support/MailPeers.h"
#include "support/PeerProcess.h"
#include "support/TestEnv.h"
#include "update/MailControls.h"
#include "update/PAGER.h"
#include "update/RAS.h"
#include "update/SMTP.h"

using testenv::SmtpEnvelope;
using testenv::SmtpPeer;

class SmtpTest : public MailTest {
protected:
    static SmtpPeer& smtp() { return testenv::SharedSmtp(); }

    void SetUp() override
    {
        MailTest::SetUp();
        ASSERT_TRUE(smtp().ok()) << smtp().errors().toStdString();
        smtp().reset();
        g_iConnectionType = 1;  // direct: nothing to dial
        g_sSMTPHostAddress = "127.0.0.1";
        g_sSMTPHostName = "mail.example.test";
        g_iSMTPPort = smtp().port();
        g_sSMTPRecipient = "5551234@pager.example.test";
        g_sSMTPFrom = "quotes@home.example.test";
        g_sSMTPDomain = "home.example.test";
        g_iSMTPMaxLength = 240;
    }

    static QString send(const QString& text)
    {
        QString message = text;
        SendSMTPMessage(CISMTP1(), message);
        return message;
    }
    static QByteArrayList bodies(const QList<SmtpEnvelope>& list)
    {
        QByteArrayList out;
        for (const SmtpEnvelope& e : list) out << e.body();
        return out;
    }
};

TEST_F(SmtpTest, APageInPartsArrivesAsSeparateMailsByteForByte)
{
    QString page;
    for (int i = 0; i < 50; ++i) page += QStringLiteral("IBM %1.5 ").arg(100 + i);  // 500 characters
    ASSERT_EQ(page.size(), 500);

    send(page);

    const QList<SmtpEnvelope> got = smtp().accepted();
    ASSERT_EQ(got.size(), 3);
    const QByteArray bytes = page.toLatin1();
    // Each part is one line of the body, ended by CR LF; the last one trimmed.
    EXPECT_EQ(bodies(got), (QByteArrayList{bytes.left(240) + "\r\n", bytes.mid(240, 240) + "\r\n",
                                           bytes.mid(480).trimmed() + "\r\n"}));
    for (const SmtpEnvelope& e : got) {
        EXPECT_EQ(e.mailFrom, "quotes@home.example.test");
        EXPECT_EQ(e.rcptTos, QStringList{"5551234@pager.example.test"});
        EXPECT_EQ(e.helo, "home.example.test");
        EXPECT_EQ(e.header("To"), "<5551234@pager.example.test>");
        EXPECT_EQ(e.header("Subject"), QString());  // the program sets no subject
    }
    EXPECT_EQ(Steps().filter("Sending Message #"),
              (QStringList{"Sending Message #1", "Sending Message #2", "Sending Message #3"}));
    EXPECT_EQ(ActivityLines(), (QStringList{"SMTP Message #1 sent successfully", "SMTP Message #2 sent successfully",
                                            "SMTP Message #3 sent successfully"}));
}

TEST_F(SmtpTest, LineBreaksGoOutAsCrLfAndLeadingDotsAreDoubledOnTheWire)
{
    // Line feeds (formatted pages) become CR LF; a CR LF pair of the text becomes a
    // blank and a backspace, as for the modem; a line that is only "." must not end
    // the mail early.
    send("DOW 10500.25\n.\n.NDX 1500\r\nEND");

    const QList<SmtpEnvelope> got = smtp().accepted();
    ASSERT_EQ(got.size(), 1);
    // The server has removed the doubled dots again: what arrives is the text itself.
    EXPECT_EQ(got[0].body(), QByteArray("DOW 10500.25\r\n.\r\n.NDX 1500 \bEND\r\n"));

    // On the wire, each of those lines starts with two dots.
    const QByteArray data = SmtpControl::DataSection(QByteArray(), "a\n.\n.b\rc\r\n");
    EXPECT_EQ(data, QByteArray("a\r\n..\r\n..b\r\nc\r\n.\r\n"));
}

// The activity line says why: the server's own reply, on one line and cut
// when it is long.
TEST_F(SmtpTest, ARefusingServerGivesFourAttemptsAndTheFailureLines)
{
    const QString longReply = "554 " + QString(400, 'x');
    const struct Case {
        const char* name;
        QString reply;
        QString why;
    } cases[] = {
        {"one line", "550 No such pager here", "550 No such pager here"},
        {"several lines", "550-Pager 5551234 unknown\r\n550 see the\tgateway's list",
         "550-Pager 5551234 unknown 550 see the?gateway's list"},
        {"long", longReply, longReply.left(300) + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        smtp().reset();
        smtp().rejectAll(c.reply);
        StatusBox().setText(QString());
        HeadlessStatusWindow().ClearHistory();

        send("IBM 101.50");

        EXPECT_EQ(smtp().attempts().size(), static_cast<qsizetype>(kSmtpAttempts));
        EXPECT_TRUE(smtp().accepted().isEmpty());
        EXPECT_EQ(ActivityLines(), QStringList{"Unable to send message: Error1 (SMTP server: " + c.why + ")"});
        EXPECT_EQ(Steps().count("Connecting to SMTP Server"), kSmtpAttempts);
        EXPECT_EQ(Steps().last(), "Unable to send message");
    }
    EXPECT_EQ(TrafficLines().filter("SMTP Recv: 550 No such pager here").size(), kSmtpAttempts);
}

TEST_F(SmtpTest, ARetryAfterARefusedPartSendsOnlyThatPart)
{
    g_iSMTPMaxLength = 10;
    smtp().rejectAttempts({2});  // the second part, the first time

    send("AAAAAAAAAABBBBBBBBBBCCCCC");

    const QList<SmtpEnvelope> tries = smtp().attempts();
    ASSERT_EQ(tries.size(), 4);
    EXPECT_EQ(bodies(tries), (QByteArrayList{"AAAAAAAAAA\r\n", "BBBBBBBBBB\r\n", "CCCCC\r\n", "BBBBBBBBBB\r\n"}));
    EXPECT_EQ(bodies(smtp().accepted()), (QByteArrayList{"AAAAAAAAAA\r\n", "CCCCC\r\n", "BBBBBBBBBB\r\n"}));
    EXPECT_EQ(ActivityLines(), (QStringList{"SMTP Message #1 sent successfully", "SMTP Message #3 sent successfully",
                                            "SMTP Message #2 sent successfully"}));
}

TEST_F(SmtpTest, AnAddressWithALineBreakIsRefusedBeforeAnythingHappens)
{
    testenv::FakeDialUp dialup;
    dialup.AddEntry("ISP");
    g_iConnectionType = 0;
    g_sRASEntry = "ISP";
    struct Case {
        const char* name;
        QString* setting;
        QString value;
        const char* line;
    } cases[] = {
        {"recipient", &g_sSMTPRecipient, "pager@x\r\nRCPT TO:<other@x>",
         "Unable to send message: the SMTP recipient address holds a line break."},
        {"sender", &g_sSMTPFrom, "me@x\nDATA", "Unable to send message: the SMTP sender address holds a line break."},
        {"domain", &g_sSMTPDomain, "home\r", "Unable to send message: the SMTP domain holds a line break."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = *c.setting;
        *c.setting = c.value;
        StatusBox().setText(QString());
        send("IBM 101.50");
        EXPECT_EQ(ActivityLines(), QStringList{c.line});
        *c.setting = kept;
    }
    EXPECT_TRUE(smtp().attempts().isEmpty());
    EXPECT_EQ(dialup.Activations(), 0);
    EXPECT_FALSE(Traffic().contains("SMTP Recv"));
}

TEST_F(SmtpTest, OddPartLengthsNeverCrash)
{
    // No usable part length: the whole text is one part.
    g_iSMTPMaxLength = 0;
    send("IBM 101.50 MSFT 300.25");
    EXPECT_EQ(bodies(smtp().accepted()), QByteArrayList{"IBM 101.50 MSFT 300.25\r\n"});

    // More than 50 parts: the first 50 go out, and the log says the rest did not.
    smtp().reset();
    StatusBox().setText(QString());
    g_iSMTPMaxLength = 2;
    QString text;
    for (int i = 0; i < 55; ++i) text += QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
    send(text);
    const QList<SmtpEnvelope> got = smtp().accepted();
    ASSERT_EQ(got.size(), 50);
    EXPECT_EQ(got.first().body(), "00\r\n");
    EXPECT_EQ(got.last().body(), "49\r\n");
    EXPECT_EQ(ActivityLines().first(), "SMTP message longer than 50 parts: only the first 50 are sent.");
}

TEST_F(SmtpTest, AServerThatIsNotThereIsASocketError)
{
    g_iSMTPPort = testenv::ClosedPort();

    send("IBM 101.50");

    EXPECT_TRUE(g_bSocketError);
    EXPECT_EQ(ActivityLines().filter(QRegularExpression(QStringLiteral("^Winsock Error using SMTP: Connection refused "
                                                                        "\\(mail server [^ :]+:%1\\)$")
                                                             .arg(static_cast<quint16>(g_iSMTPPort))))
                  .size(),
              kSmtpAttempts)
        << ActivityLines().join('|').toStdString();
    EXPECT_EQ(ActivityLines().last(), "Unable to send message: Error1");
    EXPECT_TRUE(TrafficLines().contains("SMTP Winsock Error 61, WSAECONNREFUSED: Connection refused"));
}

// Cancel pressed while a server that took the connection has not greeted:
// the send ends at once, says nothing to that server and is not tried again.
TEST_F(SmtpTest, ACancelWhileTheServerHasNotGreetedEndsTheSendAtOnce)
{
    testenv::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    g_iSMTPPort = silent.port();
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (silent.connections() > 0 && CISMTP1().isBusy()) g_bCancelRequested = true;
    });
    press.start(5);

    const qint64 start = MonotonicMs();
    send("IBM 101.50");
    const qint64 took = MonotonicMs() - start;

    ASSERT_TRUE(g_bCancelRequested);
    EXPECT_LT(took, 3000) << "a farewell to a silent server waits 5 s";
    EXPECT_EQ(silent.connections(), 1);
    // What the program sent may still be on its way: the server reads until the connection is closed.
    EXPECT_TRUE(silent.WaitUntilClosed(5000)) << "the connection was left open";
    EXPECT_TRUE(silent.received().isEmpty()) << silent.received().constData();
    EXPECT_TRUE(ActivityLines().isEmpty()) << ActivityLines().join('|').toStdString();
    EXPECT_FALSE(CISMTP1().isConnected());
}

// A port no document written by the program holds (edited by hand): nothing is
// sent, to the default port or any other, and the line names the port.
TEST_F(SmtpTest, AStoredPortOutsideTheRangeFailsAndNamesThePort)
{
    for (const qint32 port : {70000, -25, 65536}) {
        SCOPED_TRACE(port);
        StatusBox().setText(QString());
        g_iSMTPPort = port;
        send("IBM 101.50");
        EXPECT_EQ(ActivityLines(), QStringList{QStringLiteral("Unable to send message: the SMTP port %1 is not a port "
                                                              "from 1 to 65535 (set it in Settings > Options, SMTP "
                                                              "Paging tab, SMTP Port)").arg(port)});
    }
    EXPECT_TRUE(smtp().attempts().isEmpty());
}

TEST_F(SmtpTest, ASecondSendAskedForInsideTheWaitOfTheFirstIsRefused)
{
    // A window or timer that runs while the control waits for the server asks
    // the same control to send meanwhile.
    int inner = -1;
    QTimer ask;
    QObject::connect(&ask, &QTimer::timeout, [&] {
        if (inner < 0 && CISMTP1().isBusy()) inner = CISMTP1().Send();
    });
    ask.start(0);

    send("IBM 101.50");

    EXPECT_GT(inner, 0);
    EXPECT_EQ(bodies(smtp().accepted()), QByteArrayList{"IBM 101.50\r\n"});
    EXPECT_EQ(ActivityLines(), QStringList{"SMTP Message #1 sent successfully"});
}

// ---------------------------------------------------------------- forwarding new mail

namespace {
void newMailRow(int row, const QString& id, const QString& subject)
{
    MailMessage& m = g_MailMessages[static_cast<size_t>(row)];
    m.MessageId = id;
    m.Date = " tue, 02 jan 2024 09:0" + QString::number(row) + ":00 +0000 ";
    m.From = "sender" + QString::number(row) + "@example.test";
    m.Subject = subject;
    m.Text = "text of " + subject;
    m.IsNew = -1;
}
} // namespace

TEST_F(SmtpTest, NewMailIsForwardedOnceEachInItsOwnMail)
{
    g_iQuoteService = 2;
    g_bPageEmailHeaders = true;
    g_iMailCount = 4;
    g_bMailWaiting = true;
    newMailRow(1, "<a@x>", "first");
    newMailRow(2, "<b@x>", "old one");
    g_MailMessages[2].IsNew = 0;
    newMailRow(3, "<c@x>", "second");
    newMailRow(4, "<d@x>", "third");

    SendEmailPages(CISMTP1());

    EXPECT_EQ(bodies(smtp().accepted()),
              (QByteArrayList{"tue, 02 jan 2024 09:01:00 +0000|From:sender1@example.test|Subject:first\r\n",
                              "tue, 02 jan 2024 09:03:00 +0000|From:sender3@example.test|Subject:second\r\n",
                              "tue, 02 jan 2024 09:04:00 +0000|From:sender4@example.test|Subject:third\r\n"}));
    EXPECT_EQ(Steps().count("Sending E-Mail Messages"), 3);

    // The same rows again (a second update before the next check, or the rows
    // moved to other numbers): nothing goes out twice.
    smtp().reset();
    std::swap(g_MailMessages[1], g_MailMessages[3]);
    SendEmailPages(CISMTP1());
    EXPECT_TRUE(smtp().attempts().isEmpty());
}

TEST_F(SmtpTest, ForwardingFollowsTheQuoteServiceAndTheHeaderSwitch)
{
    g_iMailCount = 1;
    g_bMailWaiting = true;
    newMailRow(1, "<a@x>", "first");

    // Quote service 2 or above without "Page Email Headers": nothing.
    g_iQuoteService = 2;
    g_bPageEmailHeaders = false;
    SendEmailPages(CISMTP1());
    EXPECT_TRUE(smtp().attempts().isEmpty());

    // Quote service 1: the date and the text.
    g_iQuoteService = 1;
    SendEmailPages(CISMTP1());
    EXPECT_EQ(bodies(smtp().accepted()), QByteArrayList{"tue, 02 jan 2024 09:01:00 +0000:text of first\r\n"});

    // Not downloading, or no mail waiting: nothing.
    smtp().reset();
    newMailRow(1, "<z@x>", "another");
    g_bGetMail = false;
    SendEmailPages(CISMTP1());
    g_bGetMail = true;
    g_bMailWaiting = false;
    SendEmailPages(CISMTP1());
    EXPECT_TRUE(smtp().attempts().isEmpty());
}

TEST_F(SmtpTest, MailForwardedByEmailIsNotPagedAgainByModem)
{
    testenv::ScriptedBoxes boxes;
    g_iQuoteService = 2;
    g_bPageEmailHeaders = true;
    g_iMailCount = 1;
    g_bMailWaiting = true;
    newMailRow(1, "<a@x>", "first");
    SendEmailPages(CISMTP1());
    ASSERT_EQ(smtp().accepted().size(), 1);

    // Nothing left to page: the modem pager returns before it asks for its settings.
    g_sPagerID.clear();
    SerialComm port;
    PageEmailMessages(port);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(port.portOpen());
}
