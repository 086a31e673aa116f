/*
 * Small shared services around the activity box, the clock, URL opening, the version text and
 * check boxes. AddStatusLine writes to whichever box StatusBox returns: the one SetStatusBox
 * registered, or a static box with no view until then. It also logs the message when g_LogFile is
 * set. The clock functions pass through to the platform clock. The check-box helpers translate
 * between the stored values 0, 1, 2 and Qt check states.
 */
#include "common/General.h"

#include <QCheckBox>
#include <QUrl>

#include "common/CLogFile.h"
#include "common/TextBox.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"

CLogFile* g_LogFile = nullptr;

namespace {
TextBox*& registeredBox()
{
    static TextBox* box = nullptr;
    return box;
}
} // namespace

TextBox& StatusBox()
{
    static TextBox detached;
    return registeredBox() ? *registeredBox() : detached;
}

void SetStatusBox(TextBox* box)
{
    registeredBox() = box;
}

QString DateTimeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void SetNowFunction(std::function<QDateTime()> now)
{
    // One clock for the program and its libraries.
    SetClock(std::move(now));
}

QDateTime CurrentDateTime()
{
    return ClockNow();
}

QString NowText()
{
    return DateTimeText(CurrentDateTime());
}

void AddStatusLine(const QString& message)
{
    TextBox& box = StatusBox();
    // At 16384 characters or more, the first 4096 are dropped, which leaves 12288 before the new
    // line is added. The box stays bounded without being trimmed on every write.
    if (box.length() >= 16384) box.setText(box.text().mid(4096));
    box.append(message + "   " + NowText() + "\r\n");
    if (g_LogFile) g_LogFile->LogMessage(message, nullptr);
}

bool OpenURL(const QString& url)
{
    // Read as a browser would (a blank or "^" in a page address is encoded, not refused);
    // only the scheme decides what may reach the desktop.
    const QUrl u(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = u.scheme().toLower();
    // A text QUrl cannot read, or any other scheme such as file, falls through to the message box
    // below.
    const bool allowed = u.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto");
    if (allowed && ShellOpenURL(u.toString(QUrl::FullyEncoded))) return true;
    MsgBox("Error URL open command!  You browser may not be set up to automatically open.", vbOKOnly);
    return false;
}

QString BuildVersionString(int major, int minor, int revision)
{
    return QString::number(major) + "." + QString::number(minor) + "." +
           QString::number(revision).rightJustified(4, '0');
}

QString GetVersionString()
{
    static const QString text =
        BuildVersionString(QUORVANE_VERSION_MAJOR, QUORVANE_VERSION_MINOR, QUORVANE_VERSION_REVISION);
    return text;
}

qint16 CheckToBool(qint16 checkValue)
{
    return checkValue != 0 ? -1 : 0;
}

qint16 BoolToCheck(qint16 value)
{
    return value != 0 ? 1 : 0;
}

int CheckValueOf(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

Qt::CheckState CheckStateOf(int checkValue)
{
    switch (checkValue) {
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

int CheckValue(const QCheckBox* box)
{
    return CheckValueOf(box->checkState());
}

void SetCheckValue(QCheckBox* box, int checkValue)
{
    // Tristate is switched on before 2 is set so the partial state can show. It is not switched
    // off again for 0 or 1.
    if (checkValue == 2) box->setTristate(true);
    box->setCheckState(CheckStateOf(checkValue));
}
