#pragma once
// Saving the options dialog: three checks, then every control copied back
// into its setting in one fixed order, the eight per-user values written, the
// proxy settings given to the HTTP client and to the version checker, the
// quote-server collections made anew and the main window refreshed; the
// document is marked changed. A failing check shows its message and writes
// nothing; a step that fails (a box that is not a number, a list without a
// selected line) leaves its setting as it was and the next step runs.
class frmOptions;

// True when the settings were written (the caller then closes the window).
bool SaveOptions(frmOptions& form);
