#include "model/PortfolioDocument.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <vector>

#include "HTTP/ICHTTP.h"
#include "common/Ansi.h"
#include "common/NumText.h"
#include "common/VersionText.h"
#include "model/DocumentFields.h"
#include "model/DocumentView.h"
#include "model/FieldReader.h"
#include "model/FileFaults.h"
#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/TextHelpers.h"
#include "model/UpdateSettings.h"
#include "platform/DialUp.h"
#include "platform/MessageBox.h"

namespace {

using K = FieldKind;

// Documents whose writer's revision is below this one stored the stop-bits
// list positions one off.
constexpr int kFirstCurrentRevision = 23;

// A writer's revision: the last four characters of its version text.
double RevisionOf(const QString& version)
{
    return num::LeadingNumber(version.right(4));
}

const QString kCaptionPrefix = QStringLiteral("Quorvane - ");

// The fields of each group, in file order (index 0 unused).
const std::vector<std::vector<const DocumentField*>>& Groups()
{
    static const std::vector<std::vector<const DocumentField*>> groups = [] {
        std::vector<std::vector<const DocumentField*>> g(kDocumentGroups + 1);
        for (const DocumentField& f : DocumentFields()) g[f.group].push_back(&f);
        return g;
    }();
    return groups;
}

// The rows of a field's table that a document can reach.
int TableRows(GroupRows rows)
{
    switch (rows) {
    case GroupRows::One: return 1;
    case GroupRows::PerEntry: return kPortfolioSlots;
    case GroupRows::PerModem: return kModemRows;
    case GroupRows::PerLoginSlot: return kQuoteServiceLoginSlots;
    }
    return 0;
}

QString PadUserName(const QString& name)
{
    return name.leftJustified(kPagerUserNameLength, QLatin1Char(' '), true);
}

void CheckIndex(const DocumentField& f, qint16 value)
{
    if (f.highest >= 0 && (value < 0 || value > f.highest)) throw RuntimeError(RuntimeError::SubscriptOutOfRange);
}

// ------------------------------------------------------------------ writing

// A text the document cannot hold; the message says which and why.
struct UnstorableText {
    QString message;
};

bool IsPassword(const DocumentField& f)
{
    return f.kind == K::ScrambledText || QLatin1String(f.variable) == QLatin1String("g_sPagerPassword");
}

// Names a password for the user (never its value).
QString PasswordName(const DocumentField& f, int row)
{
    const QLatin1String v(f.variable);
    if (v == QLatin1String("g_sQSPassword")) return QStringLiteral("The quote-service password");
    if (v == QLatin1String("g_sPagerPassword")) return QStringLiteral("The pager password");
    if (v == QLatin1String("g_sRASPassword")) return QStringLiteral("The dial-up password");
    if (v == QLatin1String("g_sPOPPassword")) return QStringLiteral("The mailbox password");
    const QString name = g_QuoteServices[static_cast<std::size_t>(row)].Name;
    return QStringLiteral("The password of the quote service %1").arg(name.isEmpty() ? QString::number(row) : name);
}

QString UnstorablePasswordText(const QString& name)
{
    return name + QStringLiteral(" holds a character that a document cannot store. "
                                 "Change the password and save again.");
}

[[noreturn]] void Unstorable(const DocumentField& f, int row, const QString& text)
{
    if (IsPassword(f)) throw UnstorableText{UnstorablePasswordText(PasswordName(f, row))};
    throw UnstorableText{QStringLiteral("The text ") + text +
                         QStringLiteral(" holds a character that a document cannot store (a double quote, or a "
                                        "character outside the Western European character set). "
                                        "Change it and save again.")};
}

// The text between double quotes. The format has no escape, so a double quote
// (or a character without a Windows-1252 byte) would read back differently:
// such a text is refused rather than stored changed.
QString Quoted(const DocumentField& f, int row, const QString& stored, const QString& shown)
{
    if (!DocumentCanStoreText(stored)) Unstorable(f, row, shown);
    return QLatin1Char('"') + stored + QLatin1Char('"');
}

QString FieldText(const DocumentField& f, int row, const QString& scrambledQSPassword)
{
    const FieldValue value = GetFieldValue(f, row);
    switch (f.kind) {
    case K::Text: {
        const QString& text = std::get<QString>(value);
        return Quoted(f, row, text, text);
    }
    case K::FixedText25: {
        const QString text = PadUserName(std::get<QString>(value));
        return Quoted(f, row, text, text);
    }
    case K::ScrambledText: {
        QString stored;
        if (f.group == 1) {
            stored = scrambledQSPassword;
        } else {
            try {
                stored = ScrambleText(std::get<QString>(value));
            } catch (const ScrambleError&) {
                Unstorable(f, row, QString());
            }
        }
        return Quoted(f, row, stored, QString());
    }
    case K::Integer:
    case K::Flag: {
        const qint16 v = std::get<qint16>(value);
        CheckIndex(f, v);
        return QString::number(v);
    }
    case K::Long: return QString::number(std::get<qint32>(value));
    case K::Single: {
        const float v = std::get<float>(value);
        if (!std::isfinite(v)) throw RuntimeError(RuntimeError::Overflow);
        return num::SingleToExactText(v);
    }
    case K::Truth: return std::get<bool>(value) ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case K::VersionText: return QLatin1Char('"') + GetVersionString() + QLatin1Char('"');
    case K::Reserved: return QString();
    }
    return QString();
}

// The whole document, built before the file is touched.
QByteArray DocumentBytes(const QString& scrambledQSPassword)
{
    QString text;
    for (int group = 1; group <= kDocumentGroups; ++group) {
        const auto& fields = Groups()[group];
        const int lines = GroupLineCount(fields.front()->rows);
        for (int row = 0; row < lines; ++row) {
            QStringList parts;
            for (const DocumentField* f : fields) parts << FieldText(*f, row, scrambledQSPassword);
            text += parts.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
    }
    return ansi::Encode(text);
}

void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty()) throw RuntimeError(RuntimeError::PathFileAccess);
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir()) throw RuntimeError(RuntimeError::PathNotFound);
    if (info.isDir()) throw RuntimeError(RuntimeError::PathFileAccess);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw RuntimeError(RuntimeError::PathFileAccess);
    // The document holds passwords.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        throw RuntimeError(RuntimeError::PathFileAccess);
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw RuntimeError(RuntimeError::DeviceIO);
    }
    if (!file.commit()) throw RuntimeError(RuntimeError::DeviceIO);
}

// The error's own line, then which file and why.
QString WriteErrorMessage(const QString& path, int number)
{
    QString error;
    switch (number) {
    case RuntimeError::FileNotFound: error = QStringLiteral("ERROR 53: That file doesn't exist."); break;
    case RuntimeError::DriveNotAvailable: error = QStringLiteral("ERROR 68: Drive not available."); break;
    case RuntimeError::PathNotFound: error = QStringLiteral("ERROR 76: That path doesn't exist."); break;
    default: error = QStringLiteral("ERROR %1 occurred.").arg(number); break;
    }
    return error + QStringLiteral("\n\n") + CannotWriteText(path, WriteFault(number));
}

// ------------------------------------------------------------------ reading

// Every value a document can change, so that a document that cannot be read
// leaves the one loaded before exactly as it was.
class DocumentSnapshot {
public:
    DocumentSnapshot() : m_modified(g_bDocumentModified)
    {
        for (const DocumentField& f : DocumentFields()) {
            std::vector<FieldValue> rows;
            for (int row = 0; row < TableRows(f.rows); ++row) rows.push_back(GetFieldValue(f, row));
            m_values.push_back(std::move(rows));
        }
    }

    void Restore() const
    {
        std::size_t i = 0;
        for (const DocumentField& f : DocumentFields()) {
            const auto& rows = m_values[i++];
            for (int row = 0; row < static_cast<int>(rows.size()); ++row) SetFieldValue(f, rows[row], row);
        }
        g_bDocumentModified = m_modified;
    }

private:
    std::vector<std::vector<FieldValue>> m_values;
    qint16 m_modified;
};

const QString kDocumentKind = QStringLiteral("a portfolio document");

// A field that does not convert to its kind, or a count or index outside its table.
struct UnreadableField {
    QString detail;
};

// The proxy port text as a port number, or -1 when it holds none (empty with
// the proxy off, for example): the HTTP client then keeps its port.
int ProxyPortOf(const QString& text)
{
    double v = 0.0;
    qint32 port = -1;
    if (text.contains(QLatin1Char(',')) || !num::ParseNumber(text, v) || !num::ToInt32(v, port)) return -1;
    return port >= 0 && port <= 65535 ? port : -1;
}

// Reads the groups in file order into the settings, applying the rules that
// stay inside the model as it goes. What reaches outside (the dial-up message,
// the HTTP client) is left for the caller, once the reading is over.
class DocumentReader {
public:
    explicit DocumentReader(const QByteArray& bytes) : m_in(bytes) {}

    void ReadAll()
    {
        for (int group = 1; group <= kDocumentGroups; ++group) {
            const auto& fields = Groups()[group];
            const int lines = GroupLineCount(fields.front()->rows);
            for (int row = 0; row < lines; ++row) {
                for (const DocumentField* f : fields) ReadField(*f, row);
                AfterLine(group, row);
            }
            AfterGroup(group);
        }
    }

    bool older = false;              // written by a program before the stop-bits fix
    bool versionRead = false;        // group 13's version text was read
    double revision = 0;             // the writer's revision, from its version text
    bool isOptionComplete = false;   // group 16 was read in full
    QString legacyPassword;          // group 1, scrambled
    bool connectionRead = false;     // groups up to 22 were read
    bool proxyRead = false;          // group 28 was read
    int proxyPort = 0;

    // The line on which the last field read stands.
    int LastLine() const { return m_in.LastPlace().line; }

private:
    // Reads one field; a value it cannot take is an UnreadableField saying
    // where and what. The end of the file is left to the caller.
    void ReadField(const DocumentField& f, int row)
    {
        try {
            ReadValue(f, row);
        } catch (const RuntimeError& e) {
            if (e.number() == RuntimeError::InputPastEnd) throw;
            throw UnreadableField{FieldFault(f, e.number())};
        }
    }

    QString FieldFault(const DocumentField& f, int number) const
    {
        return FieldFaultText(m_in.LastPlace(), number, f.kind == K::Truth ? FieldWanted::Truth : FieldWanted::Number,
                              f.highest);
    }

    void ReadValue(const DocumentField& f, int row)
    {
        switch (f.kind) {
        case K::Text: SetFieldValue(f, m_in.ReadText(), row); break;
        case K::FixedText25: SetFieldValue(f, PadUserName(m_in.ReadText()), row); break;
        case K::ScrambledText: {
            const QString stored = m_in.ReadText();
            if (f.group == 1) legacyPassword = stored;
            else if (f.group == 17) m_rasPassword = stored;
            else if (f.group == 18) m_popPassword = stored;
            else SetFieldValue(f, UnscrambleText(stored), row);
            break;
        }
        case K::Integer:
        case K::Flag: {
            const qint16 v = m_in.ReadInteger();
            CheckIndex(f, v);
            SetFieldValue(f, v, row);
            break;
        }
        case K::Long: SetFieldValue(f, m_in.ReadLong(), row); break;
        case K::Single: SetFieldValue(f, m_in.ReadSingle(), row); break;
        case K::Truth: SetFieldValue(f, m_in.ReadTruth(), row); break;
        case K::VersionText:
            revision = RevisionOf(m_in.ReadText());
            versionRead = true;
            break;
        case K::Reserved: m_in.SkipField(); break;
        }
    }

    void AfterLine(int group, int row)
    {
        PortfolioEntry& entry = g_Portfolio[static_cast<std::size_t>(row)];
        if (group == 25) entry.ServerID = g_iQuoteService;
        if (group == 29 && entry.ServerID == 0) entry.ServerID = g_iQuoteService;
    }

    void AfterGroup(int group)
    {
        switch (group) {
        case 13:
            if (revision < kFirstCurrentRevision) {
                if (g_iPagerStopBits == 1) g_iPagerStopBits = 0;
                if (g_iQSStopBits == 1) g_iQSStopBits = 0;
                older = true;
            }
            break;
        case 16: isOptionComplete = true; break;
        case 22:
            g_bFindFastest = false;
            g_sRASPassword = UnscrambleText(m_rasPassword);
            g_sPOPPassword = UnscrambleText(m_popPassword);
            connectionRead = true;
            break;
        case 28:
            proxyPort = ProxyPortOf(g_sProxyPort);
            proxyRead = true;
            break;
        default: break;
        }
    }

    FieldReader m_in;
    QString m_rasPassword;
    QString m_popPassword;
};

// Dial-up networking asked for on a machine without it: direct connection.
// True when the connection type was changed.
bool ApplyDialUpCheck()
{
    if (g_iConnectionType != 0 || DialUpAvailable()) return false;
    MsgBox(QStringLiteral("CIRAS.OCX is missing or not registered.  Microsoft RAS or dial-up networking") +
           QStringLiteral(" must be installed on PC to initiate a dial-up connection."));
    SwitchToDirectConnection();
    return true;
}

void PushProxySettings(int port)
{
    if (!g_HTTP) return;
    g_HTTP->setProxyAddress(g_sProxyAddress);
    g_HTTP->setProxyServerName(g_sProxyHostName);
    g_HTTP->setUseProxy(g_bUseProxy);
    if (port >= 0) g_HTTP->setHTTPPort(port);
}

void ShowDocumentInWindow(const QString& path)
{
    if (DocumentView* view = GetDocumentView()) {
        view->SetDocumentCaption(kCaptionPrefix + path);
        view->EnableDocumentMenus(g_iQuoteService >= 1);
    }
}

} // namespace

bool DocumentCanStoreText(const QString& text)
{
    for (QChar c : text)
        if (c == QLatin1Char('"') || ansi::ByteOf(c) < 0) return false;
    return true;
}

bool SavePortfolioFile(const QString& path, const QString& scrambledQSPassword)
{
    try {
        WriteFileBytes(path, DocumentBytes(scrambledQSPassword));
    } catch (const UnstorableText& e) {
        MsgBox(e.message);
        return false;
    } catch (const RuntimeError& e) {
        MsgBox(WriteErrorMessage(path, e.number()));
        return false;
    }
    g_bDocumentModified = 0;
    return true;
}

bool SavePortfolioFile(const QString& path)
{
    QString scrambled;
    try {
        scrambled = ScrambleText(g_sQSPassword);
    } catch (const ScrambleError&) {
        MsgBox(UnstorablePasswordText(QStringLiteral("The quote-service password")));
        return false;
    }
    return SavePortfolioFile(path, scrambled);
}

DocumentLoad LoadPortfolioFile(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = FieldReader::ReadFileBytes(path);
    } catch (const RuntimeError& e) {
        if (e.number() != RuntimeError::FileNotFound) {
            MsgBox(CannotReadText(path, ReadAccessFault(e.number())));
            return DocumentLoad::Failed;
        }
        MsgBox(QStringLiteral("File ") + path + QStringLiteral(" does not exist."));
        g_bDocumentModified = -1;
        g_sQSPassword.clear();
        return DocumentLoad::Missing;
    }
    if (bytes.isEmpty()) {
        MsgBox(CannotReadText(path, QStringLiteral("it is empty, so it is not a portfolio document.")));
        return DocumentLoad::Failed;
    }

    // A document that cannot be read leaves nothing of itself loaded.
    const DocumentSnapshot before;
    auto refuse = [&](const QString& message) {
        before.Restore();
        MsgBox(message);
        return DocumentLoad::Failed;
    };
    DocumentReader reader(bytes);
    bool endedEarly = false;
    try {
        reader.ReadAll();
    } catch (const UnreadableField& e) {
        return refuse(DamagedFileText(path, kDocumentKind, e.detail));
    } catch (const RuntimeError& e) {
        if (e.number() != RuntimeError::InputPastEnd)
            return refuse(DamagedFileText(path, kDocumentKind, e.description()));
        // Only an older program wrote fewer groups. A file that ends before
        // saying who wrote it, or that this version (or a later one) wrote,
        // has lost its end.
        if (!reader.versionRead)
            return refuse(DamagedFileText(
                path, kDocumentKind,
                EndsEarlyText(reader.LastLine(), QStringLiteral("before the line that names the program version that "
                                                                "wrote it"))));
        if (reader.revision >= RevisionOf(GetVersionString()))
            return refuse(DamagedFileText(
                path, kDocumentKind,
                EndsEarlyText(reader.LastLine(), QStringLiteral("before the document is complete"))));
        endedEarly = true;
    }

    const bool connectionChanged = reader.connectionRead && ApplyDialUpCheck();
    if (reader.proxyRead) PushProxySettings(reader.proxyPort);

    if (endedEarly) {
        MsgBox(QStringLiteral("Your data file is an older version.  Saving this file will convert it to the new "
                              "version."));
        g_bDocumentModified = -1;
        if (!reader.isOptionComplete)
            for (int i = 0; i < g_iPortfolioCount; ++i) g_Portfolio[static_cast<std::size_t>(i)].IsOption = 0;
        ShowDocumentInWindow(path);
        g_sQSPassword = UnscrambleText(reader.legacyPassword);
        return DocumentLoad::Older;
    }

    g_sQSPassword = UnscrambleText(reader.legacyPassword);
    ShowDocumentInWindow(path);
    DocumentView* view = GetDocumentView();
    if (view && g_iQuoteService > 1) view->LoadQuoteViewer();
    // A connection type changed for want of dial-up networking still needs saving.
    g_bDocumentModified = (reader.older || connectionChanged) ? -1 : 0;
    if (view) view->UpdateSettings();
    return reader.older ? DocumentLoad::Older : DocumentLoad::Current;
}
