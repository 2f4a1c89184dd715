#pragma once

#include <wx/window.h>

#include "mainwindow/RIRHostDialogIds.h"
#include "preview/Preview.h"

// The window named "preview" with the main preview's id: the navigator is a preview too, and the
// column has controls of that id.
inline Preview* MainPreview(wxWindow* window)
{
    if (auto* preview = dynamic_cast<Preview*>(window); preview != nullptr &&
                                                        window->GetName() == "preview" &&
                                                        window->GetId() == RIRHostDialogId::MainPreview)
        return preview;
    for (wxWindow* child : window->GetChildren())
        if (Preview* found = MainPreview(child))
            return found;
    return nullptr;
}
