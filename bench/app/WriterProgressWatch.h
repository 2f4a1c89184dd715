#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <wx/toplevel.h>

#include "host/ZizadedeProgressBar.h"
#include "widgets/controls/ProgressBar.h"

// The writer's progress bar as the user saw it: when a paint first showed it moved, and how many
// values its paints showed. Look() after each turn of the event loop finds the writer's dialog once
// it is shown; the bar's paints are then noted until it goes.
class WriterProgressWatch
{
public:
    using Clock = std::chrono::steady_clock;

    void Look()
    {
        if (seen_)
            return;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* writer = dynamic_cast<ZizadedeProgressBar*>(top);
                writer != nullptr && writer->IsShown())
            {
                seen_ = true;
                ProgressBar* bar = writer->GetProgressBar();
                // Bound, not pushed: the handler goes with the bar.
                bar->Bind(wxEVT_PAINT,
                          [bar, state = state_](wxPaintEvent& event)
                          {
                              if (bar->GetValue() != state->last)
                              {
                                  state->last = bar->GetValue();
                                  ++state->moves;
                                  if (!state->firstMove)
                                      state->firstMove = Clock::now();
                              }
                              event.Skip();
                          });
            }
    }
    std::optional<Clock::time_point> FirstMove() const { return state_->firstMove; }
    int Moves() const { return state_->moves; }

private:
    struct State
    {
        double last = 0;
        int moves = 0;
        std::optional<Clock::time_point> firstMove;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    bool seen_ = false;
};
