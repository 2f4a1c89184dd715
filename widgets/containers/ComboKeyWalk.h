#pragma once

#include <functional>

// The navigation keys of the skinned combo boxes' list.
enum class ComboWalkKey
{
    Back,       // Up or Left: the previous item, skipping separators
    Forward,    // Down or Right: the next item, skipping separators
    PageBack,   // Page Up: the first item of the group above
    PageForward // Page Down: the first item of the next group
};

// Whether item n is a separator (has empty text).
using IsSeparatorFn = std::function<bool(int item)>;

// The line that a navigation key moves the highlight to, from `current` over `count` items; the
// walk saturates at both ends and stops early on the committed item. -1 when the key changes
// nothing (no items, or the walk ends on a separator).
int WalkComboItems(ComboWalkKey key, int count, int current, int committed, const IsSeparatorFn& isSeparator);
