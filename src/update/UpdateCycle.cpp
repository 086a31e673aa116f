#include "update/UpdateCycle.h"

#include "common/StatusLine.h"

QString g_sQuoteUpdateTime;

namespace {
std::function<void(bool, bool, bool)> g_handler;

void RunUpdateCycle(bool bPaging, bool bQuick, bool bScheduled)
{
    // The cycle itself is still to be written.
    AddStatusLine("Update: not available yet");
}
} // namespace

void SetUpdateCycleHandler(std::function<void(bool, bool, bool)> handler)
{
    g_handler = std::move(handler);
}

void UpdateCycle(bool bPaging, bool bQuick, bool bScheduled)
{
    if (g_handler) {
        g_handler(bPaging, bQuick, bScheduled);
        return;
    }
    RunUpdateCycle(bPaging, bQuick, bScheduled);
}
