#pragma once
// The shared part of the portfolio document tests: recording fakes, the
// values every setting can take, reading a document's lines, and the fixture
// that saves and loads in a temporary folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

#include "HTTP/ICHTTP.h"
#include "ModelFiles.h"
#include "common/Ansi.h"
#include "common/StatusLine.h"
#include "common/TextBox.h"
#include "common/VersionText.h"
#include "model/DocumentFields.h"
#include "model/DocumentView.h"
#include "model/Global.h"
#include "model/PortfolioDocument.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "platform/DialUp.h"
#include "support/FakeHttp.h"

// Readable failure output.
inline void PrintTo(DocumentLoad r, std::ostream* os)
{
    const char* names[] = {"Current", "Older", "Missing", "Failed"};
    *os << names[static_cast<int>(r)];
}

inline const QString kDialUpMessage = "CIRAS.OCX is missing or not registered.  Microsoft RAS or dial-up networking must be "
                                      "installed on PC to initiate a dial-up connection.";
inline const QString kOlderMessage = "Your data file is an older version.  Saving this file will convert it to the new version.";

// The message of a document that cannot be read: the file, then why.
inline QString CannotReadMessage(const QString& path, const QString& why)
{
    return "The file " + path + " cannot be read: " + why;
}
inline QString DamagedMessage(const QString& path, const QString& detail)
{
    return CannotReadMessage(path, "it is damaged, or it is not a portfolio document.\n\n" + detail);
}
// The message of a save that failed: the error's own line, the file, then why.
inline QString SaveFailedMessage(const QString& error, const QString& path, const QString& why)
{
    return error + "\n\nThe file " + path + " cannot be written: " + why;
}

// ------------------------------------------------------------------ fakes

// Records what the load asks of the main window.
class RecordingView : public DocumentView {
public:
    QStringList calls;
    void SetDocumentCaption(const QString& caption) override { calls << "caption " + caption; }
    void EnableDocumentMenus(bool mailMenus) override { calls << QString("menus mail=%1").arg(mailMenus); }
    void LoadQuoteViewer() override { calls << "viewer"; }
    void UpdateSettings() override { calls << "panel"; }
};

// ------------------------------------------------------------------ helpers

inline int TableRows(GroupRows rows)
{
    switch (rows) {
    case GroupRows::PerEntry: return kPortfolioSlots;
    case GroupRows::PerModem: return kModemRows;
    case GroupRows::PerLoginSlot: return kQuoteServiceLoginSlots;
    default: return 1;
    }
}

// Every value the document holds, row by row ("g_sQSLogin[0]" -> value), for the rows in use.
inline QMap<QString, QString> DocumentValues()
{
    QMap<QString, QString> values;
    for (const auto& f : DocumentFields()) {
        if (f.kind == FieldKind::VersionText || f.kind == FieldKind::Reserved) continue;
        for (int row = 0; row < GroupLineCount(f.rows); ++row)
            values[QString("%1.%2 %3[%4]").arg(f.group).arg(f.field).arg(f.variable).arg(row)] = modeltest::ShowFieldValue(GetFieldValue(f, row));
    }
    return values;
}

inline void ExpectSameValues(const QMap<QString, QString>& expected, const QMap<QString, QString>& actual)
{
    EXPECT_EQ(expected.keys(), actual.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(actual.value(it.key()), it.value()) << qPrintable(it.key());
}

// Password characters up to the highest byte the scrambling can store (252),
// none of them one that would scramble into a double quote.
inline QString PasswordOf(int n)
{
    QString pw;
    for (int code : {33 + n, 128 + n, 200 + n % 40, 252, 32, 0xE9}) pw += ansi::CharOf(static_cast<unsigned char>(code));
    return pw;
}

// Sets every setting, 50 entries, all 21 modem rows and the 12 login slots to
// distinct values other than the start-up ones.
inline void SetEveryValue()
{
    const float singles[] = {-1.5e-38f, 3.4028235e38f, 1.4e-45f, -123.456f, 1.0000001f, 0.1f, 16777216.0f,
                             -0.0001f,  98765.43f,     7.0e-20f, 2.5e30f,   -3.3333333f};
    int n = 0;
    g_iPortfolioCount = kMaxPortfolioEntries;
    g_iLastModem = kModemRows - 1;
    for (const auto& f : DocumentFields()) {
        for (int row = 0; row < TableRows(f.rows); ++row, ++n) {
            FieldValue v;
            switch (f.kind) {
            case FieldKind::Text: v = QString(" %1 %2,%3 caf\u00e9 \u20ac").arg(f.variable).arg(row).arg(n); break;
            case FieldKind::ScrambledText: v = PasswordOf(n % 20); break;
            case FieldKind::FixedText25: v = QString("PagerUser-ABCDEFGHIJKLMNO"); break;
            case FieldKind::Integer: v = qint16(n % 2 ? -(n % 30000) - 3 : n % 30000 + 3); break;
            case FieldKind::Long: v = qint32(n % 2 ? -2000000000 + n : 2000000000 - n); break;
            case FieldKind::Single: v = singles[n % std::size(singles)] * (row % 2 ? -1.0f : 1.0f); break;
            case FieldKind::Flag: v = qint16(-1); break;
            case FieldKind::Truth: v = true; break;
            default: continue;
            }
            SetFieldValue(f, v, row);
        }
    }
    g_sPagerUserName = "PagerUser-ABCDEFGHIJKLMNO";
    g_iPortfolioCount = kMaxPortfolioEntries;
    g_iLastModem = kModemRows - 1;
    g_iModemIndex = 13;
    g_iQuoteService = 7;
    for (int i = 0; i < kPortfolioSlots; ++i) g_Portfolio[i].ServerID = qint16(i % 12 + 1);
    g_iQSStopBits = 1;
    g_iPagerStopBits = 1;
    g_bFindFastest = false;  // the reader always makes it false
    g_iConnectionType = 2;
    g_sProxyPort = "65535";
}

inline QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline bool Save(const QString& path)
{
    return SavePortfolioFile(path, ScrambleText(g_sQSPassword));
}

// The lines of a document and their fields (commas inside double quotes kept).
inline QList<QStringList> Parse(const QByteArray& bytes)
{
    QList<QStringList> lines;
    QStringList all = ansi::Decode(bytes).split("\r\n");
    EXPECT_EQ(all.last(), "") << "the document ends with CR LF";
    all.removeLast();
    for (const QString& line : all) {
        QStringList fields;
        QString cur;
        bool quoted = false;
        for (QChar c : line) {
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

inline QByteArray Join(const QList<QStringList>& lines)
{
    QString text;
    for (const auto& l : lines) text += l.join(",") + "\r\n";
    return ansi::Encode(text);
}

// The line on which a group's row stands, from the rows every group has now.
inline int LineOf(int group, int row = 0)
{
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
inline QByteArray DocumentUpTo(const QByteArray& bytes, int lastGroup)
{
    const auto lines = Parse(bytes);
    return Join(lines.mid(0, LineOf(lastGroup + 1)));
}

// The document as another version of the program would have written it.
inline QByteArray WithVersion(QByteArray bytes, const QByteArray& version)
{
    return bytes.replace("\"" + GetVersionString().toLatin1() + "\"", "\"" + version + "\"");
}

class PortfolioDocument : public testenv::StartupState {
protected:
    void SetUp() override
    {
        StartupState::SetUp();
        m_dir = testenv::MakeTempDir();
        SetDialUpAvailableOverride(true);
        g_HTTP = &m_http;
        SetDocumentView(&m_view);
    }
    void TearDown() override
    {
        SetDocumentView(nullptr);
        g_HTTP = nullptr;
        SetDialUpAvailableOverride(std::nullopt);
        StartupState::TearDown();
    }
    QString PathOf(const QString& name) const { return m_dir + "/" + name; }

    // Saves the values as they are and returns the document's bytes.
    QByteArray SavedDocument(const QString& name = "doc.pgr")
    {
        EXPECT_TRUE(Save(PathOf(name)));
        return FileBytes(PathOf(name));
    }

    DocumentLoad Load(const QString& path)
    {
        g_sDocumentPath = path;
        return LoadPortfolioFile(path);
    }

    QString m_dir;
    testenv::ScriptedBoxes m_boxes;
    testenv::RecordingHttp m_http;
    RecordingView m_view;
};
