#pragma once

#include <wx/string.h>

class NotebookInterface;

// What a page container calls on its page selector. The selector does not own the container.
class NotebookControlInterface
{
public:
    virtual ~NotebookControlInterface() = default;

    // Marks entry `index` as selected without calling the container back; an index outside the
    // entries is ignored.
    virtual void SelectTab(int index) = 0;
    virtual void AddTab(const wxString& label) = 0;
    // The container that the user's picks go to; null unlinks.
    virtual void SetNotebook(NotebookInterface* notebook) = 0;
};
