/*
 * Returns the installed port when one is set, else a port built on first use that lasts for the
 * program's life.
 */
#include "update/ModemPort.h"

#include "platform/SerialComm.h"

namespace {
SerialComm*& installed()
{
    static SerialComm* port = nullptr;
    return port;
}
} // namespace

SerialComm& ModemPort()
{
    static SerialComm own;
    return installed() ? *installed() : own;
}

void SetModemPort(SerialComm* port)
{
    installed() = port;
}
