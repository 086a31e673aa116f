#pragma once
// One row of the mail table g_MailMessages: what the last mailbox check learned
// of one message on the server.
#include <QString>
#include <QtGlobal>

struct MailMessage {
    QString Date;       // value of the "date: " header line
    QString MessageId;  // value of the "message-id:" header line
    QString Header;     // the whole header reply, as received
    QString From;       // value of the "from:" header line
    QString Subject;    // value of the "subject: " header line
    QString Text;       // the downloaded message (empty until downloaded)
    qint16 IsNew = 0;   // flag: the message's id was not in the table before this check
    qint32 Size = 0;    // size in bytes as the header reply states it
    QString Uid;        // the server's unique id of the message (UIDL); empty when it gives none
};
