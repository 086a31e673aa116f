#pragma once
// The pieces of the main window that the dialogs change: the two mail menus,
// the bar of web-page buttons and the tray icon. The main window installs what
// really does it; until it does (and in tests that install recorders), each
// call does nothing.
#include <functional>

struct MainWindowHooks {
    std::function<void(bool enabled)> enableMailMenus; // mnuMail and the tray menu's mnuviewMail
    std::function<void(bool visible)> showWWWButtons;  // picWWWButtons
    std::function<void()> trayRemove;                  // deletes the tray icon when it is shown
    std::function<void()> trayModify;                  // the tray icon takes the window's icon
};

void SetMainWindowHooks(MainWindowHooks hooks);

void EnableMailMenus(bool enabled);
void ShowWWWButtons(bool visible);
// Tray_Remove and Tray_Modify for the main window.
void Tray_Remove();
void Tray_Modify();
