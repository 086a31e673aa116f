#pragma once
// Small shared services: the activity line, the log file, URL opening, the
// version text and the check-box conversions.
#include <QDateTime>
#include <QString>
#include <Qt>
#include <functional>

class CLogFile;
class TextBox;
class QCheckBox;

// ---- activity line
// The program's activity log; created by the start-up, may be null.
extern CLogFile* g_LogFile;

// The main window's activity box. Until the window registers its own, a box
// without a view collects the lines.
TextBox& StatusBox();
void SetStatusBox(TextBox* box);

// Appends "message   date-time CR LF" to the activity box (dropping its first
// 4096 characters once it holds 16384 or more) and logs the message.
void AddStatusLine(const QString& message);

// The date-and-time text of log and activity lines.
QString DateTimeText(const QDateTime& when);
QString NowText();
// Tests fix the clock through this; an empty function restores the real one.
void SetNowFunction(std::function<QDateTime()> now);
// The current local date and time, from the clock SetNowFunction fixed (if any).
QDateTime CurrentDateTime();

// ---- general services
// Hands an http, https or mailto address to the user's browser or mail program.
bool OpenURL(const QString& url);

// "major.minor.rrrr" of the running program, built once.
QString GetVersionString();
QString BuildVersionString(int major, int minor, int revision);

// Check-box values as the program stores them: 0 unchecked, 1 checked, 2 greyed.
qint16 CheckToBool(qint16 checkValue);  // -1 or 0
qint16 BoolToCheck(qint16 value);       // 1 or 0

// The one place where the program's check-box values meet Qt's check states.
int CheckValueOf(Qt::CheckState state);
Qt::CheckState CheckStateOf(int checkValue);
int CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int checkValue);
