#pragma once
// Waits that let the program's windows and timers run without spinning a core,
// on a monotonic clock (deadlines are not disturbed by midnight or clock changes),
// and the one time-scale seam through which tests shorten the long waits.
#include <QtGlobal>
#include <functional>
#include "platform/PlatformExport.h"

// Milliseconds on a monotonic clock.
QV_PLATFORM_API qint64 MonotonicMs();

// Seconds as the program counts them, scaled for tests (1.0 in the program).
QV_PLATFORM_API double TimeScale();
QV_PLATFORM_API void SetTimeScale(double scale);
// A wait of the given seconds in milliseconds, after the time scale.
QV_PLATFORM_API qint64 ScaledMs(double seconds);

// Lets pending events run, sleeping until one arrives or at most maxMs have passed.
QV_PLATFORM_API void DoEventsWait(int maxMs);

// Lets events run until stop() is true or deadlineMs (on MonotonicMs) has passed.
// Returns true when stop() ended the wait.
QV_PLATFORM_API bool WaitUntil(qint64 deadlineMs, const std::function<bool()>& stop);
