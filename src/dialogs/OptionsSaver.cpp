/*
 * Validates the options dialog and then copies its controls back into the program's global
 * settings, one tab group at a time. SaveOptions runs ChecksPass first, and only when every check
 * passes do the Save* helpers run, in a fixed sequence. Each helper wraps its assignments in Step,
 * so a std::exception thrown by one group is swallowed and the next group still runs. Numeric
 * boxes go through the Read* adapters and SetIf, which leave a setting untouched when its text
 * does not read. Later groups read globals that earlier ones wrote, so the order of the calls in
 * SaveOptions matters.
 */
#include "dialogs/OptionsSaver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <exception>
#include <functional>

#include "HTTP/ICHTTP.h"
#include "common/ui/CheckBoxes.h"
#include "dialogs/MainWindowHooks.h"
#include "dialogs/OptionsAlarmsTab.h"
#include "dialogs/OptionsConnectionTab.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "dialogs/OptionsGeneralTab.h"
#include "dialogs/OptionsMailTab.h"
#include "dialogs/OptionsNumbers.h"
#include "dialogs/OptionsPagerDataTab.h"
#include "dialogs/OptionsQuoteServerTab.h"
#include "dialogs/OptionsSmtpPagingTab.h"
#include "dialogs/OptionsStockNewsTab.h"
#include "dialogs/frmOptions.h"
#include "model/DocumentView.h"
#include "model/Global.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "update/ServerFileUpdate.h"
#include "update/UserSettings.h"
#include "versioncheck/ICWebVersion.h"

using namespace options;

namespace {

// The slot that the document's old single quote-service login belongs to.
constexpr int kLegacyLoginSlot = 8;
// The value of the dialog's m_iConnectionType that selects dial-up networking.
constexpr qint16 kDialUpNetworking = 0;

// Runs one save step and discards a std::exception it throws, so a failing step leaves its setting
// as it was and the caller moves on to the next step.
void Step(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// A box counts as ticked only when CheckValue reports 1; any other value counts as unticked.
bool Ticked(const QCheckBox* box)
{
    return CheckValue(box) == 1;
}

// The 16-bit flag form several settings use: -1 for on, 0 for off.
qint16 Flag(bool on)
{
    return on ? qint16(-1) : qint16(0);
}

void SaveUserValue(const char* key, const QString& value)
{
    SaveUserSetting(QString::fromLatin1(key), value);
}

// The box's CheckValue as decimal text, so a ticked box is stored as "1".
QString CheckText(const QCheckBox* box)
{
    return QString::number(CheckValue(box));
}

// Sets a 16-bit setting from a reading that may fail.
template <typename Read>
void SetIf(qint16& setting, Read read, const QString& text)
{
    qint16 v = 0;
    // The setting changes only when the read succeeds; text that does not read leaves the old
    // value in place.
    if (read(text, v)) setting = v;
}

bool ReadLeading16(const QString& t, qint16& v)
{
    return LeadingNumber(t, v);
}
// A POP or SMTP port: a whole number from 1 to 65535, as for the proxy.
bool ReadPort(const QString& t, qint32& v)
{
    // Any result below 1 counts as a refusal and leaves v unchanged; for example, a port read as 0
    // fails.
    const int port = PortNumber(t);
    if (port < 1) return false;
    v = port;
    return true;
}
bool ReadStrict16(const QString& t, qint16& v)
{
    return StrictNumber(t, v);
}
bool ReadTruncated16(const QString& t, qint16& v)
{
    return TruncatedNumber(t, v);
}
// Lengths below 1 are refused like text that is not a number.
bool ReadLength16(const QString& t, qint16& v)
{
    // Both the strict read and the range must hold: "0" reads as 0 but is refused, so SetIf keeps
    // the old setting.
    return StrictNumber(t, v) && v >= 1;
}
bool ReadTruncatedLength16(const QString& t, qint16& v)
{
    return TruncatedNumber(t, v) && v >= 1;
}

// ---- the checks

// Says why the text of a box was refused, then brings the box's tab to the
// front and gives it the focus with its text selected: a correction typed at
// once replaces it.
void RefuseBox(frmOptions& f, QLineEdit* box, const QString& message)
{
    MsgBox(message);
    f.SelectTabOf(box);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// Runs the checks in order and stops at the first failure after showing its message. Only the two
// port checks also move the focus to the offending box. It writes no setting.
bool ChecksPass(frmOptions& f)
{
    qint32 port = 0;
    const OptionsSmtpPagingTab* s = f.SmtpPaging;
    if (Ticked(s->chkSMTPPageEnable)) {
        qint16 length = 0;
        // Zero is refused only when the text reads as a number; text that does not read passes
        // here, and SaveDirectPaging then keeps the old g_iSMTPMaxLength through SetIf.
        if (LeadingNumber(s->txtSMTPMax->text(), length) && length == 0) {
            MsgBox(QStringLiteral("You must enter a non-zero maximum page length."));
            return false;
        }
        // An empty recipient is refused, but any non-empty text is accepted.
        if (s->txtSMTPRecipient->text().isEmpty()) {
            MsgBox(QStringLiteral("You must enter a valid recipient email address"));
            return false;
        }
    }
    const OptionsConnectionTab* c = f.Connection;
    // With the proxy ticked, the host name or the address must be filled in; the port may stay
    // empty because SaveConnection then stores "80".
    if (Ticked(c->chkProxy) && c->txtHTTPProxyHostname->text().isEmpty() && c->txtHTTPProxyAddress->text().isEmpty()) {
        MsgBox(QStringLiteral("You must enter either a host name or host address for the proxy server."));
        return false;
    }
    // Dial-up networking cannot dial without an entry, nor wait no time for it.
    if (f.m_iConnectionType == kDialUpNetworking) {
        if (c->cmbEntries->currentText().trimmed().isEmpty()) {
            MsgBox(OptionsConnectionTab::kServiceNameText);
            return false;
        }
        qint16 timeout = 0;
        // A timeout that reads as 0 or less is refused; text that does not read passes, and
        // SaveConnection keeps the old value.
        if (LeadingNumber(c->txtRASTimeout->text(), timeout) && timeout < 1) {
            MsgBox(OptionsConnectionTab::kTimeoutText);
            return false;
        }
    }
    // A port the connection cannot use is not stored silently.
    if (!ReadPort(f.Mail->txtPOPPort->text(), port)) {
        RefuseBox(f, f.Mail->txtPOPPort, OptionsMailTab::kPortText);
        return false;
    }
    if (!ReadPort(f.SmtpPaging->txtSMTPPort->text(), port)) {
        RefuseBox(f, f.SmtpPaging->txtSMTPPort, OptionsSmtpPagingTab::kPortText);
        return false;
    }
    return true;
}

// ---- the write-back, in order

void SaveQuoteService(frmOptions& f)
{
    // The steps run in this order because the login and mail-menu steps use the g_iQuoteService
    // stored by the service-line step.
    OptionsQuoteServerTab* t = f.QuoteServers;
    // g_bFindFastest is cleared on every save, whatever the chkFindFastest box shows.
    Step([&] { g_bFindFastest = false; });
    Step([&] { g_iOptionServerIndex = static_cast<qint16>(ListPosition(t->cmbOption)); });
    Step([&] {
        // g_sQSSettings is replaced only when LineSettingsText can build a string from the four
        // lists; otherwise it keeps its old value.
        QString settings;
        if (LineSettingsText(t->cmbQSBaud, t->cmbQSParity, t->cmbQSDatabits, t->cmbQSStopbits, settings))
            g_sQSSettings = settings;
    });
    Step([&] {
        // The stored service is the slot number held as the line's item data, not the line's
        // position. With no selected line (-1), the previous g_iQuoteService stays.
        const int line = t->cmbQSService->currentIndex();
        if (line >= 0) g_iQuoteService = static_cast<qint16>(t->cmbQSService->itemData(line).toInt());
    });
    Step([&] {
        // Guards the array index: a slot outside 0 to kQuoteServiceRows-1 stores no login.
        if (g_iQuoteService < 0 || g_iQuoteService >= kQuoteServiceRows) return;
        QuoteServiceEntry& slot = g_QuoteServices[static_cast<std::size_t>(g_iQuoteService)];
        slot.Login = t->txtQSLogin->text();
        slot.Password = t->txtQSPassword->text();
    });
    // The old single login is kept only as the login of its own slot, so that
    // the next opening never hands this service's login to another one.
    Step([&] {
        if (g_iQuoteService != kLegacyLoginSlot) return;
        g_sQSLogin = t->txtQSLogin->text();
        g_sQSPassword = t->txtQSPassword->text();
    });
    Step([&] {
        // The server list is cleared and loaded again after the service and its login have been
        // stored.
        g_StockQuoteServers.Clear();
        LoadQuoteServers();
    });
    Step([&] {
        g_sQSPhone = t->txtQSPhone->text();
        // The list positions are stored as well as the settings string built from the same four
        // lists.
        g_iQSBaud = static_cast<qint16>(ListPosition(t->cmbQSBaud));
        g_iQSParity = static_cast<qint16>(ListPosition(t->cmbQSParity));
        g_iQSDataBits = static_cast<qint16>(ListPosition(t->cmbQSDatabits));
        g_iQSStopBits = static_cast<qint16>(ListPosition(t->cmbQSStopbits));
    });
    // Expanded quotes is the second radio button; it is stored as -1 when chosen and 0 otherwise.
    Step([&] { g_bExpandedQuotes = Flag(t->optQSData[1]->isChecked()); });
    // Mail menus are enabled for any slot from 1 upward, using the value stored by the earlier
    // step.
    Step([&] { EnableMailMenus(g_iQuoteService >= 1); });
}

void SaveConnection(frmOptions& f)
{
    OptionsConnectionTab* t = f.Connection;
    Step([&] {
        g_sRASEntry = t->cmbEntries->currentText();
        g_sRASUserName = t->txtRASUserName->text();
        g_sRASPassword = t->txtRASPassword->text();
        g_sExternalDialer = t->txtRASExternalPath->text();
        // Timeout and retries take the leading number; a box without one leaves the old value.
        SetIf(g_iRASTimeout, ReadLeading16, t->txtRASTimeout->text());
        g_iConnectionType = f.m_iConnectionType;
        SetIf(g_iRASRetries, ReadLeading16, t->txtRASRetries->text());
    });
    Step([&] {
        const bool proxy = Ticked(t->chkProxy);
        g_sProxyAddress = t->txtHTTPProxyAddress->text();
        g_sProxyHostName = t->txtHTTPProxyHostname->text();
        // A ticked proxy with an empty port box stores "80"; otherwise the box text is stored as
        // it is.
        g_sProxyPort =
            proxy && t->txtHTTPProxyPort->text().isEmpty() ? QStringLiteral("80") : t->txtHTTPProxyPort->text();
        g_bUseProxy = proxy;
    });
    Step([&] {
        // Without an HTTP client the values are only stored. With a client, the port is passed on
        // only when it reads as 1 or more, so a bad port leaves the client's port as it was.
        if (!g_HTTP) return;
        g_HTTP->setProxyAddress(g_sProxyAddress);
        g_HTTP->setProxyServerName(g_sProxyHostName);
        g_HTTP->setUseProxy(g_bUseProxy);
        const int port = PortNumber(g_sProxyPort);
        if (port > 0) g_HTTP->setHTTPPort(port);
    });
}

void SaveMail(frmOptions& f)
{
    OptionsMailTab* m = f.Mail;
    Step([&] {
        g_sPOPServer = m->txtPOPServer->text();
        // ReadPort writes g_iPOPPort only on success; ChecksPass has already refused a port
        // outside 1 to 65535.
        ReadPort(m->txtPOPPort->text(), g_iPOPPort);
        g_sPOPUserName = m->txtPOPUserName->text();
        g_sPOPPassword = m->txtPOPPassword->text();
        g_bPageEmailHeaders = Ticked(m->chkPageHeader);
    });
    OptionsSmtpPagingTab* s = f.SmtpPaging;
    Step([&] {
        g_sSMTPDomain = s->txtSMTPDomainName->text();
        g_sSMTPHostAddress = s->txtSMTPHostAddress->text();
        g_sSMTPHostName = s->txtSMTPHostName->text();
        ReadPort(s->txtSMTPPort->text(), g_iSMTPPort);
    });
    Step([&] {
        qint32 size = 0;
        // Without a leading number, g_lMailSize stays, and the "MailSize" user value written later
        // repeats the old size.
        if (LeadingNumber(m->txtMailSize->text(), size)) g_lMailSize = size;
    });
}

void SavePreferences(frmOptions& f)
{
    OptionsGeneralTab* g = f.General;
    OptionsMailTab* m = f.Mail;
    Step([&] { ShowWWWButtons(Ticked(g->chkWWWButtons)); });
    Step([&] { g_bShowStatus = Ticked(g->chkStatus); });
    Step([&] {
        g_vntCheckMail = Ticked(m->chkEmail);
        g_bGetMail = Ticked(m->chkGetMail);
    });
    Step([&] {
        g_bSystemTray = Ticked(g->chkSystemTray);
        // Unticking calls Tray_Remove at once; ticking calls nothing here.
        if (!g_bSystemTray) Tray_Remove();
    });
}

void SavePageContents(frmOptions& f)
{
    OptionsPagerDataTab* d = f.PagerData;
    Step([&] {
        g_bPageDow = Ticked(d->chkDow);
        g_bPageNasdaq = Ticked(d->chkNasdaq);
        g_bPageSP500 = Ticked(d->chkSP500);
        g_bFormatPage = Ticked(d->chkFormatPage);
    });
    Step([&] {
        // Format, style and alarm mode come from the dialog's own members, not from a control.
        g_iPageFormat = f.m_iPageFormat;
        g_iFormatStyle = f.m_iFormatStyle;
        // The offset accepts any strict number, including 0; the line length must be 1 or more, or
        // the setting stays.
        SetIf(g_iPageOffset, ReadStrict16, d->txtPageOffset->text());
        SetIf(g_iPageLineLength, ReadLength16, d->txtPageLineLength->text());
        // Alarm paging uses the -1/0 flag form, while g_bCheckUpdates takes a plain bool.
        g_bPageOnAlarms = Flag(Ticked(f.Alarms->chkHiLo));
        g_iAlarmMode = f.m_iAlarmMode;
        g_bCheckUpdates = Ticked(f.General->chkCheckUpdates);
    });
}

void SaveUserValues(frmOptions& f)
{
    OptionsGeneralTab* g = f.General;
    OptionsMailTab* m = f.Mail;
    // Check boxes are stored as their CheckValue digits. CheckUpdates is written as "True" or
    // "False" from the global set in SavePageContents, and MailSize from the global set in
    // SaveMail, so both of those must run first.
    Step([&] {
        SaveUserValue("DefaultFile", g->txtStartup->text());
        SaveUserValue("ShowStatus", CheckText(g->chkStatus));
        SaveUserValue("MailSize", PlainForm(g_lMailSize));
        SaveUserValue("CheckMail", CheckText(m->chkEmail));
        SaveUserValue("GetMail", CheckText(m->chkGetMail));
        SaveUserValue("SystemTray", CheckText(g->chkSystemTray));
        SaveUserValue("WWWButtons", CheckText(g->chkWWWButtons));
        SaveUserValue("CheckUpdates", g_bCheckUpdates ? QStringLiteral("True") : QStringLiteral("False"));
    });
}

void SaveDirectPaging(frmOptions& f)
{
    OptionsDirectPagingTab* t = f.DirectPaging;
    Step([&] {
        QString settings;
        if (LineSettingsText(t->cmbPGRBaud, t->cmbPGRParity, t->cmbPGRDatabits, t->cmbPGRStopbits, settings))
            g_sPagerSettings = settings;
        g_iPagerService = static_cast<qint16>(ListPosition(t->cmbPGRService));
        // The maximum length takes the truncated reading and must be 1 or more.
        SetIf(g_iPagerMaxLength, ReadTruncatedLength16, t->txtPGRMaxLength->text());
        g_sPagerID = t->txtPagerId->text();
        g_sPagerPassword = t->txtPGRPassword->text();
        g_sPagerPhone = t->txtPGRPhone->text();
        g_iPagerBaud = static_cast<qint16>(ListPosition(t->cmbPGRBaud));
        g_iPagerParity = static_cast<qint16>(ListPosition(t->cmbPGRParity));
        g_iPagerDataBits = static_cast<qint16>(ListPosition(t->cmbPGRDatabits));
        g_iPagerStopBits = static_cast<qint16>(ListPosition(t->cmbPGRStopbits));
        // The name is cut to kPagerUserNameLength characters and padded with spaces to exactly
        // that length; with a length of 8, "ab" becomes "ab" followed by six spaces.
        g_sPagerUserName = t->txtPGRUserName->text().left(kPagerUserNameLength).leftJustified(kPagerUserNameLength);
        // The delay takes the truncated reading, with no lower bound.
        SetIf(g_iDigitalDelay, ReadTruncated16, t->txtDelay->text());
        g_bDigitalPager = Ticked(t->chkDigital);
        g_sDigitalPrefix = t->txtPrefix->text();
    });
    OptionsSmtpPagingTab* s = f.SmtpPaging;
    Step([&] {
        g_sSMTPRecipient = s->txtSMTPRecipient->text();
        g_sSMTPFrom = s->txtSMTPFrom->text();
        // Takes the leading number; ChecksPass has already refused a length of exactly zero while
        // SMTP paging is ticked.
        SetIf(g_iSMTPMaxLength, ReadLeading16, s->txtSMTPMax->text());
        g_bSMTPPaging = Ticked(s->chkSMTPPageEnable);
    });
    OptionsStockNewsTab* n = f.StockNews;
    Step([&] {
        g_bPageNews = Ticked(n->chkPageNews);
        g_bGetNews = Ticked(n->chkGetNews);
        SetIf(g_iMaxNews, ReadLeading16, n->txtMaxNews->text());
        SetIf(g_iNewsDays, ReadLeading16, n->txtNewsDays->text());
    });
}

void PushProxyToVersionChecker()
{
    // Copies the proxy globals written by SaveConnection into the version checker when one exists.
    // The port is skipped when it does not read as 1 or more.
    if (!g_Orvanta) return;
    g_Orvanta->setUseProxy(g_bUseProxy);
    g_Orvanta->setProxyAddress(g_sProxyAddress);
    const int port = PortNumber(g_sProxyPort);
    if (port > 0) g_Orvanta->setProxyPort(port);
    g_Orvanta->setProxyServer(g_sProxyHostName);
}

} // namespace

bool SaveOptions(frmOptions& f)
{
    // Returns false with nothing written when a check fails; otherwise it runs every save group in
    // order and returns true.
    if (!ChecksPass(f)) return false;
    SaveQuoteService(f);
    SaveConnection(f);
    SaveMail(f);
    SavePreferences(f);
    SavePageContents(f);
    SaveUserValues(f);
    SaveDirectPaging(f);
    // Wrapped in Step so a failure here does not stop the view refresh or the modified flag.
    Step([] { PushProxyToVersionChecker(); });
    Step([] {
        if (DocumentView* view = GetDocumentView()) view->UpdateSettings();
    });
    // -1 is the flag form of on, so the document is marked changed.
    g_bDocumentModified = -1;
    return true;
}
