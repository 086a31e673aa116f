/*
 * Keeps the new-quotes flag and forwards alert changes to an installed handler; without one,
 * SetAlertIndicator does nothing.
 */
#include "update/NewQuotes.h"

bool g_bNewQuotes = false;

namespace {
std::function<void(bool)>& handlerSlot()
{
    static std::function<void(bool)> h;
    return h;
}
} // namespace

void SetAlertIndicatorHandler(std::function<void(bool)> handler)
{
    handlerSlot() = std::move(handler);
}

void SetAlertIndicator(bool bOn)
{
    if (handlerSlot()) handlerSlot()(bOn);
}
