#pragma once
// The program's clock and the date-and-time text of log and activity lines.
#include <QDateTime>
#include <QString>
#include <functional>

// The date-and-time text of log and activity lines.
QString DateTimeText(const QDateTime& when);
QString NowText();
// Tests fix the clock through this; an empty function restores the real one.
void SetNowFunction(std::function<QDateTime()> now);
// The current local date and time, from the clock SetNowFunction fixed (if any).
QDateTime CurrentDateTime();
