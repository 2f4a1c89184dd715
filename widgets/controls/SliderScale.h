#pragma once

#include <cstdint>
#include <optional>

#include <wx/string.h>

// The mapping between a slider's integer value and its knob on the track, and the value keys.
// Everything is computed in 64 bits, so that the widest range of 32-bit values maps without
// overflow. A track of one pixel or less, or an empty range, has no mapping: the knob stays at the
// track start and the mouse leaves the value alone.

int ClampToRange(std::int64_t value, int minimum, int maximum);

// Pixels from the track start to the knob's centre, 0 .. trackWidth - 1.
int KnobOffsetFromValue(int value, int minimum, int maximum, int trackWidth);

// The value, rounded to the nearest, under a knob centre `offset` pixels from the track start;
// the offset is kept on the track first. Nothing when there is no mapping.
std::optional<int> ValueFromKnobOffset(int offset, int minimum, int maximum, int trackWidth);

// The value after a key of the slider (arrows by 1, or 10 with Shift; Page Up and Page Down by a
// tenth of the range; Home and End to the ends), clamped. Nothing for other keys.
std::optional<int> ValueAfterKey(int keyCode, bool shift, int value, int minimum, int maximum);

// A decimal integer: an optional sign and digits, nothing else. Nothing for other text or a
// number beyond 64 bits.
std::optional<std::int64_t> ParseSliderNumber(const wxString& text);
