#pragma once
// The portfolio document described once, as a table: every field of its 31
// groups in file order, with its kind (how it is written and read) and the
// variable it holds. The document's reader and writer and the start-up values
// of the document-held settings all run from this table.
#include <QString>
#include <QtGlobal>
#include <variant>
#include <vector>

#include "model/ModemProfile.h"
#include "model/PortfolioEntry.h"
#include "model/QuoteServiceEntry.h"

enum class FieldKind {
    Text,          // between double quotes
    ScrambledText, // a password: stored scrambled, between double quotes
    FixedText25,   // text always exactly 25 characters, blank-padded
    Integer,       // 16-bit, decimal
    Long,          // 32-bit, decimal
    Single,        // 32-bit float, "." as the decimal point
    Flag,          // 16-bit true/false written -1 / 0
    Truth,         // declared true/false written #TRUE# / #FALSE#
    VersionText,   // the writing program's version text; no variable
    Reserved,      // the empty line of group 26; no variable
};

// How many lines a group has.
enum class GroupRows {
    One,           // one line
    PerEntry,      // one per portfolio entry 0 to g_iPortfolioCount - 1
    PerModem,      // one per modem row 0 to g_iLastModem
    PerLoginSlot,  // twelve: quote-service slots 0 to 11
};

// The module whose variable a field holds.
enum class SettingsModule { Update, Global };

// A field value in the C++ type of its kind: QString for the texts, qint16 for
// Integer and Flag, qint32 for Long, float for Single, bool for Truth.
using FieldValue = std::variant<QString, qint16, qint32, float, bool>;

// Where the value lives: a global, or a member of a row of its table
// (g_Portfolio, g_Modems or g_QuoteServices by the group's rows).
using FieldTarget = std::variant<std::monostate,
                                 QString*, qint16*, qint32*, float*, bool*,
                                 QString PortfolioEntry::*, qint16 PortfolioEntry::*, qint32 PortfolioEntry::*,
                                 float PortfolioEntry::*, bool PortfolioEntry::*,
                                 QString ModemProfile::*, QString QuoteServiceEntry::*>;

struct DocumentField {
    int group;              // 1 to 31
    int field;              // 1-based position on the line
    FieldKind kind;
    GroupRows rows;
    const char* variable;   // the variable's name ("g_sQSLogin", or the row member "Ticker")
    FieldTarget target;
    SettingsModule module;
    FieldValue start;       // start-up value of a one-line field (rows have their own)
    // For a count or a table index: the highest value it may take (0 is the
    // lowest); a document holding another value is refused. -1 for the rest.
    int highest = -1;
};

constexpr int kDocumentGroups = 31;

// Every field of the document, in file order.
const std::vector<DocumentField>& DocumentFields();

// The lines a group of the given rows has at present.
int GroupLineCount(GroupRows rows);

// Reads or sets a field's variable (row = table index for row groups, else 0).
// Setting a value of the wrong type for the field raises error 13; a row
// outside its table raises error 9. Fields without a variable read as an empty
// text and ignore a set.
FieldValue GetFieldValue(const DocumentField& f, int row = 0);
void SetFieldValue(const DocumentField& f, const FieldValue& value, int row = 0);

// The empty value of a kind ("" / 0 / false; 25 blanks for FixedText25).
FieldValue EmptyValueOf(FieldKind kind);

// Sets every one-line field of the module to its start-up value.
void ApplyDocumentStartValues(SettingsModule module);
