/*
 * Picks the dial-up service: a backend a test installed, held as a raw unowned static pointer, or
 * else a NetworkManager backend built on first use and kept for the process.
 */
#include "platform/DialUpBackend.h"

#include "platform/NetworkManagerDialUp.h"

namespace {
DialUpBackend*& installed()
{
    static DialUpBackend* backend = nullptr;
    return backend;
}
} // namespace

DialUpBackend::~DialUpBackend() = default;

DialUpBackend& DialUpService()
{
    if (installed()) return *installed();
    static NetworkManagerDialUp networkManager;
    return networkManager;
}

void SetDialUpBackend(DialUpBackend* backend)
{
    installed() = backend;
}

DialUpBackend* InstalledDialUpBackend()
{
    return installed();
}
