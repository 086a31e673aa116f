#pragma once
// Names and texts of the socket error numbers that the Internet components
// report (the Windows Sockets number less 10000).
#include <QString>

// The text for a code; name (when given) receives the code's name, empty for
// an unknown code, which gives "Unknown Error".
QString WinsockErrorText(int code, QString* name = nullptr);
