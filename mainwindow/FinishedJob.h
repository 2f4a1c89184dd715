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

// The toolkit gets to handle its pending messages on the 1st, 11th, 21st ... notification, so the
// window stays responsive while notifications chain.
inline bool YieldsOnNotification(std::int32_t countBefore)
{
    return countBefore % 10 == 0;
}
