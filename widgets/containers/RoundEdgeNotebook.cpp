/*
 * Frames each added page in a NotebookArea with an 8-pixel margin on every side.
 */
#include "widgets/containers/RoundEdgeNotebook.h"

#include "widgets/containers/NotebookArea.h"

wxWindow* RoundEdgeNotebook::AdoptPage(wxWindow* page)
{
    return new NotebookArea(this, page, 8, 8, 8, 8);
}
