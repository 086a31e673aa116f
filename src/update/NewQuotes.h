#pragma once
// The new-quotes alert: raised when a quote run completes, cleared at the
// start of the next run and when the quote viewer is shown.
#include <functional>

// New quotes have arrived that the user has not looked at yet.
extern bool g_bNewQuotes;

// Turns the new-quotes alert on or off. The main window installs what shows
// it; until then the call does nothing.
void SetAlertIndicator(bool bOn);
// Installs what shows the alert (the main window, or a recorder in tests); an
// empty function removes it.
void SetAlertIndicatorHandler(std::function<void(bool bOn)> handler);
