#pragma once
// Whether dial-up networking can be used on this machine. On Linux the
// dial-up connections are NetworkManager's connection profiles, so dial-up is
// available when NetworkManager is registered on the system D-Bus.
#include <optional>
#include "platform/PlatformExport.h"

// True when the dial-up service answers (NetworkManager on the system bus, or
// the service a test installed). Asks on every call unless a test answer is set.
QV_PLATFORM_API bool DialUpAvailable();

// Tests fix the answer; std::nullopt asks the dial-up service again.
QV_PLATFORM_API void SetDialUpAvailableOverride(std::optional<bool> available);
