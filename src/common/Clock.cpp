#include "common/Clock.h"

#include "platform/Clock.h"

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
