#pragma once

#include <cstdint>

// What a finished job of the preview's worker means for the whole-image buffers: the first
// filtered buffer queues the second one when there is one, and the last of them completes the
// image (the user colours are read and the panels refreshed).
enum class FinishedJob
{
    EnqueueSecond,
    Done,
    Other,
};
FinishedJob ClassifyFinishedJob(const void* buffer, const void* filtered, const void* second);
