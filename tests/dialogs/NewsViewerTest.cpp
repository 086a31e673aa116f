// The headline viewer: the list from the store, the today filter and its
// stored value, sorting by heading clicks, the headline box, the double
// click's address, and the stored place.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ViewerFixtures.h"
#include "common/ui/Twips.h"
#include "dialogs/frmNews.h"
#include "platform/SettingsStore.h"
#include "platform/UrlOpener.h"
#include "support/StartupState.h"
#include "support/TestEnv.h"
#include "update/QuoteSites.h"

using namespace viewerfixtures;

namespace {

// The viewer stores its place, size and filter under these keys in "Settings". SetUp deletes all
// of them, so each test starts with the first-opening defaults.
const char* const kKeys[] = {"NewsLeft", "NewsTop", "NewsWidth", "NewsHeight", "NewsFilter"};

// Returns one column's texts in display order, which is how sorting is checked.
QStringList Column(const QTreeWidget* list, int col)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(col);
    return texts;
}

QString Stored(const char* key)
{
    return GetSetting(AppTitle(), "Settings", key);
}

class NewsViewerTest : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        for (const char* key : kKeys) DeleteSetting(AppTitle(), "Settings", key);
        // The handler records each address instead of opening a browser, and reports success.
        SetUrlOpenHandler([this](const QString& url) {
            urls << url;
            return true;
        });
        FillNews();
    }
    void TearDown() override
    {
        // Any viewer left open is unloaded, so the next test's ShowViewer builds a new one.
        Unload(frmNews::Loaded());
        SetUrlOpenHandler(nullptr);
        StartupState::TearDown();
    }

    testenv::ScriptedBoxes boxes;
    QStringList urls;
};

} // namespace

TEST_F(NewsViewerTest, TodaysNewsByDefaultAndEveryStoryWithoutTheFilter)
{
    frmNews* f = frmNews::ShowViewer();
    EXPECT_EQ(f->windowTitle(), "Stock News Headlines");
    EXPECT_EQ(f->chkFilterToday->text(), "Show Today's News Only");
    EXPECT_TRUE(f->chkFilterToday->isChecked());
    ASSERT_EQ(f->ListView1->columnCount(), 3);
    const QTreeWidgetItem* heading = f->ListView1->headerItem();
    EXPECT_EQ(QStringList({heading->text(0), heading->text(1), heading->text(2)}),
              QStringList({"Ticker", "Date", "News"}));
    // The tolerance of 15 twips covers rounding in the pixel conversion.
    EXPECT_NEAR(PixelsToTwips(f->ListView1->columnWidth(2)), 5000, 15);

    // Sorted by ticker, ascending, at first.
    EXPECT_EQ(Column(f->ListView1, 0), QStringList({"AAPL", "IBM", "MSFT"}));
    EXPECT_EQ(Column(f->ListView1, 1), QStringList({"12/16/26", "12/16/26", "12/16/26"}));
    EXPECT_EQ(Column(f->ListView1, 2)[1], "IBM wins a large services contract");

    // Clearing the filter shows all five stories. These include a GHI story and a second IBM
    // story, neither of which is today's.
    QTest::mouseClick(f->chkFilterToday, Qt::LeftButton);
    EXPECT_EQ(Column(f->ListView1, 0), QStringList({"AAPL", "GHI", "IBM", "IBM", "MSFT"}));

    // An empty store, or no story of today, gives the headings alone.
    QTest::mouseClick(f->chkFilterToday, Qt::LeftButton);
    // The store is 1-based. Marking every story as not new leaves nothing for the today filter,
    // which was switched back on just above.
    for (int i = 1; i <= g_StoredNews->Count(); ++i) g_StoredNews->Item(i)->setbNew(false);
    f->DisplayNews();
    EXPECT_EQ(f->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(f->ListView1->columnCount(), 3);
    // With the store reset to null, DisplayNews still empties the list, and it shows no message
    // box.
    g_StoredNews.reset();
    f->DisplayNews();
    EXPECT_EQ(f->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(NewsViewerTest, FilterChoiceIsStoredWhenTheWindowCloses)
{
    frmNews* f = frmNews::ShowViewer();
    QTest::mouseClick(f->chkFilterToday, Qt::LeftButton);
    // Closing stores the unchecked filter as the text "0".
    Unload(f);
    EXPECT_EQ(Stored("NewsFilter"), "0");

    f = frmNews::ShowViewer();
    EXPECT_FALSE(f->chkFilterToday->isChecked());
    EXPECT_EQ(f->ListView1->topLevelItemCount(), 5);

    // Closed while minimised: every key stays as it was.
    QTest::mouseClick(f->chkFilterToday, Qt::LeftButton);
    // The window is moved so that a stored place would differ from the one already in the
    // settings.
    f->move(TwipsToPixels(2400), TwipsToPixels(1800));
    QStringList before;
    for (const char* key : kKeys) before << Stored(key);
    // Closing while minimised stores nothing, not even the filter that was just ticked again.
    f->setWindowState(Qt::WindowMinimized);
    Unload(f);
    QStringList after;
    for (const char* key : kKeys) after << Stored(key);
    EXPECT_EQ(after, before);
}

TEST_F(NewsViewerTest, EachHeadingClickReversesTheDirection)
{
    frmNews* f = frmNews::ShowViewer();
    QTest::mouseClick(f->chkFilterToday, Qt::LeftButton);  // every story
    // The click lands in the middle of the section, in the header viewport's coordinates.
    auto clickHeading = [&](int col) {
        QHeaderView* h = f->ListView1->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    };
    struct Case {
        int col;
        QStringList tickers;
    } cases[] = {
        // Ticker descending (ties keep their order).
        {0, {"MSFT", "IBM", "IBM", "GHI", "AAPL"}},
        // Another column ascending: the direction still switches. Dates sort as text, month first.
        {1, {"IBM", "GHI", "MSFT", "IBM", "AAPL"}},
        {1, {"MSFT", "IBM", "AAPL", "GHI", "IBM"}},
        {2, {"AAPL", "GHI", "IBM", "IBM", "MSFT"}},
    };
    for (const Case& c : cases) {
        clickHeading(c.col);
        EXPECT_EQ(Column(f->ListView1, 0), c.tickers) << c.col;
        // SortKey reports the column last clicked.
        EXPECT_EQ(f->SortKey(), c.col);
    }
    // A refill keeps the sort column and direction.
    f->DisplayNews();
    EXPECT_EQ(Column(f->ListView1, 0), cases[3].tickers);
    // The header keeps the sort indicator on column 2, ascending, which matches the last click.
    EXPECT_EQ(f->ListView1->header()->sortIndicatorSection(), 2);
    EXPECT_EQ(f->ListView1->header()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(NewsViewerTest, RowClickShowsTheHeadlineAsWritten)
{
    auto story = std::make_shared<News>();
    story->setTicker("HTML");
    story->setsDate("12/16/26");
    // The headline holds markup, a link and an entity.
    story->setNewsLine("<b>Shares</b> <a href=\"http://evil.example\">jump</a> &amp; more");
    story->setbNew(true);
    g_StoredNews->Add(story);
    frmNews* f = frmNews::ShowViewer();
    // Events are processed so the item is laid out before its rectangle is taken.
    QApplication::processEvents();
    QTreeWidgetItem* item = f->ListView1->findItems("HTML", Qt::MatchExactly, 0).value(0);
    ASSERT_NE(item, nullptr);
    const QRect rect = f->ListView1->visualItemRect(item);
    QTest::mouseClick(f->ListView1->viewport(), Qt::LeftButton, {}, rect.center());
    // The text box shows the characters as stored, with tags and entity unrendered, and the list
    // cell holds the same text.
    EXPECT_EQ(f->txtNews->toPlainText(), story->NewsLine());
    EXPECT_EQ(item->text(2), story->NewsLine());

    // A refill keeps the text box as it is.
    f->DisplayNews();
    EXPECT_EQ(f->txtNews->toPlainText(), story->NewsLine());
}

TEST_F(NewsViewerTest, DoubleClickOpensTheTickersQuotePage)
{
    frmNews* f = frmNews::ShowViewer();
    QApplication::processEvents();
    // Called directly with no row selected, the handler opens nothing.
    f->ListView1_DblClick();  // nothing selected
    EXPECT_TRUE(urls.isEmpty());

    // Row 1 is IBM in the default sort by ticker.
    QTreeWidgetItem* item = f->ListView1->topLevelItem(1);  // IBM
    const QPoint at = f->ListView1->visualItemRect(item).center();
    // A single click selects the row before the double click.
    QTest::mouseClick(f->ListView1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f->ListView1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(urls, QStringList({QuotePagePrefix() + "IBM"}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(NewsViewerTest, PlaceAndSizeAreStoredAndReadBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // At 96 dpi, one pixel is 15 twips, so a 1920-pixel-wide screen is 28800 twips.
    const int screenW = PixelsToTwips(screen.width()), screenH = PixelsToTwips(screen.height());
    frmNews* f = frmNews::ShowViewer();
    // First opening: half the screen wide, 4740 high, placed from the design size.
    EXPECT_NEAR(PixelsToTwips(f->width()), screenW / 2, 15);
    EXPECT_NEAR(PixelsToTwips(f->height()), 4740, 15);
    EXPECT_NEAR(PixelsToTwips(f->x()), (screenW - 7170) / 2, 15);
    EXPECT_NEAR(PixelsToTwips(f->y()), (screenH - 4740) / 3, 15);

    f->move(TwipsToPixels(600), TwipsToPixels(450));
    f->resize(TwipsToPixels(9000), TwipsToPixels(6000));
    QApplication::processEvents();
    // The list grows with the window; the text box keeps its height and its bottom margin.
    EXPECT_NEAR(PixelsToTwips(f->ListView1->width()), 9000 - 240 - (7170 - 240 - 6672), 30);
    EXPECT_NEAR(PixelsToTwips(f->txtNews->height()), 1152, 15);
    // The bottom margin, 4740 - 3300 - 1152 = 288, is kept, so the box ends at 5712 in a 6000-high
    // window.
    EXPECT_NEAR(PixelsToTwips(f->txtNews->y() + f->txtNews->height()), 6000 - (4740 - 3300 - 1152), 30);
    EXPECT_NEAR(PixelsToTwips(f->Label1->y()), PixelsToTwips(f->txtNews->y()) - 240, 15);
    Unload(f);
    // Place and size are stored in twips.
    EXPECT_NEAR(Stored("NewsLeft").toDouble(), 600, 15);
    EXPECT_NEAR(Stored("NewsTop").toDouble(), 450, 15);
    EXPECT_NEAR(Stored("NewsWidth").toDouble(), 9000, 15);
    EXPECT_NEAR(Stored("NewsHeight").toDouble(), 6000, 15);
    EXPECT_EQ(Stored("NewsFilter"), "1");

    f = frmNews::ShowViewer();
    EXPECT_NEAR(PixelsToTwips(f->x()), 600, 15);
    EXPECT_NEAR(PixelsToTwips(f->y()), 450, 15);
    EXPECT_NEAR(PixelsToTwips(f->width()), 9000, 15);
    EXPECT_NEAR(PixelsToTwips(f->height()), 6000, 15);
    Unload(f);

    // Beyond every screen: back on the primary one.
    SaveSetting(AppTitle(), "Settings", "NewsLeft", QString::number(screenW + 20000));
    // A left edge beyond every screen falls back to the centred x, while the stored top of 450 is
    // kept.
    f = frmNews::ShowViewer();
    EXPECT_NEAR(PixelsToTwips(f->x()), (screenW - 7170) / 2, 15);
    EXPECT_NEAR(PixelsToTwips(f->y()), 450, 15);
}
