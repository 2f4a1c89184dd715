#pragma once

#include <atomic>
#include <functional>

// What a long copy or decode consults between its steps: whether to stop, and a hook the host may
// set (nothing by default).
struct LoadControl
{
    const std::atomic<bool>* stop = nullptr;
    std::function<void()> pump;
    // Loading switched off stops a load under way too: the window that asked for it is going.
    const std::atomic<bool>* enabled = nullptr;
    // The user left the image for another: its load stops, and the next image's runs.
    const std::atomic<bool>* imageLeft = nullptr;

    bool Stopped() const
    {
        return (stop != nullptr && stop->load(std::memory_order_relaxed)) ||
               (enabled != nullptr && !enabled->load(std::memory_order_relaxed)) ||
               (imageLeft != nullptr && imageLeft->load(std::memory_order_relaxed));
    }
    void Pump() const
    {
        if (pump)
            pump();
    }
};
