#pragma once
// Visibility of the shared platform runtime's API.
#if defined(QV_PLATFORM_BUILD)
#define QV_PLATFORM_API __attribute__((visibility("default")))
#else
#define QV_PLATFORM_API __attribute__((visibility("default")))
#endif
