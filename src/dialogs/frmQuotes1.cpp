/*
 * Shows the stock and option quotes as two grids under a two-tab strip, and offers sorting, a web
 * quote page and a manual refresh from a right-click menu. New quotes are signalled through
 * g_bRefreshQuotes: the one-minute timer and tab clicks redraw both grids when it is set, then
 * clear it. Each redraw clears a grid and builds its columns from the column tables (the first
 * six, or all of them when Show Details is on). It then adds one row per quote with alarm colours
 * and the news mark, sets the column widths and applies the current sort again. Form_Resize lays
 * everything out from the window size in twips and turns off the new-quotes alert whenever the
 * window is visible.
 */
#include "dialogs/frmQuotes1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <exception>
#include <iterator>

#include "common/OpenURL.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowKeys.h"
#include "common/ui/WindowPlace.h"
#include "dialogs/DialogControls.h"
#include "dialogs/FlexGrid.h"
#include "model/Global.h"
#include "model/Quotes.h"
#include "model/Securities.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "update/NewQuotes.h"
#include "update/QuoteSites.h"
#include "update/UpdateCycle.h"

// While true, the grids lag behind the quote collections; Load, a tab click and the timer redraw
// both grids and clear it.
bool g_bRefreshQuotes = false;

namespace {

// The window's size as designed (twips); the left and top edges of a first
// opening are worked out from it.
constexpr int kDesignWidth = 8976;
constexpr int kDesignHeight = 6516;
// The smallest size, in twips, that Form_Resize lets the window shrink to; setMinimumSize uses the
// same values in pixels.
constexpr int kMinHeight = 2400;
constexpr int kMinWidth = 1000;

// Layout numbers in this file are twips; px turns them into pixels.
int px(int twips) { return TwipsToPixels(twips); }

// ---- the columns of the two grids

using CellText = QString (*)(const Quote&);
// One grid column: its heading and the function that reads its cell text from a quote. The tables
// list columns in display order, and the brief view shows only the first kBriefColumns.
struct Column {
    const char* heading;
    CellText text;
};

QString Ticker(const Quote& q) { return q.Ticker(); }
QString Name(const Quote& q) { return q.Name(); }
QString OptionName(const Quote& q) { return q.Name() + QLatin1Char(' ') + DecodeOptionSymbol(q.Ticker()); }
QString Volume(const Quote& q) { return q.Volume(); }
QString Last(const Quote& q) { return q.Last(); }
QString Change(const Quote& q) { return q.Change(); }
QString PercentChg(const Quote& q) { return q.PercentChg(); }
QString Bid(const Quote& q) { return q.Bid(); }
QString Ask(const Quote& q) { return q.Ask(); }
QString OpenInterest(const Quote& q) { return q.OpenInterest(); }
QString PreviousClose(const Quote& q) { return q.PreviousClose(); }
QString OpenPrice(const Quote& q) { return q.OpenPrice(); }
QString DayLow(const Quote& q) { return q.DayLow(); }
QString DayHigh(const Quote& q) { return q.DayHigh(); }
QString EPS(const Quote& q) { return q.EPS(); }
QString PE(const Quote& q) { return q.PE(); }
QString YearLow(const Quote& q) { return q.YearLow(); }
QString YearHigh(const Quote& q) { return q.YearHigh(); }
QString Updated(const Quote& q) { return q.Update(); }

// Column 2 is volume, 3 last and 5 percent change, as kVolumeCol, kLastCol and kPercentCol assume.
const Column kStockColumns[] = {
    {"Ticker", Ticker},         {"Description", Name},      {"Volume", Volume},       {"Last", Last},
    {"Change", Change},         {"% Change", PercentChg},   {"Bid", Bid},             {"Ask", Ask},
    {"Previous Close", PreviousClose}, {"Open", OpenPrice}, {"Day Low", DayLow},      {"Day High", DayHigh},
    {"EPS", EPS},               {"P/E", PE},                {"52 wk Low", YearLow},   {"52 wk High", YearHigh},
    {"Updated", Updated},
};

// The option description adds month, strike and call or put read from the ticker.
const Column kOptionColumns[] = {
    {"Ticker", Ticker},          {"Description", OptionName},     {"Volume", Volume},   {"Last", Last},
    {"Change", Change},          {"% Change", PercentChg},        {"Bid", Bid},         {"Ask", Ask},
    {"Open Interest", OpenInterest}, {"Previous Close", PreviousClose}, {"Open", OpenPrice},
    {"Day Low", DayLow},         {"Day High", DayHigh},           {"Updated", Updated},
};

// The first six columns are the same kinds in both tables, so the brief view lines up for stocks
// and options.
constexpr int kBriefColumns = 6;

// Column widths: the width of a sample text in the window's font.
struct Width {
    int col;
    const char* sample;
};
// The brief view sets a width for every column it shows; the detailed view sets only the columns
// listed and leaves the others as the grid has them.
const Width kBriefStockWidths[] = {{0, "TickerAAA"},   {1, "DescriptionAAAAAAAAAAAAAAAAAA"},
                                   {2, "VolumeAAAAA"}, {3, "LastAAAAA"},
                                   {4, "ChangeAAA"},   {5, "% ChgAAAA"}};
const Width kBriefOptionWidths[] = {{0, "TickerAAA"},   {1, "DescriptionAAAAAAAAAAAAAAAAAAAAAAA"},
                                    {2, "VolumeAAAAA"}, {3, "LastAAAAA"},
                                    {4, "ChangeAAA"},   {5, "% ChgAAAA"}};
// For stocks, column 13 is P/E and 16 is Updated; for options, 13 is Updated, the last of fourteen
// columns.
const Width kDetailedStockWidths[] = {{13, "PEAAAAA"}, {16, "UpdatedAAAAAAAAAAAAAAAAAAA"}};
const Width kDetailedOptionWidths[] = {{13, "UpdatedAAAAAAAAAAAAAAAAAAA"}};

// Alarm colours.
const QColor kAlarmGreen(0, 255, 0);
const QColor kAlarmRed(255, 0, 0);
const QColor kAlarmYellow(255, 255, 0);

// Column numbers shared by both tables, for alarm colours and sorting.
constexpr int kVolumeCol = 2;
constexpr int kLastCol = 3;
constexpr int kPercentCol = 5;

// A 32 x 32 picture, transparent but for a small red-and-blue mark in its top left corner.
QPixmap MakeNewsMarker()
{
    // Drawn once in the constructor and set as the ticker-cell picture of each stock that has
    // news.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(QRectF(1, 1, 7, 7));
    p.setBrush(QColor(255, 0, 0));
    p.drawEllipse(QRectF(2.5, 2.5, 4, 4));
    return picture;
}

// Runs one step; a step that fails is skipped and the next one runs.
template <class F>
void Step(F&& f)
{
    // Only std::exception is caught, and whatever the step did before it threw stays done, such as
    // a half-filled row.
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

// ---------------------------------------------------------------- opening

frmQuotes1* frmQuotes1::Loaded()
{
    return LoadedWindow<frmQuotes1>().data();
}

frmQuotes1* frmQuotes1::LoadViewer()
{
    return LoadOnce(LoadedWindow<frmQuotes1>());
}

frmQuotes1* frmQuotes1::ShowViewer()
{
    frmQuotes1* form = LoadViewer();
    ShowInFront(form);
    return form;
}

// ---------------------------------------------------------------- the window

frmQuotes1::frmQuotes1()
{
    setObjectName(QStringLiteral("frmQuotes1"));
    // Closing deletes the window, and the destructor then runs ForgetLoadedWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quote Viewer"));
    setMinimumSize(px(kMinWidth), px(kMinHeight));
    m_newsMarker = MakeNewsMarker();

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(new QWidget, QStringLiteral("Stocks"));
    TabStrip1->addTab(new QWidget, QStringLiteral("Options"));
    // The code picks grids by tab index: 0 for stocks, 1 for options.
    TabStrip1->tabBar()->setTabData(0, QStringLiteral("stocks"));
    TabStrip1->tabBar()->setTabData(1, QStringLiteral("options"));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Both grids share Picture1 and the same rectangle; the tab decides which one is shown.
    MSFlexGrid1 = new FlexGrid(Picture1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid2 = new FlexGrid(Picture1);
    MSFlexGrid2->setObjectName(QStringLiteral("MSFlexGrid2"));
    lblUpdate = new QLabel(QStringLiteral("Last Updated:"), Picture1);
    lblUpdate->setObjectName(QStringLiteral("lblUpdate"));
    lblUpdate->setTextFormat(Qt::PlainText);
    lblUpdate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    chkDetails = new QCheckBox(QStringLiteral("Show Details"), this);
    chkDetails->setObjectName(QStringLiteral("chkDetails"));

    tmrRefresh = new QTimer(this);
    tmrRefresh->setObjectName(QStringLiteral("tmrRefresh"));
    // Each minute it redraws only if new quotes are flagged; it is started in Load and stopped on
    // close.
    tmrRefresh->setInterval(60000);

    mnuViewer = new QMenu(QStringLiteral("Viewer"), this);
    mnuViewer->setObjectName(QStringLiteral("mnuViewer"));
    mnuSort = mnuViewer->addMenu(QStringLiteral("Sort"));
    mnuSortTicker = mnuSort->addAction(QStringLiteral("By Ticker"));
    mnuSortVolume = mnuSort->addAction(QStringLiteral("By Volume"));
    mnuViewerSortChg = mnuSort->addAction(QStringLiteral("By %Chg"));
    mnuViewer->addSeparator();
    mnuNews = mnuViewer->addAction(QStringLiteral("Read News"));
    mnuViewer->addSeparator();
    mnuWebQuote = mnuViewer->addAction(QStringLiteral("Web Quote"));
    mnuRefresh = mnuViewer->addAction(QStringLiteral("Refresh Quotes"));

    // Laid out at the design size; Form_Resize places everything from the window's size.
    TabStrip1->setGeometry(px(180), px(180), px(8532), px(5292));
    Picture1->setGeometry(px(240), px(540), px(8412), px(4872));
    MSFlexGrid1->setGeometry(px(180), px(300), px(7992), px(4332));
    MSFlexGrid2->setGeometry(px(180), px(300), px(7992), px(4332));
    lblUpdate->setGeometry(px(5520), px(60), px(2712), px(252));
    chkDetails->move(px(480), px(5700));
    chkDetails->adjustSize();
    Picture1->raise();
    resize(px(kDesignWidth), px(kDesignHeight));

    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] { TabStrip1_Click(); });
    // A click on the tab already selected changes nothing, but is a tab click all the same.
    connect(TabStrip1, &QTabWidget::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == TabStrip1->currentIndex()) TabStrip1_Click();
    });
    connect(chkDetails, &QCheckBox::toggled, this, [this] { chkDetails_Click(); });
    connect(tmrRefresh, &QTimer::timeout, this, [this] { tmrRefresh_Timer(); });
    connect(MSFlexGrid1, &FlexGrid::MouseUp, this,
            [this](Qt::MouseButton b, const QPoint& at) { MSFlexGrid_MouseUp(MSFlexGrid1, b, at); });
    connect(MSFlexGrid2, &FlexGrid::MouseUp, this,
            [this](Qt::MouseButton b, const QPoint& at) { MSFlexGrid_MouseUp(MSFlexGrid2, b, at); });
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] { MSFlexGrid1_DblClick(); });
    // Sort orders are 1 for ticker, 2 for volume and 3 for %chg; SortGrids ignores any other
    // value.
    connect(mnuSortTicker, &QAction::triggered, this, [this] { SortCommand(1); });
    connect(mnuSortVolume, &QAction::triggered, this, [this] { SortCommand(2); });
    connect(mnuViewerSortChg, &QAction::triggered, this, [this] { SortCommand(3); });
    connect(mnuNews, &QAction::triggered, this, [this] { mnuNews_Click(); });
    connect(mnuWebQuote, &QAction::triggered, this, [this] { mnuWebQuote_Click(); });
    connect(mnuRefresh, &QAction::triggered, this, [this] { mnuRefresh_Click(); });
    // Each showing re-reads whether headlines are on, until a tab has been clicked.
    dlg::OnShown(this, [this] { ShowNewsCommand(); });
    InstallTabKeys(this, [this](int step) {
        TabStrip1->setCurrentIndex(SteppedTab(TabStrip1->currentIndex(), step, TabStrip1->count()));
    });
}

frmQuotes1::~frmQuotes1()
{
    ForgetLoadedWindow(this);
}

void frmQuotes1::Load()
{
    const QSize screen = ScreenTwips();
    // When no place is saved, the window is centred horizontally and placed a third of the way
    // down. On a 19200 by 14400 twip screen, the 8976 by 6516 window gets left 5112 and top 2628.
    RestoreWindowPlace(this, QStringLiteral("Viewer"), (screen.width() - WidthTwips(this)) / 2,
                       (screen.height() - HeightTwips(this)) / 3, screen.width(), 4740);
    mnuNews->setEnabled(g_bGetNews);
    m_tabClicked = false;
    // Starts sorted by %chg, highest first.
    m_viewerSortOrder = 3;
    // Both grids are hidden while they fill; only the stock grid is shown afterwards, matching tab
    // 0.
    MSFlexGrid1->hide();
    MSFlexGrid2->hide();
    DisplayStocks();
    DisplayOptions();
    g_bRefreshQuotes = false;
    MSFlexGrid1->show();
    {
        // Blocked so that selecting the first tab is not taken as a tab click, which keeps
        // m_tabClicked false.
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(0);
    }
    Form_Resize();
    tmrRefresh->start();
}

void frmQuotes1::ClearNewQuotesAlert()
{
    // Acts only while the alert is on, so repeated resizes do nothing more.
    if (!g_bNewQuotes) return;
    SetAlertIndicator(false);
    g_bNewQuotes = false;
}

void frmQuotes1::closeEvent(QCloseEvent* event)
{
    SaveWindowPlace(this, QStringLiteral("Viewer"), true);
    ClearNewQuotesAlert();
    // No timed redraw runs once the window is closed.
    tmrRefresh->stop();
    event->accept();
}

void frmQuotes1::resizeEvent(QResizeEvent* event)
{
    // Resizes, showings and window-state changes all lay the window out again through Form_Resize.
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmQuotes1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Resize();
}

void frmQuotes1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void frmQuotes1::Form_Resize()
{
    // A minimized window keeps its layout; the alert below is still cleared if the window is
    // visible.
    if (!isMinimized()) {
        int height = HeightTwips(this);
        int width = WidthTwips(this);
        // Below the minimum, the window is enlarged: 900 by 2000 twips becomes 1000 by 2400, and
        // the layout continues from those values.
        if (height < kMinHeight || width < kMinWidth) {
            height = qMax(height, kMinHeight);
            width = qMax(width, kMinWidth);
            resize(px(width), px(height));
        }
        const int tabBar = PixelsToTwips(TabStrip1->tabBar()->sizeHint().height());
        // The picture box sits in the tab strip's page area, below the tabs.
        const int pictureTop = qMax(540, 180 + tabBar + 30);
        // At the design size this gives 8976-444 = 8532 by 6516-1224 = 5292, as in the
        // constructor; the height never goes below zero.
        TabStrip1->setGeometry(px(180), px(180), px(width - 444), px(qMax(height - 1224, 0)));
        Picture1->setGeometry(px(240), px(pictureTop), px(width - 564), px(qMax(height - 1644, 0)));
        for (FlexGrid* grid : {MSFlexGrid1, MSFlexGrid2})
            grid->setGeometry(px(180), px(300), px(width - 744), px(height - 2124));
        chkDetails->move(px(480), px(height - 915));
        PlaceUpdateLabel();
    }
    // Showing, resizing or closing the viewer turns the new-quotes alert off.
    if (isVisible()) ClearNewQuotesAlert();
}

void frmQuotes1::PlaceUpdateLabel()
{
    // Right edge above the grids' right end; as wide as its text needs, at least as designed.
    const int right = px(180 + WidthTwips(this) - 3712 + 2712);
    const int width = qMax(px(2712), lblUpdate->sizeHint().width());
    lblUpdate->setGeometry(right - width, lblUpdate->y(), width, lblUpdate->height());
}

// ---------------------------------------------------------------- commands

void frmQuotes1::TabStrip1_Click()
{
    // Catches up on quotes that arrived since the last redraw before switching grids.
    if (g_bRefreshQuotes) {
        DisplayStocks();
        DisplayOptions();
        g_bRefreshQuotes = false;
    }
    // From now on ShowNewsCommand leaves the Read News item alone.
    m_tabClicked = true;
    if (TabStrip1->currentIndex() == 0) {
        MSFlexGrid1->show();
        MSFlexGrid2->hide();
        // Read News is on for the stock tab whatever g_bGetNews says, and off for options.
        mnuNews->setEnabled(true);
    } else {
        MSFlexGrid2->show();
        MSFlexGrid1->hide();
        mnuNews->setEnabled(false);
    }
}

void frmQuotes1::chkDetails_Click()
{
    // Both grids are rebuilt with the new column count, whichever tab is showing.
    DisplayStocks();
    DisplayOptions();
}

void frmQuotes1::tmrRefresh_Timer()
{
    // An idle minute with no new quotes flagged changes nothing.
    if (!g_bRefreshQuotes) return;
    DisplayStocks();
    DisplayOptions();
    g_bRefreshQuotes = false;
}

void frmQuotes1::MSFlexGrid_MouseUp(FlexGrid* grid, Qt::MouseButton button, const QPoint& globalPos)
{
    if (button != Qt::RightButton) return;
    // Web Quote is enabled only over a description cell of a data row (row 0 is the heading) in a
    // grid that is shown.
    const bool onDescription = grid->Col() == 1 && grid->Row() > 0;
    mnuWebQuote->setEnabled(onDescription && !grid->isHidden());
    mnuViewer->popup(globalPos);
}

void frmQuotes1::MSFlexGrid1_DblClick()
{
    // Only a double click on a description cell opens the page; the current column moves to the
    // ticker before the ticker is read.
    if (MSFlexGrid1->Col() != 1 || MSFlexGrid1->Row() < 1) return;
    MSFlexGrid1->SetCol(0);
    const QString ticker = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 0);
    OpenURL(QuotePagePrefix() + Qserver::EncodedTicker(ticker));
}

void frmQuotes1::ShowNewsCommand()
{
    // Headlines may have been switched on or off since the window was loaded;
    // once a tab was clicked, the tab keeps the say.
    if (m_tabClicked) return;
    mnuNews->setEnabled(g_bGetNews);
}

void frmQuotes1::mnuNews_Click()
{
    // Always the stock grid's current row, whichever column is current.
    if (MSFlexGrid1->Row() < 1) return;
    MSFlexGrid1->SetCol(0);
    const QString ticker = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 0);
    OpenURL(QuotePagePrefix() + Qserver::EncodedTicker(ticker));
}

void frmQuotes1::mnuWebQuote_Click()
{
    // The grid that is showing decides whether stock or option page definitions are used.
    const bool stocks = !MSFlexGrid1->isHidden();
    FlexGrid* grid = stocks ? MSFlexGrid1 : MSFlexGrid2;
    const QServers& servers = stocks ? g_StockQuoteServers : g_OptionQuoteServers;
    if (grid->Col() != 1 || grid->Row() < 1) return;
    grid->SetCol(0);
    const QString ticker = grid->TextMatrix(grid->Row(), 0);

    // The quote page of the security's own quote service. Without a security
    // or a page definition there is no address, and opening fails visibly.
    QString service;
    // Finds the name of the security's quote service; an unknown ticker or a slot outside the
    // table leaves service unset.
    Step([&] {
        const auto security = g_Securities.Item(ticker);
        if (!security) return;
        const int slot = security->ServerID();
        if (slot < 0 || slot >= kQuoteServiceRows) return;
        service = g_QuoteServices[static_cast<std::size_t>(slot)].Name;
    });
    QString prefix;
    QString tickerPart = ticker;
    // For options, the definition is given the service name, and the ticker gets its service's
    // mark before it is encoded.
    Step([&] {
        const auto definition = servers.Item(service);
        if (!stocks) {
            definition->ServerName = service;
            // Some services mark option tickers with an escaped plus sign, the others with a point.
            const bool plus = service == g_QuoteServices[5].Name || service == g_QuoteServices[11].Name;
            tickerPart = (plus ? QStringLiteral("%2b") : QStringLiteral(".")) + ticker;
        }
        prefix = definition->URL;
    });
    OpenURL(prefix + Qserver::EncodedTicker(tickerPart));
}

void frmQuotes1::mnuRefresh_Click()
{
    // Quotes only: no headlines, no paging. The grids are redrawn through the
    // new-quotes alert once the quotes have arrived.
    UpdateCycle(false, true, false);
}

void frmQuotes1::SortCommand(qint16 order)
{
    // The order is kept, so later redraws sort the same way through SortGrids.
    m_viewerSortOrder = order;
    SortGrids();
}

// ---------------------------------------------------------------- the grids

void frmQuotes1::DisplayStocks()
{
    DisplayGrid(false);
}

void frmQuotes1::DisplayOptions()
{
    DisplayGrid(true);
}

void frmQuotes1::DisplayGrid(bool options)
{
    FlexGrid* grid = options ? MSFlexGrid2 : MSFlexGrid1;
    const Quotes& quotes = options ? g_OptionQuotes : g_StockQuotes;
    // The checkbox decides between brief and full columns for both tables.
    const bool detailed = chkDetails->isChecked();
    const Column* columns = options ? kOptionColumns : kStockColumns;
    const int allColumns = options ? int(std::size(kOptionColumns)) : int(std::size(kStockColumns));
    // Detailed stocks have 17 columns, detailed options 14, and the brief view has 6 either way.
    const int cols = detailed ? allColumns : kBriefColumns;

    // The time label is refreshed with each grid's redraw, so twice for a full redraw.
    Step([&] {
        lblUpdate->setText(QStringLiteral("Last Update: ") + g_sQuoteUpdateTime);
        PlaceUpdateLabel();
    });
    Step([&] {
        // Clearing first drops the old rows, colours and pictures before the headings are set.
        grid->Clear();
        grid->SetCols(cols);
        QStringList headings;
        for (int c = 0; c < cols; ++c) headings << QString::fromLatin1(columns[c].heading);
        grid->SetHeadings(headings);
        grid->SetColAlignment(0, Qt::AlignCenter);
        grid->SetHeadingAlignment(0, Qt::AlignCenter);
        grid->SetColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
        // Ticker centred, description left, every numeric column right.
        for (int c = 2; c < cols; ++c) grid->SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    });
    // Quote items are numbered 1 to Count(); a missing item is skipped without adding a row.
    for (int i = 1; i <= quotes.Count(); ++i) {
        Step([&] {
            const auto quote = quotes.Item(i);
            if (!quote) return;
            QStringList cells;
            for (int c = 0; c < cols; ++c) cells << columns[c].text(*quote);
            const int row = grid->AddRow(cells);
            // The news mark appears only in the stock grid, at the right of the ticker cell.
            if (!options && quote->News()) {
                grid->SetCellPicture(row, 0, m_newsMarker);
                grid->SetCellAlignment(row, 0, Qt::AlignRight | Qt::AlignVCenter);
            }
            // In this order: where two rules hit one cell the later one wins.
            if (quote->HighAlarm()) grid->SetCellBackColor(row, kLastCol, kAlarmGreen);
            if (quote->LowAlarm()) grid->SetCellBackColor(row, kLastCol, kAlarmRed);
            // A quote with both %chg alarms shows red in the % change cell.
            if (quote->HighChgAlarm()) grid->SetCellBackColor(row, kPercentCol, kAlarmGreen);
            if (quote->LowChgAlarm()) grid->SetCellBackColor(row, kPercentCol, kAlarmRed);
            if (quote->VolumeAlarm()) grid->SetCellBackColor(row, kVolumeCol, kAlarmYellow);
        });
    }
    Step([&] {
        // Each width is the sample text's width in this window's font, converted to twips and back
        // to pixels.
        const QFontMetrics metrics(font());
        auto apply = [&](const Width* widths, std::size_t count) {
            for (std::size_t k = 0; k < count; ++k)
                grid->setColumnWidth(widths[k].col,
                                     px(PixelsToTwips(metrics.horizontalAdvance(QString::fromLatin1(widths[k].sample)))));
        };
        if (!detailed && options) apply(kBriefOptionWidths, std::size(kBriefOptionWidths));
        if (!detailed && !options) apply(kBriefStockWidths, std::size(kBriefStockWidths));
        if (detailed && options) apply(kDetailedOptionWidths, std::size(kDetailedOptionWidths));
        if (detailed && !options) apply(kDetailedStockWidths, std::size(kDetailedStockWidths));
    });
    // The Last heading is right-aligned on every redraw.
    Step([&] { grid->SetHeadingAlignment(kLastCol, Qt::AlignRight | Qt::AlignVCenter); });
    Step([&] {
        // The first data cell is current, as after any drawing.
        if (grid->Rows() > 1) grid->SetCurrentCell(1, 1);
    });
    // Both grids are sorted again after each grid is drawn.
    SortGrids();
}

void frmQuotes1::SortGrids()
{
    // Each grid sorts in its own step, so a failure in one still leaves the other sorted.
    for (FlexGrid* grid : {MSFlexGrid1, MSFlexGrid2}) {
        Step([&] {
            int col = 0;
            switch (m_viewerSortOrder) {
            case 1:
                grid->Sort(0, FlexGrid::SortTextAscending);
                col = 1;  // the ticker column is fixed again
                break;
            case 2:
                grid->Sort(kVolumeCol, FlexGrid::SortNumericDescending);
                col = kVolumeCol;
                break;
            case 3:
                grid->Sort(kPercentCol, FlexGrid::SortGenericDescending);
                col = kPercentCol;
                break;
            default:
                return;
            }
            // Keeps the current row (at least the first data row) and moves to the sorted column;
            // an order outside 1 to 3 has already returned, leaving the grid as drawn.
            if (grid->Rows() > 1) grid->SetCurrentCell(qMax(grid->Row(), 1), col);
        });
    }
}
