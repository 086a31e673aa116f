/*
 * Builds the Quote Servers tab and keeps per-service logins in step as the stock server choice
 * changes. Each line of cmbQSService carries a slot number into the global g_QuoteServices table,
 * and the form's m_iLoginSlot records which slot the login boxes were last filled from.
 * cmbQSService_Click therefore saves the boxes back to that slot before loading the new one.
 * Choosing a withdrawn service shows a message and moves the selection to the first Internet
 * service, and SelectStoredService restores a saved choice with the same fallback when its slot is
 * not listed.
 */
#include "dialogs/OptionsQuoteServerTab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "dialogs/DialogControls.h"
#include "dialogs/OptionsDirectPagingTab.h"
#include "dialogs/OptionsPagerDataTab.h"
#include "dialogs/frmOptions.h"
#include "model/ServerFiles.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"

const QString OptionsQuoteServerTab::kWithdrawnServicesText = QStringLiteral(
    "CompuServe and E*Trade direct connect options are no longer available in version 2.0.  "
    "For these options you must use Quorvane version 1.8.");

namespace {

// Decodes the slot's capability field and keeps only the login flag; the caller must pass a slot
// in range, as the table index is not checked here.
bool NeedsLogin(int slot)
{
    bool incompatible = false, stocks = false, options = false, futures = false, funds = false, login = false;
    DecodeServerCapabilities(g_QuoteServices[static_cast<std::size_t>(slot)].Capabilities, incompatible, stocks,
                             options, futures, funds, login);
    return login;
}

bool ValidSlot(int slot)
{
    // Slots outside 0 to kQuoteServiceRows - 1 count as none, so m_iLoginSlot can hold such a
    // value to say the boxes belong to no slot.
    return slot >= 0 && slot < kQuoteServiceRows;
}
} // namespace

OptionsQuoteServerTab::OptionsQuoteServerTab(frmOptions& form)
    : OptionsTab(form, "Frame1(1)", QStringLiteral("Quote Servers"))
{
    Label1 = dlg::Label(this, "Label1", QStringLiteral("Default Stock Server"), 120, 240, 2900);
    cmbQSService = dlg::Combo(this, "cmbQSService", 120, 480, 2900);
    Label40 = dlg::Label(this, "Label40", QStringLiteral("Option Server"), 120, 870, 2900);
    cmbOption = dlg::Combo(this, "cmbOption", 120, 1110, 2900);
    Label6 = dlg::Label(this, "Label6", QStringLiteral("News Server"), 120, 1500, 2900);
    cmbNews = dlg::Combo(this, "cmbNews", 120, 1740, 2900);

    lblQSLogin = dlg::Label(this, "lblQSLogin", QStringLiteral("Stock Server Login"), 3240, 240, 3000);
    lblQSUsername = dlg::Label(this, "lblQSUsername", QStringLiteral("Username:"), 3240, 540, 1020);
    txtQSLogin = dlg::Edit(this, "txtQSLogin", 4300, 510, 2090);
    txtQSLogin->setToolTip(QStringLiteral("Username of the specified quote server."));
    lblQSPassword = dlg::Label(this, "lblQSPassword", QStringLiteral("Password:"), 3240, 900, 1020);
    txtQSPassword = PasswordEdit(this, "txtQSPassword", 4300, 870, 2090);
    txtQSPassword->setToolTip(QStringLiteral("Password of the specified quote server."));
    chkFindFastest = dlg::Check(this, "chkFindFastest", QStringLiteral("Find Fastest Server"), 3240, 1290, 3000);
    chkFindFastest->setToolTip(
        QStringLiteral("Checking this will ping each quote server and automatically select the fastest one."));
    frameQuoteSource = dlg::Frame(this, "frameQuoteSource", QStringLiteral("Quote Source"), 3240, 1590, 3150, 720);
    optQSData[1] = dlg::Option(frameQuoteSource, "optQSData(1)", QStringLiteral("Expanded"), 180, 330, 1400);
    optQSData[0] = dlg::Option(frameQuoteSource, "optQSData(0)", QStringLiteral("Basic"), 1680, 330, 1300);
    auto* source = new QButtonGroup(this);
    source->addButton(optQSData[0], 0);
    source->addButton(optQSData[1], 1);
    // Basic starts checked; the two options are laid out Expanded first, but their ids follow the
    // array positions.
    optQSData[0]->setChecked(true);

    Frame6 = dlg::Frame(this, "Frame6", QStringLiteral("Non-Internet Quote Server Properties"), 120, 2430, 6270, 1530);
    Label2 = dlg::Label(Frame6, "Label2", QStringLiteral("Baud Rate"), 120, 330, 1020);
    cmbQSBaud = dlg::Combo(Frame6, "cmbQSBaud", 1200, 300, 1500);
    Label3 = dlg::Label(Frame6, "Label3", QStringLiteral("Parity"), 120, 720, 1020);
    cmbQSParity = dlg::Combo(Frame6, "cmbQSParity", 1200, 690, 1500);
    Label4 = dlg::Label(Frame6, "Label4", QStringLiteral("Data Bits"), 120, 1110, 1020);
    cmbQSDatabits = dlg::Combo(Frame6, "cmbQSDatabits", 1200, 1080, 1500);
    Label5 = dlg::Label(Frame6, "Label5", QStringLiteral("Stop Bits"), 2880, 330, 1500);
    cmbQSStopbits = dlg::Combo(Frame6, "cmbQSStopbits", 4440, 300, 1500);
    Label9 = dlg::Label(Frame6, "Label9", QStringLiteral("Phone Number:"), 2880, 720, 1500);
    txtQSPhone = dlg::Edit(Frame6, "txtQSPhone", 4440, 690, 1680);
    Label8 = dlg::Label(this, "Label8", QStringLiteral("(Press F1 for Help)"), 120, 4050, 3000);

    // currentIndexChanged also fires for changes made by code, including the setCurrentIndex calls
    // inside cmbQSService_Click and SelectStoredService, so the handler can run again inside
    // itself.
    connect(cmbQSService, &QComboBox::currentIndexChanged, this, [this] { cmbQSService_Click(); });
}

int OptionsQuoteServerTab::FindServiceListIndex(int slot) const
{
    // A linear search on item data, since list order need not follow slot order; -1 when no line
    // carries the slot.
    for (int i = 0; i < cmbQSService->count(); ++i)
        if (cmbQSService->itemData(i).toInt() == slot) return i;
    return -1;
}

int OptionsQuoteServerTab::FirstInternetServiceLine() const
{
    // -1 when the list is empty or every line is withdrawn.
    for (int i = 0; i < cmbQSService->count(); ++i)
        if (!Withdrawn(i)) return i;
    return -1;
}

bool OptionsQuoteServerTab::Withdrawn(int line) const
{
    // An invalid line, including -1 for no selection, also counts as withdrawn, so an empty
    // selection brings the message in cmbQSService_Click and disables the quote source frame.
    return line < 0 || line >= cmbQSService->count() ||
           cmbQSService->itemData(line).toInt() < kFirstInternetQuoteService;
}

void OptionsQuoteServerTab::SelectStoredService(int slot)
{
    const int line = FindServiceListIndex(slot);
    if (line >= 0) {
        // The signal fires only when the line actually changes; when this line is already current,
        // the handler does not run.
        cmbQSService->setCurrentIndex(line);
        return;
    }
    // A service the list does not offer (one withdrawn, or gone from server.dat).
    MsgBox(kWithdrawnServicesText);
    // The message comes first, then the fallback line, whose change runs the handler; with no
    // Internet line the index becomes -1.
    cmbQSService->setCurrentIndex(FirstInternetServiceLine());
}

void OptionsQuoteServerTab::cmbQSService_Click()
{
    frmOptions& f = form();
    // 1. The boxes go back to the slot they were filled from. While they still
    //    hold the document's old single login they belong to no slot, and no
    //    service is given another one's login.
    if (ValidSlot(f.m_iLoginSlot)) {
        // Saving comes first because the later steps overwrite the boxes with the new slot's
        // login; without it the text typed for the previous service would be lost.
        QuoteServiceEntry& previous = g_QuoteServices[static_cast<std::size_t>(f.m_iLoginSlot)];
        previous.Login = txtQSLogin->text();
        previous.Password = txtQSPassword->text();
    }
    // 2. The old single login belongs to the service of slot 8.
    QuoteServiceEntry& legacy = g_QuoteServices[8];
    // The legacy login moves only into an empty slot 8; clearing the globals keeps it from moving
    // again on later runs.
    if (!g_sQSLogin.isEmpty() && legacy.Login.isEmpty()) {
        legacy.Login = g_sQSLogin;
        legacy.Password = g_sQSPassword;
        g_sQSLogin.clear();
        g_sQSPassword.clear();
    }
    // 3. The withdrawn services (slots 0 and 1, wherever the list shows them)
    //    cannot be chosen.
    if (Withdrawn(cmbQSService->currentIndex())) {
        MsgBox(kWithdrawnServicesText);
        // Runs this handler for the new line before this run goes on. A list
        // without an Internet service keeps its selection.
        const int internet = FirstInternetServiceLine();
        // The nested run saves the boxes to the same m_iLoginSlot this run saw and finishes with
        // the Internet line; this run then repeats steps 4 onward for that same line, with the
        // same result.
        if (internet >= 0) cmbQSService->setCurrentIndex(internet);
    }
    const int position = cmbQSService->currentIndex();
    // 4, 5.
    frameQuoteSource->setEnabled(!Withdrawn(position));
    for (QWidget* w :
         {static_cast<QWidget*>(cmbQSBaud), static_cast<QWidget*>(cmbQSParity), static_cast<QWidget*>(cmbQSStopbits),
          static_cast<QWidget*>(cmbQSDatabits), static_cast<QWidget*>(txtQSPhone)})
        w->setEnabled(false);
    chkFindFastest->setEnabled(true);
    cmbOption->setEnabled(true);
    // Reaches into other tabs through the form, so the Direct Paging and Pager Data tabs must
    // already be built when this handler first runs.
    f.DirectPaging->chkDigital->setEnabled(true);
    f.PagerData->optPageFormat[1]->setEnabled(true);
    // 6 to 8: the boxes show the login of the slot chosen.
    if (position < 0) return;
    const int slot = cmbQSService->itemData(position).toInt();
    // A slot number outside the table is dropped the same way, leaving m_iLoginSlot as it was.
    if (!ValidSlot(slot)) return;
    const bool login = NeedsLogin(slot);
    const QuoteServiceEntry& chosen = g_QuoteServices[static_cast<std::size_t>(slot)];
    // A service without a login gets empty, hidden boxes; m_iLoginSlot still becomes this slot, so
    // the next change writes those empty strings into its entry.
    txtQSLogin->setText(login ? chosen.Login : QString());
    txtQSPassword->setText(login ? chosen.Password : QString());
    for (QWidget* w :
         {static_cast<QWidget*>(txtQSLogin), static_cast<QWidget*>(txtQSPassword), static_cast<QWidget*>(lblQSLogin),
          static_cast<QWidget*>(lblQSPassword), static_cast<QWidget*>(lblQSUsername)})
        w->setVisible(login);
    // Recorded last, once the boxes hold this slot's login, so step 1 of the next change saves
    // into the right entry.
    f.m_iLoginSlot = static_cast<qint16>(slot);
}
