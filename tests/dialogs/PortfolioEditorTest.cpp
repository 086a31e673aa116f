// The portfolio entry editor: adding (up to 50 entries) and editing, the
// checks made before the table changes, the quote services offered per
// security type, and the news and percent-change rules.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "dialogs/frmPortfolio.h"
#include "dialogs/frmPortfolioEdit.h"

using namespace dialogfixtures;

namespace {

// Each test starts from the fixture document of five entries, so a new entry lands at index 5.
// list keeps the portfolio window once a test opens it, and boxes records the text of each message
// box and each beep so the tests can compare them.
class PortfolioEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadFixtureDocument();
    }
    void TearDown() override
    {
        // The Add editor is closed before the list window that hands it out, and the start-up
        // state is restored last, after both windows are gone. list is null here when a test never
        // opened the window or has already unloaded it.
        if (list) Unload(list->AddEditor());
        Unload(frmPortfolio::Loaded());
        RestoreStartupState();
    }

    // Add is modeless, so the click returns with the editor open and AddEditor hands it back. The
    // window is opened once and reused by later calls.
    frmPortfolioEdit* OpenAdd()
    {
        if (!list) list = frmPortfolio::ShowPortfolio();
        list->cmdAdd->click();
        return list->AddEditor();
    }
    // Opens the editor on the row showing ticker and lets drive act on it.
    void EditRow(const QString& ticker, const std::function<void(frmPortfolioEdit*)>& drive)
    {
        if (!list) list = frmPortfolio::ShowPortfolio();
        ClickRow(list->lstPortfolio, ticker);
        // Edit opens a modal editor, so the click runs inside WithModal, which hands the editor to
        // the callback. Cancel is clicked afterwards when drive left the editor open, for instance
        // after a failed check, so the modal loop ends and the click can return.
        WithModal([&] { list->cmdEdit->click(); },
                  [&](QWidget* modal) {
                      auto* editor = qobject_cast<frmPortfolioEdit*>(modal);
                      ASSERT_NE(editor, nullptr);
                      drive(editor);
                      if (editor->isVisible()) editor->cmdCancel->click();
                  });
    }
    // Lists each service row as its text and the service slot stored as its item data, which is
    // the slot an entry keeps as ServerID, e.g. "Legacy Two=7".
    static QStringList ServerRows(const frmPortfolioEdit* e)
    {
        QStringList rows;
        for (int i = 0; i < e->cmbServer->count(); ++i)
            rows << e->cmbServer->itemText(i) + "=" + e->cmbServer->itemData(i).toString();
        return rows;
    }
    // A quote-service table with one kind of security per service.
    static void UseServiceTable()
    {
        const struct {
            const char* name;
            qint16 capabilities;
        } rows[] = {{"Old Dial-In", 132}, {"Old Modem", 164},  {"Stocks Only", 4}, {"Options Desk", 8},
                    {"Fund House", 32},   {"Futures Pit", 16}, {"Gone", 200},      {"Legacy Two", 2}};
        // The rows fill slots 0 to 7 in the order written, so Old Dial-In is slot 0 and Legacy Two
        // is slot 7, and the count becomes 8. The tests below name services by these slots.
        int slot = 0;
        for (const auto& r : rows) {
            g_QuoteServices[static_cast<std::size_t>(slot)].Name = r.name;
            g_QuoteServices[static_cast<std::size_t>(slot++)].Capabilities = r.capabilities;
        }
        g_iQuoteServiceCount = static_cast<qint16>(slot);
    }

    // This is a guarded pointer that turns null once the window is deleted. That lets TearDown
    // skip it, and lets OpenAdd open a fresh window after a test unloads this one.
    QPointer<frmPortfolio> list;
    testenv::ScriptedBoxes boxes;
};

// Puts every stored field on one line so a whole entry is compared at once. The flags print as
// stored, -1 for ticked and 0 for clear, and DisableNews prints as 1 or 0.
QString Described(const PortfolioEntry& e)
{
    return QStringLiteral("%1|%2|%3|close %4|pager %5|option %6|type %7|%8|%9|%10|digits %11|server %12|nonews %13")
        .arg(e.Ticker)
        .arg(e.HighLimit)
        .arg(e.LowLimit)
        .arg(e.PageCloseOnly)
        .arg(e.ToPager)
        .arg(e.IsOption)
        .arg(e.SecurityType)
        .arg(e.HighChgLimit)
        .arg(e.LowChgLimit)
        .arg(e.HighVolumeLimit)
        .arg(e.Digits)
        .arg(e.ServerID)
        .arg(e.DisableNews ? 1 : 0);
}

} // namespace

TEST_F(PortfolioEditorTest, AddOpensWithTheStartValues)
{
    frmPortfolioEdit* e = OpenAdd();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "Add a Ticker");
    EXPECT_FALSE(e->isModal());
    EXPECT_TRUE(e->txtTicker->text().isEmpty());
    EXPECT_TRUE(e->chkPageEnable->isChecked());
    EXPECT_TRUE(e->chkCloseOnly->isEnabled());
    EXPECT_FALSE(e->chkCloseOnly->isChecked());
    EXPECT_TRUE(e->optType[0]->isChecked());
    EXPECT_EQ(e->txtDigits->text(), "2");
    EXPECT_EQ(e->cmbServer->currentText(), "Default");
    EXPECT_FALSE(e->chkNews->isChecked());
    EXPECT_TRUE(boxes.prompts().isEmpty());
    // The list window stays usable while the Add editor is open.
    EXPECT_TRUE(list->isEnabled());
    // A second click on Add returns the editor already open rather than a second one.
    list->cmdAdd->click();
    EXPECT_EQ(list->AddEditor(), e);
}

// Each case adds one entry and checks the stored fields. The ticker is trimmed and upper-cased ("
// aapl " becomes AAPL), and a price keeps only its leading number ("12 dollars" gives 12, an empty
// box gives 0). The volume is rounded with halves going to the even number (2.5 gives 2, 3.5 gives
// 4). Options, funds and futures are stored with DisableNews set, funds are also close-only, and
// each type takes its first service from the fixture's table.
TEST_F(PortfolioEditorTest, AddStoresTheEntryAsTyped)
{
    const struct Case {
        const char* name;
        int type;
        const char* ticker;
        const char* high;
        const char* volume;
        QString stored;
        const char* row;
    } cases[] = {
        {"stock", 0, "  aapl ", "12 dollars", "2.5", "AAPL|12|0|close 0|pager -1|option 0|type 0|0|-3|2|digits 2|server 2|nonews 0", "AAPL=5"},
        {"option", 1, "msqxu", "1.125", "100", "MSQXU|1.125|0|close 0|pager -1|option -1|type 1|0|-3|100|digits 2|server 5|nonews 1", "MSQXU=5"},
        {"mutual fund", 2, "fmagx", "", "3.5", "FMAGX|0|0|close -1|pager -1|option 0|type 2|0|-3|4|digits 2|server 2|nonews 1", "FMAGX=5"},
        {"future", 3, "esh7", "4500", "", "ESH7|4500|0|close 0|pager -1|option 0|type 3|0|-3|0|digits 2|server 12|nonews 1", "ESH7=5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading for each case puts each new entry at index 5 with a count of 6. The window is
        // unloaded at the end of the case, so the next OpenAdd opens one on the reloaded document.
        LoadFixtureDocument();
        frmPortfolioEdit* e = OpenAdd();
        e->optType[static_cast<std::size_t>(c.type)]->click();
        e->txtTicker->setText(c.ticker);
        e->txtHiLimit->setText(c.high);
        e->txtLowChg->setText("-3");
        e->txtHighVolume->setText(c.volume);
        e->cmdOK->click();
        // OK closes the editor through deferred deletion, and flushing those events is what lets
        // AddEditor report null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(list->AddEditor(), nullptr);
        EXPECT_TRUE(boxes.prompts().isEmpty()) << qPrintable(boxes.prompts().join("; "));
        EXPECT_EQ(g_iPortfolioCount, 6);
        EXPECT_EQ(Described(g_Portfolio[5]), c.stored);
        EXPECT_EQ(g_bDocumentModified, -1);
        EXPECT_NE(list->lstPortfolio->findItems(QString(c.row).section('=', 0, 0), Qt::MatchExactly).size(), 0);
        // The list row carries the entry's index, 5, as its user data.
        EXPECT_EQ(RowOf(list->lstPortfolio, QString(c.row).section('=', 0, 0))->data(Qt::UserRole).toInt(), 5);
        EXPECT_EQ(list->lblTotal->text(), "6");
        Unload(list);
        boxes.clear();
    }
}

TEST_F(PortfolioEditorTest, AddUpToFiftyAndTheFiftyFirstIsRefused)
{
    // Fills the table from the fixture's five entries up to kMaxPortfolioEntries, one editor per
    // entry. The refusal message names 50 as the limit.
    for (int n = g_iPortfolioCount; n < kMaxPortfolioEntries; ++n) {
        frmPortfolioEdit* e = OpenAdd();
        e->txtTicker->setText(QStringLiteral("T%1").arg(n));
        e->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(g_iPortfolioCount, kMaxPortfolioEntries);
    EXPECT_EQ(list->lstPortfolio->count(), kMaxPortfolioEntries);
    EXPECT_EQ(g_Portfolio[49].Ticker, "T49");
    EXPECT_TRUE(boxes.prompts().isEmpty());
    // Slot 50 lies past the limit, so keeping a copy of it shows that the refused add writes
    // nothing beyond the table. Clearing the modified flag shows that the refusal does not set it.
    const PortfolioEntry spare = g_Portfolio[50];
    g_bDocumentModified = 0;

    frmPortfolioEdit* e = OpenAdd();
    e->txtTicker->setText("ONEMORE");
    e->cmdOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxes.prompts(), QStringList{"Too Many Tickers (50 Max)"});
    EXPECT_EQ(list->AddEditor(), nullptr);  // the editor closes
    EXPECT_EQ(g_iPortfolioCount, kMaxPortfolioEntries);
    EXPECT_EQ(g_Portfolio[49].Ticker, "T49");
    EXPECT_EQ(g_Portfolio[50].Ticker, spare.Ticker);
    EXPECT_EQ(list->lstPortfolio->count(), kMaxPortfolioEntries);
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(PortfolioEditorTest, AnEntryThatFailsACheckIsNeverWritten)
{
    const QString quote =
        "The Ticker Symbol cannot contain a double quote (\") or a character outside the Western European "
        "character set.";
    // Each case breaks one check: a ticker that is empty or all blanks, a double quote in the
    // ticker, a high price beyond the range of a single-precision float, a volume above the 32-bit
    // limit of 2,147,483,647, or a digit count above the 16-bit limit of 32,767.
    const struct Case {
        const char* name;
        const char* ticker;
        const char* high;
        const char* volume;
        const char* digits;
        QString prompt;
    } cases[] = {
        {"empty ticker", "", "10", "0", "2", "Invalid Ticker Symbol"},
        {"blank ticker", "   ", "10", "0", "2", "Invalid Ticker Symbol"},
        {"double quote", "AB\"C", "10", "0", "2", quote},
        {"price beyond a single", "ABC", "9999999999999999999999999999999999999999", "0", "2",
         "The High Price Limit is too large."},
        {"volume beyond 32 bits", "ABC", "10", "3000000000", "2", "The High Volume Limit is too large."},
        {"digits beyond 16 bits", "ABC", "10", "0", "40000", "The Display Digits is too large."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot 5 is marked before each case so that a write into the next free slot would show.
        // The messages are cleared so each case expects exactly one.
        g_Portfolio[5] = PortfolioEntry{};
        g_Portfolio[5].Ticker = "UNTOUCHED";
        boxes.clear();
        frmPortfolioEdit* e = OpenAdd();
        e->txtTicker->setText(c.ticker);
        e->txtHiLimit->setText(c.high);
        e->txtHighVolume->setText(c.volume);
        e->txtDigits->setText(c.digits);
        e->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(boxes.prompts(), QStringList{c.prompt});
        EXPECT_EQ(g_iPortfolioCount, 5);
        EXPECT_EQ(g_Portfolio[5].Ticker, "UNTOUCHED");
        EXPECT_EQ(list->lstPortfolio->count(), 5);
        EXPECT_EQ(g_bDocumentModified, 0);
        EXPECT_EQ(list->AddEditor(), e);  // still open for a correction
    }

    // Editing: the entry keeps every field when a check fails.
    const QString before = Described(g_Portfolio[1]);
    boxes.clear();
    // Both failures happen in one modal session. The first leaves the editor visible, the second
    // fails on a volume of 99,999,999,999, which is beyond 32 bits, and EditRow then cancels.
    EditRow("IBM", [](frmPortfolioEdit* e) {
        e->txtTicker->setText(" ");
        e->txtHiLimit->setText("1");
        e->cmdOK->click();
        EXPECT_TRUE(e->isVisible());
        e->txtTicker->setText("IBM");
        e->txtHighVolume->setText("99999999999");
        e->cmdOK->click();
    });
    EXPECT_EQ(boxes.prompts(), (QStringList{"Invalid Ticker Symbol", "The High Volume Limit is too large."}));
    EXPECT_EQ(Described(g_Portfolio[1]), before);
    EXPECT_EQ(g_bDocumentModified, 0);
}

TEST_F(PortfolioEditorTest, EditShowsTheEntryAndWritesItBack)
{
    // Editing upper-cases the ticker ("aaz6" becomes AAZ6) and stores unticked paging as 0. Every
    // field left alone is kept, including the entry's own service 12.
    EditRow("CLZ6", [](frmPortfolioEdit* e) {
        EXPECT_EQ(e->windowTitle(), "Edit a Ticker");
        EXPECT_TRUE(e->isModal());
        EXPECT_EQ(e->txtTicker->text(), "CLZ6");
        EXPECT_EQ(e->txtHiLimit->text(), "95.125");
        EXPECT_EQ(e->txtLoLimit->text(), "70.5");
        EXPECT_TRUE(e->chkPageEnable->isChecked());
        EXPECT_FALSE(e->chkCloseOnly->isChecked());
        EXPECT_TRUE(e->optType[3]->isChecked());
        EXPECT_EQ(e->txtHighChg->text(), "6");
        EXPECT_EQ(e->txtLowChg->text(), "-6");
        EXPECT_EQ(e->txtHighVolume->text(), "120000");
        EXPECT_EQ(e->txtDigits->text(), "3");
        EXPECT_EQ(e->cmbServer->currentText(), "Kestrel Futures");
        EXPECT_TRUE(e->chkNews->isChecked());
        e->txtTicker->setText("aaz6");
        e->txtHiLimit->setText("99.5");
        e->chkPageEnable->click();
        e->cmdOK->click();
    });
    EXPECT_TRUE(boxes.prompts().isEmpty());
    EXPECT_EQ(Described(g_Portfolio[4]),
              "AAZ6|99.5|70.5|close 0|pager 0|option 0|type 3|6|-6|120000|digits 3|server 12|nonews 1");
    EXPECT_EQ(g_bDocumentModified, -1);
    // The row shows the new ticker in its sorted place and still names entry 4.
    EXPECT_EQ(list->lstPortfolio->item(0)->text(), "AAZ6");
    EXPECT_EQ(list->lstPortfolio->item(0)->data(Qt::UserRole).toInt(), 4);
    EXPECT_EQ(list->lblTicker->text(), "AAZ6");
    EXPECT_EQ(list->lblPager->text(), "No");
}

TEST_F(PortfolioEditorTest, TheDocumentsOwnServiceShowsAsDefault)
{
    // The "Default" row, index 0, is shown when the entry's service is the document's own; an
    // entry with another service shows that service by name.
    EditRow("MSFT", [](frmPortfolioEdit* e) { EXPECT_EQ(e->cmbServer->currentIndex(), 0); });
    EditRow("IBM", [](frmPortfolioEdit* e) { EXPECT_EQ(e->cmbServer->currentText(), "Cedarpoint Finance"); });
    // A mutual fund: the type ticks "close only" even where the entry had it clear.
    g_Portfolio[3].PageCloseOnly = 0;
    EditRow("VFINX", [](frmPortfolioEdit* e) {
        EXPECT_TRUE(e->chkCloseOnly->isChecked());
        EXPECT_EQ(e->cmbServer->currentIndex(), 0);
    });
    EXPECT_TRUE(boxes.prompts().isEmpty());
}

TEST_F(PortfolioEditorTest, OnlyServicesThatSuitTheTypeAreOffered)
{
    UseServiceTable();
    frmPortfolioEdit* e = OpenAdd();
    // Slots 0, 1 and 6 are not offered for this table. "Default" carries slot 2, the same slot as
    // Stocks Only, and each other row carries its own slot.
    EXPECT_EQ(ServerRows(e), (QStringList{"Default=2", "Stocks Only=2", "Options Desk=3", "Fund House=4",
                                          "Futures Pit=5", "Legacy Two=7"}));
    // Choosing a type picks the first service for it.
    const struct {
        int type;
        const char* server;
    } picks[] = {{1, "Options Desk"}, {2, "Fund House"}, {3, "Futures Pit"}, {0, "Default"}};
    // Each type change also ticks the news box, and going back to a stock leaves it ticked.
    for (const auto& p : picks) {
        e->optType[static_cast<std::size_t>(p.type)]->click();
        EXPECT_EQ(e->cmbServer->currentText(), p.server) << p.type;
        EXPECT_TRUE(e->chkNews->isChecked());
    }
    EXPECT_TRUE(boxes.prompts().isEmpty());

    // Choosing a service that does not quote the type.
    const struct Case {
        int type;
        const char* chosen;
        QStringList prompts;
        const char* after;
    } cases[] = {
        {0, "Options Desk", {"The selected quote server is not available for stocks."}, "Default"},
        {1, "Fund House", {"The selected quote server is not available for options."}, "Options Desk"},
        {2, "Futures Pit", {"The selected quote server is not available for mutual funds."}, "Fund House"},
        {3, "Stocks Only", {"The selected quote server is not available for futures."}, "Futures Pit"},
        {1, "Legacy Two", {}, "Legacy Two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        e->optType[static_cast<std::size_t>(c.type)]->click();
        // The messages are cleared after the type click, so only those caused by the service
        // choice are compared.
        boxes.clear();
        e->cmbServer->setCurrentIndex(e->cmbServer->findText(c.chosen));
        EXPECT_EQ(boxes.prompts(), c.prompts);
        EXPECT_EQ(e->cmbServer->currentText(), c.after);
    }

    // The entry is stored with the service chosen.
    e->txtTicker->setText("XYZ");
    e->cmdOK->click();
    // The stored ServerID is the slot of the chosen row.
    EXPECT_EQ(g_Portfolio[5].ServerID, 7);
    EXPECT_EQ(g_Portfolio[5].SecurityType, SecurityOption);
}

TEST_F(PortfolioEditorTest, AWithdrawnOrMissingServiceIsReplaced)
{
    UseServiceTable();
    g_iQuoteService = 1;  // the document names a withdrawn service
    frmPortfolioEdit* e = OpenAdd();
    // The document's slot 1 is not among the offered rows, so opening the editor shows one message
    // and falls back to the first offered service.
    EXPECT_EQ(boxes.prompts(),
              QStringList{"The selected quote server is no longer compatible with Quorvane.  Please select another "
                          "quote server."});
    EXPECT_EQ(e->cmbServer->currentText(), "Stocks Only");
    // With the withdrawn service the futures and the change and volume limits are off.
    EXPECT_FALSE(e->optType[3]->isEnabled());
    EXPECT_FALSE(e->txtHighVolume->isEnabled());
    EXPECT_FALSE(e->txtLowChg->isEnabled());
    EXPECT_FALSE(e->txtHighChg->isEnabled());
    Unload(e);

    // No service quotes options: "Default" is kept, without a message when it is shown already.
    g_iQuoteService = 2;
    // Slots 3 and 7 get the same capabilities as Stocks Only, so no row suits an option. The
    // choice stays on "Default", which stores the document's slot 2.
    g_QuoteServices[3].Capabilities = 4;
    g_QuoteServices[7].Capabilities = 4;
    boxes.clear();
    e = OpenAdd();
    e->optType[1]->click();
    EXPECT_EQ(e->cmbServer->currentText(), "Default");
    EXPECT_TRUE(boxes.prompts().isEmpty());
    e->txtTicker->setText("NOOPT");
    e->cmdOK->click();
    EXPECT_EQ(g_Portfolio[5].ServerID, 2);
}

TEST_F(PortfolioEditorTest, NewsAndPercentChangeRules)
{
    frmPortfolioEdit* e = OpenAdd();
    // For a stock the news box ticks and clears freely. After the type becomes a future, clearing
    // the box is refused with a message and it stays ticked.
    e->chkNews->click();
    e->chkNews->click();  // a stock may have headlines
    EXPECT_FALSE(e->chkNews->isChecked());
    e->optType[3]->click();
    e->chkNews->click();
    EXPECT_TRUE(e->chkNews->isChecked());
    EXPECT_EQ(boxes.prompts(), QStringList{"Yahoo! news does not support this security type."});

    boxes.clear();
    // Unticking paging disables the close-only box, and ticking paging again enables it.
    e->chkPageEnable->click();
    EXPECT_FALSE(e->chkCloseOnly->isEnabled());
    e->chkPageEnable->click();
    EXPECT_TRUE(e->chkCloseOnly->isEnabled());

    // A positive low limit is only a warning, given when the box loses the focus.
    e->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    e->txtLowChg->setFocus();
    e->txtLowChg->setText("5");
    e->txtTicker->setFocus();
    EXPECT_EQ(boxes.prompts(), QStringList{"The low % change value should be a negative number..."});
    e->txtTicker->setText("ES");
    e->cmdOK->click();
    // The positive value is still stored when OK is clicked.
    EXPECT_EQ(g_Portfolio[5].LowChgLimit, 5.0f);
}

TEST_F(PortfolioEditorTest, AddingAfterTheListWindowClosedStillStoresTheEntry)
{
    // The editor outlives the window that opened it, and OK still appends the entry to the table
    // and marks the document modified.
    frmPortfolioEdit* e = OpenAdd();
    QPointer<frmPortfolioEdit> editor(e);
    Unload(list);
    ASSERT_FALSE(editor.isNull());
    e->txtTicker->setText("LATE");
    e->cmdOK->click();
    EXPECT_EQ(g_iPortfolioCount, 6);
    EXPECT_EQ(g_Portfolio[5].Ticker, "LATE");
    EXPECT_EQ(g_bDocumentModified, -1);
}
