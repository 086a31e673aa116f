#pragma once
// The program's help: an HTML file in the program folder, opened in the user's
// browser at its contents or at one topic. There is no help viewer of our own,
// so nothing has to be told to quit when the program ends.
#include <QString>

// The help file the start-up sets: <program folder>/quorvane.html.
extern QString g_sHelpFile;
QString HelpFileIn(const QString& folder);

// Topics that windows point their help at.
enum HelpTopic : int {
    kHelpStartupFile = 9,  // "Do you want this to be your startup file?"
    kHelpIndex = 257,      // the keyword index ("Search for help on...")
};

// The address of the help file at its contents (topic 0) or at a topic.
QString HelpAddress(int topic = 0);
// Opens the help file in the browser; a missing file or a desktop that cannot
// open it is reported in a message box. True when the desktop took it.
bool ShowHelpContents();
bool ShowHelpTopic(int topic);

// Makes F1 open the help at its contents from every window of the program:
// the main window, each dialog and viewer, and the message boxes. Installed
// once at start-up, next to the window services; RemoveHelpKey takes it away.
void InstallHelpKey();
void RemoveHelpKey();
