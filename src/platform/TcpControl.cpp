/*
 * Sends text through the POP control that owns the socket number, and reports 57 and returns 1
 * when there is none or it refuses the text.
 */
#include "platform/TcpControl.h"

#include "platform/PopControl.h"

namespace {
constexpr int kNotConnected = 57;
}

int TcpControl::Send(const QString& text)
{
    PopControl* pop = PopControl::ForSocket(Socket);
    if (!pop || !pop->SendText(text)) {
        Q_EMIT WinsockError(kNotConnected);
        return 1;
    }
    Q_EMIT PacketSent(text);
    return 0;
}
