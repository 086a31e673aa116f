/*
 * Holds the single registered view that both functions set and return.
 */
#include "model/DocumentView.h"

namespace {
DocumentView* s_view = nullptr;
} // namespace

void SetDocumentView(DocumentView* view)
{
    s_view = view;
}

DocumentView* GetDocumentView()
{
    return s_view;
}
