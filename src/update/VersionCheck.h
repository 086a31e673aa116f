#pragma once
// The program's version checker g_Orvanta (Orvanta's CWebVersion, created by
// name): making and configuring it at start-up, releasing it, and the checks
// that the update cycle and the menu run with it. Its OrvantaError and
// OrvantaActivity texts go to the activity box and log.

// Makes g_Orvanta and sets it up: the version service's address and product
// identifier, the program's title and version, the daily gate every 5 days,
// and the proxy settings of the open document. On failure g_Orvanta stays
// nullptr, the line "frmMain:Load:: " followed by why is written, and false
// comes back.
bool InitOrvanta();

// Releases g_Orvanta (its windows close with it); nothing when there is none.
void ReleaseOrvanta();

// The update cycle's version step (run it when g_bCheckUpdates is on): asks
// whether a newer version or bulletin exists (at most every 5 days; the checker
// shows what it finds), then UpdateServerFiles(false) (at most once a day).
// Does nothing when there is no checker.
void CheckVersionAndServerFiles();

// Check for Updates from the menu: clears the checker's last-check date so the
// check runs today, then asks. Does nothing when there is no checker.
void CheckVersionNow();
