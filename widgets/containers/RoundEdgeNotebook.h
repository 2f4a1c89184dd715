#pragma once

#include "widgets/containers/Notebook.h"

// A page container that frames every page in a NotebookArea.
class RoundEdgeNotebook : public Notebook
{
public:
    RoundEdgeNotebook(wxWindow* parent, NotebookControlInterface* tabControl, wxWindowID id)
        : Notebook(parent, tabControl, id)
    {
    }

    bool AcceptsFocusFromKeyboard() const override { return false; }
    wxWindow* AdoptPage(wxWindow* page) override;
};
