#include "model/ServerFiles.h"

#include "model/FieldReader.h"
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

// Reads one definition of 39 fields. Stock definitions take the login of
// their quote-service row of table; a row outside the table is refused
// (error 9) before anything is added.
std::shared_ptr<Qserver> ReadDefinition(FieldReader& in, const ServiceTable* table)
{
    const QString name = in.ReadText();
    const qint16 serverIndex = in.ReadInteger();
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
            throw RuntimeError(RuntimeError::SubscriptOutOfRange);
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

void ReadBlock(FieldReader& in, QServers& into, const ServiceTable* table)
{
    const qint16 count = in.ReadInteger();
    for (int i = 0; i < count; ++i) {
        auto def = ReadDefinition(in, table);
        into.Add(def, def->ServerName);
    }
}

// server.dat into table, count and date; raises the reading's error. The count
// always follows the rows actually filled.
void ReadServerList(const QString& Path, ServiceTable& table, qint16& filled, QString& date)
{
    FieldReader in(FieldReader::ReadFileBytes(Path));
    date = in.ReadText();
    in.SkipField();
    const qint16 count = in.ReadInteger();
    filled = 0;
    for (int i = 0; i < count; ++i) {
        if (i >= kQuoteServiceRows) throw RuntimeError(RuntimeError::SubscriptOutOfRange);
        QuoteServiceEntry row = table[static_cast<std::size_t>(i)];
        row.Name = in.ReadText();
        row.ExtraText = in.ReadText();
        row.PingHost = in.ReadText();
        row.Capabilities = in.ReadInteger();
        in.SkipField();
        in.SkipField();
        table[static_cast<std::size_t>(i)] = row;
        filled = static_cast<qint16>(i + 1);
    }
}

// servers.dat into the two collections and date, with the logins of table;
// raises the reading's error.
void ReadServerDefinitions(const QString& Path, const ServiceTable& table, QServers& stock, QServers& option,
                           QString& date)
{
    FieldReader in(FieldReader::ReadFileBytes(Path));
    date = in.ReadText();
    in.SkipField();
    ReadBlock(in, stock, &table);
    ReadBlock(in, option, nullptr);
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
    } catch (const RuntimeError& e) {
        MsgBox(ServerFileErrorText(QStringLiteral("server.dat"), e), vbOKOnly);
    }
}

void LoadServerDefinitions(const QString& Path)
{
    try {
        ReadServerDefinitions(Path, g_QuoteServices, g_StockQuoteServers, g_OptionQuoteServers, g_sServerDefinitionsDate);
    } catch (const RuntimeError& e) {
        MsgBox(ServerFileErrorText(QStringLiteral("servers.dat"), e), vbOKOnly);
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
    } catch (const RuntimeError& e) {
        if (why) *why = ServerFileErrorText(QStringLiteral("server.dat"), e);
        return false;
    }
    QServers stock, option;
    try {
        ReadServerDefinitions(DefinitionsPath, table, stock, option, date);
    } catch (const RuntimeError& e) {
        if (why) *why = ServerFileErrorText(QStringLiteral("servers.dat"), e);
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
