/*
 * Waits for the event loop on steady_clock, with one process-wide time scale that ScaledMs applies
 * to waits given in seconds. WaitUntil drives DoEventsWait in slices of at most 250 ms, so its
 * stop test runs again after each event or slice, whichever comes first.
 */
#include "platform/Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>

namespace {
std::atomic<double> g_scale{1.0};
}

qint64 MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double TimeScale()
{
    return g_scale.load();
}

void SetTimeScale(double scale)
{
    // A zero, negative or NaN scale is stored as 1.0, since NaN > 0 is false too.
    g_scale.store(scale > 0 ? scale : 1.0);
}

qint64 ScaledMs(double seconds)
{
    const double ms = seconds * 1000.0 * TimeScale();
    // Rounds to the nearest millisecond: 2 s at scale 0.5 gives 1000, while 0.0004 s at scale 1
    // gives 0.4 + 0.5, truncated to 0.
    return ms <= 0 ? 0 : static_cast<qint64>(ms + 0.5);
}

void DoEventsWait(int maxMs)
{
    if (!QCoreApplication::instance()) return;
    if (maxMs < 0) maxMs = 0;
    // The timer guarantees that the blocking call below wakes up in time.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(maxMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool WaitUntil(qint64 deadlineMs, const std::function<bool()>& stop)
{
    for (;;) {
        if (stop && stop()) return true;
        const qint64 left = deadlineMs - MonotonicMs();
        if (left <= 0) return false;
        DoEventsWait(static_cast<int>(qMin<qint64>(left, 250)));
    }
}
