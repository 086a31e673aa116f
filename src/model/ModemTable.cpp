/*
 * Removes one row of the modem table by shifting the later rows down one place and lowering
 * g_iLastModem.
 */
#include "model/ModemTable.h"

#include "model/Global.h"
#include "platform/MessageBox.h"

bool DeleteModemEntry(int index)
{
    if (g_iLastModem < 1) {
        MsgBox(QStringLiteral("No Entries"), vbOKOnly);
        return false;
    }
    // Clamped so that a g_iLastModem past the table's rows never indexes beyond it.
    const int last = qMin<int>(g_iLastModem, kModemRows - 1);
    if (index < 0 || index > last) return false;
    for (int row = index; row < last; ++row)
        g_Modems[static_cast<std::size_t>(row)] = g_Modems[static_cast<std::size_t>(row + 1)];
    g_iLastModem = static_cast<qint16>(last - 1);
    return true;
}
