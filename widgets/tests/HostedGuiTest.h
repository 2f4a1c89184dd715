#pragma once

#include <wx/panel.h>

#include "widgets/tests/support/GuiTest.h"

// A GuiTest whose windows sit on a plain panel in the frame. A frame stretches a sole child over
// its client area whenever its own size arrives, which would resize the window under test at a
// moment the test does not choose.
class HostedGuiTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        host = new wxPanel(frame, wxID_ANY);
    }

    wxPanel* host = nullptr;
};
