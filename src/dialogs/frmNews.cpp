/*
 * Runs the headline viewer window. The constructor builds the controls at twip positions converted
 * to pixels and wires their signals. Load makes two CResize keepers that record where the list and
 * the text box sit, restores the window place and the filter from the settings, and fills the
 * list. DisplayNews rebuilds the whole list from g_StoredNews on each fill and reapplies the kept
 * sort column and direction. Form_Resize does nothing until Load has made both keepers, and
 * closeEvent drops them again after saving the place and the filter.
 */
#include "dialogs/frmNews.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>
#include <exception>
#include <iterator>

#include "common/OpenURL.h"
#include "common/ui/CheckBoxes.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowKeys.h"
#include "common/ui/WindowPlace.h"
#include "model/NewsStories.h"
#include "model/Qserver.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "update/QuoteSites.h"

namespace {

// All geometry in this file is designed in twips; this converts one value to pixels.
int px(int twips) { return TwipsToPixels(twips); }

// The inside of the window as designed (twips).
constexpr int kDesignWidth = 7170;
// The design height is also the default height passed to RestoreWindowPlace in Load.
constexpr int kDesignHeight = 4740;
// These minimums go both to setMinimumSize and to each CResize keeper.
constexpr int kMinHeight = 2000;
constexpr int kMinWidth = 1000;

// One list column: its heading and its design width, which DisplayNews widens to the heading's
// size hint when that is larger.
struct ListColumn {
    const char* heading;
    int width;  // twips
};
const ListColumn kColumns[] = {{"Ticker", 400}, {"Date", 1000}, {"News", 5000}};
// Must stay the position of "News" in kColumns, because a row click copies this column into the
// text box.
constexpr int kHeadlineColumn = 2;

// The filter is stored as "1" or "0" under this section and key of the application's settings.
const QString kSettings = QStringLiteral("Settings");
const QString kFilterKey = QStringLiteral("NewsFilter");

} // namespace

frmNews* frmNews::Loaded()
{
    return LoadedWindow<frmNews>().data();
}

frmNews* frmNews::ShowViewer()
{
    return ShowLoadedWindow<frmNews>();
}

frmNews::frmNews()
{
    setObjectName(QStringLiteral("frmNews"));
    // Closing destroys the window, so the destructor runs and the window is forgotten.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Stock News Headlines"));
    setMinimumSize(px(kMinWidth), px(kMinHeight));

    chkFilterToday = new QCheckBox(QStringLiteral("Show Today's News Only"), this);
    chkFilterToday->setObjectName(QStringLiteral("chkFilterToday"));
    Label2 = new QLabel(QStringLiteral("(Double-Click on ticker to view Yahoo! News)"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSortingEnabled(false);  // sorted here, by the heading clicks
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setStretchLastSection(false);
    Label1 = new QLabel(QStringLiteral("Selected News Story (Click on Ticker above)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtNews = new QPlainTextEdit(this);
    txtNews->setObjectName(QStringLiteral("txtNews"));
    txtNews->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    chkFilterToday->move(px(300), px(120));
    chkFilterToday->adjustSize();
    Label2->move(px(3300), px(120));
    Label2->adjustSize();
    ListView1->setGeometry(px(240), px(360), px(6672), px(2472));
    txtNews->setGeometry(px(240), px(3300), px(6672), px(1152));
    Label1->adjustSize();
    // Label1 sits 240 twips above the text box; Form_Resize keeps the same offset when the window
    // is resized.
    Label1->move(px(240), px(3300 - 240));
    resize(px(kDesignWidth), px(kDesignHeight));

    // QCheckBox::clicked comes from the user's click, so the list is refilled on each toggle; Load
    // calls DisplayNews itself after setting the box.
    connect(chkFilterToday, &QCheckBox::clicked, this, [this] { DisplayNews(); });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView1_ColumnClick(c); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ListView1_ItemClick(item); });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    TabLeavesTextBoxes(this);
}

frmNews::~frmNews()
{
    ForgetLoadedWindow(this);
}

void frmNews::Load()
{
    try {
        // The keepers are made before the place is restored, so a resize caused by
        // RestoreWindowPlace already moves the controls through resizeEvent.
        m_listKeeper = std::make_unique<CResize>();
        m_listKeeper->MinFrmHeight = kMinHeight;
        m_listKeeper->MinFrmWidth = kMinWidth;
        m_listKeeper->GetPositions(this, ListView1);
        m_textKeeper = std::make_unique<CResize>();
        m_textKeeper->MinFrmHeight = kMinHeight;
        m_textKeeper->MinFrmWidth = kMinWidth;
        m_textKeeper->FixedHeight = true;
        m_textKeeper->FixedToBottom = true;
        m_textKeeper->GetPositions(this, txtNews);

        const QSize screen = ScreenTwips();
        // Default left centres the window, default top is a third of the free height, and default
        // width is half the screen. For example, on a screen 15360 twips wide: (15360 - 7170) / 2
        // = 4095.
        RestoreWindowPlace(this, QStringLiteral("News"), (screen.width() - WidthTwips(this)) / 2,
                           (screen.height() - HeightTwips(this)) / 3, screen.width() / 2, 4740);
        // Ticked unless the user cleared it last time.
        const QString filter = GetSetting(AppTitle(), kSettings, kFilterKey, QStringLiteral("1")).trimmed();
        // Only a stored "0", after trimming, clears the box; any other value ticks it.
        SetCheckValue(chkFilterToday, filter == QLatin1String("0") ? 0 : 1);
        DisplayNews();
        // Called directly so the controls fit the current size even when restoring the place
        // caused no resize event.
        Form_Resize();
    } catch (const std::exception& e) {
        // Any std::exception inside Load is shown with this prefix, and the window stays open.
        MsgBox(QStringLiteral("frmNews::Load: ") + QString::fromUtf8(e.what()));
    }
}

void frmNews::DisplayNews()
{
    // clear() removes the rows only; headings and column widths are set again on each fill, so
    // widths the user dragged are reset.
    ListView1->clear();
    ListView1->setColumnCount(int(std::size(kColumns)));
    QStringList headings;
    for (const ListColumn& c : kColumns) headings << QString::fromLatin1(c.heading);
    ListView1->setHeaderLabels(headings);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        ListView1->headerItem()->setTextAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        // Never narrower than its heading, whatever the font.
        ListView1->setColumnWidth(c, qMax(px(kColumns[c].width), ListView1->header()->sectionSizeHint(c)));
    }
    const bool todayOnly = CheckValue(chkFilterToday) != 0;
    QList<QTreeWidgetItem*> rows;
    if (g_StoredNews) {
        // The store is indexed from 1 to Count(). Null items are skipped, and with the filter
        // ticked so are stories whose bNew() is false.
        for (int i = 1; i <= g_StoredNews->Count(); ++i) {
            const auto story = g_StoredNews->Item(i);
            if (!story || (todayOnly && !story->bNew())) continue;
            rows << new QTreeWidgetItem({story->Ticker(), story->sDate(), story->NewsLine()});
        }
    }
    // The rows are added together, in store order, and then sorted.
    ListView1->addTopLevelItems(rows);
    ListView1->header()->setSortIndicator(m_sortKey, m_sortOrder);
    // Sorting is off in the widget, so each fill must sort again by the kept column and direction.
    ListView1->sortItems(m_sortKey, m_sortOrder);
}

void frmNews::ListView1_ColumnClick(int column)
{
    // Every click reverses the direction, also on another column than the last one.
    m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The new column is kept, so the next DisplayNews sorts the same way.
    m_sortKey = column;
    ListView1->header()->setSortIndicator(m_sortKey, m_sortOrder);
    ListView1->sortItems(m_sortKey, m_sortOrder);
}

void frmNews::ListView1_ItemClick(QTreeWidgetItem* item)
{
    // Shows the full text of the headline column, which may be cut off in the list.
    if (item) txtNews->setPlainText(item->text(kHeadlineColumn));
}

void frmNews::ListView1_DblClick()
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // With single selection this is at most one row. No row, or an empty ticker, opens nothing.
    if (selected.isEmpty()) return;
    const QString ticker = selected.first()->text(0);
    if (ticker.isEmpty()) return;
    // The page address is the quote-site prefix followed by the ticker as encoded by Qserver.
    OpenURL(QuotePagePrefix() + Qserver::EncodedTicker(ticker));
}

void frmNews::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Base handling first, then the controls are refitted to the new size.
    Form_Resize();
}

void frmNews::Form_Resize()
{
    // The keepers are missing before Load and after closeEvent, so resizes at those times are
    // ignored, as are resizes while minimized.
    if (isMinimized() || !m_listKeeper || !m_textKeeper) return;
    m_listKeeper->ResizeCtrl(this, ListView1);
    m_textKeeper->ResizeCtrl(this, txtNews);
    // Same 240-twip offset above the text box as set in the constructor.
    Label1->move(txtNews->x(), txtNews->y() - px(240));
}

void frmNews::closeEvent(QCloseEvent* event)
{
    // While minimized, neither the place nor the filter is saved, so the values from an earlier
    // close remain.
    if (!isMinimized()) {
        SaveWindowPlace(this, QStringLiteral("News"), true);
        SaveSetting(AppTitle(), kSettings, kFilterKey, CheckValue(chkFilterToday) != 0 ? "1" : "0");
    }
    // Dropping the keepers makes any later resize event a no-op in Form_Resize.
    m_listKeeper.reset();
    m_textKeeper.reset();
    event->accept();
}
