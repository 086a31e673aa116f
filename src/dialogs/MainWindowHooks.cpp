/*
 * Keeps one set of main-window callbacks in a function-local static. Each forwarder calls its hook
 * only when that hook is set, so calls made before SetMainWindowHooks, or to a hook left empty, do
 * nothing.
 */
#include "dialogs/MainWindowHooks.h"

namespace {
MainWindowHooks& hooks()
{
    static MainWindowHooks h;
    return h;
}
} // namespace

void SetMainWindowHooks(MainWindowHooks h)
{
    hooks() = std::move(h);
}

void EnableMailMenus(bool enabled)
{
    if (hooks().enableMailMenus) hooks().enableMailMenus(enabled);
}

void ShowWWWButtons(bool visible)
{
    if (hooks().showWWWButtons) hooks().showWWWButtons(visible);
}

void Tray_Remove()
{
    if (hooks().trayRemove) hooks().trayRemove();
}

void Tray_Modify()
{
    if (hooks().trayModify) hooks().trayModify();
}
