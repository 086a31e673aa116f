/*
 * Runs the portfolio window: a sorted list of tickers and a column of labels describing the
 * selected entry. Each row stores its index into g_Portfolio under kEntryRole, because sorting
 * makes the row position differ from the entry index. Clicks and selection changes enable Edit and
 * Remove and refresh the labels through UpdatePortfolio. Add opens one modeless frmPortfolioEdit
 * kept in m_addEditor, and Edit runs a modal one. Remove deletes the selected entries from
 * g_Portfolio and renumbers the remaining rows. A MinuteTimerHold lives from Load until a close is
 * accepted.
 */
#include "dialogs/frmPortfolio.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "common/NumText.h"
#include "common/ui/WindowPlace.h"
#include "common/ui/WindowKeys.h"
#include "dialogs/DialogControls.h"
#include "dialogs/frmPortfolioEdit.h"
#include "model/Global.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"
#include "update/MinuteTimer.h"

namespace {

// Row data holding the entry's index in g_Portfolio, which is independent of the sorted row
// position.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kCaptionLeft = 2520;
constexpr int kValueLeft = 4920;
constexpr int kDetailTop = 420;
// Detail row n has its top at 420 + n * 330; for example, lblNews, the thirteenth row (n = 12), is
// at 420 + 3960 = 4380.
constexpr int kDetailStep = 330;

// The prices of an entry: one decimal, and Digits - 1 more.
QString PriceText(float value, qint16 digits)
{
    // Digits is clamped so 0 to 9 extra zeros follow "0.0". For example, Digits 3 gives "0.000",
    // and Digits 0 or 1 gives "0.0".
    const int more = qBound(0, digits - 1, 9);
    return num::FormatSingle(value, QStringLiteral("0.0") + QString(more, QLatin1Char('0')));
}

} // namespace

frmPortfolio* frmPortfolio::Loaded()
{
    return LoadedWindow<frmPortfolio>().data();
}

frmPortfolio* frmPortfolio::ShowPortfolio()
{
    return ShowLoadedWindow<frmPortfolio>();
}

frmPortfolio::frmPortfolio()
{
    setObjectName(QStringLiteral("frmPortfolio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Portfolio"));
    dlg::FixSize(this, 7680, 5520);

    lblCaption = dlg::Label(this, "lblCaption", QStringLiteral("Portfolio (50 Max)"), 120, 120, 2280);
    lstPortfolio = new QListWidget(this);
    lstPortfolio->setObjectName(QStringLiteral("lstPortfolio"));
    // Extended selection lets Remove take several rows at once; sorting orders the rows by ticker
    // text.
    lstPortfolio->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstPortfolio->setSortingEnabled(true);
    dlg::Place(lstPortfolio, 120, 420, 2160, 4380);

    int row = 0;
    // Each call places the caption label lbl<n>Caption and an empty value label on the next row,
    // so the order of the calls sets the vertical order.
    auto detail = [this, &row](const char* name, const QString& caption) {
        const int top = kDetailTop + row * kDetailStep;
        dlg::Label(this, qPrintable(QStringLiteral("lbl%1Caption").arg(row + 1)), caption, kCaptionLeft, top, 2340);
        ++row;
        return dlg::Label(this, name, QString(), kValueLeft, top, 2640);
    };
    lblIndex = detail("lblIndex", QStringLiteral("Index:"));
    lblIndex->setToolTip(QStringLiteral("Ticker index number that is used with digital pagers."));
    lblTotal = detail("lblTotal", QStringLiteral("Total:"));
    lblTicker = detail("lblTicker", QStringLiteral("Ticker:"));
    lblHigh = detail("lblHigh", QStringLiteral("High Price Limit:"));
    lblLow = detail("lblLow", QStringLiteral("Low Price Limit:"));
    lblPager = detail("lblPager", QStringLiteral("Send to Pager:"));
    lblMarketOnly = detail("lblMarketOnly", QStringLiteral("Page Market Only:"));
    lblType = detail("lblType", QStringLiteral("Type:"));
    lblHighChg = detail("lblHighChg", QStringLiteral("High %Chg Limit:"));
    lblLowChg = detail("lblLowChg", QStringLiteral("Low %Chg Limit:"));
    lblVolume = detail("lblVolume", QStringLiteral("High Volume Limit:"));
    lblServer = detail("lblServer", QStringLiteral("Quote Server:"));
    lblNews = detail("lblNews", QStringLiteral("Disable News Retrieval:"));

    cmdAdd = dlg::Button(this, "cmdAdd", QStringLiteral("Add"), 120, 4980);
    cmdEdit = dlg::Button(this, "cmdEdit", QStringLiteral("Edit"), 1440, 4980);
    cmdRemove = dlg::Button(this, "cmdRemove", QStringLiteral("Remove"), 2760, 4980);
    cmdExit = dlg::Button(this, "cmdExit", QStringLiteral("Exit"), 6345, 4980);
    // These stay off until a row is clicked or selected.
    cmdEdit->setEnabled(false);
    cmdRemove->setEnabled(false);

    connect(lstPortfolio, &QListWidget::itemClicked, this, [this] { lstPortfolio_Click(); });
    connect(lstPortfolio, &QListWidget::itemSelectionChanged, this, [this] { lstPortfolio_SelectionChange(); });
    // The filter catches Enter on the list; see eventFilter.
    lstPortfolio->installEventFilter(this);
    connect(lstPortfolio, &QListWidget::itemDoubleClicked, this, [this] { lstPortfolio_DblClick(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    // The quote service may change while the window is open (the options are modeless).
    dlg::OnShown(this, [this] { ShowServiceFields(); });
    // Enter on a row edits it (below); on a button it presses that button.
    InstallWindowKeys(this, {nullptr, cmdExit});
}

frmPortfolio::~frmPortfolio()
{
    ForgetLoadedWindow(this);
}

void frmPortfolio::ShowServiceFields()
{
    // The withdrawn direct-connect services knew no percent change or volume.
    const bool internetService = g_iQuoteService >= kFirstInternetQuoteService;
    // Only the value labels are dimmed; their captions stay enabled.
    for (QLabel* l : {lblVolume, lblLowChg, lblHighChg}) l->setEnabled(internetService);
}

void frmPortfolio::Load()
{
    CentreOnScreen(this);
    // The hold is created only once, even if Load runs again.
    if (!m_timerHold) m_timerHold = std::make_unique<MinuteTimerHold>();
    ShowServiceFields();
    {
        // Signals are blocked so the selection handlers do not run while the list is rebuilt; at
        // most kMaxPortfolioEntries rows are added.
        const QSignalBlocker quiet(lstPortfolio);
        lstPortfolio->clear();
        for (int i = 0; i < qMin<int>(g_iPortfolioCount, kMaxPortfolioEntries); ++i)
            AddRow(g_Portfolio[static_cast<std::size_t>(i)].Ticker, i);
    }
    // With no row selected yet, this sets the total and clears the details.
    UpdatePortfolio();
}

void frmPortfolio::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The timer runs again once nobody else holds it.
    if (event->isAccepted()) m_timerHold.reset();
}

QString frmPortfolio::YesNo(bool state, bool invert)
{
    // The answer is "Yes" when state differs from invert; for example, state true and invert true
    // give "No".
    return state != invert ? QStringLiteral("Yes") : QStringLiteral("No");
}

QListWidgetItem* frmPortfolio::SelectedRow() const
{
    // Prefers the current row if it is selected, otherwise the first row in the list's selection.
    QListWidgetItem* current = lstPortfolio->currentItem();
    if (current && current->isSelected()) return current;
    const QList<QListWidgetItem*> selected = lstPortfolio->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int frmPortfolio::SelectedEntry() const
{
    const QListWidgetItem* row = SelectedRow();
    if (!row) return -1;
    const int index = row->data(kEntryRole).toInt();
    // A stored index outside 0 to g_iPortfolioCount - 1 counts as no selection.
    return index >= 0 && index < g_iPortfolioCount ? index : -1;
}

void frmPortfolio::AddRow(const QString& ticker, int index)
{
    auto* row = new QListWidgetItem(ticker);
    row->setData(kEntryRole, index);
    lstPortfolio->addItem(row);
}

frmPortfolioEdit* frmPortfolio::AddEditor() const
{
    return m_addEditor.data();
}

void frmPortfolio::ClearDetails()
{
    // lblTotal is not cleared, so the total stays visible with no selection.
    for (QLabel* l : {lblIndex, lblTicker, lblHigh, lblLow, lblPager, lblMarketOnly, lblType, lblHighChg, lblLowChg,
                      lblVolume, lblServer, lblNews})
        l->clear();
    lblTicker->setToolTip(QString());
}

void frmPortfolio::UpdatePortfolio()
{
    // The total is refreshed even when no row is selected.
    lblTotal->setText(QString::number(g_iPortfolioCount));
    const int index = SelectedEntry();
    if (index < 0) {
        ClearDetails();
        return;
    }
    PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(index)];
    // One-based and padded to two digits: entry index 4 shows "05".
    lblIndex->setText(QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0')));
    lblTicker->setText(e.Ticker);
    lblTicker->setToolTip(QString());
    lblHigh->setText(PriceText(e.HighLimit, e.Digits));
    lblLow->setText(PriceText(e.LowLimit, e.Digits));
    lblPager->setText(YesNo(e.ToPager != 0, false));
    lblMarketOnly->setText(YesNo(e.PageCloseOnly != 0, false));
    lblNews->setText(YesNo(e.DisableNews, false));
    // A ServerID outside the table shows a blank name.
    lblServer->setText(e.ServerID >= 0 && e.ServerID < kQuoteServiceRows
                           ? g_QuoteServices[static_cast<std::size_t>(e.ServerID)].Name
                           : QString());
    // This writes back into g_Portfolio, because e is a reference to the entry.
    if (e.IsOption) e.SecurityType = SecurityOption;
    switch (e.SecurityType) {
    case SecurityStock: lblType->setText(QStringLiteral("Stock")); break;
    case SecurityOption:
        lblType->setText(QStringLiteral("Option"));
        // Only options get a ticker tooltip; it was cleared above for every other type.
        lblTicker->setToolTip(DecodeOptionSymbol(e.Ticker));
        break;
    case SecurityMutualFund: lblType->setText(QStringLiteral("Mutual Fund")); break;
    case SecurityFuture: lblType->setText(QStringLiteral("Future")); break;
    default: lblType->clear(); break;
    }
    // The "#.0" format shows one decimal before the percent sign.
    lblHighChg->setText(num::FormatSingle(e.HighChgLimit, QStringLiteral("#.0")) + QStringLiteral("%"));
    lblLowChg->setText(num::FormatSingle(e.LowChgLimit, QStringLiteral("#.0")) + QStringLiteral("%"));
    lblVolume->setText(num::Format(e.HighVolumeLimit, QStringLiteral("#,##0")) + QStringLiteral(" Shares"));
}

void frmPortfolio::lstPortfolio_Click()
{
    // A click enables both buttons whether or not the row stays selected.
    cmdRemove->setEnabled(true);
    cmdEdit->setEnabled(true);
    UpdatePortfolio();
}

void frmPortfolio::lstPortfolio_SelectionChange()
{
    // A row chosen from the keyboard counts as much as one clicked.
    if (!lstPortfolio->selectedItems().isEmpty()) {
        // Emptying the selection leaves the buttons enabled; Edit and Remove check the selection
        // themselves.
        cmdRemove->setEnabled(true);
        cmdEdit->setEnabled(true);
    }
    UpdatePortfolio();
}

bool frmPortfolio::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row edits it, as a double click does.
    if (watched == lstPortfolio && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only with a selected row; returning true stops the list from handling the key itself.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && SelectedRow()) {
            lstPortfolio_DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmPortfolio::lstPortfolio_DblClick()
{
    cmdEdit_Click();
}

void frmPortfolio::cmdAdd_Click()
{
    // A second Add brings the open editor forward instead of opening another.
    if (m_addEditor) {
        ShowInFront(m_addEditor);
        return;
    }
    m_addEditor = new frmPortfolioEdit(this);
    m_addEditor->InputType = frmPortfolioEdit::kAdd;
    m_addEditor->Load();
    ShowInFront(m_addEditor);
}

void frmPortfolio::cmdEdit_Click()
{
    // Nothing to edit without a selected row.
    if (lstPortfolio->count() < 1 || SelectedEntry() < 0) return;
    auto* editor = new frmPortfolioEdit(this);
    editor->InputType = frmPortfolioEdit::kEdit;
    editor->Load();
    // exec makes the editor modal, so this returns only after it closes.
    editor->exec();  // the editor unloads itself when it closes
}

void frmPortfolio::cmdRemove_Click()
{
    if (lstPortfolio->selectedItems().isEmpty()) {
        // With nothing selected, Remove only beeps and refreshes the details.
        Beep();
        UpdatePortfolio();
        return;
    }
    {
        const QSignalBlocker quiet(lstPortfolio);
        int row = 0;
        // The row is not advanced after a removal, because takeItem moves the next row into the
        // same position.
        while (row < lstPortfolio->count()) {
            QListWidgetItem* item = lstPortfolio->item(row);
            if (!item->isSelected()) {
                ++row;
                continue;
            }
            // RemoveTicker renumbers the remaining rows before the next selected row's index is
            // read. For example, with entries 2 and 5 selected, removing 2 turns the other row's 5
            // into 4 first.
            RemoveTicker(static_cast<qint16>(item->data(kEntryRole).toInt()));
            delete lstPortfolio->takeItem(row);
        }
    }
    // -1 marks the document as changed.
    g_bDocumentModified = -1;
    UpdatePortfolio();
}

void frmPortfolio::RemoveTicker(qint16 index)
{
    if (g_iPortfolioCount < 1) {
        // Reached only when the portfolio is empty.
        MsgBox(QStringLiteral("No Entries"), vbOKOnly);
        return;
    }
    // An index outside the portfolio is ignored without a message.
    if (index < 0 || index >= g_iPortfolioCount) return;
    // Later entries shift down one slot; the old last slot keeps a copy that now lies beyond the
    // count.
    g_iPortfolioCount = static_cast<qint16>(g_iPortfolioCount - 1);
    for (int i = index; i < g_iPortfolioCount; ++i)
        g_Portfolio[static_cast<std::size_t>(i)] = g_Portfolio[static_cast<std::size_t>(i + 1)];
    for (int row = 0; row < lstPortfolio->count(); ++row) {
        QListWidgetItem* item = lstPortfolio->item(row);
        const int data = item->data(kEntryRole).toInt();
        // Only rows above the removed index move down; the removed entry's own row is deleted by
        // the caller.
        if (data > index) item->setData(kEntryRole, data - 1);
    }
}

void frmPortfolio::cmdExit_Click()
{
    close();
}
