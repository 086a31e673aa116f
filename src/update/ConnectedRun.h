#pragma once
// The user's own network commands outside the update cycle: Check for Updates
// and Update Server Files from the Help menu, and Check Mail Now. Each connects
// (or reuses the connection), does its one step, hangs up and gives the minute
// timer back.
#include <QString>
#include <functional>

// The common road of both commands: refused with a status line while another
// network run (an update cycle, a mail check, the other command) holds the
// line, so a running run keeps its connection. Otherwise: the progress window
// (shown when g_bShowStatus is on), the minute timer held, RASDial, then
// "Internet: Connection established..." and step, or "Internet: Connection
// was not established...", then RASHangup and the progress window unloaded.
// what names the command in a refusal; an error a step raises is reported as
// errorPrefix followed by its text, and the next step runs. True when step ran.
bool RunConnected(const QString& what, const QString& errorPrefix, const std::function<void()>& step);

// Check for Updates: asks the version checker now, whatever the date of its
// last question; without a checker only the connection steps run.
void CheckForUpdates();
// Update Server Files: a forced check for newer quote-server files.
void UpdateServerFilesNow();
