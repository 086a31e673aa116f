#pragma once
// The shared platform runtime's API: exported from it, visible to its users.
#define QV_PLATFORM_API __attribute__((visibility("default")))
