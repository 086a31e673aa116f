/*
 * Counts timer holds and calls the installed control only at the edges: the first hold stops the
 * timer, the last release restarts it.
 */
#include "update/MinuteTimer.h"

#include "common/Clock.h"

namespace {
int g_holds = 0;
std::function<void(bool)> g_control;
} // namespace

void HoldMinuteTimer()
{
    if (++g_holds == 1 && g_control) g_control(false);
}

void ReleaseMinuteTimer()
{
    if (g_holds == 0) return;
    if (--g_holds == 0 && g_control) g_control(true);
}

int MinuteTimerHolds()
{
    return g_holds;
}

bool MinuteTimerFree()
{
    return g_holds == 0;
}

void SetMinuteTimerControl(std::function<void(bool run)> control)
{
    g_control = std::move(control);
}

int MsToNextMinute()
{
    constexpr int kMinuteMs = 60000;
    const QTime now = CurrentDateTime().time();
    if (!now.isValid()) return kMinuteMs;
    // At 12:34:15.250 this gives 60000 - 15250 = 44750 ms; at the start of a minute it gives the
    // full 60000.
    return kMinuteMs - (now.second() * 1000 + now.msec());
}

void ResetMinuteTimer()
{
    g_holds = 0;
    g_control = nullptr;
}
