// Older portfolio documents: what a document that ends early keeps, and the
// stop bits of older writers. An older program wrote fewer groups; this
// version's own documents that end early are damaged (PortfolioDocumentFaultsTest).
#include "PortfolioDocumentFixture.h"

TEST_F(PortfolioDocument, StopBitsFollowTheWritersRevision)
{
    struct Case {
        const char* version;
        qint16 stopBits;
        qint16 modified;
    };
    const Case cases[] = {
        {"2.0.0022", 0, -1}, {"2.0.0023", 1, 0}, {"2.0.0033", 1, 0}, {"1.5", 0, -1}, {"2.0.", 0, -1}, {"3.1.0100", 1, 0},
    };
    g_iQSStopBits = 1;
    g_iPagerStopBits = 1;
    const QByteArray current = SavedDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString path = modeltest::WriteTempFile("v.pgr", WithVersion(current, c.version));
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
    Load(modeltest::WriteTempFile("v.pgr", WithVersion(SavedDocument("other.pgr"), "2.0.0022")));
    EXPECT_EQ(g_iQSStopBits, 2);
    EXPECT_EQ(g_iPagerStopBits, 0);
    EXPECT_EQ(m_boxes.count(), 0);  // an older writer alone shows no message
}

// A program older than this one, but not so old that its stop bits move.
const QByteArray kOlderWriter = "2.0.0032";

TEST_F(PortfolioDocument, OlderProgramsDocumentsThatEndEarlyAreConverted)
{
    SetEveryValue();
    g_iQuoteService = 2;
    const QByteArray full = SavedDocument();
    const QString ticker = g_Portfolio[0].Ticker;
    struct Case {
        QByteArray version;
        int lastGroup;
        qint16 stopBits;
    };
    const Case cases[] = {
        {"2.0.0032", 13, 1}, {"2.0.0032", 30, 1}, {"2.0.0023", 22, 1}, {"2.0.0022", 13, 0}, {"2.0.0022", 28, 0},
        {"1.5", 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString() + " to group " + std::to_string(c.lastGroup));
        const QString path = modeltest::WriteTempFile("old.pgr", WithVersion(DocumentUpTo(full, c.lastGroup), c.version));
        g_Portfolio[0].Ticker = "BEFORE";
        g_bDocumentModified = 0;
        m_boxes.clear();
        m_view.calls.clear();

        EXPECT_EQ(Load(path), DocumentLoad::Older);
        EXPECT_EQ(m_boxes.prompts(), QStringList{kOlderMessage});
        EXPECT_EQ(g_bDocumentModified, -1);
        EXPECT_EQ(g_Portfolio[0].Ticker, ticker);
        EXPECT_EQ(g_iPagerStopBits, c.stopBits);
        EXPECT_EQ(m_view.calls.value(0), "caption Quorvane - " + path);
        g_iPagerStopBits = 1;
        g_iQSStopBits = 1;
    }
}

// Sets every value of the groups after the given one to something else, and
// returns them as they are then.
QMap<QString, QString> ChangeGroupsAfter(int group)
{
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
    g_iQuoteService = 2;
    const QByteArray full = SavedDocument();
    const QString path = modeltest::WriteTempFile("old.pgr", WithVersion(DocumentUpTo(full, 13), kOlderWriter));
    const auto read = DocumentValues();
    const auto previous = ChangeGroupsAfter(13);
    g_bDocumentModified = 0;
    g_sQSPassword = "before";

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
    g_iConnectionType = 0;
    const QByteArray full = SavedDocument();
    const QString path = modeltest::WriteTempFile("old.pgr", WithVersion(DocumentUpTo(full, 16), kOlderWriter));
    ChangeGroupsAfter(13);
    g_iConnectionType = 0;
    for (int i = 0; i < g_iPortfolioCount; ++i) g_Portfolio[i].IsOption = 0;
    SetDialUpAvailableOverride(false);  // not reached: the document ends before the connection groups

    EXPECT_EQ(Load(path), DocumentLoad::Older);
    EXPECT_EQ(m_boxes.prompts(), QStringList{kOlderMessage});
    for (int i = 0; i < g_iPortfolioCount; ++i) EXPECT_EQ(g_Portfolio[i].IsOption, -1) << i;
    EXPECT_EQ(g_iConnectionType, 0);
}

TEST_F(PortfolioDocument, ADocumentWithoutGroup29GivesEveryEntryTheQuoteService)
{
    SetEveryValue();
    const QByteArray full = SavedDocument();
    const QString path = modeltest::WriteTempFile("old.pgr", WithVersion(DocumentUpTo(full, 28), kOlderWriter));
    for (int i = 0; i < kPortfolioSlots; ++i) g_Portfolio[i].ServerID = 1;

    EXPECT_EQ(Load(path), DocumentLoad::Older);
    for (int i = 0; i < g_iPortfolioCount; ++i) EXPECT_EQ(g_Portfolio[i].ServerID, 7) << i;
    EXPECT_EQ(g_Portfolio[50].ServerID, 1);  // past the count: untouched
    // Group 28 was read, so the proxy settings were pushed.
    EXPECT_EQ(m_http.calls.value(3), "HTTPPort=65535");
}
