#include "cppanels/SliderFocusOrder.h"

int StepSliderIndex(int index, int last, bool forward, const std::function<bool(int)>& available)
{
    const int count = last + 1;
    int next = index;
    // One round at most: a set without any available slider stays where it was.
    for (int step = 0; step < count; ++step)
    {
        next = forward ? (next + 1) % count : (next + count - 1) % count;
        if (available(next))
            return next;
    }
    return index;
}
