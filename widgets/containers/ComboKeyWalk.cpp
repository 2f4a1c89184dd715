/*
 * Maps a navigation key to the list line to highlight: Walk repeats a clamped one-line Step until
 * a test on the new line holds, and each key chains one to three walks.
 */
#include "widgets/containers/ComboKeyWalk.h"

#include <algorithm>

namespace
{
// One saturating step; false when it ran into an end.
bool Step(int& v, int delta, int count)
{
    v += delta;
    if (v < 0 || v >= count)
    {
        v = std::clamp(v, 0, count - 1);
        return false;
    }
    return true;
}

// Steps until `stop` holds, at least once, halting at either end.
template <typename Stop> void Walk(int& v, int delta, int count, Stop stop)
{
    while (Step(v, delta, count) && !stop(v))
    {
    }
}
} // namespace

int WalkComboItems(ComboWalkKey key, int count, int current, int committed, const IsSeparatorFn& isSeparator)
{
    if (count <= 0)
        return -1;
    int v = current;
    const auto filled = [&](int i) { return !isSeparator(i); };
    switch (key)
    {
    case ComboWalkKey::Back:
    case ComboWalkKey::Forward:
        Walk(v, key == ComboWalkKey::Back ? -1 : 1, count,
             [&](int i) { return filled(i) || i == committed; });
        break;
    case ComboWalkKey::PageBack:
        // Example with lines A, B, separator, C, D and current 4: the first walk stops on C at 3,
        // the second on the separator at 2, and the forward walk returns 3.
        Walk(v, -1, count, filled);
        Walk(v, -1, count, isSeparator);
        if (isSeparator(v))
            Walk(v, 1, count, filled);
        break;
    case ComboWalkKey::PageForward:
        Walk(v, 1, count, isSeparator);
        Walk(v, 1, count, filled);
        break;
    }
    v = std::clamp(v, 0, count - 1);
    return isSeparator(v) ? -1 : v;
}
