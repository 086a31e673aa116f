// The headline store and the headline page reader without the network:
// dating of headline rows around the turn of the year, duplicates, news.dat
// written and read back, the purge by age, the headline page text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>

#include "ModelFiles.h"
#include "common/AppPath.h"
#include "common/Clock.h"
#include "model/NewsDate.h"
#include "model/NewsServer.h"
#include "model/NewsStories.h"
#include "model/Quotes.h"
#include "model/RuntimeError.h"
#include "support/FakeHttp.h"

namespace {

// Test texts are written as UTF-8 literals, so non-ASCII characters such as the en dash and the
// sharp s arrive as the intended letters.
QString q(const char* s) { return QString::fromUtf8(s); }

// Files may grow to at most `bytes` while it lives (also for root); writing
// past that fails instead of stopping the program.
class FileSizeLimit {
public:
    // Saves both current limits, then ignores SIGXFSZ, so a write beyond the limit returns an
    // error instead of ending the process. Only the soft limit is lowered and the hard one stays
    // as it was, which lets the destructor raise the soft limit again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        // The limit is restored before the old handler, so the default SIGXFSZ action is never in
        // force while the small limit applies.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Holds the soft and hard limits as they were at construction.
    rlimit m_saved{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// A fixed today and a fresh program folder for each case.
class NewsState : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        m_savedAppPath = g_sAppPath;
        // Each case gets an empty program folder of its own, so no news.dat from another test is
        // read when a store is made. The saved path is put back in TearDown.
        g_sAppPath = testenv::MakeTempDir();
        // Fixes today at 2026-12-16, so "12/16/26" counts as today and "12/15/26" as yesterday in
        // the tests below.
        setToday(QDate(2026, 12, 16));
    }
    void TearDown() override
    {
        // Removes the fixed clock before the base class tears down, so later code reads the real
        // time again.
        SetNowFunction({});
        g_sAppPath = m_savedAppPath;
        StartupState::TearDown();
    }
    static void setToday(const QDate& d)
    {
        SetNowFunction([d] { return QDateTime(d, QTime(10, 30)); });
    }
    // Builds a headline with ticker, text, date text and paged flag. The new flag keeps whatever a
    // fresh News starts with.
    static std::shared_ptr<News> story(const char* ticker, const char* line, const char* date, bool paged = false)
    {
        auto n = std::make_shared<News>();
        n->setTicker(q(ticker));
        n->setNewsLine(q(line));
        n->setsDate(q(date));
        n->setPaged(paged);
        return n;
    }
    // Lists the headline texts in store order, which the tests use to compare what was kept or
    // added.
    static QStringList lines(const NewsStories& store)
    {
        QStringList out;
        for (const auto& n : store) out << n->NewsLine();
        return out;
    }
    QString newsFile() const { return g_sAppPath + "/news.dat"; }

    // Records the message prompts shown. Tests check their number and text to see which errors
    // were reported, and when.
    testenv::ScriptedBoxes boxes;

private:
    QString m_savedAppPath;
};

// ------------------------------------------------------------ dates

TEST(NewsDate, ReadsThePageAndFileForms)
{
    // defaultYear is used only when the text has no year of its own; an invalid expected date
    // means the text must be refused.
    struct Case {
        const char* text;
        int defaultYear;
        QDate expected;  // invalid: no date
        bool hadYear;
    } const cases[] = {
        {"12/31/26", 2027, QDate(2026, 12, 31), true},
        {"01/02/27", 2027, QDate(2027, 1, 2), true},
        {"12/31/99", 2027, QDate(1999, 12, 31), true},
        {"1/2/2027", 2000, QDate(2027, 1, 2), true},
        {"Dec 31", 2026, QDate(2026, 12, 31), false},
        {"dec 31", 2026, QDate(2026, 12, 31), false},
        {"December 31", 2026, QDate(2026, 12, 31), false},
        {"Sept 3", 2026, QDate(2026, 9, 3), false},
        {"Dec 31, 2025", 2027, QDate(2025, 12, 31), true},
        {"3 Mar", 2026, QDate(2026, 3, 3), false},
        {"2026-02-28", 2000, QDate(2026, 2, 28), true},
        {"Feb 29", 2027, QDate(), false},
        {"Feb 29", 2028, QDate(2028, 2, 29), false},
        {"??? ???", 2026, QDate(), false},
        {"", 2026, QDate(), false},
        {"Mo 3", 2026, QDate(), false},
        {"13/01/26", 2026, QDate(), false},
    };
    for (const Case& c : cases) {
        QDate d;
        bool hadYear = false;
        // Two-digit years are placed near the default year: "99" gives 1999 and "27" gives 2027.
        // "Feb 29" without a year is accepted only when the default year is a leap year.
        // "13/01/26" is refused because the first number is the month.
        const bool ok = ReadNewsDate(q(c.text), c.defaultYear, d, &hadYear);
        EXPECT_EQ(ok, c.expected.isValid()) << c.text;
        if (ok) {
            EXPECT_EQ(d, c.expected) << c.text;
            EXPECT_EQ(hadYear, c.hadYear) << c.text;
        }
    }
    // Stored dates are month/day/two-digit year, each with a leading zero.
    EXPECT_EQ(NewsDateText(QDate(2027, 1, 2)), q("01/02/27"));
}

// ------------------------------------------------------------ headline rows

// A headline table as the client makes it: each row seven cells, the weekday,
// month and day in the second to fourth, the headline in the sixth.
QString headlineText(const std::vector<std::array<const char*, 3>>& rows, const char* tail = "More Headlines")
{
    // A table starts after a cell "Recent News". Each row is "*", the weekday, month, day, "-",
    // the headline and the source. An empty tail adds no closing cell, so the table runs to the
    // end of the page.
    QString t = q("\tQuote page\tRecent News");
    for (const auto& r : rows)
        t += q("\t*\tMon\t") + q(r[0]) + q("\t") + q(r[1]) + q("\t-\t") + q(r[2]) + q("\t(Source)");
    if (*tail) t += q("\t") + q(tail);
    return t;
}

TEST_F(NewsState, HeadlineRowsDatedInThisOrLastYear)
{
    // The page gives a month and day but no year. A row takes this year, or last year when this
    // year's date would lie after today or does not exist. For example, on 2026-06-15 "Jun 16"
    // becomes 06/16/25, and on 2025-01-03 "Feb 29" becomes 02/29/24. Only a row dated today is
    // new.
    struct Case {
        QDate today;
        const char* month;
        const char* day;
        const char* stored;
        bool isNew;
    } const cases[] = {
        {QDate(2027, 1, 2), "Dec", "31", "12/31/26", false},
        {QDate(2027, 1, 2), "Jan", "2", "01/02/27", true},
        {QDate(2027, 1, 2), "Jan", "1", "01/01/27", false},
        {QDate(2027, 1, 1), "Jan", "1", "01/01/27", true},
        {QDate(2027, 1, 1), "Dec", "31", "12/31/26", false},
        {QDate(2026, 12, 31), "Dec", "31", "12/31/26", true},
        {QDate(2026, 12, 31), "Jan", "1", "01/01/26", false},
        {QDate(2026, 6, 15), "Jun", "16", "06/16/25", false},  // tomorrow is last year's
        {QDate(2025, 1, 3), "Feb", "29", "02/29/24", false},   // only last year has the day
    };
    for (const Case& c : cases) {
        setToday(c.today);
        // The store loads news.dat when it is made, so removing the file makes each pass start
        // empty.
        QFile::remove(newsFile());
        NewsStories store;
        NewsServer def;
        def.SetBuiltInDescription(q("http://quotes.example/q?d=v1&s="));
        def.Ticker = q("IBM");
        const QString line = q("Headline ") + q(c.month) + q(c.day);
        EXPECT_TRUE(def.ReadHeadlines(store, headlineText({{c.month, c.day, line.toUtf8().constData()}})))
            << c.stored;
        ASSERT_EQ(store.Count(), 1) << c.stored;
        EXPECT_EQ(store.Item(1)->sDate(), q(c.stored));
        EXPECT_EQ(store.Item(1)->bNew(), c.isNew) << c.stored;
        EXPECT_EQ(store.Item(1)->Ticker(), q("IBM"));
        EXPECT_EQ(store.Item(1)->NewsLine(), line);
        // Source and time are left empty for rows read from a page.
        EXPECT_TRUE(store.Item(1)->NewsSource().isEmpty());
        EXPECT_TRUE(store.Item(1)->Time().isEmpty());
    }
}

TEST_F(NewsState, HeadlineRowsUntilTheFirstUndatedOne)
{
    NewsStories store;
    store.Add(story("MSFT", "Already stored", "12/15/26"));
    NewsServer def;
    def.SetBuiltInDescription(QString());
    def.Ticker = q("IBM");
    // Reading stops at the first row whose cells form no date, so "Never" is not added. A headline
    // already present is not added again, even with another date or ticker. The second "One" and
    // "Already stored" are skipped, and the stored one keeps MSFT. "One" is dated today and so is
    // new, while "Three" is not.
    const QString text = headlineText({{"Dec", "16", "One"},
                                       {"Dec", "15", "Already stored"},
                                       {"Dec", "14", "Three"},
                                       {"Dec", "14", "One"}},
                                      "");
    EXPECT_TRUE(def.ReadHeadlines(store, text + q("\t*\tMon\tnot a\tdate\t-\tNever\t*")));
    EXPECT_EQ(lines(store), QStringList({q("Already stored"), q("One"), q("Three")}));
    EXPECT_EQ(store.Item(1)->Ticker(), q("MSFT"));  // stays under its first ticker
    EXPECT_TRUE(store.Item(2)->bNew());
    EXPECT_FALSE(store.Item(3)->bNew());

    // The table running to the end of the page.
    NewsStories second;
    EXPECT_TRUE(def.ReadHeadlines(second, headlineText({{"Dec", "1", "Last one"}}, "")));
    EXPECT_EQ(second.Count(), 1);

    // No table, or a table without a dated row.
    NewsStories none;
    // A page is refused when it has no "Recent News" cell, has a table with no dated row, or is
    // empty.
    EXPECT_FALSE(def.ReadHeadlines(none, q("\tQuote page\tOld News\t*\tMon\tDec\t1\t-\tx\t*")));
    EXPECT_FALSE(def.ReadHeadlines(none, headlineText({}, "No news today")));
    EXPECT_FALSE(def.ReadHeadlines(none, QString()));
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(NewsState, ErrorsOfTheFetchReachTheCallerAsGetNewsErrors)
{
    // A client that fails with an error of its own, or with one of the
    // platform: either reaches the caller with its number and text, marked
    // as coming from NewsServer::GetNews.
    struct Case {
        // The first fetch raises the program's own error, which keeps its number and text. The
        // second raises a standard exception, which arrives as InvalidArgument with the
        // exception's message as its description.
        std::function<QString(QString&)> fetch;
        int number;
        QString description;
    } cases[] = {
        {[](QString&) -> QString { throw RuntimeError(RuntimeError::DuplicateKey); },
         RuntimeError::DuplicateKey, RuntimeError::DescriptionOf(RuntimeError::DuplicateKey)},
        {[](QString&) -> QString { throw std::runtime_error("socket gone"); }, RuntimeError::InvalidArgument,
         "socket gone"},
    };
    for (const Case& c : cases) {
        testenv::RecordingHttp http;
        http.onGetURLData = c.fetch;
        NewsServer def;
        def.SetBuiltInDescription("http://quotes.example/q?s=");
        def.Ticker = "IBM";
        NewsStories store;
        try {
            def.GetNews(store, &http);
            ADD_FAILURE() << "no error reached the caller";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.source(), "NewsServer::GetNews:");
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), c.description);
        }
        EXPECT_EQ(store.Count(), 0);
    }
}

TEST_F(NewsState, FindKeyMatchesTheKeyInAnyCase)
{
    NewsServer def;
    const QString page = q("\tRecent news\tMon\tDec");
    EXPECT_EQ(def.FindKey(q("RECENT NEWS"), 2, page), q("Dec"));
    EXPECT_EQ(def.FindKey(q("RECENT NEWS"), -1, page), q("n/a"));
    EXPECT_EQ(def.FindKey(q("OLDER NEWS"), 1, page), q("???"));

    // Letters whose capitals are longer (a German sharp s) do not move the
    // cells taken from the page.
    const QString sharpS(12, QChar(0xDF));
    EXPECT_EQ(def.FindKey(q("RECENT NEWS"), 2, q("\t") + sharpS + page), q("Dec"));
    NewsStories store;
    def.SetBuiltInDescription(QString());
    def.Ticker = q("IBM");
    // The headline text keeps its sharp s as it appears on the page; it is not capitalised.
    EXPECT_TRUE(def.ReadHeadlines(store, q("\t") + sharpS + headlineText({{"Dec", "16", "Stra\xc3\x9f" "e news"}})));
    EXPECT_EQ(lines(store), QStringList({q("Stra\xc3\x9f" "e news")}));
}

// ------------------------------------------------------------ the store

TEST_F(NewsState, StoreMembers)
{
    NewsStories store;
    store.Add(story("IBM", "A", "12/16/26"));
    store.Item(1)->setbNew(true);
    store.Add(story("MSFT", "B", "12/15/26"), q("key"));
    // Keys are compared without regard to case, so "KEY" clashes with "key" (error 457) and "Key"
    // finds the entry.
    EXPECT_EQ(modeltest::ErrorOf([&] { store.Add(story("X", "C", ""), q("KEY")); }), 457);
    EXPECT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Item(q("Key"))->NewsLine(), q("B"));
    // Positions start at 1. A position past the end gives error 9, and an unknown key gives error
    // 5.
    EXPECT_EQ(modeltest::ErrorOf([&] { store.Item(3); }), 9);
    EXPECT_EQ(modeltest::ErrorOf([&] { store.Item(q("none")); }), 5);

    // Ticker and headline matches here are exact: "ibm" and "b" are not found. FindStory returns a
    // 1-based position, or 0 when the headline is absent.
    EXPECT_TRUE(store.IsNewsOut(q("IBM")));
    EXPECT_FALSE(store.IsNewsOut(q("ibm")));
    EXPECT_FALSE(store.IsNewsOut(q("MSFT")));
    EXPECT_EQ(store.FindStory(q("B")), 2);
    EXPECT_EQ(store.FindStory(q("b")), 0);

    // The next day the headline is no longer new.
    setToday(QDate(2026, 12, 17));
    // The new flags are worked out again from each date against the changed today.
    store.UpdateNewsOut();
    EXPECT_FALSE(store.IsNewsOut(q("IBM")));

    store.Remove(q("KEY"));
    store.Remove(1);
    EXPECT_EQ(store.Count(), 0);
}

TEST_F(NewsState, PurgeByAge)
{
    // Headlines older than days are removed; with today 2026-12-16 and days 3, 12/13 is kept and
    // 12/12 is removed. Zero removes nothing. Undated headlines stay. Two old headlines next to
    // each other must both go. With 20 days, 11/26 is exactly 20 days old and stays, while 11/25
    // goes.
    struct Case {
        const char* name;
        qint16 days;
        std::vector<const char*> dates;
        QStringList kept;
    } const cases[] = {
        {"four days old goes, three stays", 3, {"12/12/26", "12/13/26"}, {q("1")}},
        {"zero days removes nothing", 0, {"12/01/26", "11/01/26"}, {q("0"), q("1")}},
        {"two old ones in a row", 3, {"12/01/26", "12/02/26", "12/16/26", "12/03/26"}, {q("2")}},
        {"after an undated one", 3, {"12/01/26", "someday", "12/02/26", "12/15/26"}, {q("1"), q("3")}},
        {"across the year", 20, {"11/25/26", "11/26/26"}, {q("1")}},
    };
    for (const Case& c : cases) {
        QFile::remove(newsFile());
        NewsStories store;
        // Each headline's text is its index, so the kept list shows which positions survived.
        for (std::size_t i = 0; i < c.dates.size(); ++i)
            store.Add(story("IBM", QByteArray::number(static_cast<int>(i)).constData(), c.dates[i]));
        store.PurgeNews(c.days);
        EXPECT_EQ(lines(store), c.kept) << c.name;
    }
}

TEST_F(NewsState, HeadlinePageTextOfUnsentHeadlines)
{
    // Only IBM's quote is marked for the pager, so MSFT headlines and headlines with no quote at
    // all (XYZ) are left out of the page.
    auto paged = std::make_shared<Quote>();
    paged->setTicker(q("IBM"));
    paged->setToPager(true);
    g_StockQuotes.Add(paged, q("IBM"));
    auto quiet = std::make_shared<Quote>();
    quiet->setTicker(q("MSFT"));
    g_StockQuotes.Add(quiet, q("MSFT"));

    NewsStories store;
    store.Add(story("IBM", "sent before", "12/16/26", true));
    store.Add(story("MSFT", "not to the pager", "12/16/26"));
    store.Add(story("XYZ", "no quote", "12/16/26"));
    store.Add(story("IBM", "too old", "12/14/26"));
    store.Add(story("IBM", "one", "12/15/26"));
    store.Add(story("ibm", "two", "12/16/26"));
    store.Add(story("IBM", "three", "undated"));

    // A text whose page was not sent leaves its headlines for the next page.
    const QString first = q("<IBM 12/15/26> one\n<ibm 12/16/26> two\n");
    EXPECT_EQ(store.PageMessageString(2), first);
    EXPECT_FALSE(store.Item(5)->Paged());
    // Making the text marks nothing; only MarkPagedNews marks the headlines of the last text made.
    EXPECT_EQ(store.PageMessageString(2), first);
    store.MarkPagedNews();  // the page went out
    EXPECT_TRUE(store.Item(5)->Paged());
    EXPECT_TRUE(store.Item(6)->Paged());
    EXPECT_EQ(store.PageMessageString(0), q("<IBM undated> three\n"));  // one is taken even for 0
    store.MarkPagedNews();
    EXPECT_EQ(store.PageMessageString(5), QString());
    store.MarkPagedNews();  // nothing to mark
    // Headlines that were never put in a text, such as "not to the pager" and "too old", stay
    // unpaged.
    EXPECT_FALSE(store.Item(2)->Paged());
    EXPECT_FALSE(store.Item(4)->Paged());
    EXPECT_TRUE(store.Item(7)->Paged());
}

// ------------------------------------------------------------ news.dat

TEST_F(NewsState, WrittenAndReadBackWithFlags)
{
    {
        NewsStories store;
        // With no file yet, a store starts empty and shows no message.
        EXPECT_EQ(store.Count(), 0);  // no file yet, no message
        auto a = story("IBM", "Today's news \xe2\x80\x93 caf\xc3\xa9", "12/16/26", true);
        a->setbNew(false);  // recomputed from the date on reading
        a->setNewsSource(q("Wire"));
        a->setTime(q("9:30"));
        store.Add(a);
        auto b = story("MSFT", "Yesterday", "12/15/26");
        b->setbNew(true);
        store.Add(b);
        store.Add(story("X", "No date", ""));
    }  // written at release
    EXPECT_EQ(boxes.count(), 0);

    QFile f(newsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // One line per headline, each field separated by a tab, ending with CR LF. The fields are
    // ticker, text, source, new flag, paged flag, date and time. Flags are written as True or
    // False, and non-ASCII letters are written as single Windows-1252 bytes.
    EXPECT_EQ(bytes, QByteArray("IBM\tToday's news \x96 caf\xe9\tWire\tFalse\tTrue\t12/16/26\t9:30\r\n"
                                "MSFT\tYesterday\t\tTrue\tFalse\t12/15/26\t\r\n"
                                "X\tNo date\t\tFalse\tFalse\t\t\r\n"));

    NewsStories back;
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(lines(back), QStringList({q("Today's news \xe2\x80\x93 caf\xc3\xa9"), q("Yesterday"), q("No date")}));
    EXPECT_EQ(back.Item(1)->Ticker(), q("IBM"));
    EXPECT_EQ(back.Item(1)->NewsSource(), q("Wire"));
    EXPECT_EQ(back.Item(1)->Time(), q("9:30"));
    EXPECT_TRUE(back.Item(1)->Paged());
    // A readable date decides the new flag on reading, so the flags written above are overruled in
    // both directions.
    EXPECT_TRUE(back.Item(1)->bNew());   // dated today
    EXPECT_FALSE(back.Item(2)->bNew());  // dated yesterday
    EXPECT_FALSE(back.Item(3)->bNew());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(NewsState, ShortAndOddLines)
{
    QFile f(newsFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Missing fields read as empty text or false. "-1", "1" and "True" read as true, and "yes"
    // reads as false. A lone CR or a lone LF ends a record, the last record needs no line end, and
    // fields after the seventh are ignored.
    f.write("IBM\tTwo fields\r\n"
            "MSFT\tFlags\tsrc\t-1\tyes\tsoon\r"
            "X\tLF only\t\tTrue\t1\t\n"
            "Y\tNo line end\t\tFalse\tTrue\t12/16/26\t\tmore\tfields");
    f.close();
    NewsStories store;
    ASSERT_EQ(store.Count(), 4);
    EXPECT_EQ(store.Item(1)->NewsLine(), q("Two fields"));
    EXPECT_TRUE(store.Item(1)->NewsSource().isEmpty());
    EXPECT_TRUE(store.Item(1)->sDate().isEmpty());
    EXPECT_FALSE(store.Item(1)->bNew() || store.Item(1)->Paged());
    // An unreadable date leaves the stored flag in force.
    EXPECT_TRUE(store.Item(2)->bNew());   // "-1" reads true; "soon" is no date
    EXPECT_FALSE(store.Item(2)->Paged()); // "yes" is no truth value
    EXPECT_EQ(store.Item(2)->sDate(), q("soon"));
    EXPECT_TRUE(store.Item(3)->bNew());
    EXPECT_TRUE(store.Item(3)->Paged());
    EXPECT_EQ(store.Item(4)->NewsLine(), q("No line end"));
    EXPECT_TRUE(store.Item(4)->bNew());   // the date is today's
    EXPECT_EQ(store.Item(4)->Time(), QString());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(NewsState, FailedWriteLeavesThePreviousFileWhole)
{
    const QByteArray before("IBM\tKept\t\tFalse\tFalse\t12/16/26\t\r\n");
    {
        QFile f(newsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    {
        NewsStories store;
        store.Add(story("MSFT", "New", "12/16/26"));
        // The disk takes no more than a few bytes of a file: the new file
        // cannot be written out.
        {
            // With the file size limit at 8 bytes, the new file cannot be written. The limit ends
            // before the checks below read the old file.
            FileSizeLimit limit(8);
            store.WriteNews();
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.prompts().value(0), q("NewsStories::WriteNews: ERROR 57 occurred."));
        QFile f(newsFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        // Error 57 is reported once, and the old news.dat is still whole with no other file left
        // beside it.
        EXPECT_EQ(QDir(g_sAppPath).entryList(QDir::Files), QStringList({q("news.dat")}));
        boxes.clear();
        // With the folder gone, the write made when the store is released fails, and that failure
        // is reported as error 76.
        ASSERT_TRUE(QDir(g_sAppPath).removeRecursively());  // the folder is gone at release
    }
    EXPECT_EQ(boxes.prompts(), QStringList({q("NewsStories::WriteNews: ERROR 76: That path doesn't exist.")}));
}

TEST_F(NewsState, UnreadableFileIsReported)
{
    // news.dat is made a folder, so reading it fails with error 75 and the store stays empty.
    ASSERT_TRUE(QDir(g_sAppPath).mkdir(q("news.dat")));
    {
        NewsStories store;
        EXPECT_EQ(store.Count(), 0);
        EXPECT_EQ(boxes.prompts(), QStringList({q("NewsStories::ReadNews: ERROR 75 occurred.")}));
        boxes.clear();
    }
    // The write made at release fails as well and is reported, and the folder named news.dat is
    // left in place.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.prompts().value(0).startsWith(q("NewsStories::WriteNews: ERROR "))) << boxes.prompts().value(0).toStdString();
    EXPECT_TRUE(QFileInfo(newsFile()).isDir());
}

TEST_F(NewsState, StoreMadeBeforeTheProgramFolderReplacesNoFile)
{
    const QString folder = g_sAppPath;
    const QByteArray before("IBM\tKept\t\tFalse\tFalse\t12/16/26\t\r\n");
    {
        QFile f(newsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    // A store made while the program folder is unset does not write news.dat, even though the
    // folder is set again before the store is released.
    g_sAppPath.clear();
    {
        NewsStories store;
        store.Add(story("MSFT", "Only in memory", "12/16/26"));
        g_sAppPath = folder;
    }
    QFile f(folder + "/news.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
