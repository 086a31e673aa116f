#pragma once
// The program's mail controls: the POP control CIPOP1, the SMTP control
// CISMTP1 and the TCP control CITCP1 that sends raw text on the POP socket.
// They live for the program's life and are reached through these accessors
// (the main window does not own them). Their events write the traffic window,
// set g_bSocketError and assemble the POP replies into g_sPOPReply.
#include <QString>

class PopControl;
class SmtpControl;
class TcpControl;

PopControl& CIPOP1();
SmtpControl& CISMTP1();
TcpControl& CITCP1();

// ---- event handlers (connected to the controls when they are made)
void CIPOP1_DataReceived(const QString& data);
void CIPOP1_PacketSent(const QString& text);
void CIPOP1_SocketClosed();
void CIPOP1_MailboxStatus();
void CIPOP1_WinsockError(int code);
void CITCP1_PacketSent(const QString& text);
void CITCP1_WinsockError(int code);
void CISMTP1_DataReceived(const QString& data);
void CISMTP1_SocketClosed();
void CISMTP1_WinsockError(int code);

// Writes one line to the traffic window: the text and a line break (one
// already at its end is not doubled).
void AppendTrafficLine(const QString& text);

// Forgets the reply being assembled (start-up state).
void ResetPOPReplyAssembly();
