#pragma once
// The wall clock (local date and time) of the program and of its two
// libraries. Tests fix it here once and every deliverable sees the same time.
#include <QDateTime>
#include <functional>
#include "platform/PlatformExport.h"

// The current local date and time, from the clock SetClock fixed (if any).
QV_PLATFORM_API QDateTime ClockNow();
// Tests fix the clock; an empty function restores the real one.
QV_PLATFORM_API void SetClock(std::function<QDateTime()> now);
