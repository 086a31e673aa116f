#include "model/ServerFiles.h"

#include "model/FieldReader.h"
#include "model/FileFaults.h"
#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"
#include "platform/MessageBox.h"

namespace {

// The key and offset pairs of a definition in the order servers.dat holds
// them after ServerName, ServerIndex and URL. The day-range pair is read and
// not kept.
struct KeyOffset {
    QString Qserver::*key;
    qint16 Qserver::*offset;
};

const KeyOffset kDefinitionPairs[] = {
    {&Qserver::NameKey, &Qserver::NameOffset},
    {&Qserver::OpenKey, &Qserver::OpenOffset},
    {&Qserver::LastKey, &Qserver::LastOffset},
    {&Qserver::ChangeKey, &Qserver::ChangeOffset},
    {&Qserver::PercentChgKey, &Qserver::PercentChgOffset},
    {&Qserver::BidKey, &Qserver::BidOffset},
    {&Qserver::AskKey, &Qserver::AskOffset},
    {&Qserver::UpdateKey, &Qserver::UpdateOffset},
    {&Qserver::VolumeKey, &Qserver::VolumeOffset},
    {&Qserver::DayHighKey, &Qserver::DayHighOffset},
    {&Qserver::YearHighKey, &Qserver::YearHighOffset},
    {&Qserver::YearLowKey, &Qserver::YearLowOffset},
    {nullptr, nullptr},  // day range
    {&Qserver::DayLowKey, &Qserver::DayLowOffset},
    {&Qserver::EPSKey, &Qserver::EPSOffset},
    {&Qserver::PEKey, &Qserver::PEOffset},
    {&Qserver::PreviousKey, &Qserver::PreviousOffset},
    {&Qserver::InterestKey, &Qserver::InterestOffset},
};

using ServiceTable = std::array<QuoteServiceEntry, kQuoteServiceRows>;

const QString kServerFileKind = QStringLiteral("a quote server file");

// A failure while reading server.dat or servers.dat: the error, and for a file
// that opened, the sentence that says where it went wrong and what is wrong.
struct ServerFileFault {
    RuntimeError error;
    QString detail;  // empty when the file could not be opened
};

// How far the reading of a counted list got, for the sentence that says where
// a file ends early.
struct Progress {
    explicit Progress(QString what_) : what(std::move(what_)) {}

    QString what;        // "services", "stock definitions"
    FieldPlace countAt;  // line 0 until the count is read
    int count = 0;
    int done = 0;

    QString EndsEarly(int line) const
    {
        if (countAt.line == 0) return EndsEarlyText(line, QStringLiteral("before the number of ") + what);
        return EndsEarlyText(line, QStringLiteral("with %1 of the %2 %3 that line %4 counts")
                                       .arg(done)
                                       .arg(count)
                                       .arg(what)
                                       .arg(countAt.line));
    }

    void ReadCount(FieldReader& in)
    {
        count = in.ReadInteger();
        countAt = in.LastPlace();
    }
};

QByteArray ServerFileBytes(const QString& Path)
{
    try {
        return FieldReader::ReadFileBytes(Path);
    } catch (const RuntimeError& e) {
        throw ServerFileFault{e, QString()};
    }
}

// Runs read, turning the reader's errors into faults that say where: the field
// that did not convert, or where the file ended.
template <typename Read>
void ReadFields(const FieldReader& in, const Progress& progress, Read&& read)
{
    try {
        read();
    } catch (const RuntimeError& e) {
        if (e.number() == RuntimeError::InputPastEnd) throw ServerFileFault{e, progress.EndsEarly(in.LastPlace().line)};
        throw ServerFileFault{e, FieldFaultText(in.LastPlace(), e.number())};
    }
}

// Reads one definition of 39 fields. Stock definitions take the login of
// their quote-service row of table; a row outside the table is refused
// (error 9) before anything is added. nameAt is where its name stands.
std::shared_ptr<Qserver> ReadDefinition(FieldReader& in, const ServiceTable* table, FieldPlace& nameAt)
{
    const QString name = in.ReadText();
    nameAt = in.LastPlace();
    const qint16 serverIndex = in.ReadInteger();
    const FieldPlace indexAt = in.LastPlace();
    const QString url = in.ReadText();
    QString keys[std::size(kDefinitionPairs)];
    qint16 offsets[std::size(kDefinitionPairs)];
    for (std::size_t i = 0; i < std::size(kDefinitionPairs); ++i) {
        keys[i] = in.ReadText();
        offsets[i] = in.ReadInteger();
    }

    auto def = std::make_shared<Qserver>();
    def->ServerName = name;
    def->URL = url;
    if (table) {
        if (serverIndex < 0 || serverIndex >= kQuoteServiceRows)
            throw ServerFileFault{RuntimeError(RuntimeError::SubscriptOutOfRange),
                                  FieldFaultText(indexAt, RuntimeError::SubscriptOutOfRange, FieldWanted::Number,
                                                 kQuoteServiceRows - 1)};
        const QuoteServiceEntry& row = (*table)[static_cast<std::size_t>(serverIndex)];
        def->Username = row.Login;
        def->Password = row.Password;
    }
    for (std::size_t i = 0; i < std::size(kDefinitionPairs); ++i) {
        if (!kDefinitionPairs[i].key) continue;
        (*def).*kDefinitionPairs[i].key = keys[i];
        (*def).*kDefinitionPairs[i].offset = offsets[i];
    }
    return def;
}

void ReadBlock(FieldReader& in, QServers& into, const ServiceTable* table, const QString& what)
{
    Progress progress{what};
    ReadFields(in, progress, [&] {
        progress.ReadCount(in);
        for (; progress.done < progress.count; ++progress.done) {
            FieldPlace nameAt;
            auto def = ReadDefinition(in, table, nameAt);
            try {
                into.Add(def, def->ServerName);
            } catch (const RuntimeError& e) {
                if (e.number() != RuntimeError::DuplicateKey) throw;
                throw ServerFileFault{e, FieldWhere(nameAt) + QStringLiteral(" holds ") + ShownField(def->ServerName) +
                                             QStringLiteral(", but an earlier one of the ") + what +
                                             QStringLiteral(" has that name already.")};
            }
        }
    });
}

// server.dat into table, count and date; raises a ServerFileFault. The count
// always follows the rows actually filled.
void ReadServerList(const QString& Path, ServiceTable& table, qint16& filled, QString& date)
{
    FieldReader in(ServerFileBytes(Path));
    Progress progress{QStringLiteral("services")};
    ReadFields(in, progress, [&] {
        date = in.ReadText();
        in.SkipField();
        progress.ReadCount(in);
        filled = 0;
        for (; progress.done < progress.count; ++progress.done) {
            if (progress.done >= kQuoteServiceRows)
                throw ServerFileFault{RuntimeError(RuntimeError::SubscriptOutOfRange),
                                      FieldFaultText(progress.countAt, RuntimeError::SubscriptOutOfRange,
                                                     FieldWanted::Number, kQuoteServiceRows)};
            const auto i = static_cast<std::size_t>(progress.done);
            QuoteServiceEntry row = table[i];
            row.Name = in.ReadText();
            row.ExtraText = in.ReadText();
            row.PingHost = in.ReadText();
            row.Capabilities = in.ReadInteger();
            in.SkipField();
            in.SkipField();
            table[i] = row;
            filled = static_cast<qint16>(progress.done + 1);
        }
    });
}

// servers.dat into the two collections and date, with the logins of table;
// raises a ServerFileFault.
void ReadServerDefinitions(const QString& Path, const ServiceTable& table, QServers& stock, QServers& option,
                           QString& date)
{
    FieldReader in(ServerFileBytes(Path));
    ReadFields(in, Progress{QStringLiteral("stock definitions")}, [&] {
        date = in.ReadText();
        in.SkipField();
    });
    ReadBlock(in, stock, &table, QStringLiteral("stock definitions"));
    ReadBlock(in, option, nullptr, QStringLiteral("option definitions"));
}

// The message box's text: the error's own line, then the file and what is wrong.
QString ServerFileMessage(const QString& fileName, const QString& path, const ServerFileFault& fault)
{
    const QString file = fault.detail.isEmpty() ? CannotReadText(path, ReadAccessFault(fault.error.number()))
                                                : DamagedFileText(path, kServerFileKind, fault.detail);
    return ServerFileErrorText(fileName, fault.error) + QStringLiteral("\n\n") + file;
}

// The same in one line, for the activity log.
QString ServerFileLine(const QString& fileName, const ServerFileFault& fault)
{
    const QString error = ServerFileErrorText(fileName, fault.error);
    return fault.detail.isEmpty() ? error : error + QStringLiteral("  ") + fault.detail;
}

} // namespace

QString ServerFileErrorText(const QString& fileName, const RuntimeError& error)
{
    switch (error.number()) {
    case RuntimeError::FileNotFound:
        return QStringLiteral("ERROR 53: The %1 file doesn't exist.").arg(fileName);
    case RuntimeError::InputPastEnd:
        return QStringLiteral("ERROR 62: The %1 file is corrupted.  Please update your %1 file.").arg(fileName);
    case RuntimeError::DriveNotAvailable:
        return QStringLiteral("ERROR 68: Drive not available.");
    case RuntimeError::PathNotFound:
        return QStringLiteral("ERROR 76: That path doesn't exist.");
    default:
        return QStringLiteral("ERROR %1 occurred.  %2").arg(error.number()).arg(error.description());
    }
}

void LoadServerList(const QString& Path)
{
    try {
        ReadServerList(Path, g_QuoteServices, g_iQuoteServiceCount, g_sServerListDate);
    } catch (const ServerFileFault& f) {
        MsgBox(ServerFileMessage(QStringLiteral("server.dat"), Path, f), vbOKOnly);
    }
}

void LoadServerDefinitions(const QString& Path)
{
    try {
        ReadServerDefinitions(Path, g_QuoteServices, g_StockQuoteServers, g_OptionQuoteServers, g_sServerDefinitionsDate);
    } catch (const ServerFileFault& f) {
        MsgBox(ServerFileMessage(QStringLiteral("servers.dat"), Path, f), vbOKOnly);
    }
}

bool CheckServerFiles(const QString& ListPath, const QString& DefinitionsPath, QString* why)
{
    // Tables of its own, with the logins the program has now.
    ServiceTable table = g_QuoteServices;
    qint16 count = 0;
    QString date;
    try {
        ReadServerList(ListPath, table, count, date);
    } catch (const ServerFileFault& f) {
        if (why) *why = ServerFileLine(QStringLiteral("server.dat"), f);
        return false;
    }
    QServers stock, option;
    try {
        ReadServerDefinitions(DefinitionsPath, table, stock, option, date);
    } catch (const ServerFileFault& f) {
        if (why) *why = ServerFileLine(QStringLiteral("servers.dat"), f);
        return false;
    }
    return true;
}

void DecodeServerCapabilities(qint16 Mask, bool& Incompatible, bool& Stocks, bool& Options, bool& Futures,
                              bool& MutualFunds, bool& NeedsLogin)
{
    if (Mask < 0) return;  // the flags keep what the caller passed in
    if (Mask <= 2) {
        Incompatible = Futures = MutualFunds = NeedsLogin = false;
        Stocks = Mask >= 1;
        Options = Mask == 2;
        return;
    }
    bool* flagOfBit[8] = {nullptr, nullptr, &Stocks, &Options, &Futures, &MutualFunds, &NeedsLogin, &Incompatible};
    int m = Mask;
    for (int k = 7; k >= 0; --k) {
        const int b = m >> k;  // whole-number division by 2^k (m is not negative)
        m &= (1 << k) - 1;
        if (flagOfBit[k]) *flagOfBit[k] = b > 0;
    }
}
