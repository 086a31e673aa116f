/*
 * Implements the options dialog's number readings on top of the num helpers: the leading, strict
 * and truncated readings each get a double first and then narrow it to 16 or 32 bits, and that
 * narrowing decides whether the value fits. Port checks, list selection and the serial
 * line-settings text sit alongside, with the fixed contents of the four serial lists.
 */
#include "dialogs/OptionsNumbers.h"

#include <QComboBox>
#include <cmath>

#include "common/NumText.h"

namespace options {

QString StrForm(qint32 value)
{
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

QString PlainForm(qint32 value)
{
    return QString::number(value);
}

bool LeadingNumber(const QString& text, qint16& out)
{
    return num::ToInt16(num::LeadingNumber(text), out);
}

bool LeadingNumber(const QString& text, qint32& out)
{
    return num::ToInt32(num::LeadingNumber(text), out);
}

bool StrictNumber(const QString& text, qint16& out)
{
    double v = 0.0;
    return num::ParseNumber(text, v) && num::ToInt16(v, out);
}

bool TruncatedNumber(const QString& text, qint16& out)
{
    double v = 0.0;
    // floor removes the fraction before ToInt16, so its rounding has nothing left to round and
    // values go toward minus infinity.
    return num::ParseNumber(text, v) && num::ToInt16(std::floor(v), out);
}

double LeadingValue(const QString& text)
{
    return num::LeadingNumber(text);
}

bool ProxyPortAcceptable(const QString& text)
{
    // Blank text passes here although PortNumber gives -1 for it; "0" or "80.5" fail.
    return text.trimmed().isEmpty() || PortNumber(text) > 0;
}

int PortNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return -1;
    // isDigit is also true for digits of other scripts; the code-point test keeps only 0 to 9, so
    // signs, points, exponents and those digits all give -1.
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return -1;
    bool ok = false;
    // ok is false when the digits overflow int, as a very long run of digits does; that case and
    // the range test both give -1.
    const int port = t.toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : -1;
}

int ListPosition(const QComboBox* list)
{
    return list->currentIndex();
}

void SelectPosition(QComboBox* list, int position)
{
    // Out-of-range positions become -1, which makes QComboBox clear its selection rather than keep
    // the old one.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

bool LineSettingsText(const QComboBox* baud, const QComboBox* parity, const QComboBox* dataBits,
                      const QComboBox* stopBits, QString& out)
{
    // All four lists are checked before anything is built, so out is either fully written or left
    // untouched.
    for (const QComboBox* list : {baud, parity, dataBits, stopBits})
        if (list->currentIndex() < 0) return false;
    out = baud->currentText() + QLatin1Char(',') + parity->currentText().left(1) + QLatin1Char(',') +
          dataBits->currentText() + QLatin1Char(',') + stopBits->currentText();
    return true;
}

QStringList BaudRates()
{
    return {"300", "1200", "2400", "4800", "9600", "14400", "19200"};
}

QStringList Parities()
{
    return {"NONE", "EVEN", "ODD"};
}

QStringList DataBits()
{
    return {"7", "8"};
}

QStringList StopBits()
{
    return {"1", "1.5", "2"};
}

} // namespace options
