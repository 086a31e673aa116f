#pragma once
// One whole update: connect, check versions and server files, check the
// mailbox, fetch the indices, headlines and quotes, page and hang up.
#include <QString>
#include <functional>

// bPaging: this update may page (the schedule and the toolbar pass the paging
// switch, the quote viewer's refresh passes false). bQuick: skip the headlines.
// bScheduled: a market-open, midday or close update (pages whatever the alarms say).
void UpdateCycle(bool bPaging, bool bQuick, bool bScheduled);

// The date and time of the last update that got past connecting; the quote
// viewer shows it after "Last Update: ".
extern QString g_sQuoteUpdateTime;

// Tests (and windows tested on their own) replace the cycle with a recorder;
// an empty function restores the real cycle.
void SetUpdateCycleHandler(std::function<void(bool bPaging, bool bQuick, bool bScheduled)> handler);

// Start-up state of the cycle (tests): no cycle yet today, no update time.
void RestoreUpdateCycleStartupValues();
