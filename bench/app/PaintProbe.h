/*
 * Measures when a window's paints end, and marks the first paint that begins while a caller's
 * condition holds. The constructor pushes the probe onto the window's handler stack, so
 * ProcessEvent sees each event first and passes it on. After a paint is handled, it takes the end
 * time and bumps the count. A condition set by AwaitShowing is tested before the paint runs. If it
 * held, that paint's end becomes Shown and the condition is cleared, so later paints leave Shown
 * alone.
 */
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

#include <wx/event.h>
#include <wx/window.h>

// Stands first in a window's handler chain and notes when each of its paints ended.
class PaintProbe : public wxEvtHandler
{
public:
    using Clock = std::chrono::steady_clock;

    explicit PaintProbe(wxWindow* window) : window_(window) { window_->PushEventHandler(this); }
    // Uses the window, so the window must outlive the probe.
    ~PaintProbe() override { window_->RemoveEventHandler(this); }
    PaintProbe(const PaintProbe&) = delete;
    PaintProbe& operator=(const PaintProbe&) = delete;

    bool ProcessEvent(wxEvent& event) override
    {
        const bool paint = event.GetEventType() == wxEVT_PAINT;
        // Tested before the paint runs, so state that the paint itself changes cannot satisfy it.
        const bool shows = paint && shows_ && shows_();
        const bool handled = wxEvtHandler::ProcessEvent(event);
        if (paint)
        {
            last_ = Clock::now();
            ++count_;
            if (shows)
            {
                shown_ = last_;
                shows_ = nullptr;
            }
        }
        return handled;
    }

    // The first paint that starts while `shows` holds is noted.
    void AwaitShowing(std::function<bool()> shows)
    {
        shows_ = std::move(shows);
        shown_.reset();
    }
    std::optional<Clock::time_point> Shown() const { return shown_; }
    Clock::time_point LastEnd() const { return last_; }
    long Count() const { return count_; }

private:
    wxWindow* window_;
    Clock::time_point last_{};
    long count_ = 0;
    std::function<bool()> shows_;
    std::optional<Clock::time_point> shown_;
};
