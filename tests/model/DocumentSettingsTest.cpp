// The settings the portfolio document holds: the table of groups and fields,
// and the values the program starts with.
#include <QMap>
#include <gtest/gtest.h>
#include <set>

#include "ModelFiles.h"
#include "model/DocumentFields.h"
#include "model/Global.h"
#include "model/RuntimeError.h"
#include "model/UpdateSettings.h"
#include "update/StartupState.h"

namespace {

// The number of rows a field holds: kPortfolioSlots per entry, kModemRows per modem,
// kQuoteServiceRows per login slot, and 1 for single-line fields.
int TableRows(GroupRows rows)
{
    switch (rows) {
    case GroupRows::PerEntry: return kPortfolioSlots;
    case GroupRows::PerModem: return kModemRows;
    case GroupRows::PerLoginSlot: return kQuoteServiceRows;
    default: return 1;
    }
}

// Gives a value of the field's own type that differs from every start-up value. 70000 lies past
// the 16-bit range, and the default case gives text for every text-like kind.
FieldValue SomeOtherValue(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Integer: return qint16(7);
    case FieldKind::Flag: return qint16(-1);
    case FieldKind::Long: return qint32(70000);
    case FieldKind::Single: return 7.5f;
    case FieldKind::Truth: return true;
    default: return QStringLiteral("changed");
    }
}

// Sets every value the two modules hold to something else.
void ChangeEverything()
{
    // Every row of every table field is changed, not only the first.
    for (const auto& f : DocumentFields())
        for (int row = 0; row < TableRows(f.rows); ++row) SetFieldValue(f, SomeOtherValue(f.kind), row);
    // Each quote-service entry is overwritten whole, including members the field table does not
    // reach, which the test checks below.
    for (auto& s : g_QuoteServices) s = {"n", "h", "e", 9, "l", "p"};
    g_iQuoteServiceCount = 13;
    g_sServerListDate = g_sServerDefinitionsDate = "date";
    g_StockQuoteServers.Add(std::make_shared<Qserver>(), "a");
    g_OptionQuoteServers.Add(std::make_shared<Qserver>(), "a");
    // The document is marked modified, so the restore has to clear that too.
    g_bDocumentModified = -1;
}

class DocumentSettingsState : public testenv::StartupState {};

// Changing every value first means each check below proves that RestoreStartupState set it, not
// that it was never touched.
TEST_F(DocumentSettingsState, EveryStartupValue)
{
    // The values that are not empty, 0 or false at start; everything else is.
    const QMap<QString, FieldValue> startup = {
        {"g_sOpenTime", QStringLiteral("9:30 am")},
        {"g_sMiddayTime", QStringLiteral("12:00 pm")},
        {"g_sCloseTime", QStringLiteral("4:00 pm")},
        {"g_sStartTime", QStringLiteral("9:00 am")},
        {"g_sStopTime", QStringLiteral("4:00 pm")},
        {"g_iFrequency", qint16(60)},
        {"g_iCommPort", qint16(2)},
        {"g_iRetries", qint16(3)},
        {"g_iRetryDelay", qint16(30)},
        {"g_iSpeakerVolume", qint16(1)},
        {"g_iSpeakerControl", qint16(0)},
        {"g_iFlowControl", qint16(0)},
        {"g_iDialType", qint16(0)},
        {"g_iLastModem", qint16(2)},
        {"g_iModemIndex", qint16(2)},
        {"g_sPagerUserName", QString(25, ' ')},
        {"g_sProxyPort", QString()},  // "80" is put in by the start-up after the documents
        {"g_iPortfolioCount", qint16(0)},
        {"g_iQuoteService", qint16(0)},
    };

    ChangeEverything();
    RestoreStartupState();

    // Holds the names of the single-line fields met, so a start-up entry whose name is not in the
    // table fails at the end instead of being skipped.
    std::set<QString> seen;
    for (const auto& f : DocumentFields()) {
        const QString name = f.variable;
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 (%2.%3)").arg(name).arg(f.group).arg(f.field)));
        // Version text and the reserved line hold no setting to restore.
        if (f.kind == FieldKind::VersionText || f.kind == FieldKind::Reserved) continue;
        if (f.rows == GroupRows::One) {
            seen.insert(name);
            // A name missing from the start-up map must hold the empty value of its kind, e.g. 0
            // for an integer or a flag.
            FieldValue expected = startup.value(name, EmptyValueOf(f.kind));
            EXPECT_EQ(modeltest::ShowFieldValue(GetFieldValue(f)), modeltest::ShowFieldValue(expected));
        } else if (f.rows != GroupRows::PerModem) {
            // Every portfolio slot and every quote-service row starts empty.
            for (int row = 0; row < TableRows(f.rows); ++row)
                EXPECT_EQ(modeltest::ShowFieldValue(GetFieldValue(f, row)), modeltest::ShowFieldValue(EmptyValueOf(f.kind))) << "row " << row;
        }
    }
    for (const auto& name : startup.keys()) EXPECT_TRUE(seen.count(name)) << qPrintable(name) << " is not in the table";

    // The built-in modem table; rows 3 to 20 empty.
    const ModemProfile modems[3] = {
        {"Stored Profile", "ATZ", "ATZ"},
        {"Factory Settings", "AT&F", "AT&F"},
        {"Hayes Compatible", "AT&F E0 V1 &D2 &C1", "AT&F E0 V1 &D2 &C1 &Q0"},
    };
    // Modem rows are left out of the loop above because three of them have built-in values. Rows 0
    // to 2 are compared with the list, and every later row with a default-constructed profile.
    for (int i = 0; i < kModemRows; ++i) {
        SCOPED_TRACE(i);
        const ModemProfile expected = i < 3 ? modems[i] : ModemProfile{};
        EXPECT_EQ(g_Modems[i].Name, expected.Name);
        EXPECT_EQ(g_Modems[i].BBSInitString, expected.BBSInitString);
        EXPECT_EQ(g_Modems[i].PGRInitString, expected.PGRInitString);
    }

    // The quote-service table and the definitions are empty until the server files are read.
    for (const auto& s : g_QuoteServices) {
        EXPECT_EQ(s.Name, "");
        EXPECT_EQ(s.PingHost, "");
        EXPECT_EQ(s.ExtraText, "");
        EXPECT_EQ(s.Capabilities, 0);
    }
    // The quote-service count, the server dates and both server lists stay empty after the
    // restore.
    EXPECT_EQ(g_iQuoteServiceCount, 0);
    EXPECT_EQ(g_sServerListDate, "");
    EXPECT_EQ(g_sServerDefinitionsDate, "");
    EXPECT_EQ(g_StockQuoteServers.Count(), 0);
    EXPECT_EQ(g_OptionQuoteServers.Count(), 0);
    EXPECT_EQ(g_bDocumentModified, 0);
}

// The 31 groups as the document holds them, written out independently of
// the table: rows (O one line, E per entry, M per modem row, L twelve login
// slots) and each field's variable and kind (T text, S scrambled text,
// X 25-character text, I integer, L long, F single, B flag -1/0, R #TRUE#/#FALSE#,
// V version text, E empty line).
TEST(DocumentSettings, TableHoldsTheGroupsInFileOrder)
{
    // Each line is the rows letter followed by variable:kind for every field in order. Comparing
    // whole strings shows a group's full difference in one failure.
    const char* groups[] = {
        "O g_sQSLogin:T g_sQSPassword:S g_sQSPhone:T g_sQSSettings:T g_iQuoteService:I",
        "O g_iQSBaud:I g_iQSParity:I g_iQSDataBits:I g_iQSStopBits:I",
        "O g_sPagerID:T g_sPagerPassword:T g_sPagerPhone:T g_sPagerSettings:T g_iPagerService:I",
        "O g_iPagerBaud:I g_iPagerParity:I g_iPagerDataBits:I g_iPagerStopBits:I",
        "O g_iCommPort:I g_iRetryDelay:I g_iRetries:I g_iSpeakerVolume:I g_iSpeakerControl:I g_iFlowControl:I "
        "g_iDialType:I",
        "O g_sPagerUserName:X g_iPortfolioCount:I",
        "E Ticker:T HighLimit:F LowLimit:F",
        "O g_iLastModem:I g_iModemIndex:I",
        "M Name:T BBSInitString:T PGRInitString:T",
        "O g_bScheduleEnabled:B g_bMonday:B g_bTuesday:B g_bWednesday:B g_bThursday:B g_bFriday:B",
        "O g_sOpenTime:T g_sMiddayTime:T g_sCloseTime:T g_sStartTime:T g_sStopTime:T g_sScheduleSpare1:T "
        "g_sScheduleSpare2:T",
        "O g_bMarketOpen:B g_bMarketMidday:B g_bMarketClose:B g_bPeriodic:B g_iScheduleSpare1:I g_iScheduleSpare2:I",
        "O g_iPagerMaxLength:I version:V g_bPagingEnabled:B g_bExpandedQuotes:B g_bPageOnAlarms:B",
        "E ToPager:B PageCloseOnly:B",
        "O g_iFrequency:I",
        "E IsOption:B",
        "O g_sRASEntry:T g_sRASUserName:T g_sRASPassword:S g_iConnectionType:I g_sExternalDialer:T g_iRASTimeout:I "
        "g_iRASRetries:I",
        "O g_sPOPServer:T g_iPOPPort:L g_sPOPUserName:T g_sPOPPassword:S",
        "O g_sSMTPRecipient:T g_sSMTPFrom:T g_sSMTPHostAddress:T g_sSMTPHostName:T",
        "O g_iSMTPPort:L g_iSMTPMaxLength:I g_bSMTPPaging:R g_sSMTPDomain:T",
        "O g_sProxyHostName:T g_bUseProxy:R g_sProxyAddress:T",
        "O g_bPageEmailHeaders:R g_bFindFastest:R g_iOptionServerIndex:I",
        "O g_bPageDow:R g_bPageNasdaq:R g_bPageSP500:R g_iPageFormat:I g_bFormatPage:R g_iPageOffset:I "
        "g_iPageLineLength:I",
        "O g_iDigitalDelay:I g_bDigitalPager:R",
        "E HighChgLimit:F LowChgLimit:F HighVolumeLimit:L SecurityType:I",
        "O reserved:E",
        "O g_bGetNews:R g_bPageNews:R g_iMaxNews:I g_iNewsDays:I g_iFormatStyle:I",
        "O g_sProxyPort:T",
        "E Digits:I ServerID:I DisableNews:R",
        "O g_sDigitalPrefix:T g_iAlarmMode:I",
        "L Login:T Password:S",
    };
    // The list must have kDocumentGroups (31) lines, checked at compile time.
    static_assert(std::size(groups) == kDocumentGroups);
    const QMap<FieldKind, QChar> kindLetter = {
        {FieldKind::Text, 'T'}, {FieldKind::ScrambledText, 'S'}, {FieldKind::FixedText25, 'X'},
        {FieldKind::Integer, 'I'}, {FieldKind::Long, 'L'}, {FieldKind::Single, 'F'},
        {FieldKind::Flag, 'B'}, {FieldKind::Truth, 'R'}, {FieldKind::VersionText, 'V'},
        {FieldKind::Reserved, 'E'},
    };
    const QMap<GroupRows, QString> rowsLetter = {
        {GroupRows::One, "O"}, {GroupRows::PerEntry, "E"}, {GroupRows::PerModem, "M"}, {GroupRows::PerLoginSlot, "L"}};

    // The table is rebuilt into the same form, one string per group.
    QStringList actual(kDocumentGroups);
    // Starting both at 0 forces the first field to be group 1, field 1.
    int lastGroup = 0, lastField = 0;
    for (const auto& f : DocumentFields()) {
        // After group 1 field 5 (g_iQuoteService), the next field must be group 1 field 6 or group
        // 2 field 1; anything else stops the test.
        ASSERT_TRUE(f.group >= 1 && f.group <= kDocumentGroups);
        // In file order, fields numbered from 1 without gaps.
        ASSERT_TRUE(f.group == lastGroup ? f.field == lastField + 1 : (f.group == lastGroup + 1 && f.field == 1))
            << f.variable;
        lastGroup = f.group;
        lastField = f.field;
        QString& line = actual[f.group - 1];
        // The first field of a group sets its rows letter, and each later field must match it.
        if (line.isEmpty()) line = rowsLetter.value(f.rows);
        else EXPECT_EQ(line.left(1), rowsLetter.value(f.rows)) << f.variable;
        line += QStringLiteral(" %1:%2").arg(f.variable).arg(kindLetter.value(f.kind));
    }
    for (int g = 0; g < kDocumentGroups; ++g) EXPECT_EQ(actual[g], groups[g]) << "group " << g + 1;
}

TEST_F(DocumentSettingsState, FieldValuesAreTypedAndRowsChecked)
{
    const auto& fields = DocumentFields();
    // An unknown name fails the test but returns the first field, so the calls below still run.
    auto find = [&](const char* name) {
        for (const auto& f : fields)
            if (QString(f.variable) == name) return f;
        ADD_FAILURE() << name;
        return fields.front();
    };
    EXPECT_EQ(modeltest::ErrorOf([&] { SetFieldValue(find("g_iFrequency"), QStringLiteral("60")); }), RuntimeError::TypeMismatch);
    // A qint16 is refused for a long field instead of being widened, just as text is refused for
    // an integer.
    EXPECT_EQ(modeltest::ErrorOf([&] { SetFieldValue(find("HighVolumeLimit"), qint16(5), 0); }), RuntimeError::TypeMismatch);
    // kPortfolioSlots and kQuoteServiceRows are one past the last row, and -1 is below the first.
    // Each raises SubscriptOutOfRange.
    EXPECT_EQ(modeltest::ErrorOf([&] { GetFieldValue(find("Ticker"), kPortfolioSlots); }), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(modeltest::ErrorOf([&] { SetFieldValue(find("Name"), QStringLiteral("x"), -1); }), RuntimeError::SubscriptOutOfRange);
    EXPECT_EQ(modeltest::ErrorOf([&] { GetFieldValue(find("Login"), kQuoteServiceRows); }), RuntimeError::SubscriptOutOfRange);

    // A valid row writes straight into the global table behind the field.
    SetFieldValue(find("HighVolumeLimit"), qint32(123456), 4);
    EXPECT_EQ(g_Portfolio[4].HighVolumeLimit, 123456);
    SetFieldValue(find("Password"), QStringLiteral("pw"), 11);
    EXPECT_EQ(g_QuoteServices[11].Password, "pw");
    g_iPortfolioCount = 3;
    g_iLastModem = 4;
    // Per-entry lines follow g_iPortfolioCount (3), and per-modem lines are g_iLastModem plus one
    // (4 gives 5). Login slots stay at 12.
    EXPECT_EQ(GroupLineCount(GroupRows::PerEntry), 3);
    EXPECT_EQ(GroupLineCount(GroupRows::PerModem), 5);
    EXPECT_EQ(GroupLineCount(GroupRows::PerLoginSlot), 12);
}

} // namespace
