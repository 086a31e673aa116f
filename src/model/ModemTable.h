#pragma once
// Keeping the modem profile table g_Modems: rows 0 to g_iLastModem are the
// profiles in use.

// The number of profiles the user can keep ("20 Modems Max"). The table has a
// spare row beyond them, so a document that holds one more still loads whole.
constexpr int kMaxModemProfiles = 20;

// Removes profile index: every later row moves one place down (name and both
// init strings) and g_iLastModem goes down by one; the old last row keeps its
// contents. The only profile is never removed: "No Entries" is shown and the
// table stays as it is. Returns true when a profile was removed.
bool DeleteModemEntry(int index);
