#pragma once
// What loading a document changes in the main window: the caption, the
// document menus, the hidden quote viewer and the status panel. The main
// window registers itself; with nothing registered (tests, start-up before the
// window exists) the calls do nothing.
#include <QString>

class DocumentView {
public:
    virtual ~DocumentView() = default;

    // The window caption, e.g. "Quorvane - /home/me/DEFAULT.PGR".
    virtual void SetDocumentCaption(const QString& caption) = 0;
    // Enables the Edit, Paging and Settings menus; the two mail menus follow mailMenus.
    virtual void EnableDocumentMenus(bool mailMenus) = 0;
    // Loads the quote viewer without showing it.
    virtual void LoadQuoteViewer() = 0;
    // Refreshes the status panel from the settings.
    virtual void UpdateSettings() = 0;
};

// The registered view (nullptr when none). The caller keeps ownership and
// registers nullptr before the view goes away.
void SetDocumentView(DocumentView* view);
DocumentView* GetDocumentView();
