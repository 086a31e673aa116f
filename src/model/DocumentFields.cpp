/*
 * Holds the document's fields as one static table, where each entry gives a group and field
 * number, a kind, how many lines the group repeats for, a name, where the value lives, the
 * settings module it belongs to and a start value. A target is the address of a global, a member
 * pointer into a row of the portfolio, modem or quote-service tables, or nothing. GetFieldValue
 * and SetFieldValue reach the value through that target, throwing RuntimeError on a row outside
 * its table or a value of the wrong type. GroupLineCount turns a group's row kind into a line
 * count from the current globals, and ApplyDocumentStartValues resets the single-line fields of
 * one module to their start values.
 */
#include "model/DocumentFields.h"

#include <optional>

#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"

namespace {

using K = FieldKind;
using R = GroupRows;
using M = SettingsModule;

DocumentField One(int group, int field, K kind, const char* name, FieldTarget target, M module,
                  std::optional<FieldValue> start = std::nullopt)
{
    // The start value falls back to the kind's empty value, e.g. 0 for an Integer and an empty
    // string for Text.
    return {group, field, kind, R::One, name, target, module, start ? *start : EmptyValueOf(kind)};
}

// A count or a table index: its value must lie in 0 .. highest.
DocumentField Indexed(DocumentField f, int highest)
{
    // Stores the upper bound in the entry, e.g. 0 to kQuoteServiceRows - 1 for g_iQuoteService,
    // one value per row of its table.
    f.highest = highest;
    return f;
}

DocumentField Row(int group, int field, K kind, R rows, const char* name, FieldTarget target, M module)
{
    // Repeated rows take no start value; their start is always the kind's empty value, and
    // ApplyDocumentStartValues skips them anyway.
    return {group, field, kind, rows, name, target, module, EmptyValueOf(kind)};
}

// A global named once: its name and its address.
#define VAR(x) #x, &x
// A member of a table row: its name and the member.
#define MEMBER(type, x) #x, &type::x

std::vector<DocumentField> BuildTable()
{
    const M U = M::Update;
    const M G = M::Global;
    // Integer and Flag values are held as qint16, which is why start values are cast; a bare int
    // literal would pick the qint32 alternative, and ValueAs would then throw TypeMismatch when
    // the start value is applied to the qint16 global.
    const qint16 i2 = 2;
    // Group and field numbers rise through the list. The count fields (6,2 and 8,1) come before
    // the groups whose line counts they give (7 and 9). The version and reserved entries have no
    // target: reading them gives an empty string and writing them does nothing.
    return {
        // 1: legacy quote-service login and the selected service
        One(1, 1, K::Text, VAR(g_sQSLogin), U),
        One(1, 2, K::ScrambledText, VAR(g_sQSPassword), U),
        One(1, 3, K::Text, VAR(g_sQSPhone), U),
        One(1, 4, K::Text, VAR(g_sQSSettings), U),
        Indexed(One(1, 5, K::Integer, VAR(g_iQuoteService), U), kQuoteServiceRows - 1),
        // 2: serial list positions of the withdrawn quote services
        One(2, 1, K::Integer, VAR(g_iQSBaud), U),
        One(2, 2, K::Integer, VAR(g_iQSParity), U),
        One(2, 3, K::Integer, VAR(g_iQSDataBits), U),
        One(2, 4, K::Integer, VAR(g_iQSStopBits), U),
        // 3: direct paging (the pager password is kept in clear)
        One(3, 1, K::Text, VAR(g_sPagerID), G),
        One(3, 2, K::Text, VAR(g_sPagerPassword), G),
        One(3, 3, K::Text, VAR(g_sPagerPhone), G),
        One(3, 4, K::Text, VAR(g_sPagerSettings), G),
        One(3, 5, K::Integer, VAR(g_iPagerService), G),
        // 4: serial list positions of the paging line
        One(4, 1, K::Integer, VAR(g_iPagerBaud), G),
        One(4, 2, K::Integer, VAR(g_iPagerParity), G),
        One(4, 3, K::Integer, VAR(g_iPagerDataBits), G),
        One(4, 4, K::Integer, VAR(g_iPagerStopBits), G),
        // 5: modem line
        One(5, 1, K::Integer, VAR(g_iCommPort), G, i2),
        One(5, 2, K::Integer, VAR(g_iRetryDelay), G, qint16(30)),
        One(5, 3, K::Integer, VAR(g_iRetries), G, qint16(3)),
        One(5, 4, K::Integer, VAR(g_iSpeakerVolume), G, qint16(1)),
        One(5, 5, K::Integer, VAR(g_iSpeakerControl), G),
        One(5, 6, K::Integer, VAR(g_iFlowControl), G),
        One(5, 7, K::Integer, VAR(g_iDialType), G),
        // 6: pager user name and the portfolio count
        One(6, 1, K::FixedText25, VAR(g_sPagerUserName), G),
        Indexed(One(6, 2, K::Integer, VAR(g_iPortfolioCount), G), kMaxPortfolioEntries),
        // 7: ticker and price limits, one line per entry
        Row(7, 1, K::Text, R::PerEntry, MEMBER(PortfolioEntry, Ticker), G),
        Row(7, 2, K::Single, R::PerEntry, MEMBER(PortfolioEntry, HighLimit), G),
        Row(7, 3, K::Single, R::PerEntry, MEMBER(PortfolioEntry, LowLimit), G),
        // 8, 9: modem table
        Indexed(One(8, 1, K::Integer, VAR(g_iLastModem), G, i2), kModemRows - 1),
        Indexed(One(8, 2, K::Integer, VAR(g_iModemIndex), G, i2), kModemRows - 1),
        Row(9, 1, K::Text, R::PerModem, MEMBER(ModemProfile, Name), G),
        Row(9, 2, K::Text, R::PerModem, MEMBER(ModemProfile, BBSInitString), G),
        Row(9, 3, K::Text, R::PerModem, MEMBER(ModemProfile, PGRInitString), G),
        // 10 to 12: schedule
        One(10, 1, K::Flag, VAR(g_bScheduleEnabled), G),
        One(10, 2, K::Flag, VAR(g_bMonday), G),
        One(10, 3, K::Flag, VAR(g_bTuesday), G),
        One(10, 4, K::Flag, VAR(g_bWednesday), G),
        One(10, 5, K::Flag, VAR(g_bThursday), G),
        One(10, 6, K::Flag, VAR(g_bFriday), G),
        One(11, 1, K::Text, VAR(g_sOpenTime), G, QStringLiteral("9:30 am")),
        One(11, 2, K::Text, VAR(g_sMiddayTime), G, QStringLiteral("12:00 pm")),
        One(11, 3, K::Text, VAR(g_sCloseTime), G, QStringLiteral("4:00 pm")),
        One(11, 4, K::Text, VAR(g_sStartTime), G, QStringLiteral("9:00 am")),
        One(11, 5, K::Text, VAR(g_sStopTime), G, QStringLiteral("4:00 pm")),
        One(11, 6, K::Text, VAR(g_sScheduleSpare1), G),
        One(11, 7, K::Text, VAR(g_sScheduleSpare2), G),
        One(12, 1, K::Flag, VAR(g_bMarketOpen), G),
        One(12, 2, K::Flag, VAR(g_bMarketMidday), G),
        One(12, 3, K::Flag, VAR(g_bMarketClose), G),
        One(12, 4, K::Flag, VAR(g_bPeriodic), G),
        One(12, 5, K::Integer, VAR(g_iScheduleSpare1), G),
        One(12, 6, K::Integer, VAR(g_iScheduleSpare2), G),
        // 13: page length, the writer's version, the main switches
        One(13, 1, K::Integer, VAR(g_iPagerMaxLength), G),
        {13, 2, K::VersionText, R::One, "version", std::monostate{}, G, QString()},
        One(13, 3, K::Flag, VAR(g_bPagingEnabled), G),
        One(13, 4, K::Flag, VAR(g_bExpandedQuotes), U),
        One(13, 5, K::Flag, VAR(g_bPageOnAlarms), G),
        // 14 to 16
        Row(14, 1, K::Flag, R::PerEntry, MEMBER(PortfolioEntry, ToPager), G),
        Row(14, 2, K::Flag, R::PerEntry, MEMBER(PortfolioEntry, PageCloseOnly), G),
        One(15, 1, K::Integer, VAR(g_iFrequency), G, qint16(60)),
        Row(16, 1, K::Flag, R::PerEntry, MEMBER(PortfolioEntry, IsOption), G),
        // 17: Internet connection
        One(17, 1, K::Text, VAR(g_sRASEntry), U),
        One(17, 2, K::Text, VAR(g_sRASUserName), U),
        One(17, 3, K::ScrambledText, VAR(g_sRASPassword), U),
        One(17, 4, K::Integer, VAR(g_iConnectionType), U),
        One(17, 5, K::Text, VAR(g_sExternalDialer), U),
        One(17, 6, K::Integer, VAR(g_iRASTimeout), U),
        One(17, 7, K::Integer, VAR(g_iRASRetries), U),
        // 18: mailbox
        One(18, 1, K::Text, VAR(g_sPOPServer), U),
        // A port above 32767 needs the 32-bit kind; the file holds the plain number either way.
        One(18, 2, K::Long, VAR(g_iPOPPort), U),
        One(18, 3, K::Text, VAR(g_sPOPUserName), U),
        One(18, 4, K::ScrambledText, VAR(g_sPOPPassword), U),
        // 19, 20: SMTP paging
        One(19, 1, K::Text, VAR(g_sSMTPRecipient), U),
        One(19, 2, K::Text, VAR(g_sSMTPFrom), U),
        One(19, 3, K::Text, VAR(g_sSMTPHostAddress), U),
        One(19, 4, K::Text, VAR(g_sSMTPHostName), U),
        One(20, 1, K::Long, VAR(g_iSMTPPort), U),
        One(20, 2, K::Integer, VAR(g_iSMTPMaxLength), U),
        One(20, 3, K::Truth, VAR(g_bSMTPPaging), U),
        One(20, 4, K::Text, VAR(g_sSMTPDomain), U),
        // 21: proxy
        One(21, 1, K::Text, VAR(g_sProxyHostName), U),
        One(21, 2, K::Truth, VAR(g_bUseProxy), U),
        One(21, 3, K::Text, VAR(g_sProxyAddress), U),
        // 22
        One(22, 1, K::Truth, VAR(g_bPageEmailHeaders), G),
        One(22, 2, K::Truth, VAR(g_bFindFastest), U),
        One(22, 3, K::Integer, VAR(g_iOptionServerIndex), U),
        // 23, 24: page contents and layout, numeric pager
        One(23, 1, K::Truth, VAR(g_bPageDow), G),
        One(23, 2, K::Truth, VAR(g_bPageNasdaq), G),
        One(23, 3, K::Truth, VAR(g_bPageSP500), G),
        One(23, 4, K::Integer, VAR(g_iPageFormat), G),
        One(23, 5, K::Truth, VAR(g_bFormatPage), G),
        One(23, 6, K::Integer, VAR(g_iPageOffset), G),
        One(23, 7, K::Integer, VAR(g_iPageLineLength), G),
        One(24, 1, K::Integer, VAR(g_iDigitalDelay), G),
        One(24, 2, K::Truth, VAR(g_bDigitalPager), G),
        // 25: change and volume limits, security type
        Row(25, 1, K::Single, R::PerEntry, MEMBER(PortfolioEntry, HighChgLimit), G),
        Row(25, 2, K::Single, R::PerEntry, MEMBER(PortfolioEntry, LowChgLimit), G),
        Row(25, 3, K::Long, R::PerEntry, MEMBER(PortfolioEntry, HighVolumeLimit), G),
        Row(25, 4, K::Integer, R::PerEntry, MEMBER(PortfolioEntry, SecurityType), G),
        // 26: reserved empty line
        {26, 1, K::Reserved, R::One, "reserved", std::monostate{}, G, QString()},
        // 27, 28: headlines, proxy port
        One(27, 1, K::Truth, VAR(g_bGetNews), G),
        One(27, 2, K::Truth, VAR(g_bPageNews), G),
        One(27, 3, K::Integer, VAR(g_iMaxNews), G),
        One(27, 4, K::Integer, VAR(g_iNewsDays), G),
        One(27, 5, K::Integer, VAR(g_iFormatStyle), G),
        One(28, 1, K::Text, VAR(g_sProxyPort), U),
        // 29: display digits, quote service, headline switch
        Row(29, 1, K::Integer, R::PerEntry, MEMBER(PortfolioEntry, Digits), G),
        Indexed(Row(29, 2, K::Integer, R::PerEntry, MEMBER(PortfolioEntry, ServerID), G), kQuoteServiceRows - 1),
        Row(29, 3, K::Truth, R::PerEntry, MEMBER(PortfolioEntry, DisableNews), G),
        // 30: numeric page prefix, alarm paging
        One(30, 1, K::Text, VAR(g_sDigitalPrefix), G),
        One(30, 2, K::Integer, VAR(g_iAlarmMode), G),
        // 31: quote-service logins, slots 0 to 11
        Row(31, 1, K::Text, R::PerLoginSlot, MEMBER(QuoteServiceEntry, Login), U),
        Row(31, 2, K::ScrambledText, R::PerLoginSlot, MEMBER(QuoteServiceEntry, Password), U),
    };
}

#undef VAR
#undef MEMBER

// Throws instead of indexing outside the table: for a 12-row table, rows -1 and 12 both throw
// SubscriptOutOfRange.
template <typename Row, std::size_t N>
Row& RowAt(std::array<Row, N>& table, int row)
{
    if (row < 0 || row >= static_cast<int>(N)) throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    return table[static_cast<std::size_t>(row)];
}

// The value must hold exactly V; for example, a qint32 given for a qint16 field throws
// TypeMismatch, with no conversion.
template <typename V>
const V& ValueAs(const FieldValue& value)
{
    const V* v = std::get_if<V>(&value);
    if (!v) throw RuntimeError(RuntimeError::TypeMismatch);
    return *v;
}

} // namespace

const std::vector<DocumentField>& DocumentFields()
{
    // A function-local static, built on the first call and then kept, so the returned reference
    // stays valid for the rest of the program.
    static const std::vector<DocumentField> table = BuildTable();
    return table;
}

int GroupLineCount(GroupRows rows)
{
    // Reads the globals as they are now, so a count must be set before its rows are read or
    // written. g_iLastModem is the last row index, so 2 gives 3 modem lines.
    switch (rows) {
    case GroupRows::One: return 1;
    case GroupRows::PerEntry: return g_iPortfolioCount;
    case GroupRows::PerModem: return g_iLastModem + 1;
    case GroupRows::PerLoginSlot: return kQuoteServiceLoginSlots;
    }
    // Reached only for a value outside the four enumerators, which then gives a group of no lines.
    return 0;
}

FieldValue EmptyValueOf(FieldKind kind)
{
    // Integer and Flag share qint16, and Truth is a bool. FixedText25 is kPagerUserNameLength
    // spaces, and every other kind (Text, ScrambledText, VersionText, Reserved) is an empty
    // string.
    switch (kind) {
    case K::Integer:
    case K::Flag: return qint16(0);
    case K::Long: return qint32(0);
    case K::Single: return 0.0f;
    case K::Truth: return false;
    case K::FixedText25: return QString(kPagerUserNameLength, QLatin1Char(' '));
    default: return QString();
    }
}

FieldValue GetFieldValue(const DocumentField& f, int row)
{
    // Dispatches on the target's stored type: no target gives an empty string, a global's address
    // gives a copy of its value, and a member pointer gives that member of the row in its table.
    return std::visit(
        [&](auto target) -> FieldValue {
            using T = decltype(target);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return QString();
            } else if constexpr (std::is_pointer_v<T>) {
                return *target;
            } else if constexpr (std::is_member_object_pointer_v<T>) {
                // QString members of ModemProfile read g_Modems and those of QuoteServiceEntry
                // read g_QuoteServices; every other member pointer is taken as a PortfolioEntry
                // member and reads g_Portfolio.
                if constexpr (std::is_same_v<T, QString ModemProfile::*>)
                    return RowAt(g_Modems, row).*target;
                else if constexpr (std::is_same_v<T, QString QuoteServiceEntry::*>)
                    return RowAt(g_QuoteServices, row).*target;
                else
                    return RowAt(g_Portfolio, row).*target;
            }
        },
        f.target);
}

void SetFieldValue(const DocumentField& f, const FieldValue& value, int row)
{
    std::visit(
        [&](auto target) {
            using T = decltype(target);
            // A field with no target ignores the value given.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return;
            } else if constexpr (std::is_pointer_v<T>) {
                *target = ValueAs<std::remove_pointer_t<T>>(value);
            } else if constexpr (std::is_same_v<T, QString ModemProfile::*>) {
                RowAt(g_Modems, row).*target = ValueAs<QString>(value);
            } else if constexpr (std::is_same_v<T, QString QuoteServiceEntry::*>) {
                RowAt(g_QuoteServices, row).*target = ValueAs<QString>(value);
            } else {
                // The expected type is the member's own type, so HighLimit needs a float and
                // HighVolumeLimit a qint32; any other alternative throws TypeMismatch.
                auto& entry = RowAt(g_Portfolio, row);
                using V = std::remove_reference_t<decltype(entry.*target)>;
                entry.*target = ValueAs<V>(value);
            }
        },
        f.target);
}

void ApplyDocumentStartValues(SettingsModule module)
{
    // Only single-line fields of the given module are reset; portfolio, modem and login rows keep
    // their values. The version and reserved lines match too, but setting them does nothing.
    for (const DocumentField& f : DocumentFields())
        if (f.module == module && f.rows == GroupRows::One) SetFieldValue(f, f.start);
}
