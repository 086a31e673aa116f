#pragma once
// Pages by e-mail: SendSMTPMessage cuts a text into parts no longer than the
// paging gateway accepts and sends each part as one e-mail through the SMTP
// control, retrying the parts the server refused; SendEmailPages forwards the
// new mail of the last mailbox check, one e-mail per message.
#include <QString>

class SmtpControl;

// Attempts at sending a message before giving up.
constexpr int kSmtpAttempts = 4;

// Sends the text (changed in place by the split) to g_sSMTPRecipient. True when
// every part was accepted. Dials first unless the connection is direct; the
// connection is left up for the caller to hang up.
bool SendSMTPMessage(SmtpControl& smtp, QString& message);
// Cuts the text into g_sPageBuffer / g_iPageCount, partLength characters a part.
// A part length below 1 makes the whole text one part; false when the text
// needed more than 50 parts (the rest is not placed).
bool SplitMessage(QString& text, int partLength);
// Forwards each new mail row not forwarded or paged before.
void SendEmailPages(SmtpControl& smtp);
