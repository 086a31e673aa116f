/*
 * Says whether dial-up works: a test answer kept in a static optional wins, and otherwise the
 * current dial-up service is asked on every call.
 */
#include "platform/DialUp.h"

#include "platform/DialUpBackend.h"

namespace {
std::optional<bool>& overrideSlot()
{
    static std::optional<bool> answer;
    return answer;
}
} // namespace

void SetDialUpAvailableOverride(std::optional<bool> available)
{
    overrideSlot() = available;
}

bool DialUpAvailable()
{
    if (overrideSlot()) return *overrideSlot();
    return DialUpService().Available();
}
