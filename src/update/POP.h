#pragma once
// The POP mailbox check: logs in, learns how many messages wait and, when
// downloading, reads each message's header (TOP through the TCP control),
// decides whether it is new and downloads new messages below the size limit.
// The results fill the mail table g_MailMessages (model/Global.h). Mail is
// never deleted from the server.
#include <QString>
#include <QtGlobal>
#include <functional>

class PopControl;
class TcpControl;
struct MailMessage;

// The mailbox's message count from the last mailbox status, and the mark that it came.
extern qint32 g_iPOPMessageCount;
extern bool g_bPOPReady;
// The last complete reply of the POP server.
extern QString g_sPOPReply;

// Checks the mailbox with the program's controls; bGetMail: also read the
// headers and download new mail (else only count).
void CheckMailbox(bool bGetMail);
// Logs in; true with the connection open. A step the server refuses is told
// in the activity box with the server's reply.
bool ConnectMailServer(PopControl& pop, TcpControl& tcp);
// Reads the header of message n (TOP n lines) and makes its row anew; true when
// the whole header came. The row keeps a text only when it is this message's:
// the one downloaded when the message was seen before, under whatever number.
// A mailbox check tells messages apart by the server's unique ids (one UIDL
// listing a check); a message without one takes an earlier row's text only
// when that row had no id either and is the one row with the same header lines
// and size, and no other message now has them.
bool GetMessageHeader(TcpControl& tcp, PopControl& pop, int n, int lines);
// Downloads message n into its row's Text.
void RetrieveMessage(PopControl& pop, int n);

// The port a POP or SMTP port setting names: 1 to 65535 as it stands, 0 the
// protocol's own port (whenZero); any other value (only a document edited by
// hand holds one) names none (0), so that the connection fails rather than
// reaching another port.
quint16 MailPort(qint32 setting, quint16 whenZero);
// The activity line's words for such a setting: "the <name> <setting> is not a
// port from 1 to 65535 (set it in Settings > Options, <where>)".
QString NotAPortText(const QString& name, qint32 setting, const QString& where);

// The mail table row that describes message n of the last check (0 when none:
// with more than 100 messages the rows hold the newest 100).
int MailRowOf(int n);

// ---- the header values of a reply (lower case; "" when the field is missing)
QString GetMessageId(const QString& reply);
QString GetHeaderFrom(const QString& reply);
QString GetHeaderSubject(const QString& reply);
QString GetHeaderDate(const QString& reply);
// The size that a "+OK <size> octets" reply states; 0 when it states none.
qint32 GetMessageSize(const QString& reply);
// True when the reply's message id is in no row of the mail table.
bool IsNewMessage(const QString& reply);

// ---- mail already forwarded or paged (g_MailAnnounced)
// Forwarders skip such rows and remember each row they got through.
bool MailAlreadyAnnounced(const MailMessage& row);
void RememberMailAnnounced(const MailMessage& row);

// The main window installs what redraws its mail indicator after a check.
void SetEmailDisplayHandler(std::function<void()> handler);
void UpdateEmailDisplay();

// Start-up state of this module: the POP globals and the reply being assembled.
void RestoreMailStartupValues();
