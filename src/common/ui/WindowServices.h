#pragma once
// The window side of the seams the core code reaches windows through: message
// boxes, open/save/print dialogs and the traffic window. Every program with
// windows installs them once at start-up (before any box can be asked).
//
// onlyWhereMissing: a library loaded by a program keeps the windows the program
// installed and fills in only what is missing (the program's message-box seam
// is shared with its libraries; the traffic window is each one's own).
void InstallWindowServices(bool onlyWhereMissing = false);

// Whether the program runs a widget application: without one (a console
// program) there are no windows to show.
bool HaveWidgets();
