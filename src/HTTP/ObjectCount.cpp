/*
 * Counts the library's live objects in one atomic counter that every thread shares.
 */
#include "HTTP/ObjectCount.h"

#include <atomic>

namespace {
std::atomic<long> g_live{0};
}

void ObjectCreated() { ++g_live; }
void ObjectDestroyed() { --g_live; }
long LiveObjects() { return g_live.load(); }
