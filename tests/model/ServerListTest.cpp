// server.dat: the quote-service table, and the capability word.
#include <gtest/gtest.h>

#include "ModelFiles.h"
#include "model/ServerFiles.h"
#include "model/UpdateSettings.h"

namespace {

using modeltest::WriteTempFile;

QByteArray ServiceLine(int i)
{
    // Row i holds six fields: name, extra text, ping host, capabilities i + 4, and two empty
    // strings. The capability value differs per row, so a misplaced row shows.
    return QStringLiteral("\"New %1\",\"extra %1\",\"host%1.example\",%2,\"\",\"\"\r\n").arg(i).arg(i + 4).toLatin1();
}

QByteArray ServerDat(int promised, int held)
{
    // The promised count may differ from the rows written, to produce short files and over-large
    // counts.
    QByteArray b = "\"12/01/2026\",\"services\"\r\n" + QByteArray::number(promised) + "\r\n";
    for (int i = 0; i < held; ++i) b += ServiceLine(i);
    return b;
}

class ServerList : public testenv::StartupState {
protected:
    // Every row holds an old service and a login, as after an earlier load.
    void SetUp() override
    {
        // Old values and logins in every row show which rows a load replaced. They also show that
        // logins are never touched.
        StartupState::SetUp();
        for (int i = 0; i < kQuoteServiceRows; ++i) {
            auto& row = g_QuoteServices[i];
            row.Name = QStringLiteral("Old %1").arg(i);
            row.PingHost = QStringLiteral("old%1.example").arg(i);
            row.Capabilities = 1;
            row.Login = QStringLiteral("login%1").arg(i);
            row.Password = QStringLiteral("pw%1").arg(i);
        }
        g_iQuoteServiceCount = kQuoteServiceRows;
        g_sServerListDate = "old date";
    }
};

struct LoadCase {
    const char* what;
    QByteArray bytes;  // null: no file at all
    // Expected results per case: the number of rows replaced, the final service count and date,
    // and the expected message.
    int newRows;       // rows 0 .. newRows-1 hold the file's services, the rest the old ones
    int count;
    QString date;
    QString error;     // the error's own line; empty: no message box
    QString detail;    // where and what, after the file's path
};

// A file that reads through, or that stops at its first fault with a message
// naming the file, the line and field and what is wrong there; what was read
// before the fault stays.
TEST_F(ServerList, LoadsRowsAndReportsFailuresAsTheyCome)
{
    const QString outOfRange = QStringLiteral("ERROR 9 occurred.  Subscript out of range");
    const QString mismatch = QStringLiteral("ERROR 13 occurred.  Type mismatch");
    const QString overflow = QStringLiteral("ERROR 6 occurred.  Overflow");
    const QString corrupted =
        QStringLiteral("ERROR 62: The server.dat file is corrupted.  Please update your server.dat file.");
    const QString countTooLarge = "Line 2, field 1 holds \"14\", but it may only be a number from 0 to 13.";
    const LoadCase cases[] = {
        {"three rows as promised", ServerDat(3, 3), 3, 3, "12/01/2026", "", ""},
        {"no rows", ServerDat(0, 0), 0, 0, "12/01/2026", "", ""},
        {"a negative count reads no row", ServerDat(-1, 2), 0, 0, "12/01/2026", "", ""},
        {"promises 5, holds 3", ServerDat(5, 3), 3, 3, "12/01/2026", corrupted,
         "It ends after line 5, with 3 of the 5 services that line 2 counts."},
        {"promises 14, holds 14", ServerDat(14, 14), 13, 13, "12/01/2026", outOfRange, countTooLarge},
        {"promises 14, holds 13", ServerDat(14, 13), 13, 13, "12/01/2026", outOfRange, countTooLarge},
        {"a row cut in the middle keeps its old values", ServerDat(2, 1) + "\"Half\",\"x\"\r\n", 1, 1,
         "12/01/2026", corrupted, "It ends after line 4, with 1 of the 2 services that line 2 counts."},
        {"capabilities not a number", ServerDat(3, 1) + "\"Bad\",\"x\",\"h\",abc,\"\",\"\"\r\n", 1, 1, "12/01/2026",
         mismatch, "Line 4, field 4 should be a number, but it holds \"abc\"."},
        {"capabilities too large", ServerDat(3, 2) + "\"Big\",\"x\",\"h\", 40000 ,\"\",\"\"\r\n", 2, 2, "12/01/2026",
         overflow, "Line 5, field 4 holds the number \"40000\", which is too large for it."},
        {"count not a number", "\"d\",\"x\"\r\nmany\r\n", 0, kQuoteServiceRows, "d", mismatch,
         "Line 2, field 1 should be a number, but it holds \"many\"."},
        {"count too large for a number", "\"d\",\"x\"\r\n70000\r\n", 0, kQuoteServiceRows, "d", overflow,
         "Line 2, field 1 holds the number \"70000\", which is too large for it."},
        {"header only", "\"d\"\r\n", 0, kQuoteServiceRows, "d", corrupted,
         "It ends after line 1, before the number of services."},
        {"an empty file", "", 0, kQuoteServiceRows, "old date", corrupted, "It is empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const QString path = WriteTempFile("server.dat", c.bytes);
        testenv::ScriptedBoxes boxes;
        LoadServerList(path);
        EXPECT_EQ(boxes.prompts(),
                  c.error.isEmpty() ? QStringList() : QStringList{modeltest::ServerFileMessage(c.error, path, c.detail)});
        // Every message box shown carries only an OK button.
        for (const auto& r : boxes.asked()) EXPECT_EQ(r.style, vbOKOnly);
        EXPECT_EQ(g_iQuoteServiceCount, c.count);
        EXPECT_EQ(g_sServerListDate, c.date);
        for (int i = 0; i < kQuoteServiceRows; ++i) {
            SCOPED_TRACE(i);
            const auto& row = g_QuoteServices[i];
            if (i < c.newRows) {
                EXPECT_EQ(row.Name, QStringLiteral("New %1").arg(i));
                EXPECT_EQ(row.ExtraText, QStringLiteral("extra %1").arg(i));
                EXPECT_EQ(row.PingHost, QStringLiteral("host%1.example").arg(i));
                EXPECT_EQ(row.Capabilities, i + 4);
            } else {
                EXPECT_EQ(row.Name, QStringLiteral("Old %1").arg(i));
                EXPECT_EQ(row.PingHost, QStringLiteral("old%1.example").arg(i));
                EXPECT_EQ(row.Capabilities, 1);
            }
            // server.dat never touches the logins.
            EXPECT_EQ(row.Login, QStringLiteral("login%1").arg(i));
            EXPECT_EQ(row.Password, QStringLiteral("pw%1").arg(i));
        }
    }
}

TEST_F(ServerList, FieldsMayStandOnAnyLine)
{
    // One field per line, blanks before numbers, LF line ends, a 1252 byte in a name.
    const QString path = WriteTempFile("server.dat",
                                       "\"d\"\n\"x\"\n 1\n\"Caf\xE9 Quotes\"\n\"e\"\n\"h.example\"\n  12 \n\"\"\n\"\"\n");
    testenv::ScriptedBoxes boxes;
    LoadServerList(path);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(g_iQuoteServiceCount, 1);
    EXPECT_EQ(g_QuoteServices[0].Name, QString::fromUtf8("Caf\xC3\xA9 Quotes"));
    EXPECT_EQ(g_QuoteServices[0].ExtraText, "e");
    EXPECT_EQ(g_QuoteServices[0].PingHost, "h.example");
    EXPECT_EQ(g_QuoteServices[0].Capabilities, 12);
}

// A file that cannot be opened leaves the table as it was; the message names it.
TEST_F(ServerList, AFileThatCannotBeOpenedIsNamed)
{
    // Four ways to fail opening the file: a missing file, a missing folder, a path below a plain
    // file, and a folder given as the file. Each leaves the count, date and rows as SetUp left
    // them.
    const QString dir = testenv::MakeTempDir();
    const QString plainFile = WriteTempFile("plain.txt", "not a folder");
    struct Case {
        QString path;
        QString error;
        QString why;
    } cases[] = {
        {dir + "/server.dat", "ERROR 53: The server.dat file doesn't exist.", "it does not exist."},
        {dir + "/gone/server.dat", "ERROR 76: That path doesn't exist.", "its folder does not exist."},
        {plainFile + "/server.dat", "ERROR 76: That path doesn't exist.", "its folder does not exist."},
        {dir, "ERROR 75 occurred.  Path/File access error", "it is a folder, or you are not allowed to read it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        SetUp();
        testenv::ScriptedBoxes boxes;
        LoadServerList(c.path);
        EXPECT_EQ(boxes.prompts(), QStringList{modeltest::ServerFileAccessMessage(c.error, c.path, c.why)});
        EXPECT_EQ(g_iQuoteServiceCount, kQuoteServiceRows);
        EXPECT_EQ(g_sServerListDate, "old date");
        EXPECT_EQ(g_QuoteServices[0].Name, "Old 0");
    }
}

// The table pins the six flags the decoder gives for each word.
TEST(DecodeServerCapabilities, DecodesEveryWordAsDocumented)
{
    struct Expect {
        bool incompatible, stocks, options, futures, funds, login;
    };
    struct Case {
        qint16 mask;
        Expect e;
    } cases[] = {
        {0, {false, false, false, false, false, false}},
        {1, {false, true, false, false, false, false}},
        {2, {false, true, true, false, false, false}},
        {3, {false, false, false, false, false, false}},
        {12, {false, true, true, false, false, false}},
        {92, {false, true, true, true, false, true}},
        {132, {true, true, false, false, false, false}},
        {300, {true, true, true, false, true, false}},
    };
    // Every flag is assigned, whatever the caller passed in.
    for (bool preset : {false, true}) {
        // Running every case with all flags preset true and then false shows that each flag is
        // written, not just set.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mask);
            bool inc = preset, st = preset, op = preset, fu = preset, mf = preset, lg = preset;
            DecodeServerCapabilities(c.mask, inc, st, op, fu, mf, lg);
            EXPECT_EQ(inc, c.e.incompatible);
            EXPECT_EQ(st, c.e.stocks);
            EXPECT_EQ(op, c.e.options);
            EXPECT_EQ(fu, c.e.futures);
            EXPECT_EQ(mf, c.e.funds);
            EXPECT_EQ(lg, c.e.login);
        }
    }
    // A negative word leaves all six as they were.
    bool flags[6] = {true, false, true, false, true, false};
    // -1 leaves every flag at its preset, whichever value that is.
    DecodeServerCapabilities(-1, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5]);
    EXPECT_TRUE(flags[0] && !flags[1] && flags[2] && !flags[3] && flags[4] && !flags[5]);
}

} // namespace
