#pragma once
// The pictures of the main window: the program's icon and its alert form, the
// blinking pager and the mail indicator, and the toolbar's pictures. Each
// comes from the desktop's icon theme by its freedesktop name when the theme
// has it, else from the pictures shipped inside the program (our own, in
// src/shell/icons), so every picture is there on any desktop.
#include <QIcon>

enum class AppIcon {
    Program,      // the window's normal icon
    Alert,        // the window's icon while new quotes wait
    Pager,        // picPager, the blinking new-quotes picture
    MailWaiting,  // pictMail, the mail indicator
    Open,
    Save,
    Portfolio,
    Schedule,
    Update,
    Quotes,
    News,
    Mail,
    Page,
    Options,
    Help,
};

QIcon LoadAppIcon(AppIcon which);
// The shipped picture alone (the program's own pictures have no theme name).
QIcon ShippedAppIcon(AppIcon which);
