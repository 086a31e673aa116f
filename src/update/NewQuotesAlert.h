#pragma once
// The new-quotes alert: a quote run that brought quotes sets g_bNewQuotes and
// turns the alert on; showing the quotes turns it off again. The blinking
// picture, the window and tray icons and the quote viewer's refresh belong to
// the shell, which installs what the alert does; until then the alert is only
// the flag and the last state asked for.
#include <functional>

// Set when a quote run brought quotes; cleared at the start of the next run and
// when the quotes are shown.
extern bool g_bNewQuotes;

// Turns the new-quotes alert on or off.
void SetAlertIndicator(bool bOn);
// The state the alert was last set to.
bool AlertIndicatorOn();

// The shell installs what turning the alert on and off shows; an empty function
// removes it.
void SetAlertIndicatorHandler(std::function<void(bool bOn)> handler);
