#pragma once
// The socket error numbers that the Internet components report in their error
// events (the Windows Sockets number less 10000), from Qt's socket errors.
#include <QAbstractSocket>

#include "platform/PlatformExport.h"

// Refused 61, reset or closed by the peer 54, host not found 1001, timed out 60,
// unreachable 51, ...; 0 for an error without a number of its own.
QV_PLATFORM_API int SocketErrorCode(QAbstractSocket::SocketError error);
