/*
 * Socket error codes are paired with their constant names and English messages in a fixed table.
 * WinsockErrorText finds a code by a linear scan of that table. It returns the message and, on
 * request, the name.
 */
#include "common/SocketErrorText.h"

namespace {
// One table entry holds the numeric code, the name handed back through the optional out parameter,
// and the message returned.
struct Row {
    int code;
    const char* name;
    const char* text;
};

// Rows are scanned in order and the first matching code wins, so a repeated code further down
// would never be reached. The rows need not be sorted, since the search is linear. One row carries
// two names in a single text.
const Row kRows[] = {
    {4, "WSAEINTR", "Interrupted system call"},
    {9, "WSAEBADF", "Bad file number"},
    {13, "WSAEACCES", "Permission denied"},
    {14, "WSAEFAULT", "Bad address"},
    {22, "WSAEINVAL", "Invalid argument"},
    {24, "WSAEMFILE", "Too many open files"},
    {35, "WSAEWOULDBLOCK", "Operation would block"},
    {36, "WSAEINPROGRESS", "Operation now in progress"},
    {37, "WSAEALREADY", "Operation already in progress"},
    {38, "WSAENOTSOCK", "Socket operation on non-socket"},
    {39, "WSAEDESTADDRREQ", "Destination address required"},
    {40, "WSAEMSGSIZE", "Message too long"},
    {41, "WSAEPROTOTYPE", "Protocol wrong type for socket"},
    {42, "WSAENOPROTOOPT", "Bad protocol option"},
    {43, "WSAEPROTONOSUPPORT", "Protocol not supported"},
    {44, "WSAESOCKTNOSUPPORT", "Socket type not supported"},
    {45, "WSAEOPNOTSUPP", "Operation not supported on socket"},
    {46, "WSAEPFNOSUPPORT", "Protocol family not supported"},
    {47, "WSAEAFNOSUPPORT", "Address family not supported by protocol family"},
    {48, "WSAEADDRINUSE", "Address already in use"},
    {49, "WSAEADDRNOTAVAIL", "Can't assign requested address"},
    {50, "WSAENETDOWN", "Network is down"},
    {51, "WSAENETUNREACH", "Network is unreachable"},
    {52, "WSAENETRESET", "Net dropped connection or reset"},
    {53, "WSAECONNABORTED", "Software caused connection abort"},
    {54, "WSAECONNRESET", "Connection reset by peer"},
    {55, "WSAENOBUFS", "No buffer space available"},
    {56, "WSAEISCONN", "Socket is already connected"},
    {57, "WSAENOTCONN", "Socket is not connected"},
    {58, "WSAESHUTDOWN", "Can't send after socket shutdown"},
    {59, "WSAETOOMANYREFS", "Too many references, can't splice"},
    {60, "WSAETIMEDOUT", "Connection timed out"},
    {61, "WSAECONNREFUSED", "Connection refused"},
    {62, "WSAELOOP", "Too many levels of symbolic links"},
    {63, "WSAENAMETOOLONG", "File name too long"},
    {64, "WSAEHOSTDOWN", "Host is down"},
    {65, "WSAEHOSTUNREACH", "No Route to Host"},
    {66, "WSAENOTEMPTY", "Directory not empty"},
    {67, "WSAEPROCLIM", "Too many processes"},
    {68, "WSAEUSERS", "Too many users"},
    {69, "WSAEDQUOT", "Disc Quota Exceeded"},
    {70, "WSAESTALE", "Stale NFS file handle"},
    {71, "WSAEREMOTE", "Too many levels of remote in path"},
    {91, "WSASYSNOTREADY", "Network SubSystem is unavailable"},
    {92, "WSAVERNOTSUPPORTED", "WINSOCK DLL Version out of range"},
    {93, "WSANOTINITIALISED", "Successful WSASTARTUP not yet performed"},
    {1001, "WSAHOST_NOT_FOUND", "Host not found"},
    {1002, "WSATRY_AGAIN", "Non-Authoritative Host not found"},
    {1003, "WSANO_RECOVERY", "Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
    {1004, "WSANO_DATA or WSANO_ADDRESS", "Valid name, no data record of requested type *OR* No address, look for MX record"},
    {-10000, "WSABASEERR", "No Error"},
};
} // namespace

// Converts the matching row's Latin-1 strings to QString on each call. For an unknown code, the
// name is cleared rather than left as it was, and the text is Unknown Error. A null name pointer
// skips the name entirely.
QString WinsockErrorText(int code, QString* name)
{
    for (const Row& r : kRows) {
        if (r.code == code) {
            if (name) *name = QString::fromLatin1(r.name);
            return QString::fromLatin1(r.text);
        }
    }
    if (name) name->clear();
    return QStringLiteral("Unknown Error");
}
