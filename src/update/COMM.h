#pragma once
// Talking to a Hayes-compatible modem on the serial line: opening the port and
// initialising the modem, dialling, waiting for replies, sending, hanging up,
// cancellable pauses, and the two echo channels (the traffic window and the
// progress window's step label). Every wait lets events run and ends early when
// g_bCancelRequested is set; waits take real seconds, scaled only by the
// program-wide time scale. Each procedure leaves its outcome in g_iPagingState.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class SerialComm;

// Result codes of the modem and paging steps (g_iPagingState).
enum PagingState : qint16 {
    kPageOK = 0,
    kPageNoInit = 1,          // the modem did not answer the init command
    kPageNoConnect = 2,       // no connection, or the carrier was lost
    kPageCancelled = 6,
    kPageNoDialtone = 7,
    kPageBusy = 8,
    kPagePortUnavailable = 9, // the serial port cannot be opened
    kPageNoLogonPrompt = 10,
    kPageNotAcknowledged = 11,
    kPageLogonRefused = 12,
    kPageBlockTooLong = 13,
    kPageModemError = 14,     // the modem answered a dial command with ERROR
    kPageReplyOverflow = 15,  // the modem sent more than kMaxModemReply characters
};

// A reply buffer that grows beyond this ends the wait with a message box.
constexpr int kMaxModemReply = 5000;

// The TAP control characters.
namespace tap {
constexpr char STX = 2, ETX = 3, EOT = 4, ACK = 6, BS = 8, CR = 13, ESC = 27;
}

// Writes the step text into the progress window's label (loading the window, hidden, when needed).
void SetCommStatus(const QString& text);

// Writes the text to the line and echoes it into the traffic window after "-->".
void ModemSend(SerialComm& port, const QString& text);

// Lets events run for the given seconds, or until the user cancels.
void DelaySeconds(double seconds);

// Collects received characters into buffer until it contains expected. The time-out
// counts from the last received character. Returns found (also left in found).
bool WaitForReply(SerialComm& port, const QString& expected, int timeoutSeconds, bool& found, QString& buffer);

// The init command: the init string followed by the speaker and volume suffixes.
QString InitCommand(const QString& initString);
// Opens the port and initialises the modem: 0, 1, 6 or 9.
void InitModem(SerialComm& port, const QString& initString);
// Dials the paging service and waits up to 60 seconds for CONNECT: 0, 2, 6, 7 or 8.
void DialPagingService(SerialComm& port, const QString& number);
// Dials a numeric page (pager number and digits) and listens g_iDigitalDelay seconds
// for the modem's complaints: 0 when none came, else 2, 6, 7, 8, 14 or 15.
void DialNumericPage(SerialComm& port, const QString& dialText);
// Leaves data mode, hangs up and closes the port; does nothing when the port is closed.
// Never fails: the port is closed whatever the modem answers.
void HangUpModem(SerialComm& port);

// The three checksum characters of a TAP block (the text from STX through ETX).
QString TapChecksum(const QString& block);
