// The texts each class accepts and refuses, and what the accepted ones give.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "params/BoolParam.h"
#include "params/ColorExtParam.h"
#include "params/ColorParam.h"
#include "params/DoubleParam.h"
#include "params/IntParam.h"
#include "params/MyBinaryParam.h"
#include "params/PinxHandleParam.h"
#include "params/PointParam.h"
#include "params/RectParam.h"
#include "params/SizeParam.h"
#include "params/StringParam.h"
#include "params/tests/RecordBytes.h"

using namespace ParamObjects;

namespace
{
// One text given to SetFromText, with whether ResultOk or ResultRefused is expected.
struct TextCase
{
    const char* text;
    bool accepted;
    // The record value that the parameter holds afterwards (for a refused text: its old value).
    std::vector<std::uint8_t> value;
};

// Each case gets a fresh parameter from make, so a refused text is compared against the factory's
// starting value, not an earlier case's result.
struct ClassCases
{
    const char* label;
    std::function<ParamObject*()> make; // a parameter with a known starting value
    std::vector<TextCase> cases;
};

// Little-endian by shifts: Int32(-3) gives fd ff ff ff.
std::vector<std::uint8_t> Int32(std::int32_t v)
{
    const auto u = std::uint32_t(v);
    return {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)};
}

std::vector<std::uint8_t> Int32s(std::initializer_list<std::int32_t> values)
{
    std::vector<std::uint8_t> bytes;
    for (std::int32_t v : values)
        bytes = Concat({bytes, Int32(v)});
    return bytes;
}

// Each float's raw bit pattern goes through Int32, so 1.0f gives 00 00 80 3f.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values)
{
    std::vector<std::uint8_t> bytes;
    for (float v : values)
        bytes = Concat({bytes, Int32(std::bit_cast<std::int32_t>(v))});
    return bytes;
}

// The low 32 bits go first, giving the double's eight little-endian bytes.
std::vector<std::uint8_t> Double(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return Concat({Int32(std::int32_t(bits)), Int32(std::int32_t(bits >> 32))});
}

// Skips the 15-byte framing, a length that holds only for the one-character name "n".
std::vector<std::uint8_t> ValueOf(const ParamObject& param)
{
    const auto record = RecordOf(param, "n");
    return {record.begin() + 15, record.end()};
}

// Int accepts a leading space or plus sign and the full 32-bit range, but refuses a trailing
// space, hex, fractions, empty text and anything past the range. Bool accepts every text; only the
// exact lowercase "yes", "true" or "1" give true, so "Yes" and empty text give false. Double
// refuses a decimal comma, nan, infinities, overflow such as 1e999 and trailing letters. Point
// needs exactly two numbers, with or without brackets, and ignores extra brackets and commas, as
// "((3,,4))" shows.
std::vector<ClassCases> TextCases()
{
    // Every refused int text must leave the starting 7.
    const auto sevenInt = Int32(7);
    // Colour keeps the low byte of each number: 256 gives 0, 300 gives 44 and -1 gives 255.
    // Extended colour needs a case-exact model name and the right count after it: four for CMYK,
    // three for RGB and LAB, one for Gray; the model is written as RGB 0, CMYK 1, Gray 2, LAB 3,
    // and 65516 as ec ff. A control point's first number is its type; the text's twelfth number,
    // 7, lands in word 5, while type 0, a count that fits no type, 1e39 and nan are refused.
    return {
        {"int",
         [] { return new IntParam(7); },
         {
             {"42", true, Int32(42)},
             {" -3", true, Int32(-3)},
             {"+5", true, Int32(5)},
             {"2147483647", true, Int32(2147483647)},
             {"-2147483648", true, Int32(-2147483647 - 1)},
             {"2147483648", false, sevenInt},
             {"-2147483649", false, sevenInt},
             {"99999999999999999999", false, sevenInt},
             {"4 ", false, sevenInt},
             {"0x10", false, sevenInt},
             {"", false, sevenInt},
             {"1.5", false, sevenInt},
         }},
        {"bool",
         [] { return new BoolParam(true); },
         {
             {"yes", true, {1}},
             {"true", true, {1}},
             {"1", true, {1}},
             {"Yes", true, {0}},
             {"TRUE", true, {0}},
             {"", true, {0}},
             {"0", true, {0}},
         }},
        {"double",
         [] { return new DoubleParam(7.0); },
         {
             {"0.25", true, Double(0.25)},
             {" -1e3", true, Double(-1000.0)},
             {"1,5", false, Double(7.0)},
             {"nan", false, Double(7.0)},
             {"inf", false, Double(7.0)},
             {"-infinity", false, Double(7.0)},
             {"1e999", false, Double(7.0)},
             {"2.5x", false, Double(7.0)},
             {"", false, Double(7.0)},
         }},
        {"point",
         [] { return new PointParam(wxPoint(7, 7)); },
         {
             {"(3,4)", true, Int32s({3, 4})},
             {"3,4", true, Int32s({3, 4})},
             {"((3,,4))", true, Int32s({3, 4})},
             {"(1,2,3)", false, Int32s({7, 7})},
             {"(1)", false, Int32s({7, 7})},
             {"(1,a)", false, Int32s({7, 7})},
             {"(1,4294967296)", false, Int32s({7, 7})},
         }},
        {"size",
         [] { return new SizeParam(wxSize(7, 7)); },
         {
             {"(5,6)", true, Int32s({5, 6})},
             {"(5)", false, Int32s({7, 7})},
         }},
        {"rect",
         [] { return new RectParam(wxRect(7, 7, 7, 7)); },
         {
             {"(1,2,3,4)", true, Int32s({1, 2, 3, 4})},
             {"(1,2,3)", false, Int32s({7, 7, 7, 7})},
         }},
        {"colour",
         [] { return new ColorParam(wxColour(7, 7, 7)); },
         {
             {"(1,2,3)", true, {1, 2, 3}},
             {"(256,300,-1)", true, {0, 44, 255}},
             {"(1,2,3,4)", false, {7, 7, 7}},
             {"(1,2)", false, {7, 7, 7}},
         }},
        {"extended colour",
         [] { return new ColorExtParam(); },
         {
             {"10,20,30,CMYK,1,2,3,4", true, {10, 0, 20, 0, 30, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 1, 0, 0, 0}},
             {"1,2,3,RGB,4,5,6", true, {1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 6, 0, 0, 0, 0, 0, 0, 0}},
             {"1,2,3,Gray,65516", true, {1, 0, 2, 0, 3, 0, 0, 0, 0xec, 0xff, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}},
             {"1,2,3,LAB,4,5,6", true, {1, 0, 2, 0, 3, 0, 0, 0, 4, 0, 5, 0, 6, 0, 0, 0, 3, 0, 0, 0}},
             {"1,2,3,rgb,4,5,6", false, std::vector<std::uint8_t>(20, 0)},
             {"1,2,3,Gray,4,5", false, std::vector<std::uint8_t>(20, 0)},
             {"1,2,3,CMYK,4,5,6", false, std::vector<std::uint8_t>(20, 0)},
             {"1,2,3,", false, std::vector<std::uint8_t>(20, 0)},
         }},
        {"text",
         [] { return new StringParam("old"); },
         {
             {"any (text), 1", true, {'a', 'n', 'y', ' ', '(', 't', 'e', 'x', 't', ')', ',', ' ', '1', 0}},
             {"", true, {0}},
         }},
        {"bytes",
         []
         {
             // Starting with two bytes makes the empty value that any text leaves visible.
             const std::uint8_t bytes[] = {1, 2};
             return new MyBinaryParam(bytes, 2);
         },
         {
             {"whatever", true, {0, 0, 0, 0}},
         }},
        {"control point",
         [] { return new PinxHandleParam(); },
         {
             // Text order x, y, size, brightness, contrast, saturation, red, green, blue, hue, warmth,
             // spare, inking; record order by word.
             {"(1,1,10,20,0.5,1,2,3,4,5,6,7,8,9,10)", true,
              Concat({Int32s({1, 1, 10, 20}), Floats({0.5f, 7, 3, 1, 8, 2, 4, 5, 6}), Int32s({9, 10})})},
             {"5,0,10,20,0.1", true, Concat({Int32s({5, 0, 10, 20}), Floats({0.1f})})},
             {"6,1,3,4,1,2,3,4,5,6", true,
              Concat({Int32s({6, 1, 3, 4}), Floats({1, 2, 3, 4}), Int32s({5, 6})})},
             {"1,1,10,20,0.5,1,2,3,4,5,6,7,8,9", false, Int32s({0, 0})},
             {"1,1,10,20,0.5,1,2,3,4,5,6,7,8,9,10,11", false, Int32s({0, 0})},
             {"1,1", false, Int32s({0, 0})},
             {"9,1,2", false, Int32s({0, 0})},
             {"0,1,2", false, Int32s({0, 0})},
             {"5,0,10,20,1e39", false, Int32s({0, 0})},
             {"5,0,10,20,nan", false, Int32s({0, 0})},
         }},
    };
}
} // namespace

// Both the result and the rewritten value are checked, so a refused text that still changed the
// value fails.
TEST(ParamText, EachClassAcceptsAndRefusesItsTexts)
{
    for (const ClassCases& c : TextCases())
        for (const TextCase& t : c.cases)
        {
            SCOPED_TRACE(std::string(c.label) + ": \"" + t.text + "\"");
            std::unique_ptr<ParamObject> param(c.make());
            EXPECT_EQ(param->SetFromText(wxString::FromUTF8(t.text), false),
                      t.accepted ? ResultOk : ResultRefused);
            EXPECT_EQ(ValueOf(*param), t.value);
        }
}

TEST(ParamText, ParameterMadeFromTextStartsFromZero)
{
    // MakeFromText returns a new parameter the caller owns; a refused text leaves the zero value,
    // as the rect shows, and "no" gives false.
    std::unique_ptr<PointParam> point(MakeFromText<PointParam>("(1,2)"));
    EXPECT_EQ(point->GetValue(), wxPoint(1, 2));
    std::unique_ptr<RectParam> refused(MakeFromText<RectParam>("(1,2)"));
    EXPECT_EQ(refused->GetValue(), wxRect(0, 0, 0, 0));
    std::unique_ptr<BoolParam> flag(MakeFromText<BoolParam>("no"));
    EXPECT_FALSE(flag->GetValue());
}
