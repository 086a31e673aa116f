#pragma once
// The state the program starts with, as one step: every program-wide value
// back to its start-up value and every program-wide collection emptied.
// Tests call it before each case instead of clearing things one by one.

// Restores the global, update, dial-up and mail modules' start-up values (the document's
// settings, the run-time switches and preferences, the quote-service table and
// page definitions); empties the quote collections, the working list of
// securities, the time and day of the last update, the new-quotes alert and the
// windowless index labels; releases
// the headline store; forgets the registered document view, the program's
// HTTP client and its version checker (none is owned here); releases every
// hold on the minute timer.
void RestoreStartupState();
