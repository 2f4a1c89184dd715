#pragma once

#include <utility>
#include <vector>

#include <wx/timer.h>

#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/ModalAnswer.h"

// Answers every message box the window shows, keeping its text as shown and whether an image was
// loading.
class MessageBoxWatch
{
public:
    explicit MessageBoxWatch(RIRHostDialog* const& window) : window(window)
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Answer(); });
        timer.Start(10);
    }

    std::vector<std::pair<wxString, bool>> boxes; // text, shown during a load

private:
    void Answer()
    {
        AnswerOpenBoxes(
            [this](MessageDialog& dialog)
            {
                const auto* text =
                    dynamic_cast<const wxControl*>(wxWindow::FindWindowByName("staticText", &dialog));
                boxes.emplace_back(text != nullptr ? text->GetLabelText() : wxString(),
                                   window != nullptr && TestView(window).GetImageRun().IsLoadInProgress());
                dialog.EndModal(wxID_OK);
            });
    }

    RIRHostDialog* const& window;
    wxTimer timer;
};
