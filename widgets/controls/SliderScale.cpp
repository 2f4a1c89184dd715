/*
 * Maps between a slider's integer value and its knob offset on a track of trackWidth pixels, steps
 * the value for keys and parses typed numbers. The arithmetic is widened to 64 bits before any
 * subtraction or multiplication, and each value result goes through ClampToRange, so it ends up
 * within [minimum, maximum].
 */
#include "widgets/controls/SliderScale.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <wx/defs.h>

int ClampToRange(std::int64_t value, int minimum, int maximum)
{
    // std::clamp needs minimum <= maximum. The result then fits in an int because both bounds are
    // ints.
    return static_cast<int>(std::clamp<std::int64_t>(value, minimum, maximum));
}

int KnobOffsetFromValue(int value, int minimum, int maximum, int trackWidth)
{
    if (trackWidth <= 1 || maximum <= minimum)
        return 0;
    const std::int64_t range = std::int64_t{maximum} - minimum;
    const std::int64_t fromMinimum = std::int64_t{ClampToRange(value, minimum, maximum)} - minimum;
    // At most (2^31 - 2) * (2^32 - 1): fits in 63 bits.
    return static_cast<int>((trackWidth - 1) * fromMinimum / range);
}

std::optional<int> ValueFromKnobOffset(int offset, int minimum, int maximum, int trackWidth)
{
    if (trackWidth <= 1 || maximum <= minimum)
        return std::nullopt;
    const std::int64_t span = trackWidth - 1;
    const std::int64_t clampedOffset = std::clamp<std::int64_t>(offset, 0, span);
    // At most (2^32 - 1) * (2^31 - 2): fits in 63 bits. Round half up without a float.
    const std::int64_t scaled = (std::int64_t{maximum} - minimum) * clampedOffset;
    // This rounds half up using the remainder. For the range 0..10 on a 4-pixel track (span 3),
    // offset 1 gives 10 / 3 = 3 with remainder 1, and 2 < 3, so the result is 3. Offset 2 gives 6
    // with remainder 2, and 4 >= 3, so the result is 7.
    const std::int64_t rounded = scaled / span + (2 * (scaled % span) >= span ? 1 : 0);
    return ClampToRange(minimum + rounded, minimum, maximum);
}

std::optional<int> ValueAfterKey(int keyCode, bool shift, int value, int minimum, int maximum)
{
    const std::int64_t arrowStep = shift ? 10 : 1;
    // With a range under 10 this is 0, so Page Up and Page Down leave the value unchanged. For
    // example, a range of 0..9 gives 9 / 10 = 0.
    const std::int64_t pageStep = (std::int64_t{maximum} - minimum) / 10;
    switch (keyCode)
    {
    case WXK_LEFT:
    case WXK_DOWN:
        return ClampToRange(value - arrowStep, minimum, maximum);
    case WXK_RIGHT:
    case WXK_UP:
        return ClampToRange(value + arrowStep, minimum, maximum);
    case WXK_PAGEUP:
        return ClampToRange(value + pageStep, minimum, maximum);
    case WXK_PAGEDOWN:
        return ClampToRange(value - pageStep, minimum, maximum);
    case WXK_HOME:
        return minimum;
    case WXK_END:
        return maximum;
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> ParseSliderNumber(const wxString& text)
{
    const std::string digits = text.ToStdString(wxConvUTF8);
    const char* begin = digits.data();
    const char* end = begin + digits.size();
    const char* sign = begin;
    // The sign is skipped so that the digit check below rejects "+", "-", "--5" and a leading
    // space alike.
    if (begin != end && (*begin == '+' || *begin == '-'))
        ++begin;
    if (begin == end || *begin < '0' || *begin > '9')
        return std::nullopt;
    // from_chars takes a minus but no plus.
    if (*sign == '-')
        begin = sign;
    std::int64_t number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    // A trailing non-digit leaves stop before end, and a number beyond 64 bits sets an error. Both
    // give nothing.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}
