#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <wx/app.h>

#include "bench/app/ThreadCpuTime.h"

// How long the GUI thread left events unread: a thread posts a ping every millisecond once the
// last one was answered, and the longest wait for an answer is kept. Includes everything queued
// ahead of the ping, which is what a user's input would have waited for too. A wait counts from
// the last Reset at the earliest: a ping posted before it may have waited through the caller's own
// work (a benchmark's setup on the GUI thread), which is not what is measured.
class GuiStallWatch
{
public:
    using Clock = std::chrono::steady_clock;

    GuiStallWatch()
        : thread_(
              [state = state_]
              {
                  while (!state->stop)
                  {
                      if (!state->pending.exchange(true))
                      {
                          const Clock::time_point posted = Clock::now();
                          // The state outlives a ping still queued when the watch goes.
                          wxTheApp->CallAfter([state, posted] { state->Answer(posted); });
                      }
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
              })
    {
    }
    ~GuiStallWatch()
    {
        state_->stop = true;
        thread_.join();
    }
    GuiStallWatch(const GuiStallWatch&) = delete;
    GuiStallWatch& operator=(const GuiStallWatch&) = delete;

    // GUI thread.
    void Reset()
    {
        state_->longest = 0;
        state_->longestCpu = 0;
        state_->since = Clock::now();
        state_->lastCpu = ThreadCpuMs();
    }
    double LongestMs() const { return state_->longest; }
    double LongestCpuMs() const { return state_->longestCpu; }
    // Whether a ping posted at `time` or later was answered: every event before it has run.
    bool AnsweredSince(Clock::time_point time) const { return state_->lastAnswered.load() >= time; }

private:
    struct State
    {
        void Answer(Clock::time_point posted)
        {
            const Clock::duration waited = Clock::now() - std::max(posted, since);
            longest = std::max(longest.load(), std::chrono::duration<double, std::milli>(waited).count());
            const double cpu = ThreadCpuMs();
            longestCpu = std::max(longestCpu.load(), cpu - lastCpu);
            lastCpu = cpu;
            lastAnswered = posted;
            pending = false;
        }
        std::atomic<bool> stop{false};
        std::atomic<bool> pending{false};
        std::atomic<double> longest{0};
        std::atomic<double> longestCpu{0};
        Clock::time_point since{}; // GUI thread only
        double lastCpu = 0;        // GUI thread only
        std::atomic<Clock::time_point> lastAnswered{};
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread thread_;
};
