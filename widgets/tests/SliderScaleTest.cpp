/*
 * Checks the pure functions behind the slider: value to knob offset on a track of a given pixel
 * width, knob offset back to value, the value a navigation key leads to, and the parsing of typed
 * decimal text. Each test runs a table of cases through one function and prints the inputs of any
 * failing row. Several rows use the range INT_MIN..INT_MAX, whose span does not fit in an int, so
 * those rows fail if any intermediate step overflows.
 */
#include <gtest/gtest.h>

#include <climits>

#include <wx/defs.h>

#include "widgets/controls/SliderScale.h"

namespace
{
// A slider's value range and its track width in pixels, shared by the two mapping tables.
struct Range
{
    int minimum, maximum, trackWidth;
};

TEST(SliderScaleTest, KnobOffsetFromValue)
{
    struct Case
    {
        Range range;
        int value;
        int offset;
    };
    // The rows fit offset = (value - minimum) * (trackWidth - 1) / span, truncated. With track
    // 101, value 1 gives 101 * 100 / 200 = 50.5, so 50, and value -1 gives 49.5, so 49. Values
    // beyond the range land at an end. A track under two pixels or an empty span gives 0.
    const Case cases[] = {
        {{-100, 100, 201}, -100, 0},
        {{-100, 100, 201}, 0, 100},
        {{-100, 100, 201}, 100, 200},
        {{-100, 100, 101}, 1, 50}, // truncated
        {{-100, 100, 101}, -1, 49},
        {{-100, 100, 201}, 500, 200}, // outside the range: at the end
        // No mapping: the knob stays at the track start.
        {{5, 5, 201}, 5, 0},
        {{-100, 100, 1}, 50, 0},
        {{-100, 100, 0}, 50, 0},
        {{-100, 100, -7}, 50, 0},
        // The widest range does not overflow.
        {{INT_MIN, INT_MAX, 201}, INT_MIN, 0},
        {{INT_MIN, INT_MAX, 201}, INT_MAX, 200},
        {{INT_MIN, INT_MAX, 201}, 0, 100},
        {{INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX - 1},
        {{INT_MIN, INT_MAX, INT_MAX}, INT_MIN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KnobOffsetFromValue(c.value, c.range.minimum, c.range.maximum, c.range.trackWidth),
                  c.offset)
            << c.range.minimum << ".." << c.range.maximum << " track " << c.range.trackWidth << " value "
            << c.value;
}

TEST(SliderScaleTest, ValueFromKnobOffset)
{
    struct Case
    {
        Range range;
        int offset;
        std::optional<int> value;
    };
    // The rows fit value = minimum + offset * span / (trackWidth - 1), rounded to nearest. On
    // 0..10 with track 7, offset 1 gives 10 / 6 = 1.67, so 2. Offsets off the track are clamped to
    // it first. A track under two pixels or an empty span gives no value.
    const Case cases[] = {
        {{-100, 100, 201}, 0, -100},
        {{-100, 100, 201}, 200, 100},
        {{-100, 100, 201}, 100, 0},
        {{-100, 100, 101}, 50, 0},
        {{-100, 100, 5}, 1, -50},
        {{0, 10, 5}, 1, 3},            // 2.5 rounds up
        {{0, 10, 7}, 1, 2},            // 1.67
        {{0, 10, 7}, 4, 7},            // 6.67
        {{-100, 100, 201}, -40, -100}, // kept on the track
        {{-100, 100, 201}, 900, 100},
        // No mapping: the value stays as it is.
        {{5, 5, 201}, 30, std::nullopt},
        {{-100, 100, 1}, 0, std::nullopt},
        {{-100, 100, 0}, 0, std::nullopt},
        {{INT_MIN, INT_MAX, 201}, 0, INT_MIN},
        {{INT_MIN, INT_MAX, 201}, 200, INT_MAX},
        {{INT_MIN, INT_MAX, 201}, 100, 0},
        {{INT_MIN, INT_MAX, INT_MAX}, INT_MAX - 1, INT_MAX},
        {{INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueFromKnobOffset(c.offset, c.range.minimum, c.range.maximum, c.range.trackWidth),
                  c.value)
            << c.range.minimum << ".." << c.range.maximum << " track " << c.range.trackWidth << " offset "
            << c.offset;
}

TEST(SliderScaleTest, MappingsRoundTripEveryValueOfAWideTrack)
{
    // With track 401 each of the 201 values owns two pixels, so the offset found for each value
    // maps back to that same value.
    for (int value = -100; value <= 100; ++value)
        EXPECT_EQ(ValueFromKnobOffset(KnobOffsetFromValue(value, -100, 100, 401), -100, 100, 401), value);
}

TEST(SliderScaleTest, ValueAfterKey)
{
    struct Case
    {
        int minimum, maximum, value, keyCode;
        bool shift;
        std::optional<int> result;
    };
    // Arrows step by 1, or by 10 with Shift. Page keys step by a tenth of the span, truncated: 20
    // on -100..100, and 4294967295 / 10 = 429496729 on the full int range. Results are clamped to
    // the range, and 'a' and Tab give no value.
    const Case cases[] = {
        {-100, 100, 0, WXK_RIGHT, false, 1},
        {-100, 100, 0, WXK_UP, false, 1},
        {-100, 100, 0, WXK_LEFT, false, -1},
        {-100, 100, 0, WXK_DOWN, false, -1},
        {-100, 100, 0, WXK_RIGHT, true, 10},
        {-100, 100, 0, WXK_DOWN, true, -10},
        {-100, 100, 95, WXK_RIGHT, true, 100},
        {-100, 100, -100, WXK_LEFT, false, -100},
        {-100, 100, 0, WXK_PAGEUP, false, 20},
        {-100, 100, 0, WXK_PAGEDOWN, false, -20},
        {-100, 100, 7, WXK_HOME, false, -100},
        {-100, 100, 7, WXK_END, false, 100},
        {0, 5, 2, WXK_PAGEUP, false, 2}, // a tenth of 5 is 0
        {-100, 100, 0, 'a', false, std::nullopt},
        {-100, 100, 0, WXK_TAB, false, std::nullopt},
        {5, 5, 5, WXK_RIGHT, false, 5},
        // The widest range does not overflow.
        {INT_MIN, INT_MAX, INT_MAX, WXK_RIGHT, true, INT_MAX},
        {INT_MIN, INT_MAX, INT_MIN, WXK_LEFT, true, INT_MIN},
        {INT_MIN, INT_MAX, INT_MAX - 5, WXK_PAGEUP, false, INT_MAX},
        {INT_MIN, INT_MAX, 0, WXK_PAGEUP, false, 429496729},
        {INT_MIN, INT_MAX, INT_MIN + 5, WXK_PAGEDOWN, false, INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueAfterKey(c.keyCode, c.shift, c.value, c.minimum, c.maximum), c.result)
            << c.minimum << ".." << c.maximum << " value " << c.value << " key " << c.keyCode
            << (c.shift ? " shift" : "");
}
} // namespace

namespace
{
TEST(SliderScaleTest, ParsesDecimalNumbers)
{
    struct Case
    {
        const char* text;
        std::optional<std::int64_t> number;
    };
    // Only an optional single sign followed by decimal digits is accepted, and leading zeros are
    // fine. Spaces, fractions, exponents, hex and anything above INT64_MAX give no number.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSliderNumber(c.text), c.number) << '"' << c.text << '"';
}
} // namespace
