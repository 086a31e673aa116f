#pragma once
// How the options dialog shows numbers in its boxes and reads them back.
//
//   Str form         a blank before a number that is not negative (" 60", " 0", "-5")
//   plain form       the decimal text alone ("60")
//   leading number   the text's leading number (blanks, sign, digits, point),
//                    0 when it starts with anything else; rounded, halves to even
//   strict number    the whole text (blanks around allowed) must be a number; rounded
//   truncated number as strict, taken down toward minus infinity (7.9 -> 7, -0.5 -> -1)
//
// A reading fails (returns false, out untouched) when there is no number where
// one is required or the value does not fit the setting's width.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QComboBox;

namespace options {

QString StrForm(qint32 value);
QString PlainForm(qint32 value);

bool LeadingNumber(const QString& text, qint16& out);
bool LeadingNumber(const QString& text, qint32& out);
bool StrictNumber(const QString& text, qint16& out);
bool TruncatedNumber(const QString& text, qint16& out);

// The text's leading number with its fraction (59.5 stays 59.5).
double LeadingValue(const QString& text);

// A proxy port as typed: empty, or a whole number from 1 to 65535.
bool ProxyPortAcceptable(const QString& text);
// The port a port box's text gives: a whole number from 1 to 65535, blanks
// around it aside; -1 for any other text (empty, "1e3", "44397x", "80.5").
int PortNumber(const QString& text);

// A list's selected line: its 0-based position, -1 for none. Selecting a
// position outside the list selects nothing.
int ListPosition(const QComboBox* list);
void SelectPosition(QComboBox* list, int position);

// The serial line settings text of four lists (baud, parity, data bits, stop
// bits): "9600,E,7,1". Parity gives its first letter, the others their whole
// text ("1.5" stop bits stay "1.5"). False when a list has no selected line.
bool LineSettingsText(const QComboBox* baud, const QComboBox* parity, const QComboBox* dataBits,
                      const QComboBox* stopBits, QString& out);

// The four line-setting lists' contents.
QStringList BaudRates();
QStringList Parities();
QStringList DataBits();
QStringList StopBits();

} // namespace options
