#pragma once
// One modem type of the modem table g_Modems.
#include <QString>

struct ModemProfile {
    QString Name;           // shown in the modem dialog
    QString BBSInitString;  // init string for a dial-up quote service's modem (stored only)
    QString PGRInitString;  // init string sent before every paging call
};
