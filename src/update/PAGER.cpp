#include "update/PAGER.h"

#include <QStringList>
#include <exception>
#include <functional>

#include "common/StatusLine.h"
#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "platform/SerialComm.h"
#include "update/COMM.h"
#include "update/POP.h"
#include "update/ProgressWindow.h"

namespace {

constexpr int kMaxBlockLength = 256;
constexpr int kMaxPages = kPageBufferSlots - 1;

const QString kNoPagerID = QStringLiteral("You must define your pager ID #.");
const QString kNoPagerPhone = QStringLiteral("You must define your paging service phone #.");
const QString kPortBusyLine = QStringLiteral("Pager: Comm Port Busy - Page Not Sent");
const QString kDigitalPortBusyLine = QStringLiteral("Digital Pager: Comm Port Busy - Page Not Sent");

// The items of a page text, cut at its commas and trimmed. A comma between
// two digits is part of a number ("DOW 10,512.37"), not the end of an item.
QStringList layoutItems(const QString& text)
{
    QStringList items;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(',')) continue;
        if (i > 0 && i + 1 < text.size() && text.at(i - 1).isDigit() && text.at(i + 1).isDigit()) continue;
        items.append(TrimBlanks(text.mid(start, i - start)));
        start = i + 1;
    }
    items.append(TrimBlanks(text.mid(start)));
    return items;
}

// The activity line of a failed alphanumeric attempt (empty: none).
QString tapFailureLine(int code)
{
    switch (code) {
    case kPageNoInit: return "Pager: Could Not Initialize Modem";
    case kPageNoConnect: return "Pager: Could not connect w/ Service";
    case kPageCancelled: return "Pager: User Cancelled";
    case kPageNoDialtone: return "Pager: No Dialtone";
    case kPageBusy: return "Pager: Busy";
    case kPagePortUnavailable: return "Comm Port Unavailable";
    case kPageNoLogonPrompt: return "Pager: Unable to logon.";
    case kPageNotAcknowledged: return "Pager: Message was not sent.";
    case kPageLogonRefused: return "Pager: Logon was not accepted.";
    case kPageBlockTooLong: return "Pager: Message block longer than 256 characters, not sent.";
    default: return QString();
    }
}

// The activity line of a failed numeric attempt.
QString digitalFailureLine(int code)
{
    switch (code) {
    case kPageNoInit: return "Pager: Could Not Initialize Modem";
    case kPageNoConnect: return "Pager: Could not connect w/ Service";
    case kPageCancelled: return "Digital Pager: User Cancelled";
    case kPageNoDialtone: return "Digital Pager: No Dialtone";
    case kPageBusy: return "Digital Pager: Busy";
    case kPagePortUnavailable: return "Comm Port Unavailable";
    case kPageModemError: return "Digital Pager: Modem Error";
    case kPageReplyOverflow: return "Digital Pager: Modem Reply Too Long";
    default: return QString();
    }
}

void writeLine(const QString& line)
{
    if (!line.isEmpty()) AddStatusLine(line);
}

// The init string of the selected modem profile.
QString pagerInitString()
{
    if (g_iModemIndex < 0 || g_iModemIndex >= kModemRows) throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    return g_Modems[static_cast<size_t>(g_iModemIndex)].PGRInitString;
}

// Further attempts after the first. A negative count (a damaged document) still
// makes the one attempt, so that no page is reported sent without being dialled.
int retryCount()
{
    return qMax<int>(0, g_iRetries);
}

// Prepares the port for one call: line settings and port number.
void preparePort(SerialComm& port)
{
    port.setSettings(g_sPagerSettings);
    port.setCommPort(g_iCommPort);
}

// Holds the port for one paging run: whatever way the run ends, a port this run
// opened is closed again, so that a failed page never leaves the line busy for
// every later page. A port opened by another run is never touched.
class PortOwner {
public:
    explicit PortOwner(SerialComm& port) : m_port(port) {}
    ~PortOwner()
    {
        if (m_owns && m_port.portOpen()) m_port.setPortOpen(false);
    }
    void take() { m_owns = true; }
    void hangUp()
    {
        if (m_owns) HangUpModem(m_port);
        m_owns = false;
    }

private:
    SerialComm& m_port;
    bool m_owns = false;
};

// A failed TAP step: its code, or 6 when the user has cancelled.
bool tapFail(qint16 code)
{
    g_iPagingState = g_bCancelRequested ? qint16(kPageCancelled) : code;
    return false;
}

// Waits for the service's ID prompt, logs on and waits for its go-ahead.
bool tapLogon(SerialComm& port)
{
    QString buffer;
    bool found = false;
    for (int tries = 1; tries <= 6 && !found; ++tries) {
        DelaySeconds(0.5);
        if (WaitForReply(port, "ID", 3, found, buffer)) break;
        ModemSend(port, QString(QChar(tap::CR)));
        if (buffer.contains("NO CARRIER")) return tapFail(kPageNoConnect);
    }
    if (!found) return tapFail(kPageNoLogonPrompt);

    SetCommStatus("Logging On");
    port.clearInBuffer();
    ModemSend(port, QChar(tap::ESC) + QStringLiteral("PG1") + QChar(tap::CR));
    DelaySeconds(1);
    buffer.clear();
    if (!WaitForReply(port, QChar(tap::ESC) + QStringLiteral("[p"), 10, found, buffer))
        return tapFail(kPageLogonRefused);
    return true;
}

// The block of one page: STX, pager ID, CR, text, CR, ETX, checksum, CR.
QString tapBlock(const QString& page)
{
    QString block = QChar(tap::STX) + g_sPagerID + QChar(tap::CR) + page + QChar(tap::CR) + QChar(tap::ETX);
    return block + TapChecksum(block) + QChar(tap::CR);
}

// The number of pages the last split of a TAP call made (for its result text).
int lastTapPageCount = 0;

// Splits the text into the page buffer and takes the pages as they are now:
// the waits of the call let other windows run, and a split made meanwhile
// (by the send-message window, for example) must not change what this call sends.
QStringList splitForCall(QString text)
{
    SplitIntoPages(text);
    QStringList pages;
    for (int i = 1; i <= qMin<int>(g_iPageCount, kMaxPages); ++i) pages.append(g_sPageBuffer[static_cast<size_t>(i)]);
    lastTapPageCount = static_cast<int>(pages.size());
    return pages;
}

// Sends the pages, each waiting for its ACK.
bool tapSendBlocks(SerialComm& port, const QStringList& pages, const QString& statusText, bool sentStatus)
{
    for (int i = 1; i <= pages.size(); ++i) {
        SetCommStatus(statusText + QString::number(i));
        const QString block = tapBlock(pages.at(i - 1));
        if (block.size() > kMaxBlockLength) return tapFail(kPageBlockTooLong);
        port.clearInBuffer();
        ModemSend(port, block);
        DelaySeconds(1);
        QString buffer;
        bool found = false;
        if (!WaitForReply(port, QString(QChar(tap::ACK)), 10, found, buffer)) return tapFail(kPageNotAcknowledged);
        if (sentStatus) SetCommStatus("Message Sent - Page " + QString::number(i));
    }
    return true;
}

// The mail rows that exist (the count may be higher than the table).
int mailRows()
{
    return qBound(0, static_cast<int>(g_iMailCount), kMailRows - 1);
}

// Pages the new mail rows. Returns false when a block failed.
bool tapSendMail(SerialComm& port)
{
    for (int row = 1; row <= mailRows(); ++row) {
        const MailMessage& m = g_MailMessages[static_cast<size_t>(row)];
        // A message already paged or forwarded (by an earlier call, or by a
        // failed attempt of this run that got that far) is not paged again.
        if (!m.IsNew || MailAlreadyAnnounced(m)) continue;
        QString text;
        if (!MailPageText(m, text)) return true;
        if (!tapSendBlocks(port, splitForCall(text), "Sending Mail Message - Page ", false)) return false;
        RememberMailAnnounced(m);
        SetCommStatus("EMail Message #" + QString::number(row) + " Sent");
    }
    return true;
}

// One TAP call after the dial: log on, the message's pages (when given), new mail,
// end of transaction, hang up. A failure leaves its code and the line to the caller.
void tapCall(SerialComm& port, const QString* message, bool mailOnly)
{
    SetCommStatus("Connected to Paging Service");
    lastTapPageCount = g_iPageCount;
    QStringList pages;
    if (message) pages = splitForCall(*message);
    if (!tapLogon(port)) return;
    if (message && !tapSendBlocks(port, pages, "Sending Message - Page ", true)) return;
    const bool mail = mailOnly || (g_iMailCount > 0 && g_bGetMail && g_bMailWaiting);
    if (mail && !tapSendMail(port)) return;
    ModemSend(port, QString(QChar(tap::EOT)) + QChar(tap::CR));
    DelaySeconds(1);
    HangUpModem(port);
    g_iPagingState = kPageOK;
}

QString pagesSuffix()
{
    if (lastTapPageCount <= 1) return QString();
    return " ( " + QString::number(lastTapPageCount) + " Pages)";
}

// The attempts of one alphanumeric paging run. Returns true when a call went
// through; portBusy tells that another run held the port.
bool tapAttempts(SerialComm& port, PortOwner& owner, const std::function<void()>& call, bool& portBusy)
{
    portBusy = false;
    const QString init = pagerInitString();
    for (int attempt = 0; attempt <= retryCount(); ++attempt) {
        if (attempt > 0) {
            SetCommStatus("Retrying");
            DelaySeconds(g_iRetryDelay);
            if (g_bCancelRequested) {
                g_iPagingState = kPageCancelled;
                writeLine(tapFailureLine(kPageCancelled));
                owner.hangUp();
                return false;
            }
        }
        if (port.portOpen()) {
            portBusy = true;
            return false;
        }
        owner.take();
        preparePort(port);
        InitModem(port, init);
        if (g_iPagingState == kPageOK) {
            DelaySeconds(2);
            DialPagingService(port, g_sPagerPhone);
        }
        if (g_iPagingState == kPageOK) call();
        if (g_iPagingState == kPageOK) {
            owner.hangUp();  // the call has hung up already; this only forgets the port
            return true;
        }
        const qint16 code = g_iPagingState;
        writeLine(tapFailureLine(code));
        if (code == kPagePortUnavailable) return false;
        owner.hangUp();
        if (code == kPageCancelled) return false;
    }
    return false;
}

bool pagerSettingsPresent()
{
    if (g_sPagerID.isEmpty()) {
        MsgBox(kNoPagerID, vbOKOnly);
        return false;
    }
    if (g_sPagerPhone.isEmpty()) {
        MsgBox(kNoPagerPhone, vbOKOnly);
        return false;
    }
    return true;
}

} // namespace

bool MailPageText(const MailMessage& m, QString& text)
{
    if (g_iQuoteService == 1) text = TrimBlanks(m.Date) + ":" + m.Text;
    else if (g_bPageEmailHeaders) text = TrimBlanks(m.Date) + "|From:" + m.From + "|Subject:" + m.Subject;
    else return false;
    return true;
}

void SplitIntoPages(QString& text)
{
    SplitIntoParts(text, g_iPagerMaxLength);
}

bool SplitIntoParts(QString& text, int partLength)
{
    const int L = partLength;
    const int n = static_cast<int>(text.size());
    int pages = 0;
    bool placed = true;
    for (int i = 0; i < n; ++i) {
        if (text[i] == QChar(tap::CR)) {
            text[i] = QChar(' ');
            if (i + 1 < n) text[i + 1] = QChar(tap::BS);
        }
        if (L >= 1 && (i + 1) % L == 0) {
            if (pages < kMaxPages) g_sPageBuffer[static_cast<size_t>(++pages)] = text.mid(i + 1 - L, L);
            else placed = false;
        }
    }
    if (pages == 0) {
        // Shorter than one page, or no usable page length: the whole text is one page.
        pages = 1;
        g_sPageBuffer[1] = text;
    } else {
        const QString tail = TrimBlanks(text.mid(static_cast<qsizetype>(pages) * L));
        if (!tail.isEmpty()) {
            if (pages < kMaxPages) g_sPageBuffer[static_cast<size_t>(++pages)] = tail;
            else placed = false;
        }
    }
    for (int i = pages + 1; i <= kMaxPages; ++i) g_sPageBuffer[static_cast<size_t>(i)].clear();
    g_iPageCount = static_cast<qint16>(pages);
    return placed;
}

void TapSendPages(SerialComm& port, const QString& message)
{
    tapCall(port, &message, false);
}

void TapSendEmailPages(SerialComm& port)
{
    tapCall(port, nullptr, true);
}

bool SendPage(SerialComm& port, QString& message)
{
    if (!pagerSettingsPresent()) return false;
    PortOwner owner(port);
    try {
        bool portBusy = false;
        const QString text = message;
        if (tapAttempts(port, owner, [&] { TapSendPages(port, text); }, portBusy)) {
            message = "Pager: Message Sent" + pagesSuffix();
            AddStatusLine(message);
            return true;
        }
        if (portBusy) AddStatusLine(kPortBusyLine);
    } catch (const std::exception& e) {
        AddStatusLine(QStringLiteral("Pager::SendPage:") + QString::fromUtf8(e.what()));
        try {
            owner.hangUp();
        } catch (const std::exception&) {
        }
    }
    return false;
}

bool EmailPagesWaiting()
{
    if (g_iMailCount <= 0 || !g_bMailWaiting || !g_bGetMail) return false;
    // Only mail that would really be paged is worth a call.
    if (g_iQuoteService != 1 && !g_bPageEmailHeaders) return false;
    bool anyNew = false;
    for (int row = 1; row <= mailRows() && !anyNew; ++row) {
        const MailMessage& m = g_MailMessages[static_cast<size_t>(row)];
        anyNew = m.IsNew && !MailAlreadyAnnounced(m);
    }
    return anyNew;
}

void PageEmailMessages(SerialComm& port)
{
    if (!EmailPagesWaiting()) return;
    if (!pagerSettingsPresent()) return;
    // Errors go to the caller; the owner still closes the port on the way out.
    PortOwner owner(port);
    bool portBusy = false;
    if (tapAttempts(port, owner, [&] { TapSendEmailPages(port); }, portBusy))
        AddStatusLine("Pager: Email Message Sent" + pagesSuffix());
    else if (portBusy)
        AddStatusLine(kPortBusyLine);
}

bool SendDigitalPages(SerialComm& port)
{
    if (g_sPagerPhone.isEmpty()) {
        MsgBox(kNoPagerPhone, vbOKOnly);
        return false;
    }
    StatusWindow().Load();
    if (g_bShowStatus) StatusWindow().Show();

    PortOwner owner(port);
    bool allSent = g_iPageCount > 0;
    try {
        const int commas = static_cast<int>(g_sDigitalPrefix.count(','));
        for (int page = 1; page <= qMin<int>(g_iPageCount, kMaxPages); ++page) {
            const QString dialText = g_sPagerPhone + g_sPageBuffer[static_cast<size_t>(page)];
            qint16 code = kPageOK;
            for (int attempt = 0; attempt <= retryCount(); ++attempt) {
                if (attempt > 0) {
                    SetCommStatus("Retrying");
                    DelaySeconds(g_iRetryDelay);
                    if (g_bCancelRequested) {
                        code = g_iPagingState = kPageCancelled;
                        writeLine(digitalFailureLine(code));
                        owner.hangUp();
                        break;
                    }
                }
                if (port.portOpen()) {
                    AddStatusLine(kDigitalPortBusyLine);
                    return false;
                }
                owner.take();
                const QString init = pagerInitString();
                preparePort(port);
                InitModem(port, init);
                if (g_iPagingState == kPageOK) DialNumericPage(port, dialText);
                code = g_iPagingState;
                if (code == kPageOK) break;  // the page is out; the port stays open for the pause below
                writeLine(digitalFailureLine(code));
                if (code == kPagePortUnavailable) return false;
                owner.hangUp();
                if (code == kPageCancelled) break;
            }
            // Let the modem finish dialling the digits before hanging up.
            DelaySeconds(2.0 * commas + 5);
            if (code == kPageOK) AddStatusLine("Digital Pager: Message " + QString::number(page) + " Sent");
            else allSent = false;
            owner.hangUp();
            if (code == kPageCancelled) break;
        }
    } catch (const std::exception& e) {
        AddStatusLine(QStringLiteral("Pager::SendDigitalPages:") + QString::fromUtf8(e.what()));
        try {
            owner.hangUp();
        } catch (const std::exception&) {
        }
        return false;
    }
    return allSent;
}

QString LayoutPageLineFeeds(const QString& text)
{
    const QStringList items = layoutItems(text);
    QString result;
    for (int i = 0; i + 1 < items.size(); ++i) {
        if (result.isEmpty()) result += items[i];
        else result += QChar(10) + items[i];
    }
    if (text.isEmpty()) return result;
    const QString& last = items.last();
    if (result.isEmpty()) result = last;
    else if (!last.isEmpty()) result += QChar(10) + last;
    return result;
}

QString LayoutPageLines(int offset, int lineLength, const QString& text)
{
    const int L = lineLength;
    if (L <= 0) return text;  // no line length: nothing to lay out
    const QStringList items = layoutItems(text);
    QString result;
    for (const QString& item : items) {
        const int len = static_cast<int>(item.size());
        const int pad = L - len % L;
        if (result.isEmpty()) {
            QString first = item;
            if (len > L - offset) {
                if (L - offset < 0) return text;  // an offset wider than the line
                first += QString(L - offset, ' ');
            }
            result = first + QString(pad, ' ');
        } else if (!item.isEmpty()) {
            result += item + QString(pad, ' ');
        }
    }
    return result;
}
