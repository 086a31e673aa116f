// Failures of reading and writing a document: the previous document and file
// stay as they were.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <random>

#include "PortfolioDocumentFixture.h"

namespace {
// Takes away root's right to write anywhere for as long as it lives (this
// thread only), so that a read-only folder is read-only for root too.
class WithoutFileOverride {
public:
    // Reads this thread's capability sets with the version 3 header, which fills two data words.
    // Bits below 32, such as CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, sit in the first word, so
    // only reduced[0] is changed. If capget fails, nothing is changed and the destructor does
    // nothing.
    WithoutFileOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        const unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        reduced[0].effective &= ~drop;
        // m_changed is true only when capset succeeded, so the destructor puts back only sets it
        // really changed. The permitted set is left as it was, which is what lets the saved
        // effective set be raised again.
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFileOverride()
    {
        if (m_changed) syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Version 3 with pid 0 names the calling thread. The header is kept as a member because the
    // destructor's capset needs it again.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};
} // namespace

// For each case, one field of a fully saved document is replaced by text that field cannot hold.
// Loading that file must fail with a message naming the line and field, and the document loaded
// before must stay as it was.
TEST_F(PortfolioDocument, AValueThatDoesNotConvertLeavesThePreviousDocumentLoaded)
{
    SetEveryValue();
    const QString good = PathOf("good.pgr");
    ASSERT_TRUE(Save(good));
    const auto base = Parse(FileBytes(good));

    struct Case {
        const char* what;
        int group;
        int field;
        QString text;
        QString why;  // after "Line n, field m"
    };
    const Case cases[] = {
        {"a word for a number", 20, 1, "abc", " should be a number, but it holds \"abc\"."},
        {"an integer too large", 27, 3, "40000", " holds the number \"40000\", which is too large for it."},
        {"a word in the group before the logins", 30, 2, "x", " should be a number, but it holds \"x\"."},
        {"a word for a truth", 21, 2, "yes", " should be #TRUE# or #FALSE#, but it holds \"yes\"."},
        {"a portfolio count above 50", 6, 2, "51", " holds \"51\", but it may only be a number from 0 to 50."},
        {"a negative portfolio count", 6, 2, "-1", " holds \"-1\", but it may only be a number from 0 to 50."},
        {"a last modem row past the table", 8, 1, "21", " holds \"21\", but it may only be a number from 0 to 20."},
        {"a selected modem row past the table", 8, 2, "21", " holds \"21\", but it may only be a number from 0 to 20."},
        {"a quote service past the table", 1, 5, "13", " holds \"13\", but it may only be a number from 0 to 12."},
        {"a negative quote service", 1, 5, "-1", " holds \"-1\", but it may only be a number from 0 to 12."},
        {"an entry's quote service past the table", 29, 2, "13", " holds \"13\", but it may only be a number from 0 to 12."},
        {"control characters, cut short", 2, 3, QString("\x01\x1f") + QString(30, 'z'),
         " should be a number, but it holds \"??zzzzzzzzzzzzzzzzzzzzzz...\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an unchanged copy of the parsed good lines, so each file has
        // exactly one bad field.
        auto lines = base;
        // Group 29 has one line per entry, and row 3 puts the bad value three lines into that
        // group. The line in the message must therefore follow the row, not only the group's first
        // line.
        const int line = LineOf(c.group, c.group == 29 ? 3 : 0);
        // Fields in the message count from 1 and the parsed list counts from 0, so field 1 is
        // lines[line][0].
        lines[line][c.field - 1] = c.text;
        const QString bad = modeltest::WriteTempFile("bad.pgr", Join(lines));

        // The document loaded before differs from the bad one everywhere.
        RestoreUpdateStartupValues();
        RestoreGlobalStartupValues();
        // With connection type 0 and dial-up made unavailable just before the bad load, a load
        // that went on would switch to a direct connection. That switch would then show in the
        // compared values.
        g_iConnectionType = 0;
        ASSERT_TRUE(Save(good));
        ASSERT_EQ(Load(good), DocumentLoad::Current);
        // The changed flag is set to -1 only after the good load, so the failed load must leave it
        // set.
        g_bDocumentModified = -1;
        const auto before = DocumentValues();
        m_boxes.clear();
        m_view.calls.clear();
        m_http.calls.clear();
        SetDialUpAvailableOverride(false);

        EXPECT_EQ(Load(bad), DocumentLoad::Failed);
        EXPECT_EQ(m_boxes.prompts(),
                  QStringList{DamagedMessage(bad, QString("Line %1, field %2").arg(line + 1).arg(c.field) + c.why)});
        ExpectSameValues(before, DocumentValues());
        EXPECT_EQ(g_bDocumentModified, -1);
        EXPECT_EQ(m_view.calls, QStringList());
        EXPECT_EQ(m_http.calls, QStringList());
        SetDialUpAvailableOverride(true);
        SetEveryValue();
    }
}

// Each file is written as "bad document.pgr", a name with a space, and loaded over an open
// document that differs from it. A failed load must leave that document, its changed flag, the
// window and the HTTP client untouched.
TEST_F(PortfolioDocument, ADamagedFileIsRefusedNamingItAndTheOpenDocumentStays)
{
    SetEveryValue();
    const QByteArray full = SavedDocument("full.pgr");
    const auto lines = Parse(full);
    // A document that stops after the first field of a line (0-based), without a line end.
    auto cutInside = [&](int line) {
        auto l = lines.mid(0, line + 1);
        l.last() = l.last().mid(0, 1);
        QByteArray bytes = Join(l);
        bytes.chop(2);  // no line end after the last field
        return bytes;
    };
    // The generator is seeded with 23, so every run writes the same 3000 bytes. Only the start of
    // the message is checked for them, because the stated reason depends on those bytes.
    QByteArray noise(3000, '\0');
    std::mt19937 random(23);
    for (char& b : noise) b = static_cast<char>(random() & 0xFF);
    const QString beforeVersion = "It ends after line %1, before the line that names the program version that wrote it.";
    const QString incomplete = "It ends after line %1, before the document is complete.";

    struct Case {
        const char* what;
        QByteArray bytes;
        QString why;        // the message after the file name; "" for any reason of a damaged file
        bool damaged = true;
    };
    // Only the empty file is reported as unreadable rather than damaged. The line numbers in the
    // expected reasons come from LineOf, so they follow the current group layout.
    const Case cases[] = {
        {"an empty file", "", "it is empty, so it is not a portfolio document.", false},
        {"random bytes", noise, ""},
        {"a text file", "Dear Pat,\r\nthe meeting is at noon.\r\n", beforeVersion.arg(2)},
        {"a bad number field", Join(lines.mid(0, 1)) + "1,2,x,4\r\n", "Line 2, field 3 should be a number, but it holds \"x\"."},
        {"this version's document ending before its version line", DocumentUpTo(full, 8), beforeVersion.arg(LineOf(9))},
        {"... and inside a ticker line", cutInside(LineOf(7)), beforeVersion.arg(LineOf(7) + 1)},
        {"... ending after its version line", DocumentUpTo(full, 13), incomplete.arg(LineOf(14))},
        {"... ending after the proxy port", DocumentUpTo(full, 28), incomplete.arg(LineOf(29))},
        {"... ending before its last line", DocumentUpTo(full, 30) + Join(lines.mid(LineOf(31), 11)),
         incomplete.arg(LineOf(31) + 11)},
        {"... ending inside its last line", cutInside(LineOf(31) + 11).chopped(3), incomplete.arg(LineOf(31) + 12)},
        {"a later version's document ending early", WithVersion(DocumentUpTo(full, 28), "2.1.0040"),
         incomplete.arg(LineOf(29))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = modeltest::WriteTempFile("bad document.pgr", c.bytes);
        // The open document differs from the bad one everywhere it could.
        RestoreUpdateStartupValues();
        RestoreGlobalStartupValues();
        // The open document differs from the bad ones in its entry count, its first ticker and its
        // quote service password.
        g_iPortfolioCount = 2;
        g_Portfolio[0].Ticker = "OPEN";
        g_sQSPassword = "open password";
        ASSERT_TRUE(Save(PathOf("open.pgr")));
        ASSERT_EQ(Load(PathOf("open.pgr")), DocumentLoad::Current);
        // Each bad file is loaded once with the changed flag clear and once with it set, and the
        // flag must come back unchanged both times.
        for (qint16 modified : {qint16(0), qint16(-1)}) {
            g_bDocumentModified = modified;
            const auto before = DocumentValues();
            m_boxes.clear();
            m_view.calls.clear();
            m_http.calls.clear();

            EXPECT_EQ(Load(bad), DocumentLoad::Failed);
            // A failed load shows exactly one message box.
            EXPECT_EQ(m_boxes.count(), 1);
            const QString prompt = m_boxes.prompts().value(0);
            // An empty reason accepts any damaged-file reason, so only the common beginning of the
            // message is compared.
            if (c.why.isEmpty())
                EXPECT_TRUE(prompt.startsWith(DamagedMessage(bad, ""))) << qPrintable(prompt);
            else
                EXPECT_EQ(prompt, c.damaged ? DamagedMessage(bad, c.why) : CannotReadMessage(bad, c.why));
            ExpectSameValues(before, DocumentValues());
            EXPECT_EQ(g_sQSPassword, "open password");
            EXPECT_EQ(g_bDocumentModified, modified);
            EXPECT_EQ(m_view.calls, QStringList());
            EXPECT_EQ(m_http.calls, QStringList());
        }
    }
}

// Each failing save must show one message, leave the file's previous bytes in place and keep the
// changed flag as it was.
TEST_F(PortfolioDocument, FailedSavesLeaveThePreviousFileAndTheChangedFlag)
{
    const QString folder = m_dir + "/locked";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/doc.pgr";
    SetEveryValue();
    ASSERT_TRUE(Save(path));
    const QByteArray previous = FileBytes(path);
    // Readable by its owner only.
    struct stat st {};
    // The saved document can be read and written only by its owner, which is mode 0600.
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    g_sPOPServer = "changed.example.com";
    struct Case {
        const char* what;
        std::function<void()> change;
        QString message;
    };
    const Case cases[] = {
        {"a double quote in a text", [] { g_sSMTPFrom = "\"Me\" <me@example.com>"; },
         "The text \"Me\" <me@example.com> holds a character that a document cannot store (a double quote, or a "
         "character outside the Western European character set). Change it and save again."},
        {"a character without a Windows-1252 byte", [] { g_Portfolio[3].Ticker = "\u03a9MEGA"; },
         "The text \u03a9MEGA holds a character that a document cannot store (a double quote, or a character outside "
         "the Western European character set). Change it and save again."},
        {"a password character past the scrambling's limit", [] { g_sRASPassword = QString("pw") + QChar(0xFD); },
         "The dial-up password holds a character that a document cannot store. Change the password and save again."},
        {"a password character that scrambles into a double quote", [] { g_sPOPPassword = QString("a") + QChar(31); },
         "The mailbox password holds a character that a document cannot store. Change the password and save again."},
        {"a login slot's password", [] { g_QuoteServices[4].Password = "\u4e2d"; },
         "The password of the quote service 4 holds a character that a document cannot store. Change the password "
         "and save again."},
        {"a number too large for a single", [] { g_Portfolio[0].HighLimit = INFINITY; },
         SaveFailedMessage("ERROR 6 occurred.", path, "a number of the document is too large to be stored.")},
        {"a portfolio count past the table", [] { g_iPortfolioCount = 51; },
         SaveFailedMessage("ERROR 9 occurred.", path, "a count or position of the document lies outside its list.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every value is set afresh before one change makes the save fail, so each message names
        // only that field.
        SetEveryValue();
        c.change();
        m_boxes.clear();
        // There are two saves per case, one with the flag set and one with it clear. Each shows
        // the message, so two identical prompts are expected.
        for (qint16 flag : {qint16(-1), qint16(0)}) {
            g_bDocumentModified = flag;
            EXPECT_FALSE(Save(path));
            EXPECT_EQ(g_bDocumentModified, flag);
        }
        EXPECT_EQ(m_boxes.prompts(), (QStringList{c.message, c.message}));
        EXPECT_EQ(FileBytes(path), previous);
        // The secret itself never appears in a message.
        for (const QString& p : m_boxes.prompts()) EXPECT_FALSE(p.contains("pw"));
    }
    SetEveryValue();

    // A folder that does not exist, and a file where the folder should be.
    const QString plainFile = PathOf("plain.txt");
    ASSERT_TRUE(Save(plainFile));
    for (const QString& target : {m_dir + "/missing/doc.pgr", plainFile + "/doc.pgr"}) {
        SCOPED_TRACE(qPrintable(target));
        m_boxes.clear();
        g_bDocumentModified = -1;
        EXPECT_FALSE(Save(target));
        EXPECT_EQ(m_boxes.prompts(), QStringList{SaveFailedMessage("ERROR 76: That path doesn't exist.", target,
                                                                   "its folder does not exist.")});
        EXPECT_EQ(g_bDocumentModified, -1);
    }

    // A read-only folder (read-only for root too).
    g_iPortfolioCount = 3;
    m_boxes.clear();
    // Mode 0555 takes the write right away from everyone, so no new file can be created in the
    // folder.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        // With CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH out of the effective set, a test run as
        // root also obeys the folder's mode. The set comes back when asUser leaves scope.
        WithoutFileOverride asUser;
        QFile probe(folder + "/probe");
        // If a probe file can still be created, the folder is not read-only for this process. The
        // mode is then put back and the test is skipped instead of failing.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            chmod(QFile::encodeName(folder).constData(), 0755);
            GTEST_SKIP() << "cannot make a folder read-only here";
        }
        EXPECT_FALSE(Save(path));
    }
    // The write right is restored outside the scope, after the capabilities have returned, so
    // later steps can write in the folder again.
    chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(m_boxes.prompts(), QStringList{SaveFailedMessage("ERROR 75 occurred.", path,
                                                               "it is a folder, or you are not allowed to write in its folder.")});
    // The flag was last set to -1 in the missing-folder loop, and the failed save must keep it.
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_EQ(FileBytes(path), previous);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.pgr"});  // no temporary file left
}

// The saver writes the flag as it is set, but the reader always sets it false. A saved true
// therefore comes back false.
TEST_F(PortfolioDocument, FindFastestIsAlwaysReadAsFalse)
{
    g_bFindFastest = true;
    const QString path = PathOf("f.pgr");
    ASSERT_TRUE(Save(path));
    // Index 1 is field 2 of group 22's line, which holds this flag.
    EXPECT_EQ(Parse(FileBytes(path))[LineOf(22)][1], "#TRUE#");
    EXPECT_EQ(Load(path), DocumentLoad::Current);
    EXPECT_FALSE(g_bFindFastest);
}
