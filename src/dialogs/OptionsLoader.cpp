/*
 * Fills the options dialog from the global settings and the per-user settings when it opens.
 * LoadOptions runs a fixed sequence of fill steps, each wrapped so that a std::exception ends only
 * that step. Lists are filled with their signals blocked. Option buttons are set so that their
 * handler runs even when the stored button is already selected. Some steps write defaults, such as
 * ports and news counts, back into the globals.
 */
#include "dialogs/OptionsLoader.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <exception>
#include <functional>

#include "common/ui/CheckBoxes.h"
#include "common/ui/WindowPlace.h"
#include "dialogs/OptionsAlarmsTab.h"
#include "dialogs/DialogControls.h"
#include "dialogs/OptionsConnectionTab.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "dialogs/OptionsGeneralTab.h"
#include "dialogs/OptionsMailTab.h"
#include "dialogs/OptionsNumbers.h"
#include "dialogs/OptionsPagerDataTab.h"
#include "dialogs/OptionsQuoteServerTab.h"
#include "dialogs/OptionsSmtpPagingTab.h"
#include "dialogs/OptionsStockNewsTab.h"
#include "dialogs/TabStrip.h"
#include "dialogs/frmOptions.h"
#include "model/Global.h"
#include "model/ServerFiles.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "update/UserSettings.h"

using namespace options;

namespace {

// Runs one step of the opening; a failure only ends that step.
void Step(const std::function<void()>& step)
{
    // Only std::exception is caught; anything else thrown passes through.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Fills a list without selecting a line (and without running its handler).
void FillList(QComboBox* list, const QStringList& lines)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(lines);
    // Index -1 leaves no line selected, and the blocker keeps the index changes from clearing,
    // adding and resetting away from any handler.
    list->setCurrentIndex(-1);
}

// Selects option button index of a group, running its handler: through the
// button's own toggle, or directly for the button already selected.
template <std::size_t N>
void SelectOption(const std::array<QRadioButton*, N>& buttons, int index,
                  const std::function<void(int)>& click = nullptr)
{
    // An index outside 0 to N-1, such as a negative stored value, selects nothing and runs
    // nothing.
    if (index < 0 || index >= static_cast<int>(N)) return;
    QRadioButton* button = buttons[static_cast<std::size_t>(index)];
    // Checking a button that is already checked emits no toggle, so the handler is called
    // directly; otherwise the toggle reaches it through the button group. Without click, an
    // already selected button runs nothing.
    if (button->isChecked()) {
        if (click) click(index);
    } else {
        button->setChecked(true);
    }
}

void Tick(QCheckBox* box, bool on)
{
    SetCheckValue(box, on ? 1 : 0);
}

// ---- the steps, in the order the dialog opens

void ShowGeneralFrame(frmOptions& f)
{
    // The strip only reports a change of tab, so its handler is run here too.
    f.tbsServer->setCurrentIndex(0);
    // setCurrentIndex(0) on a strip already at 0 reports no change.
    f.tbsServer_Click();
}

void FillServiceLists(frmOptions& f)
{
    OptionsQuoteServerTab* t = f.QuoteServers;
    const QSignalBlocker quietService(t->cmbQSService);
    const QSignalBlocker quietOption(t->cmbOption);
    // Clamped to 0..kQuoteServiceRows, so a negative or oversized count cannot index past the
    // table.
    const int rows = qBound(0, static_cast<int>(g_iQuoteServiceCount), kQuoteServiceRows);
    for (int i = 0; i < rows; ++i) {
        const QuoteServiceEntry& service = g_QuoteServices[static_cast<std::size_t>(i)];
        // Only compatible services join the list, each carrying its table row as item data, so a
        // list position can differ from the row: with row 1 incompatible, row 2 sits at position
        // 1.
        if (service.Capabilities < ServiceCapabilities::Incompatible) t->cmbQSService->addItem(service.Name, i);
        bool incompatible = false, stocks = false, options = false, futures = false, funds = false, login = false;
        DecodeServerCapabilities(service.Capabilities, incompatible, stocks, options, futures, funds, login);
        // The option-quote list gets only services whose decoded capabilities include options,
        // with no row data.
        if (options) t->cmbOption->addItem(service.Name);
    }
    t->cmbQSService->setCurrentIndex(-1);
    SelectPosition(t->cmbOption, g_iOptionServerIndex);
    FillList(t->cmbNews, {QStringLiteral("Amberline Quotes News")});
    t->cmbNews->setCurrentIndex(0);
    // The find-fastest request is used up here, and the document is marked modified (-1).
    if (g_bFindFastest) {
        g_bFindFastest = false;
        g_bDocumentModified = -1;
    }
}

void FillServiceSettings(frmOptions& f)
{
    OptionsQuoteServerTab* t = f.QuoteServers;
    FillList(t->cmbQSBaud, BaudRates());
    FillList(t->cmbQSParity, Parities());
    FillList(t->cmbQSDatabits, DataBits());
    FillList(t->cmbQSStopbits, StopBits());
    t->txtQSLogin->setText(g_sQSLogin);
    t->txtQSPassword->setText(g_sQSPassword);
    t->txtQSPhone->setText(g_sQSPhone);
    // With no stored settings, the first service and fixed default positions are chosen; otherwise
    // each list takes its stored index. The service choice runs in its own Step, so a failure
    // there still lets the line settings be selected.
    if (g_sQSSettings.isEmpty()) {
        // A document that never stored quote-service settings.
        Step([&] { t->cmbQSService->setCurrentIndex(0); });
        SelectPosition(t->cmbQSBaud, 4);
        SelectPosition(t->cmbQSParity, 1);
        SelectPosition(t->cmbQSDatabits, 0);
        SelectPosition(t->cmbQSStopbits, 0);
    } else {
        Step([&] { t->SelectStoredService(g_iQuoteService); });
        SelectPosition(t->cmbQSBaud, g_iQSBaud);
        SelectPosition(t->cmbQSParity, g_iQSParity);
        SelectPosition(t->cmbQSDatabits, g_iQSDataBits);
        SelectPosition(t->cmbQSStopbits, g_iQSStopBits);
    }
}

void FillQuoteSourceAndConnection(frmOptions& f)
{
    f.QuoteServers->optQSData[g_bExpandedQuotes ? 1 : 0]->setChecked(true);

    OptionsConnectionTab* t = f.Connection;
    t->cmbEntries->setEditText(g_sRASEntry);
    t->txtRASUserName->setText(g_sRASUserName);
    t->txtRASPassword->setText(g_sRASPassword);
    t->txtRASTimeout->setText(StrForm(g_iRASTimeout));
    t->txtRASRetries->setText(StrForm(g_iRASRetries));
    t->txtRASExternalPath->setText(g_sExternalDialer);
    // The constructor leaves button 0 checked, so a stored dial-up type would otherwise skip the
    // handler; passing it here sets the frames for every stored type.
    SelectOption(t->optRASType, g_iConnectionType, [t](int i) { t->optRASType_Click(i); });
    if (g_bUseProxy) {
        t->chkProxy->setChecked(true);
    } else {
        t->chkProxy->setChecked(false);
        // Unchecking a box that is already clear emits nothing, so the frame is turned off here
        // directly.
        t->frameProxy->setEnabled(false);
    }
    t->txtHTTPProxyHostname->setText(g_sProxyHostName);
    t->txtHTTPProxyAddress->setText(g_sProxyAddress);
    // Set through the tab, so the stored port also becomes the value the port box returns to when
    // a bad port is typed.
    t->SetProxyPortText(g_sProxyPort);
}

void FillMailbox(frmOptions& f)
{
    OptionsMailTab* t = f.Mail;
    // A zero POP port becomes 110, written back into the global.
    if (g_iPOPPort == 0) g_iPOPPort = 110;
    Tick(t->chkPageHeader, g_bPageEmailHeaders);
    t->txtPOPServer->setText(g_sPOPServer);
    t->txtPOPPort->setText(StrForm(g_iPOPPort));
    t->txtPOPUserName->setText(g_sPOPUserName);
    t->txtPOPPassword->setText(g_sPOPPassword);
}

void FillSmtpHost(frmOptions& f)
{
    OptionsSmtpPagingTab* t = f.SmtpPaging;
    t->txtSMTPDomainName->setText(g_sSMTPDomain);
    t->txtSMTPHostAddress->setText(g_sSMTPHostAddress);
    t->txtSMTPHostName->setText(g_sSMTPHostName);
    t->txtSMTPPort->setText(StrForm(g_iSMTPPort));
    // A zero port comes out of StrForm as " 0" and is shown as 25 instead; an empty SMTP host name
    // falls back to the POP server.
    if (t->txtSMTPPort->text() == QLatin1String(" 0")) t->txtSMTPPort->setText(QStringLiteral("25"));
    if (t->txtSMTPHostName->text().isEmpty()) t->txtSMTPHostName->setText(g_sPOPServer);
}

void FillPreferences(frmOptions& f)
{
    OptionsGeneralTab* g = f.General;
    g->txtStartup->setText(GetUserSetting(QStringLiteral("DefaultFile"), g_sDocumentPath));
    Step([&] {
        qint16 buttons = 0;
        const QString stored = GetUserSetting(QStringLiteral("WWWButtons"), QStringLiteral("1"));
        // The stored value must be a number from 0 to 2; anything else leaves the box unchanged. A
        // failure reading the setting ends only this Step, not the other preferences.
        if (StrictNumber(stored, buttons) && buttons >= 0 && buttons <= 2) SetCheckValue(g->chkWWWButtons, buttons);
    });
    OptionsMailTab* m = f.Mail;
    m->txtMailSize->setText(StrForm(g_lMailSize));
    Tick(g->chkStatus, g_bShowStatus);
    Tick(m->chkEmail, g_vntCheckMail);
    Tick(m->chkGetMail, g_bGetMail);
    Tick(g->chkSystemTray, g_bSystemTray);
    Tick(g->chkCheckUpdates, g_bCheckUpdates);
}

void FillPageContents(frmOptions& f)
{
    Tick(f.SmtpPaging->chkSMTPPageEnable, g_bSMTPPaging);
    OptionsPagerDataTab* d = f.PagerData;
    Tick(d->chkDow, g_bPageDow);
    Tick(d->chkNasdaq, g_bPageNasdaq);
    Tick(d->chkSP500, g_bPageSP500);
    Tick(d->chkFormatPage, g_bFormatPage);
    // With formatting off, chkFormatPage_Click is called directly so the clear box's handler runs.
    if (!g_bFormatPage) d->chkFormatPage_Click();
    SelectOption(d->optPageFormat, g_iPageFormat);
    SelectOption(d->optFormat, g_iFormatStyle);
    d->txtPageOffset->setText(PlainForm(g_iPageOffset));
    d->lineLength->SetText(PlainForm(g_iPageLineLength));
    OptionsAlarmsTab* a = f.Alarms;
    Tick(a->chkHiLo, g_bPageOnAlarms != 0);
    SelectOption(a->optAlarm, g_iAlarmMode);
}

void FillDirectPaging(frmOptions& f)
{
    OptionsDirectPagingTab* t = f.DirectPaging;
    FillList(t->cmbPGRService, {QStringLiteral("Default")});
    FillList(t->cmbPGRBaud, BaudRates());
    FillList(t->cmbPGRParity, Parities());
    FillList(t->cmbPGRDatabits, DataBits());
    FillList(t->cmbPGRStopbits, StopBits());
    t->txtPGRUserName->setText(g_sPagerUserName);
    t->txtPGRMaxLength->setText(PlainForm(g_iPagerMaxLength));
    t->txtPagerId->setText(g_sPagerID);
    t->txtPGRPassword->setText(g_sPagerPassword);
    t->txtPGRPhone->setText(g_sPagerPhone);
    // Empty stored pager settings select fixed default positions; otherwise each list takes its
    // stored index.
    if (g_sPagerSettings.isEmpty()) {
        SelectPosition(t->cmbPGRService, 0);
        SelectPosition(t->cmbPGRBaud, 0);
        SelectPosition(t->cmbPGRParity, 1);
        SelectPosition(t->cmbPGRDatabits, 0);
        SelectPosition(t->cmbPGRStopbits, 0);
    } else {
        SelectPosition(t->cmbPGRService, g_iPagerService);
        SelectPosition(t->cmbPGRBaud, g_iPagerBaud);
        SelectPosition(t->cmbPGRParity, g_iPagerParity);
        SelectPosition(t->cmbPGRDatabits, g_iPagerDataBits);
        SelectPosition(t->cmbPGRStopbits, g_iPagerStopBits);
    }
    Tick(t->chkDigital, g_bDigitalPager);
    t->txtDelay->setText(PlainForm(g_iDigitalDelay));
    t->txtPrefix->setText(g_sDigitalPrefix);
}

void FillSmtpPaging(frmOptions& f)
{
    OptionsSmtpPagingTab* t = f.SmtpPaging;
    t->txtSMTPRecipient->setText(g_sSMTPRecipient);
    t->txtSMTPFrom->setText(g_sSMTPFrom);
    const QString length = StrForm(g_iSMTPMaxLength);
    // A zero SMTP length (" 0") falls back to the pager's page length; an empty sender becomes the
    // application title.
    t->maxLength->SetText(length == QLatin1String(" 0") ? PlainForm(g_iPagerMaxLength) : length);
    if (t->txtSMTPFrom->text().isEmpty()) t->txtSMTPFrom->setText(AppTitle());
}

void FillStockNews(frmOptions& f)
{
    OptionsStockNewsTab* t = f.StockNews;
    Tick(t->chkGetNews, g_bGetNews);
    // As with the format box, a clear news box has its handler called directly. Zero news counts
    // and days become 5 and 10 and are written back.
    if (!g_bGetNews) t->chkGetNews_Click();
    Tick(t->chkPageNews, g_bPageNews);
    if (!g_bPageNews) t->chkPageNews_Click();
    if (g_iMaxNews == 0) g_iMaxNews = 5;
    t->txtMaxNews->setText(PlainForm(g_iMaxNews));
    if (g_iNewsDays == 0) g_iNewsDays = 10;
    t->txtNewsDays->setText(PlainForm(g_iNewsDays));
}

} // namespace

void LoadOptions(frmOptions& f)
{
    Step([&] { f.HoldMinuteTimer(); });
    Step([&] { CentreOnScreen(&f); });
    Step([&] { ShowGeneralFrame(f); });
    // The phone book is read only when the stored type is dial-up (0).
    if (g_iConnectionType == 0) Step([&] { f.Connection->FillPhoneBook(); });
    Step([&] { FillServiceLists(f); });
    Step([&] { FillServiceSettings(f); });
    Step([&] { FillQuoteSourceAndConnection(f); });
    Step([&] { FillMailbox(f); });
    Step([&] { FillSmtpHost(f); });
    Step([&] { FillPreferences(f); });
    Step([&] { FillPageContents(f); });
    // Direct paging is filled after the alarms tab, whose controls chkDigital_Click changes.
    Step([&] { FillDirectPaging(f); });
    Step([&] { FillSmtpPaging(f); });
    Step([&] { FillStockNews(f); });
    // Filling a box leaves its caret after the text: show where each text begins.
    dlg::ShowTextStarts(&f);
}
