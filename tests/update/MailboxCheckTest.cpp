// The POP mailbox check against a real Dovecot on 127.0.0.1, and against an
// in-process server for a connection that breaks in the middle.
#include <QTcpServer>
#include <QTimer>
#include <QTcpSocket>
#include <QHash>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>

#include "MailFixture.h"
#include "platform/PopControl.h"
#include "support/MailPeers.h"
#include "support/PeerProcess.h"
#include "update/MailControls.h"

using testenv::DovecotPeer;
using testenv::TestMail;

namespace {

TestMail numberedMail(int i, int padTo = 0)
{
    TestMail m;
    m.from = QStringLiteral("Sender %1 <s%1@example.test>").arg(i);
    m.subject = QStringLiteral("Message %1 About Stocks").arg(i);
    m.messageId = QStringLiteral("<m%1@example.test>").arg(i);
    m.date = QStringLiteral("Tue, 02 Jan 2024 09:%1:00 +0000").arg(i % 60, 2, 10, QChar('0'));
    m.body = QStringLiteral("Body of message %1.\r\n").arg(i);
    m.padTo = padTo;
    return m;
}

// A POP server in this process that answers from a function of the command
// line; an answer that does not end a line is sent and the connection closed.
// Paced, it sends the answer to one command a few bytes at a time, as over a slow line.
class ScriptedPopServer {
public:
    explicit ScriptedPopServer(std::function<QByteArray(const QByteArray&)> answer) : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            s->write("+OK ready\r\n");
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                if (s->property("paced").toBool()) return;  // read once the answer is out
                while (s->canReadLine()) {
                    const QByteArray line = s->readLine().trimmed();
                    const QByteArray reply = m_answer(line);
                    if (m_pieceBytes > 0 && line == m_pacedCommand) {
                        sendPaced(s, reply);
                        return;
                    }
                    s->write(reply);
                    if (!reply.endsWith("\r\n")) {
                        s->disconnectFromHost();
                        return;
                    }
                }
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    // From now on the answer to command goes out pieceBytes at a time,
    // msBetween apart.
    void pace(const QByteArray& command, int pieceBytes, int msBetween)
    {
        m_pacedCommand = command;
        m_pieceBytes = pieceBytes;
        m_msBetween = msBetween;
    }
    // Points the mailbox settings at this server.
    void useForMail(const QString& password = QStringLiteral("p")) const
    {
        g_sPOPServer = "127.0.0.1";
        g_iPOPPort = port();
        g_sPOPUserName = "u";
        g_sPOPPassword = password;
    }

private:
    // Sends the reply a piece at a time; the next command is read once it is all out.
    void sendPaced(QTcpSocket* s, const QByteArray& reply)
    {
        s->setProperty("paced", true);
        auto* timer = new QTimer(s);
        auto left = std::make_shared<QByteArray>(reply);
        const bool closes = !reply.endsWith("\r\n");
        QObject::connect(timer, &QTimer::timeout, s, [this, s, timer, left, closes] {
            s->write(left->left(m_pieceBytes));
            left->remove(0, m_pieceBytes);
            if (!left->isEmpty()) return;
            timer->deleteLater();
            s->setProperty("paced", false);
            if (closes) s->disconnectFromHost();
            else if (s->canReadLine()) Q_EMIT s->readyRead();
        });
        timer->start(m_msBetween);
    }

    QTcpServer m_server;
    std::function<QByteArray(const QByteArray&)> m_answer;
    QByteArray m_pacedCommand;
    int m_pieceBytes = 0;
    int m_msBetween = 0;
};

} // namespace

class DovecotMailboxTest : public MailTest {
protected:
    static DovecotPeer& dovecot() { return testenv::SharedDovecot(); }

    void SetUp() override
    {
        MailTest::SetUp();
        ASSERT_TRUE(UseDovecot().ok()) << dovecot().errors().toStdString();
    }

    // Starts the next check with an empty activity box and traffic window.
    static void freshTranscript()
    {
        StatusBox().setText(QString());
        LoadTerminal()->box().setText(QString());
    }
};

TEST_F(DovecotMailboxTest, DownloadFillsTheTableSkipsTheLargeMessageAndDeletesNothing)
{
    const QByteArray small1 = numberedMail(1).bytes();
    const QByteArray large = numberedMail(2, 30 * 1024).bytes();
    const QByteArray small3 = numberedMail(3).bytes();
    dovecot().addMessage(small1);
    dovecot().addMessage(large);
    dovecot().addMessage(small3);

    CheckMailbox(true);

    EXPECT_EQ(g_iMailCount, 3);
    EXPECT_TRUE(g_bMailWaiting);
    EXPECT_EQ(ActivityLines(),
              (QStringList{"Checking Mail...", "Internet: Mail Retrieved", "Message #2 was skipped due to size."}))
        << dovecot().log().toStdString();
    const QByteArray bytes[] = {small1, large, small3};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Row(n).Date, QStringLiteral("tue, 02 jan 2024 09:%1:00 +0000").arg(n, 2, 10, QChar('0')));
        EXPECT_EQ(Row(n).From, QStringLiteral("sender %1 <s%1@example.test>").arg(n));
        EXPECT_EQ(Row(n).Subject, QStringLiteral("message %1 about stocks").arg(n));
        EXPECT_EQ(Row(n).MessageId, QStringLiteral("<m%1@example.test>").arg(n));
        // The size the server lists (it answers TOP with a bare "+OK").
        EXPECT_EQ(Row(n).Size, bytes[n - 1].size());
        EXPECT_TRUE(Row(n).IsNew);
        EXPECT_TRUE(Row(n).Header.startsWith("+OK")) << Row(n).Header.toStdString();
    }
    EXPECT_EQ(Row(1).Text, QString::fromLatin1(small1));
    EXPECT_EQ(Row(2).Text, QString());
    EXPECT_EQ(Row(3).Text, QString::fromLatin1(small3));
    EXPECT_FALSE(Traffic().contains("DELE"));

    // The server still holds all three.
    EXPECT_EQ(dovecot().messages().size(), 3);
    CheckMailbox(false);
    EXPECT_EQ(g_iPOPMessageCount, 3);
}

TEST_F(DovecotMailboxTest, TheSameCheckTwiceFindsNothingNewTheSecondTime)
{
    for (int i = 1; i <= 3; ++i) dovecot().addMessage(numberedMail(i));
    CheckMailbox(true);
    ASSERT_EQ(g_iMailCount, 3);

    freshTranscript();
    CheckMailbox(true);
    EXPECT_EQ(g_iMailCount, 3);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Row(n).IsNew) << n;
    EXPECT_FALSE(Traffic().contains("RETR")) << "nothing is downloaded again";
}

TEST_F(DovecotMailboxTest, MailDeletedOnTheServerDoesNotMakeTheRestNewAgain)
{
    QStringList names;
    for (int i = 1; i <= 5; ++i) names << dovecot().addMessage(numberedMail(i));
    CheckMailbox(true);
    ASSERT_EQ(g_iMailCount, 5);

    // Messages 1 to 3 are deleted elsewhere and one new message arrives:
    // the old 4 and 5 become 1 and 2, the new one is 3.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(dovecot().removeMessage(names[i]));
    dovecot().addMessage(numberedMail(6));
    CheckMailbox(true);

    ASSERT_EQ(g_iMailCount, 3);
    EXPECT_EQ(Row(1).MessageId, "<m4@example.test>");
    EXPECT_FALSE(Row(1).IsNew);
    EXPECT_EQ(Row(2).MessageId, "<m5@example.test>");
    EXPECT_FALSE(Row(2).IsNew);
    EXPECT_EQ(Row(3).MessageId, "<m6@example.test>");
    EXPECT_TRUE(Row(3).IsNew);
}

TEST_F(DovecotMailboxTest, EveryFieldOfARowBelongsToOneMessageWhateverTheServerRenumbers)
{
    g_lMailSize = 20;
    // Row n must describe the message expected there, all of it: the header
    // values, the size and the text (downloaded, or empty when it was skipped).
    auto expectRows = [](const QList<int>& expected, const QList<int>& skipped) {
        for (int n = 1; n <= expected.size(); ++n) {
            const int i = expected[n - 1];
            SCOPED_TRACE(QStringLiteral("row %1 holds message %2").arg(n).arg(i).toStdString());
            const QByteArray bytes = numberedMail(i, skipped.contains(i) ? 30 * 1024 : 0).bytes();
            EXPECT_EQ(Row(n).MessageId, QStringLiteral("<m%1@example.test>").arg(i));
            EXPECT_EQ(Row(n).From, QStringLiteral("sender %1 <s%1@example.test>").arg(i));
            EXPECT_EQ(Row(n).Subject, QStringLiteral("message %1 about stocks").arg(i));
            EXPECT_EQ(Row(n).Date, QStringLiteral("tue, 02 jan 2024 09:%1:00 +0000").arg(i, 2, 10, QChar('0')));
            EXPECT_TRUE(Row(n).Header.contains(QStringLiteral("Message %1 About Stocks").arg(i)));
            EXPECT_EQ(Row(n).Size, bytes.size());
            EXPECT_EQ(Row(n).Text, skipped.contains(i) ? QString() : QString::fromLatin1(bytes));
        }
    };
    QHash<int, QString> names;
    for (int i = 1; i <= 5; ++i) names[i] = dovecot().addMessage(numberedMail(i));
    CheckMailbox(true);
    ASSERT_EQ(g_iMailCount, 5);
    expectRows({1, 2, 3, 4, 5}, {});

    // Messages 1 to 3 are deleted elsewhere and a new one comes: 4, 5 and 6 are now numbers 1 to 3.
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(dovecot().removeMessage(names[i]));
    names[6] = dovecot().addMessage(numberedMail(6));
    CheckMailbox(true);
    ASSERT_EQ(g_iMailCount, 3);
    expectRows({4, 5, 6}, {});
    EXPECT_EQ(QList<bool>({bool(Row(1).IsNew), bool(Row(2).IsNew), bool(Row(3).IsNew)}), QList<bool>({false, false, true}));

    // Message 5 goes and a new one too large to download comes: 6 moves up to 2, the new one is 3.
    ASSERT_TRUE(dovecot().removeMessage(names[5]));
    dovecot().addMessage(numberedMail(7, 30 * 1024));
    freshTranscript();
    CheckMailbox(true);
    ASSERT_EQ(g_iMailCount, 3);
    expectRows({4, 6, 7}, {7});
    EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...", "Internet: Mail Retrieved", "Message #3 was skipped due to size."}));
    EXPECT_FALSE(Traffic().contains("RETR")) << "known messages are not downloaded again";
    // Rows beyond the count are left as the first check wrote them, each whole.
    expectRows({4, 6, 7, 4, 5}, {7});
}

// Look-alike messages: a sensor that sends its reading twice in one second,
// once without a Message-ID and once with one it always uses. The header lines
// and sizes are the same, the bodies differ. Dovecot gives each message a
// unique id, by which each row keeps the text of its own message whatever is
// deleted.
TEST_F(DovecotMailboxTest, LookAlikeMessagesEachKeepTheirOwnTextAfterTheFirstIsDeleted)
{
    TestMail reading;
    reading.from = QStringLiteral("Sensor <sensor@example.test>");
    reading.subject = QStringLiteral("Reading");
    reading.date = QStringLiteral("Wed, 03 Jan 2024 15:00:00 +0000");
    TestMail e1 = reading, e2 = reading;
    e1.body = QStringLiteral("Temperature 21.5 (E1)\r\n");
    e2.body = QStringLiteral("Temperature 22.1 (E2)\r\n");
    reading.messageId = QStringLiteral("<reading@sensor.example.test>");
    TestMail s1 = reading, s2 = reading;
    s1.body = QStringLiteral("Humidity 40.2 (S1)\r\n");
    s2.body = QStringLiteral("Humidity 41.7 (S2)\r\n");
    ASSERT_EQ(e1.bytes().size(), e2.bytes().size());
    ASSERT_EQ(s1.bytes().size(), s2.bytes().size());
    const QString e1Name = dovecot().addMessage(e1);
    dovecot().addMessage(e2);
    const QString s1Name = dovecot().addMessage(s1);
    dovecot().addMessage(s2);

    CheckMailbox(true);
    ASSERT_EQ(g_iMailCount, 4);
    const TestMail all[] = {e1, e2, s1, s2};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Row(n).Text, QString::fromLatin1(all[n - 1].bytes())) << "row " << n;
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Steps().contains(QStringLiteral("Receiving Message #%1").arg(n))) << n;

    // The first of each pair is deleted elsewhere: E2 and S2 are now messages 1 and 2.
    ASSERT_TRUE(dovecot().removeMessage(e1Name));
    ASSERT_TRUE(dovecot().removeMessage(s1Name));
    for (int check = 1; check <= 2; ++check) {
        SCOPED_TRACE(check);
        freshTranscript();
        CheckMailbox(true);
        ASSERT_EQ(g_iMailCount, 2);
        EXPECT_EQ(Row(1).Text.toStdString(), e2.bytes().toStdString());
        EXPECT_EQ(Row(2).Text.toStdString(), s2.bytes().toStdString());
        // Told apart by their ids, they need not be downloaded again.
        EXPECT_FALSE(Traffic().contains("RETR")) << Traffic().toStdString();
    }
}

namespace {
// A mailbox served by the scripted server: the messages as stored (CR LF line
// ends), numbered from 1 as the server numbers them now; every command is noted.
class ScriptedMailbox {
public:
    ScriptedMailbox()
        : m_server([this](const QByteArray& line) { return answer(line); })
    {
        m_server.useForMail();
    }
    QList<QByteArray> messages;
    QByteArrayList seen;
    // The lines of the server's unique-id listing ("n id\r\n" each, as the
    // server gives them for UIDL); none: the server refuses it.
    std::optional<QByteArray> uidl;
    // The server sends the listing's first line and then nothing more.
    bool listingStalls = false;
    // The command at which the connection drops, and the one during which the
    // user presses Cancel.
    QByteArray dropAt, cancelAt;

    // The commands seen that start with the given text ("RETR 1|RETR 2").
    std::string commandsOf(const char* start) const
    {
        QByteArrayList out;
        for (const QByteArray& line : std::as_const(seen))
            if (line.startsWith(start)) out << line;
        return out.join('|').toStdString();
    }
    // The id listing goes out pieceBytes at a time, msBetween apart, as over a slow line.
    void paceTheListing(int pieceBytes, int msBetween) { m_server.pace("UIDL", pieceBytes, msBetween); }
    // The RETR commands seen, and forgets the commands.
    std::string takeRetrieves()
    {
        const std::string retrieves = commandsOf("RETR ");
        seen.clear();
        return retrieves;
    }

private:
    QByteArray answer(const QByteArray& line)
    {
        seen << line;
        if (line == dropAt) return QByteArray();
        if (line == cancelAt) g_bCancelRequested = true;
        if (line == "UIDL") return uniqueIds();
        if (line.startsWith("USER") || line.startsWith("PASS") || line == "QUIT") return "+OK\r\n";
        if (line == "STAT") return "+OK " + QByteArray::number(messages.size()) + " 0\r\n";
        const QByteArrayList words = line.split(' ');
        const int n = words.size() > 1 ? words[1].toInt() : 0;
        if (n < 1 || n > messages.size()) return "-ERR no such message\r\n";
        const QByteArray& raw = messages[n - 1];
        if (words[0] == "LIST") return "+OK " + words[1] + " " + QByteArray::number(raw.size()) + "\r\n";
        if (words[0] == "TOP") return "+OK\r\n" + raw.left(raw.indexOf("\r\n\r\n") + 4) + ".\r\n";
        if (words[0] == "RETR") return "+OK\r\n" + raw + ".\r\n";
        return "-ERR\r\n";
    }
    QByteArray uniqueIds() const
    {
        if (!uidl) return "-ERR not offered\r\n";
        if (listingStalls) return "+OK\r\n" + uidl->left(uidl->indexOf("\r\n") + 2);
        return "+OK\r\n" + *uidl + ".\r\n";
    }
    ScriptedPopServer m_server;
};
} // namespace

// Message-IDs and the date, sender and subject are not what tells two messages
// apart: a row carries its old text only when the earlier row held that very
// message, and one text never goes into two rows.
TEST_F(MailTest, MessagesThatShareAnIdOrTheirDateSenderAndSubjectEachKeepTheirOwnText)
{
    const QByteArray other = "Message-ID: <other@x>\r\nSubject: Something else\r\n\r\nOther text\r\n";
    const QByteArray common = "Date: Tue, 02 Jan 2024 09:00:00 +0000\r\nFrom: a@x\r\nSubject: Offer\r\n";
    const struct {
        const char* name;
        QByteArray first, second;
        // What the second and third checks download. Without unique ids from the
        // server, two messages with the same header and size cannot be told
        // apart: they are downloaded each time.
        const char* again;
        const char* afterTheDelete;
    } cases[] = {
        {"a resent message with the same Message-ID",
         "Message-ID: <same@x>\r\n" + common + "\r\nThe first text\r\n",
         "Resent-Date: Wed, 03 Jan 2024 08:00:00 +0000\r\nMessage-ID: <same@x>\r\n" + common +
             "\r\nThe resent text, changed\r\n",
         "", ""},
        {"no Message-ID, the same date, sender and subject", common + "\r\nOne text\r\n",
         common + "\r\nAnother, longer text\r\n", "", ""},
        {"a broken mailer: the same header and size", "Message-ID: <same@x>\r\n" + common + "\r\nText A\r\n",
         "Message-ID: <same@x>\r\n" + common + "\r\nText B\r\n", "RETR 2|RETR 3", "RETR 1|RETR 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_MailMessages.fill(MailMessage{});
        ScriptedMailbox mailbox;
        mailbox.messages = {other, c.first, c.second};
        auto expectTexts = [&](const QList<QByteArray>& texts) {
            for (int n = 1; n <= texts.size(); ++n)
                EXPECT_EQ(Row(n).Text.toStdString(), texts[n - 1].toStdString()) << "row " << n;
        };

        // Each message is downloaded into its own row, also the one whose id another has.
        CheckMailbox(true);
        expectTexts({other, c.first, c.second});
        EXPECT_EQ(mailbox.takeRetrieves(), "RETR 1|RETR 2|RETR 3");

        // Nothing changed on the server: each row keeps its own text.
        CheckMailbox(true);
        expectTexts({other, c.first, c.second});
        EXPECT_EQ(mailbox.takeRetrieves(), c.again);

        // The first message is deleted elsewhere: the two move up, each with its own text.
        mailbox.messages.removeFirst();
        CheckMailbox(true);
        ASSERT_EQ(g_iMailCount, 2);
        expectTexts({c.first, c.second});
        EXPECT_EQ(mailbox.takeRetrieves(), c.afterTheDelete);

        // One of the look-alikes is deleted: the other has the one row that looked
        // like it, but that row may have held the deleted one.
        mailbox.messages.removeFirst();
        CheckMailbox(true);
        ASSERT_EQ(g_iMailCount, 1);
        expectTexts({c.second});
    }
}

namespace {
// Two messages that look alike (the same header lines and size) and another.
const QByteArray kReadingHead = "Date: Wed, 03 Jan 2024 15:00:00 +0000\r\nFrom: sensor@x\r\nSubject: Reading\r\n\r\n";
const QByteArray kFirstReading = kReadingHead + "Temperature 21.5\r\n";
const QByteArray kSecondReading = kReadingHead + "Temperature 22.1\r\n";
QByteArray note(const char* subject)
{
    return "Message-ID: <" + QByteArray(subject) + "@x>\r\nSubject: " + subject + "\r\n\r\nText of " + subject + "\r\n";
}
} // namespace

// A check cut off (the connection drops, or Cancel) after every header came
// but before the look-alikes' texts were settled: each row ends with its own
// message's text, or as the last check left it, never with a look-alike's
// header over another message's text.
TEST_F(MailTest, ACheckCutBeforeTheTextsAreSettledLeavesNoRowWithAnotherMessagesText)
{
    const QByteArray deleted = note("Deleted"), quote = note("Quote"), fresh = note("Fresh");
    ASSERT_EQ(kFirstReading.size(), kSecondReading.size());
    const struct {
        const char* name;
        const char* dropAt;
        const char* cancelAt;
        // Rows 1 to 4 after the cut check: the text each shows.
        QList<QByteArray> texts;
    } cases[] = {
        // The new message's download breaks: the look-alikes are put back.
        {"the connection drops", "RETR 4", "", {deleted, quote, quote, ""}},
        // Cancel is pressed while the new message's header comes, after the look-alikes'.
        {"Cancel", "", "TOP 4 0", {deleted, quote, quote, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_MailMessages.fill(MailMessage{});
        ScriptedMailbox mailbox;
        mailbox.messages = {deleted, kFirstReading, quote};
        CheckMailbox(true);
        ASSERT_EQ(Row(2).Text.toStdString(), kFirstReading.toStdString());
        const MailMessage earlier[] = {Row(1), Row(2), Row(3)};

        // The first message is deleted, a look-alike of the reading and a new one come.
        mailbox.messages = {kFirstReading, quote, kSecondReading, fresh};
        mailbox.dropAt = c.dropAt;
        mailbox.cancelAt = c.cancelAt;
        CheckMailbox(true);
        g_bCancelRequested = false;

        for (int n = 1; n <= 4; ++n) EXPECT_EQ(Row(n).Text.toStdString(), c.texts[n - 1].toStdString()) << "row " << n;
        // A row put back is the earlier row whole: its header with its text.
        EXPECT_EQ(Row(1).Header, earlier[0].Header);
        EXPECT_EQ(Row(3).Header, earlier[2].Header);
        EXPECT_FALSE(Row(3).Text.contains("Temperature"));
    }
}

// Where the server gives unique ids, a message that comes without one in the
// listing takes no text from a row that was known by its id: the look-alike
// of a deleted message is downloaded. Each check asks for the ids once. The
// lines that are not to be trusted carry the deleted message's id "ux": a
// listing read wrongly would give the look-alike the deleted message's text.
TEST_F(MailTest, AMessageWithoutAnIdInTheListingTakesNoTextFromARowKnownByItsId)
{
    const QByteArray quote = note("Quote");
    const struct {
        const char* name;
        std::optional<QByteArray> listing;
        const char* cancelAt;
    } cases[] = {
        {"its line is missing", QByteArray("1 uq\r\n"), ""},
        {"a line names a number the mailbox does not have", QByteArray("1 uq\r\n3 ux\r\n"), ""},
        // 2^32 + 2: message 2 for a reader that keeps only 32 bits.
        {"a line names a number beyond any message", QByteArray("1 uq\r\n4294967298 ux\r\n"), ""},
        {"its number is listed twice, the deleted one's id last", QByteArray("1 uq\r\n2 uy\r\n2 ux\r\n"), ""},
        {"its number is listed twice, the deleted one's id first", QByteArray("1 uq\r\n2 ux\r\n2 uy\r\n"), ""},
        {"its line holds two words", QByteArray("1 uq\r\n2 ux z\r\n"), ""},
        {"its id is longer than an id may be", "1 uq\r\n2 " + QByteArray(71, 'y') + "\r\n", ""},
        {"its id is another message's too", QByteArray("1 ux\r\n2 ux\r\n"), ""},
        {"the number has a sign", QByteArray("1 uq\r\n+2 ux\r\n"), ""},
        {"the listing is refused", std::nullopt, ""},
        {"Cancel during the listing", QByteArray("1 uq\r\n2 uy\r\n"), "UIDL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_MailMessages.fill(MailMessage{});
        ScriptedMailbox mailbox;
        mailbox.messages = {kFirstReading, quote};
        mailbox.uidl = QByteArray("1 ux\r\n2 uq\r\n");
        CheckMailbox(true);
        ASSERT_EQ(Row(1).Uid, "ux");
        ASSERT_EQ(mailbox.takeRetrieves(), "RETR 1|RETR 2");

        // The reading is deleted and a look-alike arrives: the same header
        // lines and size, another text.
        mailbox.messages = {quote, kSecondReading};
        mailbox.uidl = c.listing;
        mailbox.cancelAt = c.cancelAt;
        CheckMailbox(true);
        const bool cancelled = g_bCancelRequested;
        g_bCancelRequested = false;

        EXPECT_EQ(mailbox.seen.count("UIDL"), 1) << mailbox.seen.join('|').toStdString();
        if (cancelled) {
            // Nothing was read: the rows stay as the last check left them.
            EXPECT_EQ(Row(1).Text.toStdString(), kFirstReading.toStdString());
            EXPECT_EQ(Row(2).Text.toStdString(), quote.toStdString());
            continue;
        }
        EXPECT_EQ(Row(1).Text.toStdString(), quote.toStdString());
        EXPECT_EQ(Row(2).Text.toStdString(), kSecondReading.toStdString());
        EXPECT_EQ(Row(2).Uid, "") << "the listing gave message 2 no id to trust";
        EXPECT_TRUE(mailbox.takeRetrieves().find("RETR 2") != std::string::npos);
    }
}

// A listing that names every message keeps each row's text by its id, with
// one UIDL a check and no download of a message already held.
TEST_F(MailTest, OneIdListingACheckKeepsEachTextByItsId)
{
    g_MailMessages.fill(MailMessage{});
    ScriptedMailbox mailbox;
    const QByteArray quote = note("Quote");
    mailbox.messages = {kFirstReading, quote, kSecondReading};
    mailbox.uidl = QByteArray("1 ux\r\n2 uq\r\n3 uy\r\n");
    CheckMailbox(true);
    EXPECT_EQ(mailbox.takeRetrieves(), "RETR 1|RETR 2|RETR 3");

    // The first is deleted: the others move up, each keeping its own text.
    mailbox.messages.removeFirst();
    mailbox.uidl = QByteArray("1 uq\r\n2 uy\r\n");
    CheckMailbox(true);

    EXPECT_EQ(Row(1).Text.toStdString(), quote.toStdString());
    EXPECT_EQ(Row(2).Text.toStdString(), kSecondReading.toStdString());
    EXPECT_EQ(mailbox.commandsOf("UIDL"), "UIDL");
    EXPECT_EQ(mailbox.takeRetrieves(), "");
}

// The id listing names every message of the mailbox: on a slow line a long
// one takes longer than the reply time-out. While it keeps coming the check
// waits for it; a listing that stops coming ends the wait at the time-out.
TEST_F(MailTest, AnIdListingThatKeepsComingOnASlowLineIsWaitedFor)
{
    const QByteArray quote = note("Quote");
    // Ids of the longest kind, so that the listing takes many pieces.
    const QByteArray idOne = "1" + QByteArray(69, 'a'), idTwo = "2" + QByteArray(69, 'b');
    const QByteArray listing = "1 " + idOne + "\r\n2 " + idTwo + "\r\n";
    SetTimeScale(0.005);  // a reply may go 300 ms without a new piece
    const qint64 timeout = ScaledMs(60);
    const struct {
        const char* name;
        bool stalls;
    } cases[] = {{"the listing keeps coming", false}, {"the listing stops after its first line", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_MailMessages.fill(MailMessage{});
        ScriptedMailbox mailbox;
        mailbox.messages = {kFirstReading, quote};
        mailbox.uidl = listing;
        CheckMailbox(true);
        ASSERT_EQ(mailbox.takeRetrieves(), "RETR 1|RETR 2");
        StatusBox().setText(QString());

        // The same mailbox again, its listing a few bytes every 60 ms: the
        // listing (about 170 bytes) takes more than twice the time-out.
        mailbox.paceTheListing(12, 60);
        mailbox.listingStalls = c.stalls;
        const qint64 start = MonotonicMs();
        CheckMailbox(true);
        const qint64 took = MonotonicMs() - start;

        const QStringList lines = ActivityLines();
        const QString timedOut = QStringLiteral("Winsock Error using POP: Connection timed out (mail server 127.0.0.1:%1)")
                                     .arg(static_cast<quint16>(g_iPOPPort));
        EXPECT_EQ(mailbox.commandsOf("UIDL"), "UIDL");
        if (c.stalls) {
            EXPECT_TRUE(lines.contains(timedOut)) << lines.join(" | ").toStdString();
            EXPECT_GE(took, timeout);
            EXPECT_EQ(mailbox.commandsOf("RETR"), "");
            continue;
        }
        EXPECT_GT(took, 2 * timeout);  // the listing took longer than a reply may pause
        EXPECT_FALSE(lines.contains(timedOut)) << lines.join(" | ").toStdString();
        EXPECT_EQ(Row(1).Uid.toLatin1(), idOne);
        EXPECT_EQ(Row(2).Uid.toLatin1(), idTwo);
        // Known by their ids, the two keep their texts without a download.
        EXPECT_EQ(mailbox.takeRetrieves(), "");
        EXPECT_EQ(Row(1).Text.toStdString(), kFirstReading.toStdString());
        EXPECT_EQ(Row(2).Text.toStdString(), quote.toStdString());
    }
}

TEST_F(DovecotMailboxTest, CountingOnlySendsNoTopAndLeavesTheRows)
{
    dovecot().addMessage(numberedMail(1));
    dovecot().addMessage(numberedMail(2));
    g_MailMessages[1].Subject = "kept";

    CheckMailbox(false);

    EXPECT_EQ(g_iMailCount, 2);
    EXPECT_TRUE(g_bMailWaiting);
    EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...", "Internet: Mail Waiting"}));
    EXPECT_TRUE(Steps().contains("Messages Waiting = 2")) << Steps().join('|').toStdString();
    EXPECT_FALSE(Traffic().contains("TOP"));
    EXPECT_EQ(Row(1).Subject, "kept");
}

TEST_F(DovecotMailboxTest, EmptyMailboxSaysNoMailAndKeepsTheOldRows)
{
    g_MailMessages[1].Subject = "from before";
    g_bMailWaiting = true;
    g_iMailCount = 1;

    CheckMailbox(true);

    EXPECT_EQ(g_iMailCount, 0);
    EXPECT_FALSE(g_bMailWaiting);
    EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...", "Internet: No Mail Retrieved"}));
    EXPECT_TRUE(Steps().contains("No Mail Waiting"));
    EXPECT_EQ(Row(1).Subject, "from before");
}

TEST_F(DovecotMailboxTest, AWrongPasswordEndsTheCheckAndTheTableStaysAsItWas)
{
    dovecot().addMessage(numberedMail(1));
    g_sPOPPassword = "Wr0ng-Pa55word";
    g_iMailCount = 7;
    g_bMailWaiting = true;
    g_MailMessages[1].Subject = "from before";

    CheckMailbox(true);

    EXPECT_FALSE(g_bPOPReady);
    EXPECT_EQ(g_iMailCount, 7);
    EXPECT_TRUE(g_bMailWaiting);
    EXPECT_EQ(Row(1).Subject, "from before");
    // The user is told why, in the server's words (the indicator keeps what the last check found).
    EXPECT_EQ(ActivityLines(),
              (QStringList{"Checking Mail...", "The mail server refused the log-in: -ERR [AUTH] Authentication failed. "
                                                   "Check the user name and password in Settings > Options, Mail tab."}));
    EXPECT_TRUE(TrafficLines().contains("POP Packet Sent: PASS ****"));
    EXPECT_FALSE(Traffic().contains("Wr0ng-Pa55word"));
    EXPECT_FALSE(StatusBox().text().contains("Wr0ng-Pa55word"));
    EXPECT_FALSE(CIPOP1().isConnected());
}

TEST_F(DovecotMailboxTest, MoreThanAHundredMessagesLooksAtTheNewestHundred)
{
    for (int i = 1; i <= 120; ++i) dovecot().addMessage(numberedMail(i));

    CheckMailbox(true);

    EXPECT_EQ(g_iMailCount, 120);
    EXPECT_EQ(Row(1).MessageId, "<m21@example.test>");
    EXPECT_EQ(Row(100).MessageId, "<m120@example.test>");
    EXPECT_EQ(MailRowOf(20), 0);
    EXPECT_EQ(MailRowOf(120), 100);
    EXPECT_EQ(Row(100).Text, QString::fromLatin1(numberedMail(120).bytes()));
    // The check asked for nothing older (the traffic window keeps only its latest
    // part, so the first request is looked for among the activity of the steps).
    EXPECT_TRUE(Steps().contains("Receiving Message #21"));
    EXPECT_FALSE(Steps().contains("Receiving Message #20"));
}

TEST_F(DovecotMailboxTest, CancelStopsTheCheckAfterTheCurrentMessage)
{
    for (int i = 1; i <= 3; ++i) dovecot().addMessage(numberedMail(i));
    // The user presses Cancel while the first message comes in.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (HeadlessStatusWindow().StatusText() == "Receiving Message #1") g_bCancelRequested = true;
    });
    watch.start(0);

    CheckMailbox(true);

    EXPECT_EQ(g_iMailCount, 3);
    EXPECT_FALSE(Traffic().contains("TOP 2 0"));
    EXPECT_FALSE(Row(2).IsNew);
    EXPECT_TRUE(TrafficLines().contains("POP Packet Sent: QUIT"));
    EXPECT_FALSE(CIPOP1().isConnected());

    // A check asked for after Cancel does nothing at all.
    freshTranscript();
    CheckMailbox(true);
    EXPECT_TRUE(ActivityLines().isEmpty());
    EXPECT_TRUE(Traffic().isEmpty());
    g_bCancelRequested = false;
}

// ---------------------------------------------------------------- a server that breaks off

namespace {
QByteArray header(int n)
{
    return "+OK\r\nMessage-ID: <b" + QByteArray::number(n) + "@x>\r\nSubject: Note " + QByteArray::number(n) +
           "\r\n\r\n.\r\n";
}
} // namespace

TEST_F(MailTest, AConnectionClosedInTheMiddleOfTheListingLeavesAUsableTable)
{
    ScriptedPopServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line == "QUIT") return "+OK\r\n";
        if (line == "STAT") return "+OK 3 300\r\n";
        if (line.startsWith("UIDL")) return "-ERR not offered\r\n";
        if (line == "TOP 1 0") return header(1);
        if (line.startsWith("LIST ")) return "+OK " + line.mid(5) + " 100\r\n";
        if (line.startsWith("RETR 1")) return "+OK\r\nSubject: Note 1\r\n\r\nText\r\n.\r\n";
        // The listing of message 2 is cut off.
        if (line == "TOP 2 0") return "+OK\r\nMessage-ID: <b2@x>\r\nSub";
        return QByteArray();
    });
    // The rows of an older check, one of them flagged new.
    g_MailMessages[2].MessageId = "<old2@x>";
    g_MailMessages[2].Subject = "old two";
    g_MailMessages[3].MessageId = "<old3@x>";
    g_MailMessages[3].IsNew = -1;
    server.useForMail();

    CheckMailbox(true);

    EXPECT_TRUE(g_bSocketError);
    EXPECT_EQ(g_iMailCount, 3);
    EXPECT_EQ(Row(1).Subject, "note 1");
    EXPECT_EQ(Row(1).Text, "Subject: Note 1\r\n\r\nText\r\n");
    // The broken row keeps what it held, and nothing stale is left flagged new.
    EXPECT_EQ(Row(2).MessageId, "<old2@x>");
    EXPECT_EQ(Row(2).Subject, "old two");
    EXPECT_FALSE(Row(2).IsNew);
    EXPECT_FALSE(Row(3).IsNew);
    EXPECT_TRUE(ActivityLines().contains(QStringLiteral("Winsock Error using POP: Connection reset by peer (mail server %1:%2)")
                                             .arg(g_sPOPServer)
                                             .arg(static_cast<quint16>(g_iPOPPort))))
        << ActivityLines().join('|').toStdString();
    EXPECT_FALSE(CIPOP1().isConnected());
}

TEST_F(MailTest, AMessageTheServerWillNotGiveIsReportedAndTheNextOneTried)
{
    ScriptedPopServer server([](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line == "QUIT") return "+OK\r\n";
        if (line == "STAT") return "+OK 3 300\r\n";
        if (line.startsWith("UIDL")) return "-ERR not offered\r\n";
        if (line == "TOP 1 0") return header(1);
        if (line == "TOP 2 0") return "-ERR no such message\r\n";
        if (line == "TOP 3 0") return "+OK 40 octets\r\nMessage-ID: <b3@x>\r\n\r\n.\r\n";
        if (line == "LIST 1") return "+OK 1 100\r\n";
        if (line == "RETR 1") return "-ERR locked\r\n";
        if (line == "RETR 3") return "+OK\r\n..dotted\r\n.\r\n";
        return "-ERR\r\n";
    });
    g_MailMessages[2].Subject = "old two";
    server.useForMail();

    CheckMailbox(true);

    EXPECT_FALSE(g_bSocketError);
    EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...", "Internet: Mail Retrieved", "Failed to receive message #1"}));
    EXPECT_EQ(Row(1).Size, 100);
    EXPECT_EQ(Row(1).Text, QString());
    EXPECT_EQ(Row(2).Subject, "old two");  // no header came: the row is left
    // The server gave no listing for message 3: the size its TOP answer states.
    EXPECT_EQ(Row(3).Size, 40);
    EXPECT_EQ(Row(3).Text, ".dotted\r\n");
}

TEST_F(MailTest, ALineBreakInTheLogInNeverReachesTheServer)
{
    QByteArrayList seen;
    ScriptedPopServer server([&](const QByteArray& line) -> QByteArray {
        seen << line;
        return "+OK\r\n";
    });
    server.useForMail();
    const struct {
        const char* user;
        const char* password;
    } cases[] = {{"tester\r\nDELE 1", "secret"}, {"tester", "secret\nDELE 1"}};
    for (const auto& c : cases) {
        seen.clear();
        g_sPOPUserName = c.user;
        g_sPOPPassword = c.password;
        CheckMailbox(true);
        EXPECT_FALSE(g_bPOPReady);
        for (const QByteArray& line : seen) EXPECT_FALSE(line.startsWith("DELE")) << line.constData();
        EXPECT_FALSE(seen.contains("STAT"));
    }
}

TEST_F(MailTest, AMessageCountBeyondWhatAnIntHoldsIsTakenWithinBounds)
{
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    // The STAT counts of a server gone wrong: the largest int, one beyond any
    // 32-bit count, and one beyond any 64-bit count. The count is held at the
    // largest int and the newest hundred below it are read.
    for (const char* count : {"2147483647", "99999999999", "99999999999999999999999999"}) {
        SCOPED_TRACE(count);
        g_MailMessages.fill(MailMessage{});
        QByteArrayList seen;
        ScriptedPopServer server([&](const QByteArray& line) -> QByteArray {
            seen << line;
            if (line.startsWith("USER") || line.startsWith("PASS") || line == "QUIT") return "+OK\r\n";
            if (line == "STAT") return "+OK " + QByteArray(count) + " 300\r\n";
            const QByteArrayList words = line.split(' ');
            if (words[0] == "TOP") return header(words[1].toInt());
            if (words[0] == "LIST") return "+OK " + words[1] + " 100\r\n";
            if (words[0] == "RETR") return "+OK\r\nText " + words[1] + "\r\n.\r\n";
            return "-ERR\r\n";
        });
        server.useForMail();

        CheckMailbox(true);

        EXPECT_TRUE(g_bPOPReady);
        EXPECT_EQ(g_iPOPMessageCount, kMax);
        EXPECT_EQ(g_iMailCount, std::numeric_limits<qint16>::max());
        EXPECT_TRUE(g_bMailWaiting);
        EXPECT_EQ(MailRowOf(kMax), 100);
        EXPECT_EQ(MailRowOf(kMax - 100), 0);
        EXPECT_EQ(MailRowOf(std::numeric_limits<int>::min()), 0);
        EXPECT_EQ(Row(1).MessageId, "<b2147483548@x>");
        EXPECT_EQ(Row(1).Text, "Text 2147483548\r\n");
        EXPECT_EQ(Row(100).MessageId, "<b2147483647@x>");
        EXPECT_EQ(Row(100).Text, "Text 2147483647\r\n");
        int tops = 0;
        for (const QByteArray& line : seen) {
            if (!line.startsWith("TOP ")) continue;
            ++tops;
            EXPECT_GE(line.split(' ')[1].toLongLong(), kMax - 99) << line.constData();
            EXPECT_LE(line.split(' ')[1].toLongLong(), kMax) << line.constData();
        }
        EXPECT_EQ(tops, 100);
        EXPECT_EQ(seen.last(), "QUIT");
    }
}

TEST_F(MailTest, MessageSizesBeyondWhatAnIntHoldsAreHeldAtTheLargestSize)
{
    // Each message's size as the server states it (LIST, else the TOP answer).
    struct Case {
        QByteArray list, top;
        qint32 size;
        bool downloaded;
    };
    const Case cases[] = {
        {"+OK 1 99999999999\r\n", "+OK\r\n", std::numeric_limits<qint32>::max(), false},
        {"+OK 2 99999999999999999999999999\r\n", "+OK\r\n", std::numeric_limits<qint32>::max(), false},
        {"-ERR\r\n", "+OK 99999999999999999999999999 octets\r\n", std::numeric_limits<qint32>::max(), false},
        {"-ERR\r\n", "+OK 2147483648 octets\r\n", std::numeric_limits<qint32>::max(), false},
        {"+OK 5 100\r\n", "+OK\r\n", 100, true},
    };
    const int count = int(std::size(cases));
    ScriptedPopServer server([&](const QByteArray& line) -> QByteArray {
        if (line.startsWith("USER") || line.startsWith("PASS") || line == "QUIT") return "+OK\r\n";
        if (line == "STAT") return "+OK " + QByteArray::number(count) + " 300\r\n";
        const QByteArrayList words = line.split(' ');
        const int n = words.size() > 1 ? words[1].toInt() : 0;
        if (n < 1 || n > count) return "-ERR\r\n";
        const Case& c = cases[n - 1];
        if (words[0] == "TOP") return c.top + "Message-ID: <s" + words[1] + "@x>\r\n\r\n.\r\n";
        if (words[0] == "LIST") return c.list;
        if (words[0] == "RETR") return "+OK\r\nText\r\n.\r\n";
        return "-ERR\r\n";
    });
    server.useForMail();

    CheckMailbox(true);

    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Row(n).Size, cases[n - 1].size);
        EXPECT_EQ(Row(n).Text, cases[n - 1].downloaded ? "Text\r\n" : "");
        EXPECT_EQ(ActivityLines().contains(QStringLiteral("Message #%1 was skipped due to size.").arg(n)),
                  !cases[n - 1].downloaded);
    }
}

TEST_F(MailTest, ARefusedLogInIsReportedWithTheServersWordsButNeverThePassword)
{
    const QString kCheckLogIn = " Check the user name and password in Settings > Options, Mail tab.";
    const struct {
        const char* name;
        QByteArray step;   // the command refused
        QByteArray reply;  // the refusal
        QString shown;     // the activity line
    } cases[] = {
        {"the user name", "USER", "-ERR Unknown user\r\n",
         "The mail server refused the log-in: -ERR Unknown user" + kCheckLogIn},
        {"the password, the server repeating it", "PASS", "-ERR Password S3cret-pw is wrong\r\n",
         "The mail server refused the log-in: -ERR Password **** is wrong" + kCheckLogIn},
        // Not a matter of the user name and password.
        {"the mailbox status", "STAT", "-ERR [IN-USE] Mailbox locked\r\n",
         "The mail server refused the log-in: -ERR [IN-USE] Mailbox locked"},
        {"control characters", "PASS", "-ERR bad\x1b[2J\x07 log-in\r\n",
         "The mail server refused the log-in: -ERR bad?[2J? log-in" + kCheckLogIn},
        {"an endless line", "PASS", "-ERR " + QByteArray(5000, 'x') + "\r\n",
         "The mail server refused the log-in: -ERR " + QString(295, 'x') + "..." + kCheckLogIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatusBox().setText(QString());
        ScriptedPopServer server([&](const QByteArray& line) -> QByteArray {
            if (line.startsWith(c.step)) return c.reply;
            if (line == "STAT") return "+OK 1 100\r\n";
            return "+OK\r\n";
        });
        server.useForMail(QStringLiteral("S3cret-pw"));

        CheckMailbox(true);

        EXPECT_FALSE(g_bPOPReady);
        EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...", c.shown}));
        EXPECT_FALSE(StatusBox().text().contains("S3cret-pw"));
        EXPECT_FALSE(CIPOP1().isConnected());
    }
}

TEST_F(MailTest, AServerThatIsNotThereGivesConnectionRefused)
{
    g_sPOPServer = "127.0.0.1";
    g_iPOPPort = testenv::ClosedPort();
    g_iMailCount = 2;

    CheckMailbox(true);

    EXPECT_TRUE(g_bSocketError);
    EXPECT_EQ(g_iMailCount, 2);
    EXPECT_EQ(ActivityLines(),
              (QStringList{"Checking Mail...", QStringLiteral("Winsock Error using POP: Connection refused "
                                                              "(mail server 127.0.0.1:%1)").arg(static_cast<quint16>(g_iPOPPort))}));
    EXPECT_TRUE(TrafficLines().contains("POP Winsock Error 61, WSAECONNREFUSED: Connection refused"))
        << Traffic().toStdString();
}

namespace {
// Points the mailbox settings at a server that takes the connection and never
// greets; the last check counted two messages.
void useSilentServer(const testenv::SilentServer& silent)
{
    g_sPOPServer = "127.0.0.1";
    g_iPOPPort = silent.port();
    g_sPOPUserName = "tester";
    g_sPOPPassword = "secret";
    g_iMailCount = 2;
}
} // namespace

// Cancel pressed while the mail server has taken the connection but not
// greeted: the check ends at once, and nothing at all is said to the server
// (no log-in, no farewell that would wait for an answer).
TEST_F(MailTest, ACancelWhileTheServerHasNotGreetedEndsTheCheckAtOnce)
{
    testenv::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    useSilentServer(silent);
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (silent.connections() > 0 && HeadlessStatusWindow().StatusText() == "Connecting to Mail Server")
            g_bCancelRequested = true;
    });
    press.start(5);

    const qint64 start = MonotonicMs();
    CheckMailbox(true);
    const qint64 took = MonotonicMs() - start;

    ASSERT_TRUE(g_bCancelRequested);
    EXPECT_LT(took, 3000) << "it waited on a server that never greeted";
    // What the program sent may still be on its way: the server reads until the connection is closed.
    EXPECT_TRUE(silent.WaitUntilClosed(5000)) << "the connection was left open";
    EXPECT_TRUE(silent.received().isEmpty()) << silent.received().constData();
    EXPECT_EQ(g_iMailCount, 2);
    EXPECT_EQ(ActivityLines(), QStringList{"Checking Mail..."});
    EXPECT_FALSE(CIPOP1().isConnected());
}

// A mail server that takes the connection and never greets: when the wait for
// the greeting ends, the connection is closed with nothing said to the server
// (no log-in, no farewell), and the check says it could not go on.
TEST_F(MailTest, AServerThatNeverGreetsIsLeftWhenTheWaitEndsWithNothingSent)
{
    testenv::SilentServer silent;
    ASSERT_TRUE(silent.ok());
    useSilentServer(silent);
    SetTimeScale(0.02);

    CheckMailbox(true);

    EXPECT_TRUE(silent.WaitUntilClosed(5000)) << "the connection was left open";
    EXPECT_EQ(silent.connections(), 1);
    EXPECT_TRUE(silent.received().isEmpty()) << silent.received().constData();
    EXPECT_EQ(g_iMailCount, 2);
    EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...", QStringLiteral("Winsock Error using POP: Connection timed "
                                                                              "out (mail server 127.0.0.1:%1)")
                                                                  .arg(silent.port())}));
    EXPECT_FALSE(CIPOP1().isConnected());
}

// A port no document written by the program holds (edited by hand): no port is
// tried, and the line names the one stored.
TEST_F(MailTest, AStoredPortOutsideTheRangeFailsAndNamesThePort)
{
    for (const qint32 port : {70000, -110}) {
        SCOPED_TRACE(port);
        StatusBox().setText(QString());
        LoadTerminal()->box().setText(QString());
        g_sPOPServer = "127.0.0.1";
        g_iPOPPort = port;
        CheckMailbox(true);
        EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...",
                                                QStringLiteral("Mail check: the mail port %1 is not a port from 1 to "
                                                               "65535 (set it in Settings > Options, Mail tab, Mail "
                                                               "Port)").arg(port)}));
        EXPECT_TRUE(Traffic().isEmpty()) << Traffic().toStdString();
    }
}

// With no mail server set the check cannot start: the line says so and where it is set.
TEST_F(MailTest, WithNoServerSetTheLineSaysWhereToSetIt)
{
    for (const char* server : {"", "   "}) {
        SCOPED_TRACE(server);
        StatusBox().setText(QString());
        g_sPOPServer = server;
        g_iMailCount = 2;
        CheckMailbox(true);
        EXPECT_EQ(g_iMailCount, 2);
        EXPECT_EQ(ActivityLines(), (QStringList{"Checking Mail...",
                                                "Mail check: Invalid socket number: no POP3 server is set "
                                                "(set it in Settings > Options, Mail tab, POP3 Server)"}));
    }
}

// ---------------------------------------------------------------- header values

TEST(MailHeaderTest, FieldsAreFoundByNameAtTheStartOfAHeaderLine)
{
    struct Case {
        const char* name;
        QString reply;
        QString date, from, subject, id;
    };
    const Case cases[] = {
        {"plain fields, lower-cased",
         "+OK\r\nDate: Mon, 1 Jan 2024\r\nFrom: Bob <B@X>\r\nSubject: Buy NOW\r\nMessage-ID: <A1@X>\r\n\r\n.\r\n",
         "mon, 1 jan 2024", "bob <b@x>", "buy now", "<a1@x>"},
        {"a longer name that ends like a wanted one is not it",
         "+OK\r\nDelivery-Date: Sun, 31 Dec 2023\r\nX-Original-From: spam@x\r\nIn-Reply-To-Subject: no\r\n"
         "Date: Mon, 1 Jan 2024\r\nFrom: a@x\r\n\r\n.\r\n",
         "mon, 1 jan 2024", "a@x", "", ""},
        {"folded lines are joined first",
         "+OK\r\nSubject: A long\r\n subject line\r\nFrom: Carol\r\n\t<c@x>\r\n\r\n.\r\n", "", "carol\t<c@x>",
         "a long subject line", ""},
        {"a field without a blank after its colon, and the first of two",
         "+OK\r\nSubject:tight\r\nSubject: second\r\nMessage-ID:<t@x>\r\n\r\n.\r\n", "", "", "tight", "<t@x>"},
        {"the body is not the header",
         "+OK\r\nFrom: a@x\r\n\r\nDate: in the body\r\nSubject: in the body\r\n.\r\n", "", "a@x", "", ""},
        {"a field's name in another field's value",
         "+OK\r\nX-Note: Subject: fake\r\nSubject: real\r\n\r\n.\r\n", "", "", "real", ""},
        {"lines ended by a line feed only", "+OK\nSubject: lf\nFrom: f@x\n\n.\n", "", "f@x", "lf", ""},
        {"nothing at all", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetHeaderDate(c.reply), c.date);
        EXPECT_EQ(GetHeaderFrom(c.reply), c.from);
        EXPECT_EQ(GetHeaderSubject(c.reply), c.subject);
        EXPECT_EQ(GetMessageId(c.reply), c.id);
    }
}

TEST(MailHeaderTest, SizeFromATopReplyThatStatesIt)
{
    EXPECT_EQ(GetMessageSize("+OK 1234 octets\r\n"), 1234);
    EXPECT_EQ(GetMessageSize("+OK   77 octets follow\r\n"), 77);
    EXPECT_EQ(GetMessageSize("+OK\r\nSubject: 5 octets\r\n"), 0);  // no number right after +OK
    EXPECT_EQ(GetMessageSize("+OK message follows\r\n"), 0);
    EXPECT_EQ(GetMessageSize("-ERR no such message 12 octets"), 0);
    EXPECT_EQ(GetMessageSize("+OK 99999999999 octets"), 2147483647);  // beyond 32 bits: too large for any limit
    EXPECT_EQ(GetMessageSize("+OK 99999999999999999999999999 octets"), 2147483647);  // beyond 64 bits too
}

TEST(MailHeaderTest, AMessageIsNewWhenNoRowHoldsItsIdWhateverTheCount)
{
    RestoreGlobalStartupValues();
    for (int row = 1; row <= 100; ++row) g_MailMessages[static_cast<size_t>(row)].MessageId = QStringLiteral("<%1@x>").arg(row);
    g_iMailCount = 2;
    EXPECT_FALSE(IsNewMessage("+OK\r\nMessage-ID: <90@x>\r\n\r\n.\r\n"));  // an old row beyond the count
    EXPECT_TRUE(IsNewMessage("+OK\r\nMessage-ID: <101@x>\r\n\r\n.\r\n"));
    // Without an id: new only when every row holds one.
    EXPECT_TRUE(IsNewMessage("+OK\r\nSubject: no id\r\n\r\n.\r\n"));
    g_MailMessages[50].MessageId.clear();
    EXPECT_FALSE(IsNewMessage("+OK\r\nSubject: no id\r\n\r\n.\r\n"));
    RestoreGlobalStartupValues();
}
