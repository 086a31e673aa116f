// Failures of reading and writing a document: the previous document and file
// stay as they were.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "PortfolioDocumentFixture.h"

namespace {
// Takes away root's right to write anywhere for as long as it lives (this
// thread only), so that a read-only folder is read-only for root too.
class WithoutFileOverride {
public:
    WithoutFileOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        const unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        reduced[0].effective &= ~drop;
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFileOverride()
    {
        if (m_changed) syscall(SYS_capset, &m_header, m_saved);
    }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};
} // namespace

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
        QString message;
    };
    const Case cases[] = {
        {"a word for a number", 20, 1, "abc", "Type mismatch"},
        {"an integer too large", 27, 3, "40000", "Overflow"},
        {"a word in the group before the logins", 30, 2, "x", "Type mismatch"},
        {"a portfolio count above 50", 6, 2, "51", "Subscript out of range"},
        {"a negative portfolio count", 6, 2, "-1", "Subscript out of range"},
        {"a last modem row past the table", 8, 1, "21", "Subscript out of range"},
        {"a selected modem row past the table", 8, 2, "21", "Subscript out of range"},
        {"a quote service past the table", 1, 5, "13", "Subscript out of range"},
        {"a negative quote service", 1, 5, "-1", "Subscript out of range"},
        {"an entry's quote service past the table", 29, 2, "13", "Subscript out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = base;
        const int line = LineOf(c.group, c.group == 29 ? 3 : 0);
        lines[line][c.field - 1] = c.text;
        const QString bad = modeltest::WriteTempFile("bad.pgr", Join(lines));

        // The document loaded before differs from the bad one everywhere.
        RestoreUpdateStartupValues();
        RestoreGlobalStartupValues();
        g_iConnectionType = 0;
        ASSERT_TRUE(Save(good));
        ASSERT_EQ(Load(good), DocumentLoad::Current);
        g_bDocumentModified = -1;
        const auto before = DocumentValues();
        m_boxes.clear();
        m_view.calls.clear();
        m_http.calls.clear();
        SetDialUpAvailableOverride(false);

        EXPECT_EQ(Load(bad), DocumentLoad::Failed);
        EXPECT_EQ(m_boxes.prompts(), QStringList{c.message});
        ExpectSameValues(before, DocumentValues());
        EXPECT_EQ(g_bDocumentModified, -1);
        EXPECT_EQ(m_view.calls, QStringList());
        EXPECT_EQ(m_http.calls, QStringList());
        SetDialUpAvailableOverride(true);
        SetEveryValue();
    }
}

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
        {"a number too large for a single", [] { g_Portfolio[0].HighLimit = INFINITY; }, "ERROR 6 occurred."},
        {"a portfolio count past the table", [] { g_iPortfolioCount = 51; }, "ERROR 9 occurred."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetEveryValue();
        c.change();
        m_boxes.clear();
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

    // A folder that does not exist.
    m_boxes.clear();
    g_bDocumentModified = -1;
    EXPECT_FALSE(Save(m_dir + "/missing/doc.pgr"));
    EXPECT_EQ(m_boxes.prompts(), QStringList{"ERROR 76: That path doesn't exist."});
    EXPECT_EQ(g_bDocumentModified, -1);

    // A read-only folder (read-only for root too).
    g_iPortfolioCount = 3;
    m_boxes.clear();
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        WithoutFileOverride asUser;
        QFile probe(folder + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            chmod(QFile::encodeName(folder).constData(), 0755);
            GTEST_SKIP() << "cannot make a folder read-only here";
        }
        EXPECT_FALSE(Save(path));
    }
    chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(m_boxes.prompts(), QStringList{"ERROR 75 occurred."});
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_EQ(FileBytes(path), previous);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.pgr"});  // no temporary file left
}

TEST_F(PortfolioDocument, FindFastestIsAlwaysReadAsFalse)
{
    g_bFindFastest = true;
    const QString path = PathOf("f.pgr");
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(Parse(FileBytes(path))[LineOf(22)][1], "#TRUE#");
    EXPECT_EQ(Load(path), DocumentLoad::Current);
    EXPECT_FALSE(g_bFindFastest);
}
