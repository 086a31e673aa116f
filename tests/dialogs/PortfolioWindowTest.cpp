// The portfolio window: the sorted ticker list with each row's entry index,
// the detail panel, Remove (one or several rows, or none), and the minute
// timer held while the window is open, counted together with the other
// holders (the options dialog, a running update).
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/frmPortfolio.h"
#include "dialogs/frmPortfolioEdit.h"
#include "model/TextHelpers.h"
#include "update/UpdateCycle.h"

using namespace dialogfixtures;

namespace {

// Each test starts from the fixture document and records every start and stop of the minute timer
// in order. TearDown drops the update handler so that a test's handler cannot run after the test
// ends.
class PortfolioWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadFixtureDocument();
        SetMinuteTimerControl([this](bool run) { timer << (run ? "start" : "stop"); });
    }
    void TearDown() override
    {
        Unload(frmPortfolio::Loaded());
        SetUpdateCycleHandler(nullptr);
        RestoreStartupState();
    }

    // Gives each row as its ticker and the entry index stored as its user data.
    static QStringList Rows(const QListWidget* list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text() + "=" + list->item(i)->data(Qt::UserRole).toString();
        return rows;
    }
    // Gives the detail labels in a fixed order, index first and news last, so a whole panel
    // compares in one line.
    static QStringList Panel(const frmPortfolio* f)
    {
        QStringList texts;
        for (const QLabel* l : {f->lblIndex, f->lblTotal, f->lblTicker, f->lblHigh, f->lblLow, f->lblPager,
                                f->lblMarketOnly, f->lblType, f->lblHighChg, f->lblLowChg, f->lblVolume,
                                f->lblServer, f->lblNews})
            texts << l->text();
        return texts;
    }

    QStringList timer;
    testenv::ScriptedBoxes boxes;
};

} // namespace

TEST_F(PortfolioWindowTest, OpensWithSortedTickersAndAnEmptyPanel)
{
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    EXPECT_EQ(f->windowTitle(), "Portfolio");
    EXPECT_EQ(f->lblCaption->text(), "Portfolio (50 Max)");
    // The rows are sorted by ticker while each keeps its entry's index, e.g. CLZ6 is entry 4.
    EXPECT_EQ(Rows(f->lstPortfolio), (QStringList{"CLZ6=4", "IBM=1", "IBMAJ=2", "MSFT=0", "VFINX=3"}));
    // The total is the number of entries even before a row is chosen.
    EXPECT_EQ(Panel(f), (QStringList{"", "5", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_FALSE(f->cmdEdit->isEnabled());
    EXPECT_FALSE(f->cmdRemove->isEnabled());
    EXPECT_TRUE(f->lblVolume->isEnabled());
    // Opening the window takes a hold on the minute timer, which stops the timer.
    EXPECT_EQ(timer, QStringList{"stop"});
}

TEST_F(PortfolioWindowTest, ClickingARowShowsItsEntry)
{
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    const struct Case {
        const char* ticker;
        QStringList panel;
    } cases[] = {
        {"MSFT",
         {"01", "5", "MSFT", "350.50", "290.25", "Yes", "No", "Stock", "5.5%", "-4.0%", "25,000,000 Shares",
          "Amberline Quotes", "No"}},
        {"IBM",
         {"02", "5", "IBM", "140.0", "120.0", "Yes", "No", "Stock", "3.0%", "-3.0%", "8,000,000 Shares",
          "Cedarpoint Finance", "No"}},
        {"IBMAJ",
         {"03", "5", "IBMAJ", "12.50", "2.25", "No", "No", "Option", "40.0%", "-40.0%", "1,500 Shares",
          "Driftwood Exchange Data", "Yes"}},
        {"VFINX",
         {"04", "5", "VFINX", "410.00", "380.00", "Yes", "Yes", "Mutual Fund", "2.0%", "-2.0%", "0 Shares",
          "Amberline Quotes", "Yes"}},
        {"CLZ6",
         {"05", "5", "CLZ6", "95.125", "70.500", "Yes", "No", "Future", "6.0%", "-6.0%", "120,000 Shares",
          "Kestrel Futures", "Yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticker);
        ClickRow(f->lstPortfolio, c.ticker);
        EXPECT_EQ(Panel(f), c.panel);
    }
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdRemove->isEnabled());
    EXPECT_EQ(f->lblIndex->toolTip(), "Ticker index number that is used with digital pagers.");
    // The option flag makes the entry an option from now on; its tool tip names the contract.
    ClickRow(f->lstPortfolio, "IBMAJ");
    EXPECT_EQ(g_Portfolio[2].SecurityType, SecurityOption);
    EXPECT_EQ(f->lblTicker->toolTip(), DecodeOptionSymbol("IBMAJ"));
    ClickRow(f->lstPortfolio, "IBM");
    EXPECT_TRUE(f->lblTicker->toolTip().isEmpty());
}

TEST_F(PortfolioWindowTest, AWithdrawnQuoteServiceGreysTheChangeAndVolumeLimits)
{
    // With the document on slot 1, the window greys the change and volume labels but leaves the
    // price limits enabled.
    g_iQuoteService = 1;
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    EXPECT_FALSE(f->lblVolume->isEnabled());
    EXPECT_FALSE(f->lblLowChg->isEnabled());
    EXPECT_FALSE(f->lblHighChg->isEnabled());
    EXPECT_TRUE(f->lblHigh->isEnabled());
}

TEST_F(PortfolioWindowTest, TheLimitsFollowTheQuoteServiceChosenWhileTheWindowIsOpen)
{
    g_iQuoteService = 1;
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    ASSERT_FALSE(f->lblVolume->isEnabled());
    // The options (modeless) save an Internet quote service.
    WhileAnotherWindowIsInFront([] { g_iQuoteService = 7; });
    EXPECT_EQ(frmPortfolio::ShowPortfolio(), f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f, 2000));
    EXPECT_TRUE(f->lblVolume->isEnabled());
    EXPECT_TRUE(f->lblLowChg->isEnabled());
    EXPECT_TRUE(f->lblHighChg->isEnabled());
}

TEST_F(PortfolioWindowTest, RemovingThreeOfFiveKeepsTheOthersWhole)
{
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    const PortfolioEntry option = g_Portfolio[2];
    const PortfolioEntry fund = g_Portfolio[3];
    ClickRow(f->lstPortfolio, "IBM");
    // Control-clicks add rows to the selection, so one Remove drops three entries at once.
    ClickRow(f->lstPortfolio, "MSFT", Qt::ControlModifier);
    ClickRow(f->lstPortfolio, "CLZ6", Qt::ControlModifier);
    ASSERT_EQ(f->lstPortfolio->selectedItems().size(), 3);
    f->cmdRemove->click();

    EXPECT_EQ(g_iPortfolioCount, 2);
    EXPECT_EQ(Rows(f->lstPortfolio), (QStringList{"IBMAJ=0", "VFINX=1"}));
    // The two remaining entries move down to slots 0 and 1 in their old order with every field
    // intact, and their rows are renumbered to match.
    for (const auto& [slot, was] : {std::pair{0, option}, std::pair{1, fund}}) {
        const PortfolioEntry& e = g_Portfolio[static_cast<std::size_t>(slot)];
        EXPECT_EQ(e.Ticker, was.Ticker);
        EXPECT_EQ(e.HighLimit, was.HighLimit);
        EXPECT_EQ(e.LowChgLimit, was.LowChgLimit);
        EXPECT_EQ(e.HighVolumeLimit, was.HighVolumeLimit);
        EXPECT_EQ(e.Digits, was.Digits);
        EXPECT_EQ(e.ServerID, was.ServerID);
        EXPECT_EQ(e.DisableNews, was.DisableNews);
        EXPECT_EQ(e.PageCloseOnly, was.PageCloseOnly);
        EXPECT_EQ(e.IsOption, was.IsOption);
    }
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_EQ(f->lblTotal->text(), "2");
    ClickRow(f->lstPortfolio, "VFINX");
    // The index label follows the new slot, so slot 1 shows as "02".
    EXPECT_EQ(f->lblIndex->text(), "02");
    EXPECT_EQ(f->lblType->text(), "Mutual Fund");
}

TEST_F(PortfolioWindowTest, RemoveAndEditWithNothingSelectedDoNothing)
{
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    ClickRow(f->lstPortfolio, "IBM");
    f->lstPortfolio->clearSelection();
    // With no row selected, Edit opens no editor and Remove only beeps, changing nothing. Clearing
    // the selection also empties the panel.
    WithoutModal([&] { f->cmdEdit->click(); });
    f->cmdRemove->click();
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(g_iPortfolioCount, 5);
    EXPECT_EQ(f->lstPortfolio->count(), 5);
    EXPECT_EQ(g_bDocumentModified, 0);
    EXPECT_TRUE(f->lblTicker->text().isEmpty());

    // And with an empty portfolio.
    g_iPortfolioCount = 0;
    Unload(f);
    f = frmPortfolio::ShowPortfolio();
    // With no entries, the buttons are forced on to show that neither acts on an empty table.
    f->cmdRemove->setEnabled(true);
    f->cmdEdit->setEnabled(true);
    WithoutModal([&] { f->cmdEdit->click(); });
    f->cmdRemove->click();
    EXPECT_EQ(g_iPortfolioCount, 0);
    EXPECT_EQ(f->lblTotal->text(), "0");
}

TEST_F(PortfolioWindowTest, RemoveTickerOnAnEmptyTableSaysSo)
{
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    g_iPortfolioCount = 0;
    // RemoveTicker itself reports an empty table with a message and leaves the count at 0.
    f->RemoveTicker(0);
    EXPECT_EQ(boxes.prompts(), QStringList{"No Entries"});
    EXPECT_EQ(g_iPortfolioCount, 0);
    // YesNo shows the first flag, inverted when the second is true, so (true, true) gives No and
    // (false, true) gives Yes.
    EXPECT_EQ(frmPortfolio::YesNo(true, false), "Yes");
    EXPECT_EQ(frmPortfolio::YesNo(true, true), "No");
    EXPECT_EQ(frmPortfolio::YesNo(false, true), "Yes");
}

TEST_F(PortfolioWindowTest, DoubleClickEditsTheRowModally)
{
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    // A double click opens the row's editor modally, and cancelling leaves the document
    // unmodified.
    WithModal([&] { DoubleClickRow(f->lstPortfolio, "IBM"); },
              [](QWidget* modal) {
                  auto* editor = qobject_cast<frmPortfolioEdit*>(modal);
                  ASSERT_NE(editor, nullptr);
                  EXPECT_EQ(editor->windowTitle(), "Edit a Ticker");
                  EXPECT_EQ(editor->txtTicker->text(), "IBM");
                  editor->cmdCancel->click();
              });
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(PortfolioWindowTest, TheListWorksFromTheKeyboard)
{
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    QListWidget* list = f->lstPortfolio;
    // Arrow keys choose a row: its details show, and Edit and Remove can be used.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(f->lblTicker->text(), "IBM");
    EXPECT_TRUE(f->cmdEdit->isEnabled());
    EXPECT_TRUE(f->cmdRemove->isEnabled());
    // Enter (either key) edits the row, as a double click does.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        QString edited;
        WithModal([&] { QTest::keyClick(list, enter); },
                  [&](QWidget* modal) {
                      auto* editor = qobject_cast<frmPortfolioEdit*>(modal);
                      ASSERT_NE(editor, nullptr);
                      edited = editor->txtTicker->text();
                      editor->cmdCancel->click();
                  });
        EXPECT_EQ(edited, "IBM");
    }
    // With no row chosen Enter opens nothing.
    list->clearSelection();
    WithoutModal([&] { QTest::keyClick(list, Qt::Key_Return); });
    EXPECT_EQ(g_bDocumentModified, 0);
}

// Holds are counted: the first hold stops the timer and releasing the last one starts it, so the
// timer stays stopped while the window, the options dialog or an update holds it. Each
// MinuteTimerHold holds the timer for its scope.
TEST_F(PortfolioWindowTest, TheMinuteTimerRunsOnlyWhenNobodyHoldsIt)
{
    // The portfolio window, then the options dialog, then an update.
    frmPortfolio* f = frmPortfolio::ShowPortfolio();
    EXPECT_EQ(MinuteTimerHolds(), 1);
    {
        MinuteTimerHold options;
        EXPECT_EQ(MinuteTimerHolds(), 2);
        QStringList during;
        // Inside the update, the window closes while the update and the options still hold the
        // timer, so no start is recorded at that point.
        SetUpdateCycleHandler([&](bool, bool, bool) {
            MinuteTimerHold cycle;
            // The user closes the portfolio window while the update waits.
            f->cmdExit->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            during = timer;
        });
        UpdateCycle(true, false, true);
        EXPECT_EQ(frmPortfolio::Loaded(), nullptr);
        EXPECT_EQ(during, QStringList{"stop"});
        EXPECT_EQ(MinuteTimerHolds(), 1);
    }
    // The timer starts only when the options hold, the last one left, goes out of scope.
    EXPECT_EQ(timer, (QStringList{"stop", "start"}));

    // Opened while an update runs: closing it leaves the timer to the update.
    timer.clear();
    // Here the update's hold stops the timer, and the window's hold and release inside it record
    // nothing. The start comes when the update ends.
    SetUpdateCycleHandler([&](bool, bool, bool) {
        MinuteTimerHold cycle;
        f = frmPortfolio::ShowPortfolio();
        Unload(f);
        EXPECT_EQ(MinuteTimerHolds(), 1);
    });
    UpdateCycle(true, false, true);
    EXPECT_EQ(timer, (QStringList{"stop", "start"}));
    EXPECT_EQ(MinuteTimerHolds(), 0);

    // Opening it twice holds once.
    frmPortfolio::ShowPortfolio();
    // A second ShowPortfolio returns the open window and takes no second hold.
    frmPortfolio::ShowPortfolio();
    EXPECT_EQ(MinuteTimerHolds(), 1);
    Unload(frmPortfolio::Loaded());
    EXPECT_EQ(MinuteTimerHolds(), 0);
}
