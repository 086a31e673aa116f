/*
 * Records the last alert state asked for, then passes it to the installed handler when one exists.
 */
#include "update/NewQuotesAlert.h"

bool g_bNewQuotes = false;

namespace {
std::function<void(bool)> g_handler;
bool g_on = false;
} // namespace

void SetAlertIndicator(bool bOn)
{
    g_on = bOn;
    if (g_handler) g_handler(bOn);
}

bool AlertIndicatorOn()
{
    return g_on;
}

void SetAlertIndicatorHandler(std::function<void(bool)> handler)
{
    g_handler = std::move(handler);
}
