/*
 * Maps Qt socket errors to the numbers the components report. Each proxy error gets the number of
 * its direct counterpart, and SSL failures and proxy protocol errors share one number.
 */
#include "platform/SocketErrorCode.h"

int SocketErrorCode(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionRefusedError:
        return 61;
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::ProxyConnectionClosedError:
        return 54;
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::ProxyNotFoundError:
        return 1001;
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return 60;
    case QAbstractSocket::NetworkError:
        return 51;
    case QAbstractSocket::SocketAccessError:
    // A proxy that wants authentication is reported like an access that was refused.
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return 13;
    case QAbstractSocket::SocketResourceError:
        return 55;
    case QAbstractSocket::DatagramTooLargeError:
        return 40;
    case QAbstractSocket::AddressInUseError:
        return 48;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 49;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 45;
    case QAbstractSocket::UnfinishedSocketOperationError:
        return 37;
    case QAbstractSocket::TemporaryError:
        return 35;
    case QAbstractSocket::OperationError:
        return 22;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
    case QAbstractSocket::ProxyProtocolError:
        return 53;
    // The unknown error breaks out of the switch, and so does any value not named in it; both get
    // the 0 below.
    case QAbstractSocket::UnknownSocketError:
        break;
    }
    return 0;
}
