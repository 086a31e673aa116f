/*
 * Calls the installed handler with true on construction and false on destruction; without a
 * handler nothing happens.
 */
#include "update/BusyScope.h"

namespace {
std::function<void(bool)>& handler()
{
    static std::function<void(bool)> h;
    return h;
}
} // namespace

BusyScope::BusyScope()
{
    if (handler()) handler()(true);
}

BusyScope::~BusyScope()
{
    if (handler()) handler()(false);
}

void SetBusyPointerHandler(std::function<void(bool)> h)
{
    handler() = std::move(h);
}
