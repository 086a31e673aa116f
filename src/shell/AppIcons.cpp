/*
 * Maps each AppIcon to a desktop theme name and a picture under the ":/icons/" resource prefix
 * through the single table kIcons. LoadAppIcon asks the theme first and passes the shipped picture
 * as its fallback. ShippedAppIcon always uses the resource, and rows with an empty theme name
 * never consult the theme.
 */
#include "shell/AppIcons.h"

#include <QString>

namespace {

struct IconSource {
    AppIcon which;
    const char* themeName;  // "" = our own picture only
    const char* resource;   // inside the resource prefix ":/icons/"
};

// The one table of the window's pictures.
constexpr IconSource kIcons[] = {
    {AppIcon::Program, "", "quorvane.svg"},
    {AppIcon::Alert, "", "quorvane-alert.svg"},
    {AppIcon::Pager, "", "pager.svg"},
    {AppIcon::MailWaiting, "mail-unread", "mail-waiting.svg"},
    {AppIcon::Open, "document-open", "open.svg"},
    {AppIcon::Save, "document-save", "save.svg"},
    {AppIcon::Portfolio, "x-office-spreadsheet", "portfolio.svg"},
    {AppIcon::Schedule, "x-office-calendar", "schedule.svg"},
    {AppIcon::Update, "view-refresh", "update.svg"},
    {AppIcon::Quotes, "utilities-system-monitor", "quotes.svg"},
    {AppIcon::News, "internet-news-reader", "news.svg"},
    {AppIcon::Mail, "internet-mail", "mail.svg"},
    {AppIcon::Page, "phone", "page.svg"},
    {AppIcon::Options, "preferences-system", "options.svg"},
    {AppIcon::Help, "help-contents", "help.svg"},
};

const IconSource& sourceOf(AppIcon which)
{
    for (const IconSource& s : kIcons)
        if (s.which == which) return s;
    // A value missing from the table gets the first row, the program's icon, rather than an empty
    // picture.
    return kIcons[0];
}

} // namespace

QIcon ShippedAppIcon(AppIcon which)
{
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(sourceOf(which).resource));
}

QIcon LoadAppIcon(AppIcon which)
{
    const IconSource& s = sourceOf(which);
    const QIcon shipped = ShippedAppIcon(which);
    // An empty theme name would ask the theme for nothing, so these rows go straight to the
    // shipped picture.
    if (*s.themeName == '\0') return shipped;
    return QIcon::fromTheme(QLatin1String(s.themeName), shipped);
}
