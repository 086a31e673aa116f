/*
 * Builds the Add or Edit ticker dialog, fills it from the portfolio table or from defaults, and
 * keeps the security type, quote-service choice and news box consistent with each other. Load must
 * run after construction and after InputType is set. It fills the service combo, whose item data
 * holds the quote-service slot, so every later lookup goes through that data and not through the
 * row number. Row 0 is always "Default", carrying the global service slot. cmdOK_Click reads every
 * box into a local entry, then writes the global table and tells the portfolio window, through
 * m_list, to add or rename its row and refresh the details.
 */
#include "dialogs/frmPortfolioEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cfloat>
#include <cmath>

#include "common/NumText.h"
#include "common/ui/WindowPlace.h"
#include "common/ui/WindowKeys.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FieldChecks.h"
#include "dialogs/frmPortfolio.h"
#include "model/Global.h"
#include "model/ServerFiles.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"

namespace {

// The quote kinds and flags one quote-service slot advertises, as decoded by
// DecodeServerCapabilities; all false for a slot outside the table.
struct Capabilities {
    bool incompatible = false, stocks = false, options = false, futures = false, mutualFunds = false, login = false;
    // Maps a security type to its flag; a value outside the four types is never quoted, so type 7
    // gives false.
    bool Quotes(int type) const
    {
        switch (type) {
        case SecurityStock: return stocks;
        case SecurityOption: return options;
        case SecurityMutualFund: return mutualFunds;
        case SecurityFuture: return futures;
        default: return false;
        }
    }
};

Capabilities CapabilitiesOf(int slot)
{
    Capabilities c;
    // An out-of-range slot (such as -1, or one at or past kQuoteServiceRows) yields all false: it
    // quotes nothing but is not marked incompatible either.
    if (slot < 0 || slot >= kQuoteServiceRows) return c;
    DecodeServerCapabilities(g_QuoteServices[static_cast<std::size_t>(slot)].Capabilities, c.incompatible, c.stocks,
                             c.options, c.futures, c.mutualFunds, c.login);
    return c;
}

// The rows of the quote-service table that were read (never past its end).
int ServiceRows()
{
    // Clamps the stored count so loops over slots stay inside the fixed array; a count of -2 gives
    // 0 rows.
    return qBound(0, static_cast<int>(g_iQuoteServiceCount), kQuoteServiceRows);
}

qint16 Flag(bool on)
{
    // Stored flags use -1 for true and 0 for false, as g_bDocumentModified does below.
    return on ? qint16(-1) : qint16(0);
}

void TooLarge(const QString& field)
{
    MsgBox(QStringLiteral("The %1 is too large.").arg(field), vbOKOnly);
}

bool ReadSingle(const QLineEdit* box, const QString& field, float& out)
{
    // LeadingNumber reads the number at the start of the text. A value that is infinite, NaN or
    // beyond float range is refused with a message instead of being narrowed; 1e39 is over
    // FLT_MAX, so it is refused.
    const double v = num::LeadingNumber(box->text());
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
        TooLarge(field);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

} // namespace

frmPortfolioEdit::frmPortfolioEdit(frmPortfolio* list) : m_list(list)
{
    setObjectName(QStringLiteral("frmPortfolioEdit"));
    // The editor frees itself once closed, which is why the portfolio window tracks its Add editor
    // through a QPointer that turns null then.
    setAttribute(Qt::WA_DeleteOnClose);
    dlg::FixSize(this, 6240, 5220);

    lblTicker = dlg::Label(this, "lblTicker", QStringLiteral("Ticker Symbol"), 120, 120, 2700);
    txtTicker = dlg::Edit(this, "txtTicker", 120, 390, 1800);
    lblHiLimit = dlg::Label(this, "lblHiLimit", QStringLiteral("High Price Limit"), 120, 780, 2700);
    txtHiLimit = dlg::Edit(this, "txtHiLimit", 120, 1050, 1800);
    lblLoLimit = dlg::Label(this, "lblLoLimit", QStringLiteral("Low Price Limit"), 120, 1440, 2700);
    txtLoLimit = dlg::Edit(this, "txtLoLimit", 120, 1710, 1800);
    chkPageEnable = dlg::Check(this, "chkPageEnable", QStringLiteral("Send to Pager"), 120, 2160, 2880);
    chkCloseOnly = dlg::Check(this, "chkCloseOnly", QStringLiteral("Update Only at Market Close "), 120, 2520, 2880);
    fraType = dlg::Frame(this, "fraType", QStringLiteral("Type"), 120, 2940, 2880, 1680);
    const QString types[] = {QStringLiteral("Stock"), QStringLiteral("Option"), QStringLiteral("Mutual Fund"),
                             QStringLiteral("Futures/Commodities")};
    // The group makes the four type buttons exclusive and gives button i the id i, so an id is
    // also the index into optType and the value stored in m_iType.
    m_typeGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optType[static_cast<std::size_t>(i)] =
            dlg::Option(fraType, qPrintable(QStringLiteral("optType%1").arg(i)), types[i], 180, 330 + i * 315, 2580);
        m_typeGroup->addButton(optType[static_cast<std::size_t>(i)], i);
    }

    lblHighChg = dlg::Label(this, "lblHighChg", QStringLiteral("High %Chg Limit"), 3240, 120, 2880);
    txtHighChg = dlg::Edit(this, "txtHighChg", 3240, 390, 1200);
    lblLowChg = dlg::Label(this, "lblLowChg", QStringLiteral("Low %Chg Limit"), 3240, 780, 2880);
    txtLowChg = dlg::Edit(this, "txtLowChg", 3240, 1050, 1200);
    lblHighVolume = dlg::Label(this, "lblHighVolume", QStringLiteral("High Volume Limit"), 3240, 1440, 2880);
    txtHighVolume = dlg::Edit(this, "txtHighVolume", 3240, 1710, 1800);
    lblDigits = dlg::Label(this, "lblDigits", QStringLiteral("Display Digits"), 3240, 2100, 2880);
    txtDigits = dlg::Edit(this, "txtDigits", 3240, 2370, 600);
    txtDigits->setToolTip(QStringLiteral("Enter the number of decimal digits to display for the quote data."));
    lblServer = dlg::Label(this, "lblServer", QStringLiteral("Quote Server"), 3240, 2760, 2880);
    cmbServer = dlg::Combo(this, "cmbServer", 3240, 3030, 2880);
    chkNews = dlg::Check(this, "chkNews", QStringLiteral("Disable News Retrieval "), 3240, 3480, 2880);
    cmdOK = dlg::Button(this, "cmdOK", QStringLiteral("OK"), 3240, 4680);
    cmdCancel = dlg::Button(this, "cmdCancel", QStringLiteral("Cancel"), 4860, 4680);

    // The start values of a new entry.
    chkPageEnable->setChecked(true);
    optType[0]->setChecked(true);
    txtDigits->setText(QStringLiteral("2"));

    // idToggled fires for the button turned off as well as the one turned on; only the newly
    // checked id is handled.
    connect(m_typeGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) optType_Click(id);
    });
    connect(cmbServer, &QComboBox::currentIndexChanged, this, [this] { cmbServer_Click(); });
    connect(chkNews, &QCheckBox::stateChanged, this, [this] { chkNews_Click(); });
    connect(chkPageEnable, &QCheckBox::stateChanged, this, [this] { chkPageEnable_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The filter on the low %chg box is what drives txtLowChg_LostFocus.
    txtLowChg->installEventFilter(this);
    InstallWindowKeys(this, {cmdOK, cmdCancel});
}

frmPortfolioEdit::~frmPortfolioEdit() = default;

bool frmPortfolioEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Only the focus moving to another control of this window counts: not a
    // message box or another window taking it.
    if (watched == txtLowChg && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) txtLowChg_LostFocus();
    }
    // The event is never consumed, so the box still gets its focus-out.
    return QDialog::eventFilter(watched, event);
}

void frmPortfolioEdit::FillServerList()
{
    // Blocked so that clear() and addItem() do not run cmbServer_Click against a half-built list.
    const QSignalBlocker quiet(cmbServer);
    cmbServer->clear();
    // Row 0 carries the global quote-service slot as it is when the list is filled.
    cmbServer->addItem(QStringLiteral("Default"), int(g_iQuoteService));
    // Slots below kFirstInternetQuoteService are never offered, and a slot whose Capabilities is
    // at or above Incompatible is left out. Once any slot is skipped, row numbers and slots
    // differ.
    for (int slot = kFirstInternetQuoteService; slot < ServiceRows(); ++slot) {
        const QuoteServiceEntry& s = g_QuoteServices[static_cast<std::size_t>(slot)];
        if (s.Capabilities < ServiceCapabilities::Incompatible) cmbServer->addItem(s.Name, slot);
    }
    // No row is current afterwards; Load then picks row 0 for Add or the entry's service for Edit.
    cmbServer->setCurrentIndex(-1);
}

void frmPortfolioEdit::SetServerRow(int row)
{
    // With signals live, a change of row runs cmbServer_Click, which may show a message and move
    // the row again; setting the row that is already current emits nothing.
    cmbServer->setCurrentIndex(row);
}

int frmPortfolioEdit::FindServerListIndex(int slot) const
{
    // Row 0 also matches when the slot equals the global service, so an entry stored with the
    // default service comes back as "Default".
    for (int row = 0; row < cmbServer->count(); ++row)
        if (cmbServer->itemData(row).toInt() == slot) return row;
    // A slot that is not listed, because it was filtered out or is unknown, falls back to
    // "Default".
    return 0;
}

int frmPortfolioEdit::FirstServerForType(int type) const
{
    // Scans from slot 0, including slots the list does not offer; the first compatible slot that
    // quotes the type wins. Slot 0 maps straight to row 0, and a skipped slot also ends on row 0
    // through FindServerListIndex.
    for (int slot = 0; slot < ServiceRows(); ++slot) {
        const Capabilities c = CapabilitiesOf(slot);
        if (!c.incompatible && c.Quotes(type)) return slot == 0 ? 0 : FindServerListIndex(slot);
    }
    return 0;
}

void frmPortfolioEdit::Load()
{
    CentreOnScreen(this);
    FillServerList();
    // The futures type and the volume and %chg limits are enabled only while the global service is
    // at or above kFirstInternetQuoteService.
    const bool internetService = g_iQuoteService >= kFirstInternetQuoteService;
    for (QWidget* w : {static_cast<QWidget*>(optType[3]), static_cast<QWidget*>(txtHighVolume),
                       static_cast<QWidget*>(txtLowChg), static_cast<QWidget*>(txtHighChg)})
        w->setEnabled(internetService);

    if (InputType == kAdd) {
        setWindowTitle(QStringLiteral("Add a Ticker"));
        // Add keeps the constructor defaults; moving from no row to row 0 runs cmbServer_Click
        // with the stock type.
        SetServerRow(0);
        return;
    }
    setWindowTitle(QStringLiteral("Edit a Ticker"));
    // For Edit, nothing is filled when the window has no rows or no selected entry, and the boxes
    // keep their defaults.
    if (!m_list || m_list->lstPortfolio->count() < 1) {
        MsgBox(QStringLiteral("No entries.."), vbOKOnly);
        return;
    }
    const int index = m_list->SelectedEntry();
    if (index < 0) return;
    const PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(index)];
    txtTicker->setText(e.Ticker);
    txtHiLimit->setText(num::SingleToText(e.HighLimit));
    txtLoLimit->setText(num::SingleToText(e.LowLimit));
    chkPageEnable->setChecked(e.ToPager != 0);
    chkCloseOnly->setChecked(e.PageCloseOnly != 0);
    // A stored type outside 0 to 3 is clamped so that indexing optType stays in range; 9 becomes
    // SecurityFuture.
    m_iType = static_cast<qint16>(qBound<int>(SecurityStock, e.SecurityType, SecurityFuture));
    // Checking a button that was not already checked runs optType_Click, which resets the server
    // row and ticks news. The lines below set both again, so they end with the stored values; this
    // order matters.
    optType[static_cast<std::size_t>(m_iType)]->setChecked(true);
    txtHighChg->setText(num::SingleToText(e.HighChgLimit));
    txtLowChg->setText(num::SingleToText(e.LowChgLimit));
    txtHighVolume->setText(QString::number(e.HighVolumeLimit));
    txtDigits->setText(QString::number(e.Digits));
    // Set last so the entry's ServerID wins over the row picked by optType_Click.
    SetServerRow(FindServerListIndex(e.ServerID));
    chkNews->setChecked(e.DisableNews);
}

void frmPortfolioEdit::optType_Click(int index)
{
    m_iType = static_cast<qint16>(index);
    cmbServer->setEnabled(true);
    // Stocks go to "Default"; any other type moves to the row of the lowest compatible slot that
    // quotes it, or to row 0 when there is none.
    SetServerRow(index == SecurityStock ? 0 : FirstServerForType(index));
    // News is switched off for every newly chosen type; ticking the box never triggers
    // chkNews_Click's message.
    chkNews->setChecked(true);
    if (index == SecurityMutualFund) chkCloseOnly->setChecked(true);
}

void frmPortfolioEdit::cmbServer_Click()
{
    const int row = cmbServer->currentIndex();
    // currentIndex is -1 while the list is empty or has no current row; there is nothing to check
    // then.
    if (row < 0) return;
    const Capabilities c = CapabilitiesOf(cmbServer->itemData(row).toInt());
    if (c.incompatible) {
        MsgBox(QStringLiteral("The selected quote server is no longer compatible with Quorvane.  Please select "
                              "another quote server."),
               vbOKOnly);
        // Moving the row re-enters this handler for the new row.
        SetServerRow(FirstServerForType(m_iType));
        return;
    }
    if (c.Quotes(m_iType)) return;
    static const char* const kNotFor[] = {"stocks", "options", "mutual funds", "futures"};
    // Guards the index into kNotFor; a type outside 0 to 3 returns without a message.
    if (m_iType < SecurityStock || m_iType > SecurityFuture) return;
    MsgBox(QStringLiteral("The selected quote server is not available for %1.").arg(QLatin1String(kNotFor[m_iType])),
           vbOKOnly);
    SetServerRow(m_iType == SecurityStock ? 0 : FirstServerForType(m_iType));
}

void frmPortfolioEdit::chkNews_Click()
{
    // Headlines exist for stocks only.
    if (chkNews->isChecked() || m_iType == SecurityStock) return;
    MsgBox(QStringLiteral("Yahoo! news does not support this security type."), vbOKOnly);
    // Ticking it back re-enters this handler, which returns at once because the box is checked.
    chkNews->setChecked(true);
}

void frmPortfolioEdit::chkPageEnable_Click()
{
    // Close-only belongs to paging, so it can be changed only while paging is on.
    chkCloseOnly->setEnabled(chkPageEnable->isChecked());
}

void frmPortfolioEdit::txtLowChg_LostFocus()
{
    // Only a warning: ReadNumbers still accepts a positive value.
    if (num::LeadingNumber(txtLowChg->text()) > 0)
        MsgBox(QStringLiteral("The low % change value should be a negative number..."), vbOKOnly);
}

bool frmPortfolioEdit::ReadTicker(QString& ticker) const
{
    // Upper-cased and trimmed before the checks, so " abc " is stored as "ABC" and a box of spaces
    // counts as blank.
    ticker = txtTicker->text().toUpper().trimmed();
    if (ticker.isEmpty()) {
        MsgBox(QStringLiteral("Invalid Ticker Symbol"), vbOKOnly);
        return false;
    }
    return StorableOrSay(ticker, QStringLiteral("Ticker Symbol"));
}

bool frmPortfolioEdit::ReadNumbers(PortfolioEntry& e) const
{
    // Checked in box order; the first failure shows its message and stops, and later fields of
    // entry stay unread.
    if (!ReadSingle(txtHiLimit, QStringLiteral("High Price Limit"), e.HighLimit)) return false;
    if (!ReadSingle(txtLoLimit, QStringLiteral("Low Price Limit"), e.LowLimit)) return false;
    if (!ReadSingle(txtHighChg, QStringLiteral("High %Chg Limit"), e.HighChgLimit)) return false;
    if (!ReadSingle(txtLowChg, QStringLiteral("Low %Chg Limit"), e.LowChgLimit)) return false;
    // A false result from the integer conversion is reported as too large for the field.
    if (!num::ToInt32(num::LeadingNumber(txtHighVolume->text()), e.HighVolumeLimit)) {
        TooLarge(QStringLiteral("High Volume Limit"));
        return false;
    }
    if (!num::ToInt16(num::LeadingNumber(txtDigits->text()), e.Digits)) {
        TooLarge(QStringLiteral("Display Digits"));
        return false;
    }
    return true;
}

void frmPortfolioEdit::cmdOK_Click()
{
    // For Add, index stays -1 until the free slot is known at the end.
    int index = -1;
    if (InputType == kEdit) {
        index = m_list ? m_list->SelectedEntry() : -1;
        if (index < 0) return;  // no entry to edit
    }
    PortfolioEntry entry;
    if (!ReadTicker(entry.Ticker)) return;
    // Checked after the ticker; the editor closes because no Add can succeed while the table is
    // full.
    if (InputType == kAdd && g_iPortfolioCount >= kMaxPortfolioEntries) {
        MsgBox(QStringLiteral("Too Many Tickers (50 Max)"), vbOKOnly);
        close();
        return;
    }
    if (!ReadNumbers(entry)) return;
    entry.ToPager = Flag(chkPageEnable->isChecked());
    entry.PageCloseOnly = Flag(chkCloseOnly->isChecked());
    entry.IsOption = Flag(optType[SecurityOption]->isChecked());
    entry.SecurityType = m_iType;
    entry.DisableNews = chkNews->isChecked();
    const int row = cmbServer->currentIndex();
    // Both row 0 and no row store the global service slot as it is now, so a later change of the
    // global service does not move this entry.
    entry.ServerID = row <= 0 ? g_iQuoteService : static_cast<qint16>(cmbServer->itemData(row).toInt());

    // Every check has passed: only now does the table change.
    if (InputType == kAdd) {
        // New entries take the first free slot, so the table stays packed as entries 0 to count-1.
        index = g_iPortfolioCount;
        g_Portfolio[static_cast<std::size_t>(index)] = entry;
        g_iPortfolioCount = static_cast<qint16>(index + 1);
        // The row carries index, through which the window matches it to its entry.
        if (m_list) m_list->AddRow(entry.Ticker, index);
    } else {
        g_Portfolio[static_cast<std::size_t>(index)] = entry;
        // An edited entry keeps its slot; only the row's text changes.
        if (QListWidgetItem* shown = m_list->SelectedRow()) shown->setText(entry.Ticker);
    }
    g_bDocumentModified = -1;
    // Refreshes the detail panel for the row now selected.
    if (m_list) m_list->UpdatePortfolio();
    // accept() closes the dialog, which then deletes itself.
    accept();
}

void frmPortfolioEdit::cmdCancel_Click()
{
    reject();
}
