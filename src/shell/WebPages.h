#pragma once
// The outside web pages the main window opens: the six web-page buttons of
// picWWWButtons and the pages of the maker's web site in the Help menu. Each
// host is a setting (section "WebButtons" or "WebSite", see
// update/MakerServices.h) with a built-in value.
#include <QString>
#include <vector>

struct WebButton {
    QString name;      // the button control, e.g. "cmdYahoo"
    QString caption;
    QString toolTip;
    QString address;   // the page the button opens
};

// The six buttons in the order of the bar, with the settings as they are now.
std::vector<WebButton> WebButtons();

// A page of the maker's web site: the site followed by path ("/quorvane/faq.html").
QString MakerPageAddress(const QString& path);
