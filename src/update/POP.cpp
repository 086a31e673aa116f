#include "update/POP.h"

#include <QHash>
#include <QScopeGuard>
#include <array>
#include <limits>
#include <vector>

#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/PopControl.h"
#include "platform/TcpControl.h"
#include "platform/Wait.h"
#include "update/COMM.h"
#include "update/MailControls.h"

qint32 g_iPOPMessageCount = 0;
bool g_bPOPReady = false;
QString g_sPOPReply;

namespace {
// The table has rows 1 to 100.
constexpr int kTableRows = kMailRows - 1;
// The server's number of the message in row 1 (above 1 when more than 100 wait).
int g_firstMessage = 1;

std::function<void()> g_emailDisplay;

// Lets pending events run once.
void doEvents()
{
    DoEventsWait(0);
}

// The value of the header field name (lower case, without its colon) in the
// lower-cased reply: folded lines are joined first, and the field must start a
// header line ("delivery-date:" is not "date:"). Leading blanks of the value are
// skipped; it ends at the line's end.
QString headerField(const QString& reply, const QString& name)
{
    const QString text = reply.toLower();
    const QString label = name + ':';
    qsizetype pos = 0;
    bool first = true;
    QString line;
    while (pos < text.size()) {
        // One logical line: continuation lines (starting with a blank or tab) are joined.
        line.clear();
        for (;;) {
            qsizetype end = text.indexOf('\n', pos);
            if (end < 0) end = text.size();
            QString piece = text.mid(pos, end - pos);
            if (piece.endsWith('\r')) piece.chop(1);
            line += piece;
            pos = end + 1;
            if (pos >= text.size() || (text.at(pos) != ' ' && text.at(pos) != '\t')) break;
        }
        if (first) {
            first = false;
            // The server's status line is not part of the header.
            if (line.startsWith(QLatin1String("+ok"))) continue;
        }
        if (line.isEmpty() || line == QLatin1String(".")) break;  // end of the header
        if (line.startsWith(label)) {
            qsizetype v = label.size();
            while (v < line.size() && (line.at(v) == ' ' || line.at(v) == '\t')) ++v;
            return line.mid(v);
        }
    }
    return QString();
}

// What a forwarded or paged message is remembered by: its Message-ID, else its
// date, sender and subject.
QString mailKey(const MailMessage& row)
{
    if (!row.MessageId.isEmpty()) return row.MessageId;
    if (row.Date.isEmpty() && row.From.isEmpty() && row.Subject.isEmpty()) return QString();
    return row.Date + '\n' + row.From + '\n' + row.Subject;
}

// The header lines of a TOP reply, without the server's status line: the part
// of the reply that belongs to the message (a status line may name its number).
QStringView headerLines(const QString& reply)
{
    const qsizetype eol = reply.indexOf('\n');
    return eol < 0 ? QStringView() : QStringView(reply).mid(eol + 1);
}

// Two rows that look like the same message: the same header lines and size.
bool lookAlike(const MailMessage& a, const MailMessage& b)
{
    const QStringView lines = headerLines(a.Header);
    return !lines.isEmpty() && a.Size == b.Size && headerLines(b.Header) == lines;
}

// The rows as the check before this one left them. A message takes the text
// of an earlier row only when that row held this very message: the row with
// its unique id where the server gives it one; without one, the only earlier
// row that looks like it, when that row had no id either (a row known by its
// id gives its text to the message with that id alone), and only while no
// other message of this check looks like it too (the caller counts those).
// Each row gives its text once at most.
class EarlierRows {
public:
    void take()
    {
        for (int k = 1; k <= kTableRows; ++k) {
            const MailMessage& row = g_MailMessages[static_cast<size_t>(k)];
            m_rows[static_cast<size_t>(k)] = {row, !row.Header.isEmpty()};
        }
        m_taken = true;
    }
    void drop() { m_taken = false; }
    bool taken() const { return m_taken; }

    // The earlier row that held this message; 0 when none did, or when it
    // cannot be told which one did.
    int match(const MailMessage& message) const
    {
        int found = 0;
        int alike = 0;
        for (int k = 1; k <= kTableRows; ++k) {
            const Earlier& e = m_rows[static_cast<size_t>(k)];
            if (!message.Uid.isEmpty()) {
                if (e.free && e.row.Uid == message.Uid && e.row.Size == message.Size) return k;
            } else if (lookAlike(e.row, message)) {
                ++alike;
                found = k;
            }
        }
        if (alike != 1) return 0;
        const Earlier& e = m_rows[static_cast<size_t>(found)];
        return e.free && e.row.Uid.isEmpty() ? found : 0;
    }
    // Row k's text, given once.
    QString give(int k)
    {
        Earlier& e = m_rows[static_cast<size_t>(k)];
        e.free = false;
        return e.row.Text;
    }
    // Row k as the check before left it.
    const MailMessage& row(int k) const { return m_rows[static_cast<size_t>(k)].row; }

private:
    struct Earlier {
        MailMessage row;
        bool free = false;  // it held a message whose text no row has taken yet
    };
    std::array<Earlier, kMailRows> m_rows;
    bool m_taken = false;
};

EarlierRows g_earlierRows;

// Reads the header of message n into its row, made anew without a text (see
// GetMessageHeader).
bool readMessageHeader(TcpControl& tcp, PopControl& pop, int n, int lines);

// The earlier row `from` (0: none) holds all the message will have: its text,
// or none because its size kept it from being downloaded then and keeps it now.
bool keepsEarlierText(int from, qint32 size, qint64 limit)
{
    return from > 0 && (!g_earlierRows.row(from).Text.isEmpty() || size >= limit);
}

// Gives row `row` (message n) the text of the earlier row `from` (0: none),
// and downloads the message unless keepsEarlierText.
void settleText(PopControl& pop, int row, int n, int from, qint64 limit)
{
    MailMessage& message = g_MailMessages[static_cast<size_t>(row)];
    const bool kept = keepsEarlierText(from, message.Size, limit);
    if (from > 0) message.Text = g_earlierRows.give(from);
    if (kept) return;
    if (message.Size < limit) RetrieveMessage(pop, n);
    else AddStatusLine("Message #" + QString::number(n) + " was skipped due to size.");
}

MailMessage* rowOf(int n)
{
    const int row = MailRowOf(n);
    return row > 0 ? &g_MailMessages[static_cast<size_t>(row)] : nullptr;
}
} // namespace

quint16 MailPort(qint32 setting, quint16 whenZero)
{
    if (setting == 0) return whenZero;
    return setting >= 1 && setting <= 65535 ? static_cast<quint16>(setting) : quint16(0);
}

QString NotAPortText(const QString& name, qint32 setting, const QString& where)
{
    return "the " + name + " " + QString::number(setting) +
           " is not a port from 1 to 65535 (set it in Settings > Options, " + where + ")";
}

int MailRowOf(int n)
{
    const qint64 row = qint64(n) - g_firstMessage + 1;
    return row >= 1 && row <= kTableRows ? static_cast<int>(row) : 0;
}

QString GetMessageId(const QString& reply)
{
    return headerField(reply, QStringLiteral("message-id"));
}

QString GetHeaderFrom(const QString& reply)
{
    return headerField(reply, QStringLiteral("from"));
}

QString GetHeaderSubject(const QString& reply)
{
    return headerField(reply, QStringLiteral("subject"));
}

QString GetHeaderDate(const QString& reply)
{
    return headerField(reply, QStringLiteral("date"));
}

qint32 GetMessageSize(const QString& reply)
{
    const qsizetype ok = reply.indexOf(QLatin1String("+OK"));
    if (ok < 0) return 0;
    const qsizetype octets = reply.indexOf(QLatin1String("octets"), ok + 3);
    if (octets < 0) return 0;
    const QString number = reply.mid(ok + 3, octets - ok - 3).trimmed();
    // The leading number only, as a 32-bit value: more is more than any limit too.
    return static_cast<qint32>(PopControl::BoundedNumber(number, std::numeric_limits<qint32>::max()));
}

bool IsNewMessage(const QString& reply)
{
    // Every row counts, not only those up to the new message count: when mail was
    // deleted on the server, the remaining messages move to lower numbers and their
    // old rows may lie beyond the new count.
    const QString id = GetMessageId(reply);
    for (int row = 1; row <= kTableRows; ++row)
        if (g_MailMessages[static_cast<size_t>(row)].MessageId == id) return false;
    return true;
}

bool ConnectMailServer(PopControl& pop, TcpControl& tcp)
{
    g_bPOPReady = false;
    pop.Host = g_sPOPServer;
    pop.Port = MailPort(g_iPOPPort, 110);
    if (pop.Port == 0) {
        AddStatusLine("Mail check: " + NotAPortText(QStringLiteral("mail port"), g_iPOPPort,
                                                    QStringLiteral("Mail tab, Mail Port")));
        return false;
    }
    pop.UserName = g_sPOPUserName;
    pop.Password = g_sPOPPassword;
    SetCommStatus(QStringLiteral("Connecting to Mail Server"));

    const int socket = pop.Connect();
    tcp.Socket = socket;
    doEvents();
    if (socket < 1) {
        if (g_sPOPServer.trimmed().isEmpty())
            AddStatusLine(QStringLiteral("Mail check: Invalid socket number: no POP3 server is set "
                                         "(set it in Settings > Options, Mail tab, POP3 Server)"));
        else
            AddStatusLine(QStringLiteral("Mail check: Invalid socket number for the mail server ") + pop.Host.trimmed());
        pop.Quit();
        return false;
    }
    if (g_bSocketError || g_bCancelRequested) {
        pop.Quit();
        return false;
    }
    for (int (PopControl::*step)() : {&PopControl::LoginUser, &PopControl::LoginPassword, &PopControl::LoginStatus}) {
        const int result = (pop.*step)();
        doEvents();
        if (result != 0 || g_bSocketError) {
            // The socket errors and the cancel tell for themselves; a refusal is told
            // here, in the server's words.
            const QString refusal = !g_bSocketError && !g_bCancelRequested ? pop.RefusalText() : QString();
            // A refused user name or password is set right in the options.
            const bool credentials = step != &PopControl::LoginStatus;
            if (!refusal.isEmpty())
                AddStatusLine("The mail server refused the log-in: " + refusal +
                              (credentials ? QStringLiteral(" Check the user name and password in Settings > Options, "
                                                            "Mail tab.")
                                           : QString()));
            pop.Quit();
            return false;
        }
    }
    return true;
}

bool GetMessageHeader(TcpControl& tcp, PopControl& pop, int n, int lines)
{
    if (!readMessageHeader(tcp, pop, n, lines)) return false;
    // Outside a mailbox check the table as it stands is the earlier one, and
    // this is the one message read.
    const bool ownRows = !g_earlierRows.taken();
    if (ownRows) g_earlierRows.take();
    const int row = MailRowOf(n);
    const int from = g_earlierRows.match(g_MailMessages[static_cast<size_t>(row)]);
    if (from > 0) g_MailMessages[static_cast<size_t>(row)].Text = g_earlierRows.give(from);
    if (ownRows) g_earlierRows.drop();
    return true;
}

namespace {
bool readMessageHeader(TcpControl& tcp, PopControl& pop, int n, int lines)
{
    if (g_bSocketError) {
        pop.Quit();
        return false;
    }
    const int rowNumber = MailRowOf(n);
    if (rowNumber == 0) return false;  // the table has no row for it
    if (tcp.Send("TOP " + QString::number(n) + " " + QString::number(lines) + "\r\n") != 0) return false;
    // A reply that did not come whole (an error, a dropped connection) leaves the row as it was.
    if (pop.ReceiveReply() != 0) return false;
    g_sPOPReply = pop.LastReply();

    // A copy: the LIST below publishes another reply into g_sPOPReply.
    const QString reply = g_sPOPReply;
    // The row is made anew, so that nothing of the message that had this number
    // before stays in it when the server renumbered its messages.
    MailMessage message;
    message.IsNew = IsNewMessage(reply) ? -1 : 0;  // before the row's old id is overwritten
    message.MessageId = GetMessageId(reply);
    message.Date = GetHeaderDate(reply);
    message.From = GetHeaderFrom(reply);
    message.Header = reply;
    message.Subject = GetHeaderSubject(reply);
    // The size as the server lists it: many servers answer TOP with a bare "+OK".
    const qint64 listed = pop.MessageSize(n);
    message.Size = listed >= 0 ? static_cast<qint32>(qMin<qint64>(listed, std::numeric_limits<qint32>::max()))
                               : GetMessageSize(reply);
    g_MailMessages[static_cast<size_t>(rowNumber)] = std::move(message);
    return true;
}
} // namespace

void RetrieveMessage(PopControl& pop, int n)
{
    SetCommStatus("Receiving Message #" + QString::number(n));
    pop.MessageNumber = n;
    const int result = pop.Retrieve();
    doEvents();
    MailMessage* row = rowOf(n);
    if (result != 0 || g_bSocketError || !row) {
        AddStatusLine("Failed to receive message #" + QString::number(n));
        return;
    }
    row->Text = pop.MessageText();
}

void CheckMailbox(bool bGetMail)
{
    if (g_bCancelRequested) return;
    g_bSocketError = false;
    AddStatusLine(QStringLiteral("Checking Mail..."));
    PopControl& pop = CIPOP1();
    TcpControl& tcp = CITCP1();
    bool ready = false;
    if (ConnectMailServer(pop, tcp))
        ready = WaitUntil(MonotonicMs() + ScaledMs(60), [] { return g_bPOPReady || g_bCancelRequested || g_bSocketError; }) &&
                g_bPOPReady;
    if (ready) {
        const qint32 count = qMax(0, g_iPOPMessageCount);
        g_iMailCount = static_cast<qint16>(qMin<qint32>(count, std::numeric_limits<qint16>::max()));
        if (count == 0) {
            SetCommStatus(QStringLiteral("No Mail Waiting"));
            AddStatusLine(bGetMail ? QStringLiteral("Internet: No Mail Retrieved") : QStringLiteral("Internet: No Mail Waiting"));
            g_bMailWaiting = false;
        } else {
            SetCommStatus("Messages Waiting = " + QString::number(count));
            AddStatusLine(bGetMail ? QStringLiteral("Internet: Mail Retrieved") : QStringLiteral("Internet: Mail Waiting"));
            g_bMailWaiting = true;
        }
        UpdateEmailDisplay();

        if (bGetMail) {
            // With more than the table holds, the newest messages (the highest numbers) are looked at.
            g_firstMessage = qMax(1, count - kTableRows + 1);
            // Counted by row, so that a count as large as an int holds cannot run the number past it.
            const int rows = count - g_firstMessage + 1;
            const qint64 limit = qint64(g_lMailSize) * 1024;
            // The texts of this check come from the rows as the last one left them.
            g_earlierRows.take();
            const auto dropEarlier = qScopeGuard([] { g_earlierRows.drop(); });
            // A row this check cannot read must not be forwarded on the strength of an older check.
            for (int row = 1; row <= rows; ++row) g_MailMessages[static_cast<size_t>(row)].IsNew = 0;
            std::vector<char> read(static_cast<size_t>(rows) + 1, 0);
            // Rows without a unique id whose one look-alike earlier row may give its
            // text (from): only when no other message of this check looks like them too.
            struct Alike {
                int row;
                int from = 0;
            };
            std::vector<Alike> alike;
            // Every message's id in one listing (none when the server gives none).
            const QHash<int, QString> ids = rows > 0 ? pop.UniqueIds() : QHash<int, QString>();
            for (int row = 1; row <= rows && !g_bCancelRequested; ++row) {
                // The offset first: the number of the first row plus the row may not fit an int.
                const int n = g_firstMessage + (row - 1);
                if (readMessageHeader(tcp, pop, n, 0)) {
                    read[static_cast<size_t>(row)] = 1;
                    MailMessage& message = g_MailMessages[static_cast<size_t>(row)];
                    message.Uid = ids.value(n);
                    const int from = g_earlierRows.match(message);
                    if (from > 0 && message.Uid.isEmpty()) alike.push_back({row});
                    else settleText(pop, row, n, from, limit);
                }
            }
            // Which earlier row each look-alike may take its text from, decided for
            // all of them before any row is put back below (a row put back is no
            // longer a look-alike of this check's messages).
            for (Alike& a : alike) {
                const MailMessage& message = g_MailMessages[static_cast<size_t>(a.row)];
                int same = 0;
                for (int r = 1; r <= rows; ++r)
                    if (read[static_cast<size_t>(r)] && lookAlike(g_MailMessages[static_cast<size_t>(r)], message)) ++same;
                if (same == 1) a.from = g_earlierRows.match(message);
            }
            for (const auto& [row, from] : alike) {
                const MailMessage& message = g_MailMessages[static_cast<size_t>(row)];
                if (!keepsEarlierText(from, message.Size, limit) && (g_bCancelRequested || g_bSocketError)) {
                    // Not downloaded: the row stays as the last check left it, as the rows not read.
                    g_MailMessages[static_cast<size_t>(row)] = g_earlierRows.row(row);
                    g_MailMessages[static_cast<size_t>(row)].IsNew = 0;
                    continue;
                }
                settleText(pop, row, g_firstMessage + (row - 1), from, limit);
            }
        }
    }
    pop.Quit();
}

bool MailAlreadyAnnounced(const MailMessage& row)
{
    const QString key = mailKey(row);
    return !key.isEmpty() && g_MailAnnounced.contains(key);
}

void RememberMailAnnounced(const MailMessage& row)
{
    const QString key = mailKey(row);
    if (!key.isEmpty()) g_MailAnnounced.insert(key);
}

void SetEmailDisplayHandler(std::function<void()> handler)
{
    g_emailDisplay = std::move(handler);
}

void UpdateEmailDisplay()
{
    if (g_emailDisplay) g_emailDisplay();
}

void RestoreMailStartupValues()
{
    g_iPOPMessageCount = 0;
    g_bPOPReady = false;
    g_sPOPReply.clear();
    g_firstMessage = 1;
    g_earlierRows.drop();
    ResetPOPReplyAssembly();
}
