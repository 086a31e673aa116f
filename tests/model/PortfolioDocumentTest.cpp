// The portfolio document: writing and reading every setting, older
// documents, the load-time rules and the failures of both directions.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "HTTP/_CHTTP.h"
#include "ModelFiles.h"
#include "common/Ansi.h"
#include "common/General.h"
#include "common/TextBox.h"
#include "model/DocumentFields.h"
#include "model/DocumentView.h"
#include "model/Global.h"
#include "model/PortfolioDocument.h"
#include "model/TextHelpers.h"
#include "model/Update.h"
#include "platform/DialUp.h"

// Readable failure output.
inline void PrintTo(DocumentLoad r, std::ostream* os)
{
    // Names are picked by the enum's underlying value, so this list must follow DocumentLoad's
    // declaration order. gtest uses this PrintTo overload in failure messages.
    const char* names[] = {"Current", "Older", "Missing", "Failed"};
    *os << names[static_cast<int>(r)];
}

namespace {

// The exact prompt shown when a dial-up document meets a machine without dial-up.
const QString kDialUpMessage = "CIRAS.OCX is missing or not registered.  Microsoft RAS or dial-up networking must be "
                               "installed on PC to initiate a dial-up connection.";
// The exact prompt shown when a document ends before its last group.
const QString kOlderMessage = "Your data file is an older version.  Saving this file will convert it to the new version.";

// ------------------------------------------------------------------ fakes

// Records what the document load sets on the HTTP client.
class RecordingHTTP : public _CHTTP {
public:
    // Each proxy setter call, stored as "Name=value" in call order. Every other member does
    // nothing and returns an empty or zero value.
    QStringList calls;

    // Reference counting does nothing, since the fixture holds this object as a member.
    unsigned long AddRef() override { return 1; }
    unsigned long Release() override { return 1; }
    void setRemotePath(const QString&) override {}
    QString RemotePath() const override { return {}; }
    void setHostAddress(const QString&) override {}
    QString HostAddress() const override { return {}; }
    void setEnableRedirection(bool) override {}
    bool EnableRedirection() const override { return false; }
    void setEnableCookies(bool) override {}
    bool EnableCookies() const override { return false; }
    void setURL(const QString&) override {}
    QString URL() const override { return {}; }
    void setHTTPHeader(const QString&) override {}
    QString HTTPHeader() const override { return {}; }
    void setPassword(const QString&) override {}
    QString Password() const override { return {}; }
    QString HostName() const override { return {}; }
    void setUsername(const QString&) override {}
    QString Username() const override { return {}; }
    void setLogFilePath(const QString&) override {}
    QString LogFilePath() const override { return {}; }
    void setLogFileName(const QString&) override {}
    QString LogFileName() const override { return {}; }
    void setLogFileEnable(bool) override {}
    bool LogFileEnable() const override { return false; }
    // The bool is recorded as 1 or 0, which is why the expectations read "UseProxy=1".
    void setUseProxy(bool v) override { calls << QString("UseProxy=%1").arg(v); }
    bool UseProxy() const override { return false; }
    void setCancelFlag(bool) override {}
    bool CancelFlag() const override { return false; }
    void setHTTPPort(int v) override { calls << QString("HTTPPort=%1").arg(v); }
    int HTTPPort() const override { return 0; }
    void setProxyServerName(const QString& v) override { calls << "ProxyServerName=" + v; }
    QString ProxyServerName() const override { return {}; }
    void setProxyAddress(const QString& v) override { calls << "ProxyAddress=" + v; }
    QString ProxyAddress() const override { return {}; }
    void setHTTPTimeout(qint16) override {}
    qint16 HTTPTimeout() const override { return 0; }
    QString RemoveStringBetween(const QString&, const QString&, const QString&, std::optional<bool>,
                                std::optional<bool>) override
    {
        return {};
    }
    QString Strip_HTML(const QString&) override { return {}; }
    QString Strip_All_HTML(const QString&) override { return {}; }
    QString GetHeader(const QString&) override { return {}; }
    QString GetLastModifiedDate(const QString&) override { return {}; }
    QString GetURLData(QString&) override { return {}; }
    void ShowTerminal() override {}
    QMetaObject::Connection OnHTTPError(QObject*, std::function<void(const QString&)>) override { return {}; }
};

// Records what the load asks of the main window.
class RecordingView : public DocumentView {
public:
    // Each call the load makes on the main window, stored as a short phrase in call order.
    QStringList calls;
    void SetDocumentCaption(const QString& caption) override { calls << "caption " + caption; }
    void EnableDocumentMenus(bool mailMenus) override { calls << QString("menus mail=%1").arg(mailMenus); }
    void LoadQuoteViewer() override { calls << "viewer"; }
    void UpdateSettings() override { calls << "panel"; }
};

// Takes away root's right to write anywhere for as long as it lives (this
// thread only), so that a read-only folder is read-only for root too.
class WithoutFileOverride {
public:
    WithoutFileOverride()
    {
        // Reads this thread's capability sets; a pid of 0 in the header means the caller. If the
        // read fails nothing is changed, and the destructor does nothing.
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Both capabilities are numbered below 32, so they sit in the first of the two 32-bit
        // words. Only the effective set is cleared and the permitted set is kept, so the saved
        // sets can be put back.
        const unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        reduced[0].effective &= ~drop;
        // Set only when capset succeeds, which is what the destructor checks before restoring.
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFileOverride()
    {
        if (m_changed) syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Version 3 of the header uses two data structs, one per 32-bit word of capability bits.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// ------------------------------------------------------------------ helpers

int TableRows(GroupRows rows)
{
    // The full size of each table regardless of the counts, unlike GroupLineCount, which gives the
    // rows in use.
    switch (rows) {
    case GroupRows::PerEntry: return kPortfolioSlots;
    case GroupRows::PerModem: return kModemRows;
    case GroupRows::PerLoginSlot: return kQuoteServiceLoginSlots;
    // Single-row groups.
    default: return 1;
    }
}

// Every value the document holds, row by row ("g_sQSLogin[0]" -> value), for the rows in use.
QMap<QString, QString> DocumentValues()
{
    // Keys read "group.field variable[row]", for example "1.2 g_sQSPassword[0]". QMap keeps keys
    // sorted, so two maps compare key by key whatever order they were filled in.
    QMap<QString, QString> values;
    for (const auto& f : DocumentFields()) {
        // The version text and reserved fields hold no setting and are left out.
        if (f.kind == FieldKind::VersionText || f.kind == FieldKind::Reserved) continue;
        for (int row = 0; row < GroupLineCount(f.rows); ++row)
            values[QString("%1.%2 %3[%4]").arg(f.group).arg(f.field).arg(f.variable).arg(row)] = modeltest::ShowFieldValue(GetFieldValue(f, row));
    }
    return values;
}

void ExpectSameValues(const QMap<QString, QString>& expected, const QMap<QString, QString>& actual)
{
    // The key lists are compared first, so a row present in only one map fails here. Each value is
    // then compared with its key named; a key missing from actual reads as an empty string.
    EXPECT_EQ(expected.keys(), actual.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << qPrintable(it.key());
}

// Password characters up to the highest byte the scrambling can store (252),
// none of them one that would scramble into a double quote.
QString PasswordOf(int n)
{
    // The caller passes n % 20, so n runs from 0 to 19. The codes are then 33..52, 128..147,
    // 200..219, 252, the blank and 0xE9. None is 31 and none is above 252. Scrambling adds three
    // to each code ("sz" holds "pw"), so 252 becomes 255, the largest byte, while 31 would become
    // 34, a double quote.
    QString pw;
    for (int code : {33 + n, 128 + n, 200 + n % 40, 252, 32, 0xE9}) pw += ansi::CharOf(static_cast<unsigned char>(code));
    return pw;
}

// Sets every setting, 50 entries, all 21 modem rows and the 12 login slots to
// distinct values other than the start-up ones.
void SetEveryValue()
{
    // Twelve floats, among them the largest finite single, the smallest denormal and 2^24, so the
    // round trip covers the edges of single precision.
    const float singles[] = {-1.5e-38f, 3.4028235e38f, 1.4e-45f, -123.456f, 1.0000001f, 0.1f, 16777216.0f,
                             -0.0001f,  98765.43f,     7.0e-20f, 2.5e30f,   -3.3333333f};
    // n counts every row of every field, so each row gets its own value.
    int n = 0;
    g_iPortfolioCount = kMaxPortfolioEntries;
    g_iLastModem = kModemRows - 1;
    for (const auto& f : DocumentFields()) {
        // Every row of each table is set, including rows past the counts, because TableRows
        // ignores the counts.
        for (int row = 0; row < TableRows(f.rows); ++row, ++n) {
            FieldValue v;
            switch (f.kind) {
            case FieldKind::Text: v = QString(" %1 %2,%3 caf\u00e9 \u20ac").arg(f.variable).arg(row).arg(n); break;
            case FieldKind::ScrambledText: v = PasswordOf(n % 20); break;
            case FieldKind::FixedText25: v = QString("PagerUser-ABCDEFGHIJKLMNO"); break;
            // Odd n gives a negative value and even n a positive one, each at least 3 away from
            // zero. For example, n = 4 gives 7 and n = 5 gives -8.
            case FieldKind::Integer: v = qint16(n % 2 ? -(n % 30000) - 3 : n % 30000 + 3); break;
            // n = 1 gives -1999999999 and n = 2 gives 1999999998, both near the ends of the 32-bit
            // range.
            case FieldKind::Long: v = qint32(n % 2 ? -2000000000 + n : 2000000000 - n); break;
            // Odd rows flip the sign, so neighbouring rows differ.
            case FieldKind::Single: v = singles[n % std::size(singles)] * (row % 2 ? -1.0f : 1.0f); break;
            case FieldKind::Flag: v = qint16(-1); break;
            case FieldKind::Truth: v = true; break;
            // The version text and reserved kinds land here and are left as they are.
            default: continue;
            }
            SetFieldValue(f, v, row);
        }
    }
    // The loop wrote arbitrary numbers into fields that a load checks against their tables, and
    // the name is set to exactly 25 characters. The lines that follow restore values a load
    // accepts.
    g_sPagerUserName = "PagerUser-ABCDEFGHIJKLMNO";
    g_iPortfolioCount = kMaxPortfolioEntries;
    g_iLastModem = kModemRows - 1;
    g_iModemIndex = 13;
    g_iQuoteService = 7;
    // Each entry gets 1..12 in turn (slot 13 gets 2), all inside the quote-service table.
    for (int i = 0; i < kPortfolioSlots; ++i) g_Portfolio[i].ServerID = qint16(i % 12 + 1);
    g_iQSStopBits = 1;
    g_iPagerStopBits = 1;
    // Set false because the reader always makes it false.
    g_bFindFastest = false;  // the reader always makes it false
    // Type 2 loads unchanged whether or not dial-up is available.
    g_iConnectionType = 2;
    // The highest port number, which the load pushes to the HTTP client.
    g_sProxyPort = "65535";
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a marker rather than empty bytes, so it can never match
    // an empty expectation.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool Save(const QString& path)
{
    // Every save in these tests comes through here, with the quote-service password scrambled by
    // ScrambleText.
    return SavePortfolioFile(path, ScrambleText(g_sQSPassword));
}

// The lines of a document and their fields (commas inside double quotes kept).
QList<QStringList> Parse(const QByteArray& bytes)
{
    // Fields keep their double quotes, and a comma inside quotes stays in its field:
    // "\"2400,E,7,1\",3" gives two fields. An empty line gives one empty field.
    QList<QStringList> lines;
    QStringList all = ansi::Decode(bytes).split("\r\n");
    // The final CR LF leaves an empty piece after the split, which is checked and dropped.
    EXPECT_EQ(all.last(), "") << "the document ends with CR LF";
    all.removeLast();
    for (const QString& line : all) {
        QStringList fields;
        QString cur;
        bool quoted = false;
        for (QChar c : line) {
            // The quote switches the state before the comma test and is still added to the field
            // below.
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) {
                fields << cur;
                cur.clear();
            } else {
                cur += c;
            }
        }
        fields << cur;
        lines << fields;
    }
    return lines;
}

QByteArray Join(const QList<QStringList>& lines)
{
    // The reverse of Parse: the fields are joined by commas, each line ends in CR LF, and the text
    // is encoded back to bytes.
    QString text;
    for (const auto& l : lines) text += l.join(",") + "\r\n";
    return ansi::Encode(text);
}

// The line on which a group's row stands, from the rows every group has now.
int LineOf(int group, int row = 0)
{
    // Relies on each group's fields standing together in DocumentFields; a group's first field
    // adds that group's line count, using the counts as they are now. With 2 entries, group 7
    // takes two lines, so group 8 starts two lines after it. Returns -1 for a group not in the
    // table.
    int line = 0;
    int seen = 0;
    for (const auto& f : DocumentFields()) {
        if (f.group == seen) continue;
        seen = f.group;
        if (f.group == group) return line + row;
        line += GroupLineCount(f.rows);
    }
    return -1;
}

// The first lines of a document, up to and including the given group.
QByteArray DocumentUpTo(const QByteArray& bytes, int lastGroup)
{
    // Keeps every line before the first line of the next group. The counts must match those the
    // bytes were written with, because LineOf reads them.
    const auto lines = Parse(bytes);
    return Join(lines.mid(0, LineOf(lastGroup + 1)));
}

class PortfolioDocument : public modeltest::StartupState {
protected:
    void SetUp() override
    {
        // Dial-up is reported available unless a test says otherwise. The load reaches the fake
        // HTTP client and main window through g_HTTP and SetDocumentView.
        StartupState::SetUp();
        m_dir = testenv::MakeTempDir();
        SetDialUpAvailableOverride(true);
        g_HTTP = &m_http;
        SetDocumentView(&m_view);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so no later test sees the fakes.
        SetDocumentView(nullptr);
        g_HTTP = nullptr;
        SetDialUpAvailableOverride(std::nullopt);
        StartupState::TearDown();
    }
    QString PathOf(const QString& name) const { return m_dir + "/" + name; }

    // Saves the values as they are and returns the document's bytes.
    QByteArray SavedDocument(const QString& name = "doc.pgr")
    {
        // EXPECT rather than ASSERT, because this function returns a value; a failed save shows up
        // as "<unreadable>" or as an older file.
        EXPECT_TRUE(Save(PathOf(name)));
        return FileBytes(PathOf(name));
    }

    DocumentLoad Load(const QString& path)
    {
        // The document path global is set to the file before it is read.
        g_sDocumentPath = path;
        return LoadPortfolioFile(path);
    }

    QString m_dir;
    testenv::ScriptedBoxes m_boxes;
    RecordingHTTP m_http;
    RecordingView m_view;
};

// ------------------------------------------------------------------ round trip and placement

TEST_F(PortfolioDocument, EverySettingSurvivesARoundTripByteForByte)
{
    // The counts are raised before the start-up snapshot, so both maps list every entry and modem
    // row and carry the same keys.
    g_iPortfolioCount = kMaxPortfolioEntries;
    g_iLastModem = kModemRows - 1;
    const QMap<QString, QString> startup = DocumentValues();
    SetEveryValue();
    const QMap<QString, QString> written = DocumentValues();
    // Every value differs from its start-up value.
    for (auto it = written.begin(); it != written.end(); ++it)
        // (the counts were raised to compare every row in use; the reader always clears g_bFindFastest)
        if (!it.key().contains("g_bFindFastest") && !it.key().startsWith("6.2 ") && !it.key().startsWith("8.1 ")) {
            EXPECT_NE(it.value(), startup.value(it.key())) << qPrintable(it.key());
        }
    const QString first = PathOf("first.pgr");
    // ASSERT, because the rest reads this file.
    ASSERT_TRUE(Save(first));
    EXPECT_EQ(g_bDocumentModified, 0);

    // Start-up values first, so every value compared after the load must come from the file; the
    // flag at -1 lets only the load clear it.
    RestoreUpdateStartupValues();
    RestoreGlobalStartupValues();
    g_bDocumentModified = -1;
    EXPECT_EQ(Load(first), DocumentLoad::Current);
    EXPECT_EQ(m_boxes.prompts(), QStringList());
    ExpectSameValues(written, DocumentValues());
    EXPECT_EQ(g_bDocumentModified, 0);

    const QString second = PathOf("second.pgr");
    ASSERT_TRUE(Save(second));
    // Saving the reloaded values reproduces the first file exactly, so nothing is rounded, trimmed
    // or re-encoded.
    EXPECT_EQ(FileBytes(first), FileBytes(second));

    // What a reader of the file sees: CR LF lines, the version in group 13, the 25-character name.
    const auto lines = Parse(FileBytes(first));
    // Group 31 ends the document with one line per login slot, twelve in all.
    EXPECT_EQ(lines.size(), LineOf(31) + 12);
    // Parse keeps quotes, so the version text is compared quoted.
    EXPECT_EQ(lines[LineOf(13)][1], "\"" + GetVersionString() + "\"");
    EXPECT_EQ(GetVersionString(), "2.0.0033");
    EXPECT_EQ(lines[LineOf(6)][0], "\"PagerUser-ABCDEFGHIJKLMNO\"");
    // Group 26 is one empty line.
    EXPECT_EQ(lines[LineOf(26)], QStringList{""});
    // Truth values are written #TRUE#/#FALSE#, flags as numbers.
    EXPECT_EQ(lines[LineOf(20)][2], "#TRUE#");
    EXPECT_EQ(lines[LineOf(10)][0], "-1");
    // The passwords are stored scrambled, never in clear.
    EXPECT_FALSE(FileBytes(first).contains(ansi::Encode(g_sPOPPassword)));
}

// One setting at a time must change exactly one field of the saved document, at its table
// position. After that, each count lowered by one must remove only the last line of the groups it
// sizes.
TEST_F(PortfolioDocument, EachSettingChangesExactlyOneFieldOfItsGroup)
{
    SetEveryValue();
    const auto base = Parse(SavedDocument());
    for (const auto& f : DocumentFields()) {
        // The two counts decide how many lines the document has; they are not single fields.
        if (f.target.index() == 0 || f.highest == kMaxPortfolioEntries || QString(f.variable) == "g_iLastModem")
            continue;
        // Table groups use row 1, so LineOf(group, row) is checked past the first line.
        const int row = f.rows == GroupRows::One ? 0 : 1;
        SCOPED_TRACE(QString("%1 (%2.%3) row %4").arg(f.variable).arg(f.group).arg(f.field).arg(row).toStdString());
        // The new value only has to differ from the old; for example, a Single swaps between 0.5
        // and 0.25 and can never equal its old value.
        const FieldValue old = GetFieldValue(f, row);
        FieldValue changed;
        switch (f.kind) {
        case FieldKind::Single: changed = std::get<float>(old) == 0.5f ? 0.25f : 0.5f; break;
        case FieldKind::Long: changed = std::get<qint32>(old) + 1; break;
        case FieldKind::Truth: changed = !std::get<bool>(old); break;
        case FieldKind::Integer:
        case FieldKind::Flag: changed = qint16(std::get<qint16>(old) == 0 ? 1 : 0); break;
        // Replaced rather than appended to, to stay at 25 characters.
        case FieldKind::FixedText25: changed = QString(25, 'Z'); break;
        default: changed = std::get<QString>(old) + "x"; break;
        }
        SetFieldValue(f, changed, row);
        const auto now = Parse(SavedDocument("changed.pgr"));
        // Restored at once, so the next field starts from the base document.
        SetFieldValue(f, old, row);

        // Same line and field counts: a change may not add, drop or split a field.
        ASSERT_EQ(now.size(), base.size());
        QStringList differences;
        for (int l = 0; l < base.size(); ++l) {
            ASSERT_EQ(now[l].size(), base[l].size()) << "line " << l;
            for (int i = 0; i < base[l].size(); ++i)
                if (now[l][i] != base[l][i]) differences << QString("%1:%2").arg(l).arg(i + 1);
        }
        EXPECT_EQ(differences, QStringList{QString("%1:%2").arg(LineOf(f.group, row)).arg(f.field)});
    }

    // The two counts: one entry fewer drops the last line of each of the five
    // entry groups, one modem row fewer the last line of group 9.
    auto linesOf = [](int group) {
        // Line count of a group at the current, maximal counts.
        for (const auto& f : DocumentFields())
            if (f.group == group) return GroupLineCount(f.rows);
        return 0;
    };
    const struct {
        qint16* count;
        int group;
        int field;
        QList<int> rowGroups;
    } counts[] = {{&g_iPortfolioCount, 6, 2, {7, 14, 16, 25, 29}}, {&g_iLastModem, 8, 1, {9}}};
    for (const auto& c : counts) {
        QList<QStringList> expected = base;
        // The count's own field drops by one, 50 to 49 or 20 to 19.
        expected[LineOf(c.group)][c.field - 1] = QString::number(*c.count - 1);
        // Removed from the last group backwards, so earlier line numbers from LineOf stay valid.
        for (int i = c.rowGroups.size() - 1; i >= 0; --i)
            expected.removeAt(LineOf(c.rowGroups[i], linesOf(c.rowGroups[i]) - 1));
        // Lowered only after the expected lines are worked out, since LineOf reads it, and raised
        // again afterwards.
        --*c.count;
        EXPECT_EQ(Parse(SavedDocument("changed.pgr")), expected) << c.group;
        ++*c.count;
    }
}

// ------------------------------------------------------------------ a hand-written document

TEST_F(PortfolioDocument, ReadsAHandWrittenDocument)
{
    // Written by hand: blanks before numbers, exponents, a number without its
    // leading zero, an unquoted text, a Windows-1252 byte and the scrambled
    // passwords "secret" ("vhfuhw") and "pw" ("sz").
    const char* lines[] = {
        "\"login\",\"sz\",\"555-1234\",\"2400,E,7,1\",3",                         // 1
        "1, 2,3 ,1",                                                              // 2
        "\"PAGER1\",\"clear\",\"555-9876\",\"1200,N,8,1\",4",                     // 3
        "5,6,7,1",                                                                // 4
        "3,45,2,2,1,2,1",                                                         // 5
        "\"Bob\",2",                                                              // 6
        "\"XYZ\",120.5,95",                                                       // 7
        "\"ABC\", 1.5E+03,-.25",                                                  // 7
        "1,0",                                                                    // 8
        "\"Modem A\",\"ATZ\",\"AT&F\"",                                           // 9
        "\"Modem B\",\"ATZ1\",\"AT&F1\"",                                         // 9
        "-1,-1,0,-1,0,-1",                                                        // 10
        "\"9:45 am\",\"12:30 pm\",\"4:15 pm\",\"9:15 am\",\"3:45 pm\",\"s1\",\"s2\"",  // 11
        "0,-1,-1,0,17,-4",                                                        // 12
        "160,\"2.0.0033\",-1,0,-1",                                               // 13
        "-1,0",                                                                   // 14
        "0,-1",                                                                   // 14
        "15",                                                                     // 15
        "0",                                                                      // 16
        "-1",                                                                     // 16
        "\"MyISP\",\"user\",\"vhfuhw\",1,\"dialer.exe\",60,2",                    // 17
        "\"pop.example.com\",110,\"bob\",\"sz\"",                                 // 18
        "\"pager@example.com\",\"me@example.com\",\"10.0.0.1\",\"smtp.example.com\"",  // 19
        "25,240,#FALSE#,\"\"",                                                    // 20
        "\"proxy.example.com\",#TRUE#,\"10.0.0.2\"",                              // 21
        "#TRUE#,#TRUE#,2",                                                        // 22
        "#TRUE#,#FALSE#,#TRUE#,1,#TRUE#,3,20",                                    // 23
        "8,#TRUE#",                                                               // 24
        "5.5,-2.5e-3,100000,0",                                                   // 25
        " 1E+10, -7,2000000,1",                                                   // 25
        "",                                                                       // 26
        "#TRUE#,#FALSE#,4,7,1",                                                   // 27
        "\"8080\"",                                                               // 28
        "2,0,#FALSE#",                                                            // 29
        "3,5,#TRUE#",                                                             // 29
        "*99#,2",                                                                 // 30
    };
    QByteArray bytes;
    // CR LF after each table line, then twelve login-slot lines for the last group.
    for (const char* l : lines) bytes += QByteArray(l) + "\r\n";
    for (int slot = 0; slot < 12; ++slot) bytes += QString("\"login%1\",\"sz%1\"\r\n").arg(slot).toLatin1();
    // The raw byte 0xE9, so Windows-1252 decoding yields the é checked below.
    bytes.replace("\"Bob\"", "\"Caf\xe9\"");
    const QString path = modeltest::WriteTempFile("hand.pgr", bytes);

    // The current version text makes this Current, with no prompt.
    EXPECT_EQ(Load(path), DocumentLoad::Current);
    EXPECT_EQ(m_boxes.prompts(), QStringList());
    EXPECT_EQ(g_sQSLogin, "login");
    EXPECT_EQ(g_sQSPassword, "pw");
    EXPECT_EQ(g_sQSSettings, "2400,E,7,1");
    EXPECT_EQ(g_iQuoteService, 3);
    // The blanks around the numbers in "1, 2,3 ,1" are ignored.
    EXPECT_EQ(g_iQSParity, 2);
    EXPECT_EQ(g_iQSDataBits, 3);
    EXPECT_EQ(g_iQSStopBits, 1);  // a current document keeps stop-bits position 1
    EXPECT_EQ(g_sPagerPassword, "clear");
    EXPECT_EQ(g_iPagerService, 4);
    EXPECT_EQ(g_iPagerStopBits, 1);
    EXPECT_EQ(g_iDialType, 1);
    EXPECT_EQ(g_sPagerUserName, QString("Caf\u00e9").leftJustified(25));
    // ASSERT, because entry 1 is read below.
    ASSERT_EQ(g_iPortfolioCount, 2);
    EXPECT_EQ(g_Portfolio[0].Ticker, "XYZ");
    EXPECT_EQ(g_Portfolio[0].HighLimit, 120.5f);
    EXPECT_EQ(g_Portfolio[0].LowLimit, 95.0f);
    // " 1.5E+03" gives 1500 and "-.25" gives -0.25.
    EXPECT_EQ(g_Portfolio[1].HighLimit, 1500.0f);
    EXPECT_EQ(g_Portfolio[1].LowLimit, -0.25f);
    // "1,0" in group 8: two modem lines in group 9, with row 0 selected.
    EXPECT_EQ(g_iLastModem, 1);
    EXPECT_EQ(g_iModemIndex, 0);
    EXPECT_EQ(g_Modems[1].PGRInitString, "AT&F1");
    EXPECT_EQ(g_Modems[2].Name, "Hayes Compatible");  // rows past the last one keep what they held
    EXPECT_EQ(g_bThursday, 0);
    EXPECT_EQ(g_bFriday, -1);
    EXPECT_EQ(g_sStopTime, "3:45 pm");
    EXPECT_EQ(g_sScheduleSpare2, "s2");
    EXPECT_EQ(g_iScheduleSpare1, 17);
    EXPECT_EQ(g_iScheduleSpare2, -4);
    EXPECT_EQ(g_iPagerMaxLength, 160);
    EXPECT_EQ(g_bPagingEnabled, -1);
    EXPECT_EQ(g_bExpandedQuotes, 0);
    EXPECT_EQ(g_Portfolio[0].ToPager, -1);
    EXPECT_EQ(g_Portfolio[1].PageCloseOnly, -1);
    EXPECT_EQ(g_iFrequency, 15);
    EXPECT_EQ(g_Portfolio[0].IsOption, 0);
    EXPECT_EQ(g_Portfolio[1].IsOption, -1);
    // "vhfuhw" reads back as "secret".
    EXPECT_EQ(g_sRASPassword, "secret");
    EXPECT_EQ(g_iConnectionType, 1);
    EXPECT_EQ(g_sExternalDialer, "dialer.exe");
    EXPECT_EQ(g_iRASRetries, 2);
    EXPECT_EQ(g_sPOPPassword, "pw");
    EXPECT_EQ(g_sSMTPHostName, "smtp.example.com");
    EXPECT_EQ(g_iSMTPMaxLength, 240);
    EXPECT_FALSE(g_bSMTPPaging);
    EXPECT_EQ(g_sSMTPDomain, "");
    EXPECT_TRUE(g_bUseProxy);
    EXPECT_EQ(g_sProxyAddress, "10.0.0.2");
    EXPECT_TRUE(g_bPageEmailHeaders);
    EXPECT_FALSE(g_bFindFastest);  // whatever the document says
    EXPECT_EQ(g_iOptionServerIndex, 2);
    EXPECT_FALSE(g_bPageNasdaq);
    EXPECT_EQ(g_iPageLineLength, 20);
    EXPECT_TRUE(g_bDigitalPager);
    EXPECT_EQ(g_Portfolio[0].HighChgLimit, 5.5f);
    EXPECT_EQ(g_Portfolio[0].LowChgLimit, -0.0025f);
    EXPECT_EQ(g_Portfolio[1].HighChgLimit, 1e10f);
    EXPECT_EQ(g_Portfolio[1].HighVolumeLimit, 2000000);
    EXPECT_EQ(g_Portfolio[1].SecurityType, 1);
    EXPECT_TRUE(g_bGetNews);
    EXPECT_EQ(g_iFormatStyle, 1);
    EXPECT_EQ(g_sProxyPort, "8080");
    EXPECT_EQ(g_Portfolio[0].Digits, 2);
    EXPECT_EQ(g_Portfolio[0].ServerID, 3);  // stored 0: the document's quote service
    EXPECT_EQ(g_Portfolio[1].ServerID, 5);
    EXPECT_TRUE(g_Portfolio[1].DisableNews);
    EXPECT_EQ(g_sDigitalPrefix, "*99#");  // an unquoted text
    EXPECT_EQ(g_iAlarmMode, 2);
    EXPECT_EQ(g_QuoteServices[11].Login, "login11");
    EXPECT_EQ(g_QuoteServices[11].Password, "pw..");  // "sz11": each character three below
    // Twelve slot lines only, so slot 12 keeps its empty login.
    EXPECT_EQ(g_QuoteServices[12].Login, "");
    EXPECT_EQ(g_bDocumentModified, 0);
    // Proxy address, server name, use flag, then the port parsed from "8080", in that order.
    EXPECT_EQ(m_http.calls, (QStringList{"ProxyAddress=10.0.0.2", "ProxyServerName=proxy.example.com", "UseProxy=1",
                                         "HTTPPort=8080"}));
    // Quote service 3 turns the mail menus on and opens the viewer.
    EXPECT_EQ(m_view.calls,
              (QStringList{"caption Quorvane - " + path, "menus mail=1", "viewer", "panel"}));
}

// ------------------------------------------------------------------ older documents

TEST_F(PortfolioDocument, StopBitsFollowTheWritersRevision)
{
    // Holds the version written into the file, the stop-bits position expected after the load, and
    // the modified flag expected.
    struct Case {
        const char* version;
        qint16 stopBits;
        qint16 modified;
    };
    // Before 2.0.0023, which includes "1.5" and "2.0.", position 1 becomes 0 and the document
    // loads as Older and modified. 2.0.0023 and later, 3.1.0100 included, keep 1.
    const Case cases[] = {
        {"2.0.0022", 0, -1}, {"2.0.0023", 1, 0}, {"2.0.0033", 1, 0}, {"1.5", 0, -1}, {"2.0.", 0, -1}, {"3.1.0100", 1, 0},
    };
    g_iQSStopBits = 1;
    g_iPagerStopBits = 1;
    // Saved once with position 1; each case swaps only the quoted version text.
    const QByteArray current = SavedDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QByteArray bytes = current;
        bytes.replace("\"" + GetVersionString().toLatin1() + "\"", QByteArray("\"") + c.version + "\"");
        const QString path = modeltest::WriteTempFile("v.pgr", bytes);
        // Set to 7 before each load so the value checked can only come from the file.
        g_iQSStopBits = 7;
        g_iPagerStopBits = 7;
        EXPECT_EQ(Load(path), c.modified ? DocumentLoad::Older : DocumentLoad::Current);
        EXPECT_EQ(g_iQSStopBits, c.stopBits);
        EXPECT_EQ(g_iPagerStopBits, c.stopBits);
        EXPECT_EQ(g_bDocumentModified, c.modified);
    }
    // Only position 1 moves; others stay in an older document.
    g_iQSStopBits = 2;
    g_iPagerStopBits = 0;
    // Positions 2 and 0 are saved under an older version text.
    QByteArray bytes = SavedDocument("other.pgr");
    bytes.replace("\"" + GetVersionString().toLatin1() + "\"", "\"2.0.0022\"");
    Load(modeltest::WriteTempFile("v.pgr", bytes));
    EXPECT_EQ(g_iQSStopBits, 2);
    EXPECT_EQ(g_iPagerStopBits, 0);
    EXPECT_EQ(m_boxes.count(), 0);  // an older writer alone shows no message
}

// Sets every value of the groups after the given one to something else, and
// returns them as they are then.
QMap<QString, QString> ChangeGroupsAfter(int group)
{
    // Only rows in use are changed (GroupLineCount), skipping targets of the variant's first
    // alternative. The map returned keeps keys whose group number, the part before the first dot,
    // is above group.
    QMap<QString, QString> after;
    for (const auto& f : DocumentFields()) {
        if (f.group <= group || f.target.index() == 0) continue;
        for (int row = 0; row < GroupLineCount(f.rows); ++row) {
            FieldValue v = GetFieldValue(f, row);
            switch (f.kind) {
            case FieldKind::Single: v = std::get<float>(v) + 2.0f; break;
            case FieldKind::Long: v = std::get<qint32>(v) + 2; break;
            case FieldKind::Truth: v = !std::get<bool>(v); break;
            case FieldKind::Integer:
            case FieldKind::Flag: v = qint16(std::get<qint16>(v) == 0 ? 1 : 0); break;
            // Texts get "prev" appended, so each changed value differs.
            default: v = std::get<QString>(v) + "prev"; break;
            }
            SetFieldValue(f, v, row);
        }
    }
    const auto all = DocumentValues();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.key().section('.', 0, 0).toInt() > group) after.insert(it.key(), it.value());
    return after;
}

TEST_F(PortfolioDocument, ADocumentEndingAfterGroup13KeepsEverythingLater)
{
    SetEveryValue();
    // Service 2 would open the quote viewer after a full load, yet no viewer is expected below.
    g_iQuoteService = 2;
    const QByteArray full = SavedDocument();
    // Groups 1 to 13 only, so the file ends with the version line.
    const QString path = modeltest::WriteTempFile("old.pgr", DocumentUpTo(full, 13));
    // What the truncated file holds for groups up to 13.
    const auto read = DocumentValues();
    // Later groups get other values, which the load must leave in place.
    const auto previous = ChangeGroupsAfter(13);
    g_bDocumentModified = 0;
    // Unlike the file's password, so the value after the load must come from the file.
    g_sQSPassword = "before";

    // An early end loads as Older, shows the older-version message and marks the document
    // modified.
    EXPECT_EQ(Load(path), DocumentLoad::Older);
    EXPECT_EQ(m_boxes.prompts(), QStringList{kOlderMessage});
    EXPECT_EQ(g_bDocumentModified, -1);
    const auto now = DocumentValues();
    for (auto it = read.begin(); it != read.end(); ++it) {
        const int group = it.key().section('.', 0, 0).toInt();
        if (group <= 13) {
            EXPECT_EQ(now.value(it.key()), it.value()) << qPrintable(it.key());
        }
    }
    for (auto it = previous.begin(); it != previous.end(); ++it) {
        // IsOption is the one later value the load resets: every entry in use becomes 0.
        if (it.key().contains("IsOption")) continue;
        EXPECT_EQ(now.value(it.key()), it.value()) << qPrintable(it.key());
    }
    for (int i = 0; i < g_iPortfolioCount; ++i) EXPECT_EQ(g_Portfolio[i].IsOption, 0) << i;
    // Caption and menus, but neither the quote viewer nor the status panel; no proxy push.
    EXPECT_EQ(m_view.calls, (QStringList{"caption Quorvane - " + path, "menus mail=1"}));
    EXPECT_EQ(m_http.calls, QStringList());
}

TEST_F(PortfolioDocument, ADocumentEndingAfterGroup16KeepsTheOptionFlagsItRead)
{
    SetEveryValue();
    // Connection 0 with dial-up reported missing would switch to type 1 if the connection group
    // were read.
    g_iConnectionType = 0;
    const QByteArray full = SavedDocument();
    const QString path = modeltest::WriteTempFile("old.pgr", DocumentUpTo(full, 16));
    // The later groups change, then the connection type and option flags are set back, so both
    // checks below depend on the load.
    ChangeGroupsAfter(13);
    g_iConnectionType = 0;
    for (int i = 0; i < g_iPortfolioCount; ++i) g_Portfolio[i].IsOption = 0;
    SetDialUpAvailableOverride(false);  // not reached: the document ends before the connection groups

    EXPECT_EQ(Load(path), DocumentLoad::Older);
    EXPECT_EQ(m_boxes.prompts(), QStringList{kOlderMessage});
    // Group 16 was read, so the flags are the -1 the file holds.
    for (int i = 0; i < g_iPortfolioCount; ++i) EXPECT_EQ(g_Portfolio[i].IsOption, -1) << i;
    EXPECT_EQ(g_iConnectionType, 0);
}

TEST_F(PortfolioDocument, ADocumentWithoutGroup29GivesEveryEntryTheQuoteService)
{
    SetEveryValue();
    const QByteArray full = SavedDocument();
    const QString path = modeltest::WriteTempFile("old.pgr", DocumentUpTo(full, 28));
    // Every slot is set to 1, so the replaced and the untouched slots can be told apart.
    for (int i = 0; i < kPortfolioSlots; ++i) g_Portfolio[i].ServerID = 1;

    EXPECT_EQ(Load(path), DocumentLoad::Older);
    // 7 is the quote service SetEveryValue sets.
    for (int i = 0; i < g_iPortfolioCount; ++i) EXPECT_EQ(g_Portfolio[i].ServerID, 7) << i;
    EXPECT_EQ(g_Portfolio[50].ServerID, 1);  // past the count: untouched
    // Group 28 was read, so the proxy settings were pushed.
    EXPECT_EQ(m_http.calls.value(3), "HTTPPort=65535");
}

// ------------------------------------------------------------------ load-time rules

TEST_F(PortfolioDocument, DialUpMissingMeansADirectConnectionToBeSaved)
{
    // Holds the connection type saved, whether dial-up is reported available, the type expected
    // after the load, and whether the dial-up message appears.
    struct Case {
        qint16 connection;
        bool available;
        qint16 after;
        bool message;
    };
    // Only type 0 on a machine without dial-up changes: it becomes 1, the message appears and the
    // document is marked modified. Types 1 and 2 load unchanged.
    const Case cases[] = {{0, false, 1, true}, {0, true, 0, false}, {1, false, 1, false}, {2, false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.connection << " available " << c.available);
        g_iConnectionType = c.connection;
        const QString path = PathOf("d.pgr");
        ASSERT_TRUE(Save(path));
        // Set after the save, so only the load sees it.
        SetDialUpAvailableOverride(c.available);
        m_boxes.clear();
        // Cleared, so the check below sees only this load's text.
        StatusBox().setText(QString());
        EXPECT_EQ(Load(path), DocumentLoad::Current);
        EXPECT_EQ(g_iConnectionType, c.after);
        EXPECT_EQ(m_boxes.prompts(), c.message ? QStringList{kDialUpMessage} : QStringList());
        EXPECT_EQ(g_bDocumentModified, c.message ? -1 : 0);
        // The switch is also in the activity box and the log.
        EXPECT_EQ(StatusBox().text().contains(kSwitchedToDirectText), c.message);
    }
}

TEST_F(PortfolioDocument, WindowFollowsTheQuoteService)
{
    struct Case {
        qint16 service;
        QStringList calls;
    };
    const QString path = PathOf("w.pgr");
    // Service 0 keeps the mail menus off, and services 1 and 2 turn them on. Only service 2 of
    // these opens the quote viewer, and the status panel is refreshed in every case.
    const Case cases[] = {
        {0, {"caption Quorvane - " + path, "menus mail=0", "panel"}},
        {1, {"caption Quorvane - " + path, "menus mail=1", "panel"}},
        {2, {"caption Quorvane - " + path, "menus mail=1", "viewer", "panel"}},
    };
    for (const Case& c : cases) {
        g_iQuoteService = c.service;
        ASSERT_TRUE(Save(path));
        m_view.calls.clear();
        Load(path);
        EXPECT_EQ(m_view.calls, c.calls) << c.service;
    }
    // Without a registered window the load still works.
    SetDocumentView(nullptr);
    EXPECT_EQ(Load(path), DocumentLoad::Current);
}

TEST_F(PortfolioDocument, ProxySettingsArePushedInOrderAndAnyPortFits)
{
    g_sProxyAddress = "10.1.2.3";
    g_sProxyHostName = "proxy.local";
    g_bUseProxy = true;
    // Each port is pushed as a number after the other three proxy values. A leading blank is
    // trimmed (" 443" gives 443), and 0 counts as a port.
    for (const char* port : {"1", "8080", "65535", " 443", "0"}) {
        g_sProxyPort = port;
        const QString path = PathOf("p.pgr");
        ASSERT_TRUE(Save(path));
        m_http.calls.clear();
        EXPECT_EQ(Load(path), DocumentLoad::Current) << port;
        EXPECT_EQ(m_http.calls, (QStringList{"ProxyAddress=10.1.2.3", "ProxyServerName=proxy.local", "UseProxy=1",
                                             QString("HTTPPort=%1").arg(QString(port).trimmed())}));
    }
    // A text that is no port number (empty with the proxy off, for one) is kept
    // as it is and loads; the client keeps the port it had.
    for (const char* port : {"", "abc", "65536", "-1", "80,80"}) {
        g_sProxyPort = port;
        const QString path = PathOf("p.pgr");
        ASSERT_TRUE(Save(path));
        // Overwritten before the load, so the check below sees the file's text as it was written.
        g_sProxyPort = "x";
        m_http.calls.clear();
        EXPECT_EQ(Load(path), DocumentLoad::Current) << port;
        EXPECT_EQ(g_sProxyPort, port);
        // The other three values are still pushed in the same order, and no message box appears.
        EXPECT_EQ(m_http.calls, (QStringList{"ProxyAddress=10.1.2.3", "ProxyServerName=proxy.local", "UseProxy=1"}));
        EXPECT_EQ(m_boxes.count(), 0);
    }
    // Without an HTTP client (tests, early start-up) nothing is pushed and nothing fails.
    g_HTTP = nullptr;
    EXPECT_EQ(Load(PathOf("p.pgr")), DocumentLoad::Current);
}

TEST_F(PortfolioDocument, UserNameIsAlwaysTwentyFiveCharacters)
{
    SetEveryValue();
    const auto base = Parse(SavedDocument());
    // On load a short name is padded with blanks to 25 characters, and a longer one is cut at 25.
    for (const QString& name : {QString("Bob"), QString("A name that is longer than twenty-five")}) {
        auto lines = base;
        lines[LineOf(6)][0] = "\"" + name + "\"";
        Load(modeltest::WriteTempFile("u.pgr", Join(lines)));
        EXPECT_EQ(g_sPagerUserName, name.leftJustified(25, ' ', true));
    }
    // Saving pads as well: "Al" is written quoted with 23 trailing blanks.
    g_sPagerUserName = "Al";
    EXPECT_EQ(Parse(SavedDocument())[LineOf(6)][0], "\"" + QString("Al").leftJustified(25) + "\"");
}

TEST_F(PortfolioDocument, MissingAndEmptyFiles)
{
    SetEveryValue();
    // The quote-service password is the only value a missing file clears.
    g_sQSPassword = "legacy";
    auto before = DocumentValues();
    const QString missing = PathOf("none.pgr");
    g_bDocumentModified = 0;
    // A missing file is reported and marks the document modified. It clears only that password and
    // calls nothing on the window.
    EXPECT_EQ(Load(missing), DocumentLoad::Missing);
    EXPECT_EQ(m_boxes.prompts(), QStringList{"File " + missing + " does not exist."});
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_EQ(g_sQSPassword, "");
    before["1.2 g_sQSPassword[0]"] = "\"\"";
    ExpectSameValues(before, DocumentValues());
    EXPECT_EQ(m_view.calls, QStringList());
    // The load does not create the file.
    EXPECT_FALSE(QFileInfo::exists(missing));

    // An empty file changes nothing but the legacy password, and the document counts as unchanged.
    g_sQSPassword = "legacy";
    m_boxes.clear();
    const QString empty = modeltest::WriteTempFile("empty.pgr", "");
    // An empty file counts as Current, with no prompt. The window calls run as after a full load,
    // with service 7 opening the viewer, but no proxy group is read, so nothing reaches the HTTP
    // client.
    EXPECT_EQ(Load(empty), DocumentLoad::Current);
    EXPECT_EQ(m_boxes.prompts(), QStringList());
    ExpectSameValues(before, DocumentValues());
    EXPECT_EQ(g_bDocumentModified, 0);
    EXPECT_EQ(m_view.calls, (QStringList{"caption Quorvane - " + empty, "menus mail=1", "viewer", "panel"}));
    EXPECT_EQ(m_http.calls, QStringList());

    // A folder that does not exist, and a folder in place of the file.
    m_boxes.clear();
    // Each fails with its own message, in this order.
    EXPECT_EQ(Load(PathOf("nofolder/x.pgr")), DocumentLoad::Failed);
    EXPECT_EQ(Load(m_dir), DocumentLoad::Failed);
    EXPECT_EQ(m_boxes.prompts(), (QStringList{"Path not found", "Path/File access error"}));
}

// ------------------------------------------------------------------ faults mended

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
    // Each case puts one bad text in one field. The cases cover a word where a number goes, 40000
    // past the 32767 limit of a 16-bit integer, and an index past its table: a portfolio count
    // above 50 or below 0, modem row 21 of a 21-row table, and quote service 13 or -1.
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
        // Group 29's case changes row 3, so the load fails after reading the earlier rows of that
        // group.
        const int line = LineOf(c.group, c.group == 29 ? 3 : 0);
        lines[line][c.field - 1] = c.text;
        const QString bad = modeltest::WriteTempFile("bad.pgr", Join(lines));

        // The document loaded before differs from the bad one everywhere.
        RestoreUpdateStartupValues();
        RestoreGlobalStartupValues();
        // Connection 0 together with dial-up reported missing below: a load that got past its
        // checks would switch to type 1 and show a message.
        g_iConnectionType = 0;
        ASSERT_TRUE(Save(good));
        ASSERT_EQ(Load(good), DocumentLoad::Current);
        // Set to -1 after a good load, so the failed load must leave the flag as it found it.
        g_bDocumentModified = -1;
        const auto before = DocumentValues();
        m_boxes.clear();
        m_view.calls.clear();
        m_http.calls.clear();
        SetDialUpAvailableOverride(false);

        // The load fails with only the conversion message, leaves every value as it was, and calls
        // neither the window nor the HTTP client.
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
    // The saved file is readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    g_sPOPServer = "changed.example.com";
    struct Case {
        const char* what;
        std::function<void()> change;
        QString message;
    };
    // Each case makes one value impossible to save. The cases cover a double quote or a character
    // outside Windows-1252 in a text, a password character above 252 (253 + 3 no longer fits a
    // byte) or one that scrambles into a quote (31 + 3 = 34), an infinite single, and a count past
    // the table.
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
        // Saved once with the flag set and once with it clear. A failed save leaves the flag as it
        // was and shows its message each time.
        for (qint16 flag : {qint16(-1), qint16(0)}) {
            g_bDocumentModified = flag;
            EXPECT_FALSE(Save(path));
            EXPECT_EQ(g_bDocumentModified, flag);
        }
        EXPECT_EQ(m_boxes.prompts(), (QStringList{c.message, c.message}));
        // The earlier file stays byte for byte.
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
    // 0555: readable and searchable, not writable.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        WithoutFileOverride asUser;
        QFile probe(folder + "/probe");
        // If a write still succeeds, the folder mode is restored and the test is skipped; leaving
        // the scope lets asUser restore the capabilities.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            chmod(QFile::encodeName(folder).constData(), 0755);
            GTEST_SKIP() << "cannot make a folder read-only here";
        }
        EXPECT_FALSE(Save(path));
    }
    chmod(QFile::encodeName(folder).constData(), 0755);
    // ERROR 75, with the flag and the earlier file unchanged.
    EXPECT_EQ(m_boxes.prompts(), QStringList{"ERROR 75 occurred."});
    EXPECT_EQ(g_bDocumentModified, -1);
    EXPECT_EQ(FileBytes(path), previous);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.pgr"});  // no temporary file left
}

TEST_F(PortfolioDocument, FindFastestIsAlwaysReadAsFalse)
{
    // Saved as true, and written as #TRUE# in group 22's second field, yet read back as false.
    g_bFindFastest = true;
    const QString path = PathOf("f.pgr");
    ASSERT_TRUE(Save(path));
    EXPECT_EQ(Parse(FileBytes(path))[LineOf(22)][1], "#TRUE#");
    EXPECT_EQ(Load(path), DocumentLoad::Current);
    EXPECT_FALSE(g_bFindFastest);
}

} // namespace
