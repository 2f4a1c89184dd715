#pragma once

// Answers the message box that the code under test is about to show, from inside its modal loop.
#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/toplevel.h>

#include "widgets/tests/support/GuiTest.h"
#include "widgets/windows/MessageDialog.h"

// A press and release on a control of a box.
inline void ClickWindow(wxWindow* control)
{
    ASSERT_NE(control, nullptr);
    SendMouse(control, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    SendMouse(control, wxEVT_LEFT_UP, wxPoint(3, 3));
}

// Answers every box that is in its modal loop now.
inline void AnswerOpenBoxes(const std::function<void(MessageDialog&)>& answer)
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* dialog = dynamic_cast<MessageDialog*>(window);
        if (dialog == nullptr || !dialog->IsModal())
            continue;
        answer(*dialog);
        if (dialog->IsModal()) // the test must not hang on a wrong answer
            dialog->EndModal(-1);
    }
}

// Counts the boxes it answered in *shown, which must outlive the next event round.
inline void AnswerNextBox(int* shown, const std::function<void(MessageDialog&)>& answer)
{
    wxTheApp->CallAfter(
        [shown, answer]
        {
            AnswerOpenBoxes(
                [shown, &answer](MessageDialog& dialog)
                {
                    ++*shown;
                    answer(dialog);
                });
        });
}
