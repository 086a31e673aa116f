#include "update/COMM.h"

#include <array>

#include "common/Ansi.h"
#include "common/AppendTerminal.h"
#include "model/Global.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"
#include "platform/Wait.h"
#include "update/ProgressWindow.h"

namespace {

// The longest a wait sleeps between two looks at its deadline and the cancel flag
// when no event wakes it.
constexpr int kWaitSliceMs = 100;

const QString kOverflowText = QStringLiteral("COMM input exceeded 5000 char");

// Lets events run once. With nothing received yet it sleeps until an event
// arrives (received bytes wake it), the deadline or the next slice; bytes already
// collected must not wait for another event.
void pumpUntil(SerialComm& port, qint64 deadlineMs)
{
    const qint64 left = port.inBufferCount() > 0 ? 0 : deadlineMs - MonotonicMs();
    DoEventsWait(static_cast<int>(qBound<qint64>(qint64(0), left, qint64(kWaitSliceMs))));
}

// Reads every waiting character from the line.
QString readWaiting(SerialComm& port)
{
    return ansi::Decode(port.input());
}

// Modem answers that end a dial, in the order they are looked for.
struct Complaint {
    const char* text;
    PagingState code;
};
// "NO DIAL" matches the modem's "NO DIALTONE".
constexpr Complaint kDialComplaints[] = {{"BUSY", kPageBusy}, {"NO DIAL", kPageNoDialtone}};
// A numeric page also fails when the modem lost the line or refused the dial text.
constexpr Complaint kNumericComplaints[] = {
    {"BUSY", kPageBusy}, {"NO DIAL", kPageNoDialtone}, {"NO CARRIER", kPageNoConnect}, {"ERROR", kPageModemError}};

// The code of the first complaint the buffer holds; kPageOK for none.
template <size_t N>
int complaintIn(const QString& buffer, const Complaint (&complaints)[N])
{
    for (const Complaint& c : complaints)
        if (buffer.contains(QLatin1String(c.text))) return c.code;
    return kPageOK;
}

// The dial command for a number (and digits). Control characters are left out: a CR
// inside a number taken from a document would end the dial command early and
// make the rest a modem command of its own.
QString dialCommand(const QString& what)
{
    QString dial;
    for (const QChar c : what)
        if (c.unicode() >= 32) dial += c;
    return QStringLiteral("AT") + (g_iDialType == 1 ? "DP" : "DT") + dial + QChar(tap::CR);
}

// Starts a dial: code 0, waiting input discarded, the step shown, the command sent.
void startDial(SerialComm& port, const QString& what)
{
    g_iPagingState = kPageOK;
    const QString cmd = dialCommand(what);
    port.clearInBuffer();
    SetCommStatus("Dialing " + what);
    ModemSend(port, cmd);
}

} // namespace

void SetCommStatus(const QString& text)
{
    ProgressWindow& w = StatusWindow();
    if (!w.IsLoaded()) w.Load();
    w.SetStatusText(text);
}

void ModemSend(SerialComm& port, const QString& text)
{
    port.output(ansi::Encode(text), [] { return g_bCancelRequested; });
    AppendTerminal("-->" + text);
}

void DelaySeconds(double seconds)
{
    const qint64 deadline = MonotonicMs() + ScaledMs(seconds);
    WaitUntil(deadline, [] { return g_bCancelRequested; });
}

bool WaitForReply(SerialComm& port, const QString& expected, int timeoutSeconds, bool& found, QString& buffer)
{
    found = false;
    AppendTerminal(QStringLiteral("<--:"));
    if (buffer.contains(expected)) {
        found = true;
        return found;
    }
    qint64 deadline = MonotonicMs() + ScaledMs(timeoutSeconds);
    for (;;) {
        pumpUntil(port, deadline);
        if (port.inBufferCount() > 0) {
            deadline = MonotonicMs() + ScaledMs(timeoutSeconds);
            const QString got = readWaiting(port);
            buffer += got;
            AppendTerminal(got);
            if (buffer.contains(expected)) {
                found = true;
                break;
            }
            if (buffer.size() > kMaxModemReply) {
                MsgBox(kOverflowText, vbOKOnly);
                break;
            }
        }
        if (MonotonicMs() >= deadline || g_bCancelRequested) break;
    }
    return found;
}

QString InitCommand(const QString& initString)
{
    static const std::array<const char*, 4> control = {" M0", " M1", " M2", " M3"};
    static const std::array<const char*, 3> volume = {" L1", " L2", " L3"};
    QString cmd = initString;
    // A value outside the lists (from a damaged document) adds nothing.
    if (g_iSpeakerControl >= 0 && g_iSpeakerControl < static_cast<int>(control.size()))
        cmd += control[g_iSpeakerControl];
    if (g_iSpeakerVolume >= 0 && g_iSpeakerVolume < static_cast<int>(volume.size())) cmd += volume[g_iSpeakerVolume];
    return cmd;
}

void InitModem(SerialComm& port, const QString& initString)
{
    SetCommStatus("Initializing Modem...");
    const QString cmd = InitCommand(initString);
    try {
        port.setDTREnable(true);
        port.setPortOpen(true);

        QString buffer;
        bool found = false;
        port.clearInBuffer();
        ModemSend(port, QStringLiteral("AT") + QChar(tap::CR));
        DelaySeconds(1);
        buffer.clear();
        WaitForReply(port, "OK", 10, found, buffer);  // only wakes the modem up

        ModemSend(port, cmd + QChar(tap::CR));
        DelaySeconds(1);
        buffer.clear();
        WaitForReply(port, "OK", 10, found, buffer);
        if (found) g_iPagingState = kPageOK;
        else g_iPagingState = g_bCancelRequested ? kPageCancelled : kPageNoInit;
    } catch (const CommError& e) {
        g_iPagingState = e.number() == kCommErrPortUnavailable ? kPagePortUnavailable : kPageNoInit;
    }
}

void DialPagingService(SerialComm& port, const QString& number)
{
    startDial(port, number);
    QString buffer;
    const qint64 deadline = MonotonicMs() + ScaledMs(60);
    DelaySeconds(1);
    for (;;) {
        pumpUntil(port, deadline);
        if (port.inBufferCount() > 0) {
            buffer += readWaiting(port);
            if (buffer.contains("CONNECT")) {
                g_iPagingState = kPageOK;
                break;
            }
            if (g_bCancelRequested) {
                g_iPagingState = kPageCancelled;
                break;
            }
            if (const int code = complaintIn(buffer, kDialComplaints); code != kPageOK) {
                g_iPagingState = static_cast<qint16>(code);
                break;
            }
            if (buffer.size() > kMaxModemReply) {
                MsgBox(kOverflowText, vbOKOnly);
                g_iPagingState = kPageNoConnect;
                break;
            }
        }
        if (MonotonicMs() >= deadline || g_bCancelRequested) {
            g_iPagingState = kPageNoConnect;
            break;
        }
    }
    DoEventsWait(0);
    DelaySeconds(0.5);
    const QString rest = port.inBufferCount() > 0 ? readWaiting(port) : QString();
    AppendTerminal("<--" + buffer + rest);
    if (g_iPagingState == kPageOK) SetCommStatus("Connected");
}

void DialNumericPage(SerialComm& port, const QString& dialText)
{
    startDial(port, dialText);
    QString buffer;
    DelaySeconds(5);
    const qint64 deadline = MonotonicMs() + ScaledMs(g_iDigitalDelay);
    // Success is the absence of a complaint: every answer that means the digits
    // did not go out ends the page as failed, and so does a cancel at any time.
    for (;;) {
        if (g_bCancelRequested) {
            g_iPagingState = kPageCancelled;
            break;
        }
        if (port.inBufferCount() > 0) {
            buffer += readWaiting(port);
            if (const int code = complaintIn(buffer, kNumericComplaints); code != kPageOK) {
                g_iPagingState = static_cast<qint16>(code);
                break;
            }
            if (buffer.size() > kMaxModemReply) {
                MsgBox(kOverflowText, vbOKOnly);
                g_iPagingState = kPageReplyOverflow;
                break;
            }
        }
        if (MonotonicMs() >= deadline) break;
        pumpUntil(port, deadline);
    }
    if (!buffer.isEmpty()) AppendTerminal("<--" + buffer);
    if (g_iPagingState == kPageOK) SetCommStatus("Page Sent");
}

void HangUpModem(SerialComm& port)
{
    if (!port.portOpen()) return;
    SetCommStatus("Hanging Up");
    try {
        QString buffer;
        bool found = false;
        port.clearInBuffer();
        DelaySeconds(1);
        ModemSend(port, "+++");
        DelaySeconds(0.5);
        buffer.clear();
        WaitForReply(port, "OK", 2, found, buffer);
        ModemSend(port, QStringLiteral("ATH0") + QChar(tap::CR));
        DelaySeconds(0.5);
        buffer.clear();
        WaitForReply(port, "OK", 5, found, buffer);
    } catch (const CommError&) {
        // A line that fails while hanging up is closed all the same.
    }
    port.setPortOpen(false);
    SetCommStatus(QString());
}

QString TapChecksum(const QString& block)
{
    unsigned sum = 0;
    for (const QChar c : block) {
        const int b = ansi::ByteOf(c);
        sum += static_cast<unsigned>(b < 0 ? '?' : b);  // sent as '?' when it has no byte
    }
    sum &= 0xFFF;
    QString out;
    for (int shift = 8; shift >= 0; shift -= 4) out += QChar(static_cast<char16_t>('0' + ((sum >> shift) & 0xF)));
    return out;
}
