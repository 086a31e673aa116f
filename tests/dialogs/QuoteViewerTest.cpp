// The quote viewer: both grids in both column sets, alarm colours, the news
// marker, every sort order, the tabs, the update label, the popup menu and
// the addresses it opens, and where the window opens and what it remembers.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <tuple>

#include "ViewerFixtures.h"
#include "common/ui/Twips.h"
#include "common/ui/WindowPlace.h"
#include "dialogs/FlexGrid.h"
#include "dialogs/frmQuotes1.h"
#include "model/Securities.h"
#include "model/UpdateSettings.h"
#include "platform/SettingsStore.h"
#include "platform/UrlOpener.h"
#include "platform/Wait.h"
#include "support/StartupState.h"
#include "support/TestEnv.h"
#include "update/NewQuotes.h"
#include "update/QuoteSites.h"
#include "update/UpdateCycle.h"

using namespace viewerfixtures;

namespace {

const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

QStringList RowTexts(const FlexGrid* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->Cols(); ++c) texts << grid->TextMatrix(row, c);
    return texts;
}

QStringList ColumnTexts(const FlexGrid* grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid->Rows(); ++r) texts << grid->TextMatrix(r, col);
    return texts;
}

class QuoteViewerTest : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        g_bRefreshQuotes = false;
        for (const char* key : {"ViewerLeft", "ViewerTop", "ViewerWidth", "ViewerHeight"})
            DeleteSetting(AppTitle(), "Settings", key);
        SetUrlOpenHandler([this](const QString& url) {
            urls << url;
            return true;
        });
        SetUpdateCycleHandler([this](bool paging, bool quick, bool scheduled) {
            cycles.append({paging, quick, scheduled});
        });
        SetAlertIndicatorHandler([this](bool on) { alerts << on; });
        FillQuotes();
    }
    void TearDown() override
    {
        Unload(frmQuotes1::Loaded());
        SetUrlOpenHandler(nullptr);
        SetUpdateCycleHandler(nullptr);
        SetAlertIndicatorHandler(nullptr);
        StartupState::TearDown();
    }

    // A page definition named name whose address prefix is url.
    static void AddDefinition(QServers& servers, const QString& name, const QString& url)
    {
        auto d = std::make_shared<Qserver>();
        d->URL = url;
        servers.Add(d, name);
    }
    static void AddSecurity(const QString& ticker, qint16 serverID)
    {
        auto s = std::make_shared<Security>();
        s->setTicker(ticker);
        s->setServerID(serverID);
        g_Securities.Add(s, ticker);
    }

    // Double-clicks a point of a view (pressed first, as a user does).
    static void DoubleClick(QWidget* viewport, const QPoint& at)
    {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }

    // Right-clicks a cell (row 1.., col 0..) of a shown grid.
    static void RightClick(FlexGrid* grid, int row, int col)
    {
        const QModelIndex index = grid->model()->index(row - 1, col);
        QAbstractItemView* view = col == 0 ? static_cast<QAbstractItemView*>(grid->FixedColumnView()) : grid;
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->visualRect(index).center());
    }

    testenv::ScriptedBoxes boxes;
    QStringList urls;
    QList<std::tuple<bool, bool, bool>> cycles;
    QList<bool> alerts;
};

} // namespace

TEST_F(QuoteViewerTest, BriefViewShowsSixColumnsOfBothGrids)
{
    frmQuotes1* f = frmQuotes1::LoadViewer();
    const QStringList headings = {"Ticker", "Description", "Volume", "Last", "Change", "% Change"};
    EXPECT_EQ(RowTexts(f->MSFlexGrid1, 0), headings);
    EXPECT_EQ(RowTexts(f->MSFlexGrid2, 0), headings);

    // Largest percent change first after loading; the missing value last.
    const QList<QStringList> stocks = {
        {"IBM", "International Business Mach", " 5012300", "105.25", "1.25", "1.20"},
        {"MSFT", "Microsoft Corp", " 22518000", "88.13", "-0.75", "-0.84"},
        {"GHI", "Ghi Holdings", " 120400", "9.50", "-2.25", "-19.15"},
        {"XYZ", "Xyz Industries", " 0", "n/a", "n/a", "n/a"},
    };
    ASSERT_EQ(f->MSFlexGrid1->Rows(), 5);
    for (int r = 0; r < stocks.size(); ++r) EXPECT_EQ(RowTexts(f->MSFlexGrid1, r + 1), stocks[r]) << r;

    // The option description: name, a blank, then month, strike and call or put of the ticker.
    ASSERT_EQ(f->MSFlexGrid2->Rows(), 3);
    EXPECT_EQ(RowTexts(f->MSFlexGrid2, 1),
              QStringList({"IBMAJ", "IBM JAN 50 CALL", " 1200", "5.25", "0.50", "10.53"}));
    EXPECT_EQ(RowTexts(f->MSFlexGrid2, 2),
              QStringList({"MSQXU", "MSFT DEC 7 1/2 PUT", " 300", "1.13", "-0.13", "-10.32"}));

    // Alignment: ticker centred, description left, numbers right; "Last" heading right.
    EXPECT_EQ(f->MSFlexGrid1->CellAlignment(2, 0), Qt::AlignCenter);
    EXPECT_EQ(f->MSFlexGrid1->CellAlignment(2, 1), Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 2; c < 6; ++c) EXPECT_EQ(f->MSFlexGrid1->CellAlignment(2, c), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(f->MSFlexGrid1->CellAlignment(0, 3), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(f->MSFlexGrid1->CellAlignment(0, 0), Qt::AlignCenter);
}

TEST_F(QuoteViewerTest, DetailedViewShowsEveryColumn)
{
    frmQuotes1* f = frmQuotes1::LoadViewer();
    f->chkDetails->setChecked(true);
    EXPECT_EQ(RowTexts(f->MSFlexGrid1, 0),
              QStringList({"Ticker", "Description", "Volume", "Last", "Change", "% Change", "Bid", "Ask",
                           "Previous Close", "Open", "Day Low", "Day High", "EPS", "P/E", "52 wk Low",
                           "52 wk High", "Updated"}));
    EXPECT_EQ(RowTexts(f->MSFlexGrid1, 1),
              QStringList({"IBM", "International Business Mach", " 5012300", "105.25", "1.25", "1.20", "105.20",
                           "105.30", "104.00", "104.10", "103.90", "106.00", "6.11", "17.23", "88.00", "131.00",
                           "12/16/2026 4:01pm"}));
    EXPECT_EQ(RowTexts(f->MSFlexGrid2, 0),
              QStringList({"Ticker", "Description", "Volume", "Last", "Change", "% Change", "Bid", "Ask",
                           "Open Interest", "Previous Close", "Open", "Day Low", "Day High", "Updated"}));
    EXPECT_EQ(RowTexts(f->MSFlexGrid2, 1),
              QStringList({"IBMAJ", "IBM JAN 50 CALL", " 1200", "5.25", "0.50", "10.53", "105.20", "105.30", "1520",
                           "104.00", "104.10", "103.90", "106.00", "12/16/2026 4:01pm"}));
    for (int c = 2; c < 17; ++c) EXPECT_EQ(f->MSFlexGrid1->CellAlignment(1, c), Qt::AlignRight | Qt::AlignVCenter);

    // Back to the brief view.
    f->chkDetails->setChecked(false);
    EXPECT_EQ(f->MSFlexGrid1->Cols(), 6);
    EXPECT_EQ(f->MSFlexGrid2->Cols(), 6);
}

TEST_F(QuoteViewerTest, AlarmsColourTheirCellsInBothViewsAndGrids)
{
    struct Case {
        int alarms;
        QColor volume, last, percent;
    } cases[] = {
        {0, {}, {}, {}},
        {High, {}, kGreen, {}},
        {Low, {}, kRed, {}},
        {High | Low, {}, kRed, {}},  // the later rule wins
        {HighChg, {}, {}, kGreen},
        {LowChg, {}, {}, kRed},
        {HighChg | LowChg, {}, {}, kRed},
        {Vol, kYellow, {}, {}},
        {High | LowChg | Vol, kYellow, kGreen, kRed},
    };
    for (const Case& c : cases) {
        g_StockQuotes.Clear();
        g_OptionQuotes.Clear();
        AddQuote(g_StockQuotes, {"IBM", "Ibm", "100", "1.00", "0.10", "1.00", c.alarms, false});
        AddQuote(g_OptionQuotes, {"IBMAJ", "Ibm", "100", "1.00", "0.10", "1.00", c.alarms, false});
        frmQuotes1* f = frmQuotes1::LoadViewer();
        for (bool detailed : {false, true}) {
            f->chkDetails->setChecked(detailed);
            for (FlexGrid* grid : {f->MSFlexGrid1, f->MSFlexGrid2}) {
                SCOPED_TRACE(testing::Message() << "alarms " << c.alarms << (detailed ? " detailed " : " brief ")
                                                << qPrintable(grid->objectName()));
                EXPECT_EQ(grid->CellBackColor(1, 2), c.volume);
                EXPECT_EQ(grid->CellBackColor(1, 3), c.last);
                EXPECT_EQ(grid->CellBackColor(1, 5), c.percent);
                for (int col : {0, 1, 4}) EXPECT_FALSE(grid->CellBackColor(1, col).isValid());
            }
        }
        Unload(f);
    }
}

TEST_F(QuoteViewerTest, NewsMarkerOnStocksWithNewsOnly)
{
    frmQuotes1* f = frmQuotes1::ShowViewer();
    for (bool detailed : {false, true}) {
        f->chkDetails->setChecked(detailed);
        // IBM and GHI have news, MSFT and XYZ none; the option IBMAJ has news but never a marker.
        const bool expected[] = {true, false, true, false};
        for (int r = 1; r <= 4; ++r) {
            EXPECT_EQ(f->MSFlexGrid1->CellHasPicture(r, 0), expected[r - 1]) << r;
            EXPECT_EQ(f->MSFlexGrid1->CellAlignment(r, 0),
                      expected[r - 1] ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
        }
        EXPECT_FALSE(f->MSFlexGrid2->CellHasPicture(1, 0));
        EXPECT_EQ(f->MSFlexGrid2->CellAlignment(1, 0), Qt::AlignCenter);
    }

    // The marker is drawn in the top left corner of the ticker cell, which the fixed column shows.
    QTableView* fixed = f->MSFlexGrid1->FixedColumnView();
    QApplication::processEvents();
    const QImage picture = fixed->viewport()->grab().toImage();
    auto markerPixels = [&](int row) {
        const QRect cell = fixed->visualRect(f->MSFlexGrid1->model()->index(row - 1, 0));
        int count = 0;
        for (int y = cell.top(); y < cell.top() + 8; ++y)
            for (int x = cell.left(); x < cell.left() + 8; ++x) {
                const QColor p = picture.pixelColor(x * picture.width() / fixed->viewport()->width(),
                                                    y * picture.height() / fixed->viewport()->height());
                if ((p.red() > 200 && p.green() < 60 && p.blue() < 60) || (p.blue() > 200 && p.red() < 60 && p.green() < 60))
                    ++count;
            }
        return count;
    };
    EXPECT_GT(markerPixels(1), 4);
    EXPECT_EQ(markerPixels(2), 0);
}

TEST_F(QuoteViewerTest, GridSortKindsAreTotalAndStable)
{
    struct Case {
        FlexGrid::SortKind kind;
        QStringList keys;
        QList<int> order;  // original positions after sorting
    } cases[] = {
        // Numbers first, largest first; then the texts in text order; equal keys keep their order.
        {FlexGrid::SortGenericDescending,
         {"1.20", "n/a", "-0.84", "???", "12.50", "n/a", "0.00", "???", "1.20", ""},
         {4, 0, 8, 6, 2, 9, 3, 7, 1, 5}},
        // Read as numbers: a text without one reads 0.
        {FlexGrid::SortNumericDescending, {" 5012300", " 0", " 120400", "n/a", "-5", " 0"}, {0, 2, 1, 3, 5, 4}},
        // Text order with letter case significant.
        {FlexGrid::SortTextAscending, {"ibm", "IBM", "MSFT", "GHI", "aapl", "IBM"}, {3, 1, 5, 2, 4, 0}},
    };
    for (const Case& c : cases) {
        FlexGrid grid;
        grid.SetCols(2);
        for (int i = 0; i < c.keys.size(); ++i) grid.AddRow({c.keys[i], QString::number(i)});
        grid.Sort(0, c.kind);
        QList<int> order;
        for (int r = 1; r < grid.Rows(); ++r) order << grid.TextMatrix(r, 1).toInt();
        EXPECT_EQ(order, c.order) << c.kind;
    }

    // A strict weak order over a mix of numbers and texts, so no sort can break on it.
    const QStringList mix = {"1.20", "-3", "n/a", "???", "", "1e999", "nan", "+0.5", "1,000.5", "abc", "0", "-0.00"};
    for (auto kind : {FlexGrid::SortGenericDescending, FlexGrid::SortNumericDescending, FlexGrid::SortTextAscending}) {
        auto less = [kind](const QString& a, const QString& b) { return FlexGrid::SortsBefore(a, b, kind); };
        for (const QString& a : mix) {
            EXPECT_FALSE(less(a, a)) << qPrintable(a);
            for (const QString& b : mix) {
                EXPECT_FALSE(less(a, b) && less(b, a)) << qPrintable(a) << " " << qPrintable(b);
                for (const QString& x : mix) {
                    if (less(a, b) && less(b, x)) {
                        EXPECT_TRUE(less(a, x));
                    }
                    // Incomparability is transitive too.
                    const bool ab = !less(a, b) && !less(b, a), bx = !less(b, x) && !less(x, b);
                    if (ab && bx) {
                        EXPECT_TRUE(!less(a, x) && !less(x, a));
                    }
                }
            }
        }
    }
}

TEST_F(QuoteViewerTest, SortCommandsReorderBothGridsWithTheirColours)
{
    frmQuotes1* f = frmQuotes1::LoadViewer();
    EXPECT_EQ(f->ViewerSortOrder(), 3);
    struct Case {
        QAction* command;
        QStringList stocks, options;
        int current;  // current column afterwards
    } cases[] = {
        {f->mnuSortTicker, {"GHI", "IBM", "MSFT", "XYZ"}, {"IBMAJ", "MSQXU"}, 1},
        {f->mnuSortVolume, {"MSFT", "IBM", "GHI", "XYZ"}, {"IBMAJ", "MSQXU"}, 2},
        {f->mnuViewerSortChg, {"IBM", "MSFT", "GHI", "XYZ"}, {"IBMAJ", "MSQXU"}, 5},
    };
    for (const Case& c : cases) {
        c.command->trigger();
        EXPECT_EQ(ColumnTexts(f->MSFlexGrid1, 0), c.stocks);
        EXPECT_EQ(ColumnTexts(f->MSFlexGrid2, 0), c.options);
        EXPECT_EQ(f->MSFlexGrid1->Col(), c.current);
        // Colours and markers travel with their rows.
        const int msft = int(c.stocks.indexOf("MSFT")) + 1;
        const int ghi = int(c.stocks.indexOf("GHI")) + 1;
        EXPECT_EQ(f->MSFlexGrid1->CellBackColor(msft, 2), kYellow);
        EXPECT_EQ(f->MSFlexGrid1->CellBackColor(ghi, 3), kRed);
        EXPECT_EQ(f->MSFlexGrid1->CellBackColor(ghi, 5), kRed);
        EXPECT_TRUE(f->MSFlexGrid1->CellHasPicture(ghi, 0));
        EXPECT_FALSE(f->MSFlexGrid1->CellHasPicture(msft, 0));
    }
    // A redraw keeps the chosen order.
    f->mnuSortTicker->trigger();
    f->DisplayStocks();
    EXPECT_EQ(ColumnTexts(f->MSFlexGrid1, 0), QStringList({"GHI", "IBM", "MSFT", "XYZ"}));
}

TEST_F(QuoteViewerTest, EmptyCollectionsGiveTheHeadingRowOnly)
{
    g_StockQuotes.Clear();
    g_OptionQuotes.Clear();
    frmQuotes1* f = frmQuotes1::LoadViewer();
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(f->MSFlexGrid2->Rows(), 1);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(0, 1), "Description");
    EXPECT_EQ(f->MSFlexGrid1->Row(), 0);
}

TEST_F(QuoteViewerTest, DetailedViewKeepsTheBriefWidthsAndSetsItsOwn)
{
    frmQuotes1* f = frmQuotes1::LoadViewer();
    const QFontMetrics metrics(f->font());
    auto width = [&](const char* sample) { return TwipsToPixels(PixelsToTwips(metrics.horizontalAdvance(sample))); };
    const int briefStock[] = {width("TickerAAA"), width("DescriptionAAAAAAAAAAAAAAAAAA"), width("VolumeAAAAA"),
                              width("LastAAAAA"), width("ChangeAAA"), width("% ChgAAAA")};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(f->MSFlexGrid1->columnWidth(c), briefStock[c]) << c;
    EXPECT_EQ(f->MSFlexGrid2->columnWidth(1), width("DescriptionAAAAAAAAAAAAAAAAAAAAAAA"));

    f->chkDetails->setChecked(true);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(f->MSFlexGrid1->columnWidth(c), briefStock[c]) << c;
    EXPECT_EQ(f->MSFlexGrid1->columnWidth(13), width("PEAAAAA"));
    EXPECT_EQ(f->MSFlexGrid1->columnWidth(16), width("UpdatedAAAAAAAAAAAAAAAAAAA"));
    EXPECT_EQ(f->MSFlexGrid1->columnWidth(6), f->MSFlexGrid1->horizontalHeader()->defaultSectionSize());
    EXPECT_EQ(f->MSFlexGrid2->columnWidth(13), width("UpdatedAAAAAAAAAAAAAAAAAAA"));
    // The ticker column is drawn by the fixed view at the same width.
    EXPECT_EQ(f->MSFlexGrid1->FixedColumnView()->columnWidth(0), briefStock[0]);
}

TEST_F(QuoteViewerTest, TabsSwitchGridsAndReadNews)
{
    g_bGetNews = false;
    frmQuotes1* f = frmQuotes1::LoadViewer();
    EXPECT_EQ(f->windowTitle(), "Quote Viewer");
    EXPECT_EQ(f->TabStrip1->tabText(0), "Stocks");
    EXPECT_EQ(f->TabStrip1->tabText(1), "Options");
    EXPECT_FALSE(f->MSFlexGrid1->isHidden());
    EXPECT_TRUE(f->MSFlexGrid2->isHidden());
    EXPECT_FALSE(f->mnuNews->isEnabled());  // headlines are off

    f->TabStrip1->setCurrentIndex(1);
    EXPECT_TRUE(f->MSFlexGrid1->isHidden());
    EXPECT_FALSE(f->MSFlexGrid2->isHidden());
    EXPECT_FALSE(f->mnuNews->isEnabled());

    f->TabStrip1->setCurrentIndex(0);
    EXPECT_FALSE(f->MSFlexGrid1->isHidden());
    EXPECT_TRUE(f->MSFlexGrid2->isHidden());
    EXPECT_TRUE(f->mnuNews->isEnabled());  // on the stock tab, whatever the setting says
}

TEST_F(QuoteViewerTest, ReadNewsFollowsTheHeadlineSettingWhenShownUntilATabIsClicked)
{
    g_bGetNews = false;
    frmQuotes1* f = frmQuotes1::ShowViewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_FALSE(f->mnuNews->isEnabled());
    // Headlines switched on in the options while the viewer stays open behind them.
    WhileAnotherWindowIsInFront([] { g_bGetNews = true; });
    EXPECT_EQ(frmQuotes1::ShowViewer(), f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_TRUE(f->mnuNews->isEnabled());
    // Switched off while the viewer was hidden.
    f->hide();
    g_bGetNews = false;
    frmQuotes1::ShowViewer();
    EXPECT_FALSE(f->mnuNews->isEnabled());
    // The option tab has no headlines, whatever the setting.
    f->TabStrip1->setCurrentIndex(1);
    f->hide();
    g_bGetNews = true;
    frmQuotes1::ShowViewer();
    EXPECT_FALSE(f->mnuNews->isEnabled());
}

TEST_F(QuoteViewerTest, AfterATabClickTheTabDecidesReadNewsWhenTheViewerComesBack)
{
    g_bGetNews = false;
    frmQuotes1* f = frmQuotes1::ShowViewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_FALSE(f->mnuNews->isEnabled());
    QTest::mouseClick(f->TabStrip1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      f->TabStrip1->tabBar()->tabRect(1).center());
    QTest::mouseClick(f->TabStrip1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      f->TabStrip1->tabBar()->tabRect(0).center());
    EXPECT_TRUE(f->mnuNews->isEnabled());  // the stock tab, whatever the setting says

    // Another window in front and back again: the tab still decides.
    WhileAnotherWindowIsInFront([] {});
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_TRUE(f->mnuNews->isEnabled());
    f->hide();
    EXPECT_EQ(frmQuotes1::ShowViewer(), f);
    EXPECT_TRUE(f->mnuNews->isEnabled());

    // A fresh load takes the setting again.
    Unload(f);
    f = frmQuotes1::ShowViewer();
    EXPECT_FALSE(f->mnuNews->isEnabled());
}

// A click on the tab that is already selected is a tab click too: the tab
// rule decides "Read News" and quotes that wait are drawn.
TEST_F(QuoteViewerTest, AClickOnTheSelectedTabIsATabClick)
{
    g_bGetNews = false;
    frmQuotes1* f = frmQuotes1::ShowViewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    ASSERT_EQ(f->TabStrip1->currentIndex(), 0);
    EXPECT_FALSE(f->mnuNews->isEnabled());  // headlines are off
    AddQuote(g_StockQuotes, {"NEW", "New Co", "10", "1.00", "0.10", "50.00", 0, false});
    g_bRefreshQuotes = true;

    QTest::mouseClick(f->TabStrip1->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      f->TabStrip1->tabBar()->tabRect(0).center());

    EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
    EXPECT_TRUE(f->mnuNews->isEnabled());  // the stock tab, whatever the setting says
    EXPECT_FALSE(g_bRefreshQuotes);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(1, 0), "NEW");
    // And it counts as a tab click from then on.
    f->hide();
    frmQuotes1::ShowViewer();
    EXPECT_TRUE(f->mnuNews->isEnabled());
}

TEST_F(QuoteViewerTest, CtrlTabSwitchesTheTabsFromTheGrid)
{
    frmQuotes1* f = frmQuotes1::ShowViewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    f->MSFlexGrid1->setFocus();
    ASSERT_TRUE(f->MSFlexGrid1->hasFocus());
    QTest::keyClick(f->MSFlexGrid1, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->TabStrip1->currentIndex(), 1);
    EXPECT_FALSE(f->MSFlexGrid2->isHidden());
    EXPECT_TRUE(f->MSFlexGrid1->isHidden());
    EXPECT_FALSE(f->mnuNews->isEnabled());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
    EXPECT_FALSE(f->MSFlexGrid1->isHidden());
    // Round the end.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->TabStrip1->currentIndex(), 1);
}

TEST_F(QuoteViewerTest, WaitingQuotesAreDrawnByATabClickOrTheTimerOnly)
{
    frmQuotes1* f = frmQuotes1::LoadViewer();
    EXPECT_EQ(f->tmrRefresh->interval(), 60000);
    EXPECT_TRUE(f->tmrRefresh->isActive());
    AddQuote(g_StockQuotes, {"NEW", "New Co", "10", "1.00", "0.10", "50.00", 0, false});

    f->tmrRefresh_Timer();  // nothing waiting: nothing redrawn
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 5);

    g_bRefreshQuotes = true;
    f->TabStrip1->setCurrentIndex(1);
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 6);
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(1, 0), "NEW");
    EXPECT_FALSE(g_bRefreshQuotes);

    AddQuote(g_StockQuotes, {"NEWER", "Newer Co", "10", "1.00", "0.10", "60.00", 0, false});
    g_bRefreshQuotes = true;
    f->tmrRefresh_Timer();
    EXPECT_EQ(f->MSFlexGrid1->Rows(), 7);
    EXPECT_FALSE(g_bRefreshQuotes);
}

TEST_F(QuoteViewerTest, RefreshRunsAQuickUpdateAndTheLabelShowsItsTime)
{
    frmQuotes1* f = frmQuotes1::LoadViewer();
    EXPECT_EQ(f->lblUpdate->text(), "Last Update: ");

    // The cycle stamps its time and raises the alert, which asks the viewer to redraw.
    SetUpdateCycleHandler([&](bool paging, bool quick, bool scheduled) {
        cycles.append({paging, quick, scheduled});
        g_sQuoteUpdateTime = "12/16/2026 10:31:05 AM";
        AddQuote(g_StockQuotes, {"NEW", "New Co", "10", "1.00", "0.10", "50.00", 0, false});
        g_bRefreshQuotes = true;
        f->tmrRefresh_Timer();
    });
    f->mnuRefresh->trigger();
    ASSERT_EQ(cycles.size(), 1);
    EXPECT_EQ(cycles[0], std::make_tuple(false, true, false));
    EXPECT_EQ(f->lblUpdate->text(), "Last Update: 12/16/2026 10:31:05 AM");
    EXPECT_EQ(f->MSFlexGrid1->TextMatrix(1, 0), "NEW");

    // A viewer opened later shows the same time.
    Unload(f);
    EXPECT_EQ(frmQuotes1::LoadViewer()->lblUpdate->text(), "Last Update: 12/16/2026 10:31:05 AM");
}

TEST_F(QuoteViewerTest, RightClickEnablesWebQuoteOnADescriptionOnly)
{
    frmQuotes1* f = frmQuotes1::ShowViewer();
    struct Case {
        int row, col;
        bool webQuote;
    } cases[] = {{1, 1, true}, {2, 1, true}, {1, 0, false}, {1, 2, false}, {3, 5, false}};
    for (const Case& c : cases) {
        RightClick(f->MSFlexGrid1, c.row, c.col);
        EXPECT_TRUE(f->mnuViewer->isVisible()) << c.row << "," << c.col;
        EXPECT_EQ(f->MSFlexGrid1->Row(), c.row);
        EXPECT_EQ(f->MSFlexGrid1->Col(), c.col);
        EXPECT_EQ(f->mnuWebQuote->isEnabled(), c.webQuote) << c.row << "," << c.col;
        f->mnuViewer->hide();
    }
    // Other buttons show nothing.
    QTest::mouseClick(f->MSFlexGrid1->viewport(), Qt::LeftButton, {},
                      f->MSFlexGrid1->visualRect(f->MSFlexGrid1->model()->index(0, 1)).center());
    EXPECT_FALSE(f->mnuViewer->isVisible());

    // The grid of the other tab, though its current cell is a description.
    f->MSFlexGrid2->SetCurrentCell(1, 1);
    f->MSFlexGrid_MouseUp(f->MSFlexGrid2, Qt::RightButton, f->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(f->mnuWebQuote->isEnabled());
    f->mnuViewer->hide();

    // An empty grid: the heading row is current.
    g_StockQuotes.Clear();
    f->DisplayStocks();
    f->MSFlexGrid_MouseUp(f->MSFlexGrid1, Qt::RightButton, f->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(f->mnuWebQuote->isEnabled());
    f->mnuViewer->hide();
}

TEST_F(QuoteViewerTest, ReadNewsAndDoubleClickOpenTheQuoteSitePage)
{
    const QString prefix = QuotePagePrefix();
    EXPECT_EQ(prefix, "http://quotes.amberline.example/q?d=v1&s=");
    g_bGetNews = true;
    frmQuotes1* f = frmQuotes1::ShowViewer();

    // Read News works on the current row whichever column is current.
    f->MSFlexGrid1->SetCurrentCell(2, 3);
    f->mnuNews->trigger();
    EXPECT_EQ(urls, QStringList({prefix + "MSFT"}));

    // A double click opens the page from the description column only.
    urls.clear();
    auto cellCentre = [&](int row, int col) {
        return f->MSFlexGrid1->visualRect(f->MSFlexGrid1->model()->index(row - 1, col)).center();
    };
    DoubleClick(f->MSFlexGrid1->viewport(), cellCentre(3, 2));
    EXPECT_TRUE(urls.isEmpty());
    DoubleClick(f->MSFlexGrid1->viewport(), cellCentre(3, 1));
    EXPECT_EQ(urls, QStringList({prefix + "GHI"}));
    EXPECT_EQ(f->MSFlexGrid1->Col(), 0);

    // The site is a setting; a ticker goes into the address encoded.
    urls.clear();
    SaveSetting(AppTitle(), "Settings", kQuoteSiteKey, "http://127.0.0.1:8123/");
    g_StockQuotes.Clear();
    AddQuote(g_StockQuotes, {"BRK A&B", "Berkshire", "10", "1.00", "0.10", "1.00", 0, false});
    f->DisplayStocks();
    f->mnuNews->trigger();
    DeleteSetting(AppTitle(), "Settings", kQuoteSiteKey);
    EXPECT_EQ(urls, QStringList({"http://127.0.0.1:8123/q?d=v1&s=BRK%20A%26B"}));

    // Nothing current: nothing opens.
    urls.clear();
    g_StockQuotes.Clear();
    f->DisplayStocks();
    f->mnuNews->trigger();
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(QuoteViewerTest, WebQuoteOpensThePageOfTheSecuritysOwnService)
{
    g_QuoteServices[3].Name = "Stock Net";
    g_QuoteServices[4].Name = "Option Dot";
    g_QuoteServices[5].Name = "Option Plus";
    g_QuoteServices[11].Name = "Chain Plus";
    AddDefinition(g_StockQuoteServers, "Stock Net", "http://stocknet.example/quote?sym=");
    AddDefinition(g_OptionQuoteServers, "Option Dot", "http://optdot.example/o?s=");
    AddDefinition(g_OptionQuoteServers, "Option Plus", "http://optplus.example/o?s=");
    AddDefinition(g_OptionQuoteServers, "Chain Plus", "http://chain.example/o?s=");
    g_OptionQuotes.Clear();
    AddQuote(g_OptionQuotes, {"IBMAJ", "IBM", "3", "5.25", "0.50", "3.00", 0, false});
    AddQuote(g_OptionQuotes, {"MSQXU", "MSFT", "2", "1.13", "-0.13", "2.00", 0, false});
    AddQuote(g_OptionQuotes, {"GHQAB", "GHI", "1", "1.00", "0.10", "1.00", 0, false});
    AddSecurity("IBM", 3);
    AddSecurity("IBMAJ", 5);
    AddSecurity("MSQXU", 4);
    AddSecurity("GHQAB", 11);
    frmQuotes1* f = frmQuotes1::ShowViewer();

    f->MSFlexGrid1->SetCurrentCell(1, 1);  // IBM
    f->mnuWebQuote->trigger();
    f->TabStrip1->setCurrentIndex(1);
    for (int row = 1; row <= 3; ++row) {
        f->MSFlexGrid2->SetCurrentCell(row, 1);
        f->mnuWebQuote->trigger();
    }
    EXPECT_EQ(urls, QStringList({"http://stocknet.example/quote?sym=IBM", "http://optplus.example/o?s=%2BIBMAJ",
                                 "http://optdot.example/o?s=.MSQXU", "http://chain.example/o?s=%2BGHQAB"}));
    EXPECT_EQ(g_OptionQuoteServers.Item("Option Plus")->ServerName, "Option Plus");

    // Outside the description column nothing opens.
    urls.clear();
    f->MSFlexGrid2->SetCurrentCell(1, 2);
    f->mnuWebQuote->trigger();
    EXPECT_TRUE(urls.isEmpty());

    // A ticker without a security (no quote run yet) has no address: opening it fails visibly.
    f->TabStrip1->setCurrentIndex(0);
    f->MSFlexGrid1->SetCurrentCell(2, 1);  // MSFT
    f->mnuWebQuote->trigger();
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_EQ(boxes.prompts(),
              QStringList({"Error URL open command!  You browser may not be set up to automatically open."}));
}

namespace {
// Lets the window system frame a shown window and the frame settle, until the
// frame lies within area (3 seconds at most).
void WaitForFrameWithin(const QWidget* window, const QRect& area)
{
    WaitUntil(MonotonicMs() + 3000, [&] { return area.contains(window->frameGeometry()); });
}
} // namespace

// The window system's frame (title bar, borders) comes around a window once
// it shows; a window placed to fill the screen is then cut to fit it whole.
TEST_F(QuoteViewerTest, FirstOpeningIsAsWideAsTheScreenAndWhollyOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int screenH = PixelsToTwips(screen.height());
    frmQuotes1* f = frmQuotes1::LoadViewer();
    EXPECT_EQ(f->frameGeometry().width(), area.width());
    EXPECT_NEAR(PixelsToTwips(f->height()), 4740, 15);
    EXPECT_NEAR(PixelsToTwips(f->y()), (screenH - 6516) / 3, 15);
    // Its left edge would centre the design width; it moves in so that the
    // whole window, the update time at its right included, is on the screen.
    EXPECT_EQ(f->x(), area.x());
    ShowInFront(f);
    // Once the window system's frame has settled it is fitted in again.
    WaitForFrameWithin(f, area);
    EXPECT_EQ(f->frameGeometry().width(), area.width());
    EXPECT_TRUE(area.contains(f->frameGeometry()));
    EXPECT_TRUE(area.contains(QRect(f->lblUpdate->mapToGlobal(QPoint(0, 0)), f->lblUpdate->size())));
}

TEST_F(QuoteViewerTest, StoredPlacesOffTheScreenAreBroughtOntoIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int areaW = PixelsToTwips(area.width()), areaH = PixelsToTwips(area.height());
    const struct {
        const char* what;
        int left, top, width, height;  // stored, twips
        bool keepsSize;                // else as large as the area
        bool atRight, atTop;           // the frame against that edge of the area
    } cases[] = {
        {"off the right edge", areaW - 3000, 600, 7500, 5100, true, true, false},
        {"above and left of the screen", -2000, -1500, 7500, 5100, true, false, true},
        {"larger than the screen", 1200, 900, areaW + 3000, areaH + 2000, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveSetting(AppTitle(), "Settings", "ViewerLeft", QString::number(c.left));
        SaveSetting(AppTitle(), "Settings", "ViewerTop", QString::number(c.top));
        SaveSetting(AppTitle(), "Settings", "ViewerWidth", QString::number(c.width));
        SaveSetting(AppTitle(), "Settings", "ViewerHeight", QString::number(c.height));
        frmQuotes1* f = frmQuotes1::ShowViewer();
        WaitForFrameWithin(f, area);
        const QRect frame = f->frameGeometry();
        EXPECT_TRUE(area.contains(frame));
        if (c.keepsSize) {
            EXPECT_EQ(f->size(), QSize(TwipsToPixels(c.width), TwipsToPixels(c.height)));
        } else {
            EXPECT_EQ(frame, area);
        }
        if (c.atRight) { EXPECT_EQ(frame.right(), area.right()); }
        if (c.atTop) { EXPECT_EQ(frame.top(), area.top()); }
        Unload(f);
    }
}

TEST_F(QuoteViewerTest, PlaceAndSizeAreStoredAndReadBack)
{
    frmQuotes1* f = frmQuotes1::ShowViewer();
    f->move(TwipsToPixels(1200), TwipsToPixels(900));
    f->resize(TwipsToPixels(7500), TwipsToPixels(5100));
    Unload(f);
    auto stored = [](const char* key) { return GetSetting(AppTitle(), "Settings", key).toDouble(); };
    EXPECT_NEAR(stored("ViewerLeft"), 1200, 15);
    EXPECT_NEAR(stored("ViewerTop"), 900, 15);
    EXPECT_NEAR(stored("ViewerWidth"), 7500, 15);
    EXPECT_NEAR(stored("ViewerHeight"), 5100, 15);

    f = frmQuotes1::LoadViewer();
    EXPECT_NEAR(PixelsToTwips(f->x()), 1200, 15);
    EXPECT_NEAR(PixelsToTwips(f->y()), 900, 15);
    EXPECT_NEAR(PixelsToTwips(f->width()), 7500, 15);
    EXPECT_NEAR(PixelsToTwips(f->height()), 5100, 15);

    // Closed while minimised: the stored place stays.
    f->show();
    f->move(TwipsToPixels(3000), TwipsToPixels(2000));
    f->setWindowState(Qt::WindowMinimized);
    Unload(f);
    EXPECT_NEAR(stored("ViewerLeft"), 1200, 15);

    // A place beyond every screen (a screen since removed) puts the window back on the
    // primary one; a size that is not a number gives the default.
    SaveSetting(AppTitle(), "Settings", "ViewerLeft", "-90000");
    SaveSetting(AppTitle(), "Settings", "ViewerTop", "40000");
    SaveSetting(AppTitle(), "Settings", "ViewerHeight", "tall");
    f = frmQuotes1::LoadViewer();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_NEAR(PixelsToTwips(f->x()), (PixelsToTwips(screen.width()) - 8976) / 2, 15);
    EXPECT_NEAR(PixelsToTwips(f->y()), (PixelsToTwips(screen.height()) - 6516) / 3, 15);
    EXPECT_NEAR(PixelsToTwips(f->height()), 4740, 15);
}

TEST_F(QuoteViewerTest, GridsFollowTheWindowSizeDownToItsMinimum)
{
    frmQuotes1* f = frmQuotes1::ShowViewer();
    struct Case {
        int width, height;          // asked for
        int keptWidth, keptHeight;  // what the window keeps
    } cases[] = {{9000, 6000, 9000, 6000}, {12000, 3000, 12000, 3000}, {500, 1200, 1000, 2400}};
    for (const Case& c : cases) {
        f->resize(TwipsToPixels(c.width), TwipsToPixels(c.height));
        QApplication::processEvents();
        const int w = PixelsToTwips(f->width()), h = PixelsToTwips(f->height());
        EXPECT_NEAR(w, c.keptWidth, 15);
        EXPECT_NEAR(h, c.keptHeight, 15);
        for (FlexGrid* grid : {f->MSFlexGrid1, f->MSFlexGrid2}) {
            EXPECT_NEAR(PixelsToTwips(grid->width()), w - 744, 30);
            EXPECT_NEAR(PixelsToTwips(grid->height()), h - 2124, 30);
        }
        EXPECT_NEAR(PixelsToTwips(f->chkDetails->y()), h - 915, 30);
    }
}

TEST_F(QuoteViewerTest, ShowingOrClosingTheViewerTurnsTheAlertOff)
{
    g_bNewQuotes = true;
    frmQuotes1* f = frmQuotes1::LoadViewer();  // loaded with a document, not shown
    EXPECT_TRUE(g_bNewQuotes);
    EXPECT_TRUE(alerts.isEmpty());
    frmQuotes1::ShowViewer();
    EXPECT_FALSE(g_bNewQuotes);
    EXPECT_EQ(alerts, QList<bool>({false}));

    g_bNewQuotes = true;
    Unload(f);
    EXPECT_FALSE(g_bNewQuotes);
    EXPECT_EQ(alerts, QList<bool>({false, false}));
    EXPECT_EQ(frmQuotes1::Loaded(), nullptr);
}
