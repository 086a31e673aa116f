// servers.dat: the quote page definitions and their keyed collection.
#include <gtest/gtest.h>

#include "ModelFiles.h"
#include "model/RuntimeError.h"
#include "model/ServerFiles.h"
#include "model/UpdateSettings.h"

namespace {

using modeltest::ErrorOf;
using modeltest::WriteTempFile;

// One definition of 39 fields on six lines. Keys are "<tag>K", offsets the
// numbers 1..18 in file order (the day-range pair is 13), so that a field
// landing in the wrong member shows.
QByteArray Definition(const QString& name, int serverIndex, int offsetBase = 0, bool allMissing = false)
{
    // The 18 key/offset pairs in the order servers.dat holds them.
    static const char* tags[] = {"Name", "Open", "Last", "Change", "Pct", "Bid", "Ask", "Update", "Volume",
                                 "DayHigh", "YearHigh", "YearLow", "Range", "DayLow", "EPS", "PE", "Prev", "Interest"};
    QString s = QStringLiteral("\"%1\",%2,\"http://%1.example/q?s=\"").arg(name).arg(serverIndex);
    for (int i = 0; i < 18; ++i) {
        // A CRLF before pairs 3, 6, 9, 12 and 15 makes six lines. The first line holds name,
        // service row, URL and three pairs. Each later line holds three pairs.
        s += (i == 3 || i == 6 || i == 9 || i == 12 || i == 15) ? "\r\n" : ",";
        // With allMissing, every offset is -1. Otherwise pair i gets offsetBase + i + 1, so the
        // stock and option blocks can be told apart by their base.
        s += QStringLiteral("\"%1K\",%2").arg(tags[i]).arg(allMissing ? -1 : offsetBase + i + 1);
    }
    return s.toLatin1() + "\r\n";
}

QByteArray ServersDat(const QList<QByteArray>& stocks, const QList<QByteArray>& options)
{
    QByteArray b = "\"12/02/2026\",\"definitions\"\r\n" + QByteArray::number(stocks.size()) + "\r\n";
    for (const auto& d : stocks) b += d;
    b += QByteArray::number(options.size()) + "\r\n";
    for (const auto& d : options) b += d;
    return b;
}

class ServerDefinitions : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        for (int i = 0; i < kQuoteServiceRows; ++i) {
            // Distinct logins per row show which row a definition copied its login from. For
            // example, row 2 gives "user2".
            g_QuoteServices[i].Login = QStringLiteral("user%1").arg(i);
            g_QuoteServices[i].Password = QStringLiteral("secret%1").arg(i);
        }
    }

    // ScriptedBoxes catches the message boxes shown during the load and returns their prompts. The
    // path is kept so the expected message can name the file.
    QStringList Load(const QByteArray& bytes)
    {
        testenv::ScriptedBoxes boxes;
        path = WriteTempFile("servers.dat", bytes);
        LoadServerDefinitions(path);
        return boxes.prompts();
    }

    QString path;  // of the file Load read last

    // The definitions' names in the collection's own order.
    static QStringList Names(const QServers& c)
    {
        QStringList l;
        for (const auto& d : c) l << d->ServerName;
        return l;
    }
};

TEST_F(ServerDefinitions, ReadsBothBlocksAndCopiesStockLogins)
{
    // Beta sits at row 12 with offsets 101..118. The option Alpha uses row 7 with offsets
    // 201..218.
    const QStringList prompts =
        Load(ServersDat({Definition("Alpha", 2), Definition("Beta", 12, 100)}, {Definition("Alpha", 7, 200)}));
    EXPECT_TRUE(prompts.isEmpty()) << qPrintable(prompts.join('\n'));
    EXPECT_EQ(g_sServerDefinitionsDate, "12/02/2026");
    ASSERT_EQ(Names(g_StockQuoteServers), (QStringList{"Alpha", "Beta"}));
    ASSERT_EQ(Names(g_OptionQuoteServers), (QStringList{"Alpha"}));

    // Keys compare without regard to case; the two blocks are separate.
    const auto alpha = g_StockQuoteServers.Item(QStringLiteral("ALPHA"));
    EXPECT_EQ(alpha->Username, "user2");
    EXPECT_EQ(alpha->Password, "secret2");
    EXPECT_EQ(g_StockQuoteServers.Item(QStringLiteral("beta"))->Username, "user12");
    const auto option = g_OptionQuoteServers.Item(QStringLiteral("alpha"));
    // The same name in both blocks gives two separate objects. Only the stock one copies its row's
    // login: the option Alpha stays empty although row 7 has a login.
    EXPECT_NE(option, alpha);
    EXPECT_EQ(option->Username, "");
    EXPECT_EQ(option->Password, "");

    // Every key and offset lands in its own member.
    struct Pair {
        // Member pointers let one loop check every key and offset pair. Position 13, the day-range
        // pair, has no member here.
        QString Qserver::*key;
        qint16 Qserver::*offset;
        const char* tag;
        int position;
    } pairs[] = {
        {&Qserver::NameKey, &Qserver::NameOffset, "Name", 1},
        {&Qserver::OpenKey, &Qserver::OpenOffset, "Open", 2},
        {&Qserver::LastKey, &Qserver::LastOffset, "Last", 3},
        {&Qserver::ChangeKey, &Qserver::ChangeOffset, "Change", 4},
        {&Qserver::PercentChgKey, &Qserver::PercentChgOffset, "Pct", 5},
        {&Qserver::BidKey, &Qserver::BidOffset, "Bid", 6},
        {&Qserver::AskKey, &Qserver::AskOffset, "Ask", 7},
        {&Qserver::UpdateKey, &Qserver::UpdateOffset, "Update", 8},
        {&Qserver::VolumeKey, &Qserver::VolumeOffset, "Volume", 9},
        {&Qserver::DayHighKey, &Qserver::DayHighOffset, "DayHigh", 10},
        {&Qserver::YearHighKey, &Qserver::YearHighOffset, "YearHigh", 11},
        {&Qserver::YearLowKey, &Qserver::YearLowOffset, "YearLow", 12},
        {&Qserver::DayLowKey, &Qserver::DayLowOffset, "DayLow", 14},
        {&Qserver::EPSKey, &Qserver::EPSOffset, "EPS", 15},
        {&Qserver::PEKey, &Qserver::PEOffset, "PE", 16},
        {&Qserver::PreviousKey, &Qserver::PreviousOffset, "Prev", 17},
        {&Qserver::InterestKey, &Qserver::InterestOffset, "Interest", 18},
    };
    // Only the two Alpha definitions are checked, with their offset bases 0 and 200.
    for (const auto& [def, base] : {std::pair{alpha, 0}, std::pair{option, 200}}) {
        EXPECT_EQ(def->URL, "http://Alpha.example/q?s=");
        EXPECT_EQ(def->Ticker, "");
        for (const auto& p : pairs) {
            SCOPED_TRACE(p.tag);
            EXPECT_EQ((*def).*p.key, QString(p.tag) + "K");
            EXPECT_EQ((*def).*p.offset, base + p.position);
        }
    }
}

// The reading stops at the first fault with a message naming the file, the
// line and field and what is wrong there; the definitions added before it stay.
TEST_F(ServerDefinitions, StopsAtTheFirstFailureKeepingWhatWasAdded)
{
    const QString cut = "ERROR 62: The servers.dat file is corrupted.  Please update your servers.dat file.";
    const QString duplicate =
        "ERROR 457 occurred.  This key is already associated with an element of this collection";
    const QString outside = "ERROR 9 occurred.  Subscript out of range";
    const QString mismatch = "ERROR 13 occurred.  Type mismatch";
    const QString overflow = "ERROR 6 occurred.  Overflow";
    const QByteArray a = Definition("svc", 2), b = Definition("Other", 3);
    // Line 1 is the header, line 2 the stock count, and each definition takes six lines.
    const QByteArray oneStockNoOptionCount = ServersDat({a}, {}).chopped(3);
    QByteArray stockCountThree = ServersDat({a, b}, {});
    // The count claims three stock definitions where only two are written.
    stockCountThree.replace("\r\n2\r\n", "\r\n3\r\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList stocks, options;
        QString error;   // the error's own line; empty: no message
        QString detail;  // where and what, after the file's path
        QString date = "12/02/2026";
    } cases[] = {
        {"option block cut short",
         ServersDat({a, b}, {Definition("O1", 0), Definition("O2", 0)}).chopped(60), {"svc", "Other"}, {"O1"}, cut,
         "It ends after line 26, with 1 of the 2 option definitions that line 15 counts."},
        {"more stock definitions counted than written", stockCountThree, {"svc", "Other"}, {}, cut,
         "It ends after line 15, with 2 of the 3 stock definitions that line 2 counts."},
        {"no option count", oneStockNoOptionCount, {"svc"}, {}, cut,
         "It ends after line 8, before the number of option definitions."},
        {"header only", "\"12/02/2026\",\"definitions\"\r\n", {}, {}, cut,
         "It ends after line 1, before the number of stock definitions."},
        {"an empty file", "", {}, {}, cut, "It is empty.", ""},
        {"same name twice in the stock block, any case", ServersDat({a, Definition("SVC", 4), b}, {}), {"svc"}, {},
         duplicate, "Line 9, field 1 holds \"SVC\", but an earlier one of the stock definitions has that name already."},
        {"same name twice in the option block", ServersDat({}, {a, Definition("Svc", 1)}), {}, {"svc"}, duplicate,
         "Line 10, field 1 holds \"Svc\", but an earlier one of the option definitions has that name already."},
        {"same name in both blocks is fine", ServersDat({a}, {a}), {"svc"}, {"svc"}, "", ""},
        {"stock service row 13 is outside the table", ServersDat({a, Definition("Far", 13), b}, {a}), {"svc"}, {},
         outside, "Line 9, field 2 holds \"13\", but it may only be a number from 0 to 12."},
        {"stock service row -1 is outside the table", ServersDat({Definition("Neg", -1), a}, {}), {}, {}, outside,
         "Line 3, field 2 holds \"-1\", but it may only be a number from 0 to 12."},
        {"option service rows are not looked at", ServersDat({}, {Definition("Far", 13)}), {}, {"Far"}, "", ""},
        {"offset not a number", ServersDat({a, Definition("X", 2).replace(",6\r\n", ",six\r\n")}, {}), {"svc"}, {},
         mismatch, "Line 10, field 6 should be a number, but it holds \"six\"."},
        {"offset too large", ServersDat({a}, {Definition("X", 2).replace(",6\r\n", ",40000\r\n")}), {"svc"}, {},
         overflow, "Line 11, field 6 holds the number \"40000\", which is too large for it."},
        {"option count not a number", ServersDat({a}, {}).replace("\r\n0\r\n", "\r\nnone\r\n"), {"svc"}, {},
         mismatch, "Line 9, field 1 should be a number, but it holds \"none\"."},
        {"stock count too large for a number", ServersDat({a}, {}).replace("\r\n1\r\n", "\r\n99999\r\n"), {}, {},
         overflow, "Line 2, field 1 holds the number \"99999\", which is too large for it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again so each case starts from the fixture's fresh state and logins.
        SetUp();
        g_sServerDefinitionsDate.clear();
        const QStringList prompts = Load(c.bytes);
        EXPECT_EQ(prompts,
                  c.error.isEmpty() ? QStringList() : QStringList{modeltest::ServerFileMessage(c.error, path, c.detail)});
        EXPECT_EQ(Names(g_StockQuoteServers), c.stocks);
        EXPECT_EQ(Names(g_OptionQuoteServers), c.options);
        EXPECT_EQ(g_sServerDefinitionsDate, c.date);
    }
}

TEST_F(ServerDefinitions, MissingFileAndEveryOffsetMissing)
{
    {
        // A missing servers.dat gives an access message naming the path, and no definitions.
        testenv::ScriptedBoxes boxes;
        const QString missing = testenv::MakeTempDir() + "/servers.dat";
        LoadServerDefinitions(missing);
        EXPECT_EQ(boxes.prompts(), QStringList{modeltest::ServerFileAccessMessage(
                                       "ERROR 53: The servers.dat file doesn't exist.", missing, "it does not exist.")});
        EXPECT_EQ(g_StockQuoteServers.Count(), 0);
    }
    // Offsets of -1 load without a message.
    EXPECT_TRUE(Load(ServersDat({Definition("Bare", 5, 0, true)}, {})).isEmpty());
    const auto bare = g_StockQuoteServers.Item(QStringLiteral("bare"));
    for (qint16 off : {bare->NameOffset, bare->LastOffset, bare->InterestOffset, bare->DayLowOffset})
        EXPECT_EQ(off, -1);
}

// Logins are copied when the file is read. A later change to the row does not reach a loaded
// definition.
TEST_F(ServerDefinitions, ALoginChangeReachesDefinitionsOnTheNextLoad)
{
    const QByteArray file = ServersDat({Definition("Alpha", 2)}, {});
    Load(file);
    g_QuoteServices[2].Password = "changed";
    EXPECT_EQ(g_StockQuoteServers.Item(1)->Password, "secret2");
    // The collections are cleared first, since reloading "Alpha" into a filled collection is a
    // duplicate key.
    g_StockQuoteServers.Clear();
    g_OptionQuoteServers.Clear();
    Load(file);
    EXPECT_EQ(g_StockQuoteServers.Item(1)->Password, "changed");
}

TEST(QServers, KeyedWithoutCaseAndPassingErrorsToTheCaller)
{
    // Keys compare without case. Positions start at 1.
    QServers c;
    auto first = c.Add(std::make_shared<Qserver>(), "Svc");
    EXPECT_EQ(c.Item(QStringLiteral("sVC")), first);
    EXPECT_EQ(c.Item(1), first);

    // ErrorOf runs the call and returns the RuntimeError code it raised. After each failure Count
    // stays at 1, so a failed Add adds nothing.
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    } cases[] = {
        {"duplicate key in another case", [&] { c.Add(std::make_shared<Qserver>(), "SVC"); }, RuntimeError::DuplicateKey},
        {"absent key", [&] { c.Item(QStringLiteral("none")); }, RuntimeError::InvalidArgument},
        {"position 0", [&] { c.Item(0); }, RuntimeError::SubscriptOutOfRange},
        {"position past the end", [&] { c.Item(2); }, RuntimeError::SubscriptOutOfRange},
        {"no object", [&] { c.Add(nullptr, "x"); }, RuntimeError::InvalidArgument},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(ErrorOf(k.call), k.error);
        EXPECT_EQ(c.Count(), 1);
    }

    // Without a key: added, found by position only.
    c.Add(std::make_shared<Qserver>());
    c.Add(std::make_shared<Qserver>(), QString());
    EXPECT_EQ(c.Count(), 3);

    // A definition held by a caller outlives a Clear.
    first->Ticker = "XYZ";
    // Clear drops the collection's references, while the shared object the caller holds keeps its
    // state.
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(first->Ticker, "XYZ");
    EXPECT_EQ(ErrorOf([&] { c.Item(QStringLiteral("svc")); }), RuntimeError::InvalidArgument);
}

} // namespace
