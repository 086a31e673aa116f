/*
 * Holds an optional replacement clock in a function-local static; ClockNow calls it when set, and
 * otherwise reads the system's local time.
 */
#include "platform/Clock.h"

namespace {
std::function<QDateTime()>& clockFunction()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

QDateTime ClockNow()
{
    return clockFunction() ? clockFunction()() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> now)
{
    clockFunction() = std::move(now);
}
