#pragma once
// Making sure an Internet connection exists before a network step and giving
// it up afterwards: RASDial reuses the configured dial-up connection when it is
// already up or dials it, with a time-out per attempt and three retries;
// RASHangup hangs up the connection the program dialled; OnRasDialState turns
// the dial-up control's state events into status texts, traffic-window and log
// lines and the two flags RASDial waits on. With the direct connection
// (g_iConnectionType 1) nothing is dialled and every step succeeds at once.
//
// The dial-up password is never written to the traffic window, the activity
// log or the status box.
#include <QString>
#include <QtGlobal>
#include <array>

#include "update/CIRAS.h"
#include "update/frmRas.h"

constexpr int kRasStateNameRows = 26;  // rows 0 to 25
constexpr int kRasErrorNameRows = 751; // rows 0 to 750
// Attempts at dialling before RASDial gives up, and the pause between two.
constexpr int kRasDialAttempts = 4;
constexpr int kRasRetryPauseSeconds = 30;

// The dial-up connection is up (flag, -1 / 0).
extern qint16 g_bRASConnected;
// The last state event reported an error (flag, -1 / 0).
extern qint16 g_bRASDialFailed;

// The names of the dial-up states and error numbers, filled at start-up.
extern std::array<QString, kRasStateNameRows> g_sRasStateNames;
extern std::array<QString, kRasErrorNameRows> g_sRasErrorNames;

// Makes sure a connection is there; true when it is. Dials ras (the control of
// frmRas) when the configured entry is not up.
bool RASDial(CIRAS& ras);
// Hangs up the connection the program dialled (unless the connection is
// direct) and unloads the progress window.
void RASHangup(CIRAS& ras);
// The control's state event: state number and error number.
void OnRasDialState(int state, int error);
// Writes a text into the progress window's step label.
void ShowRasStatus(const QString& text);
// Fill the two name tables.
void LoadRasErrorNames();
void LoadRasStateNames();

// The text the state event writes for a state and error number.
QString RasStateText(int state, int error);

// Start-up state of this module: both flags cleared, the tables empty (tests).
void RestoreRasStartupValues();
