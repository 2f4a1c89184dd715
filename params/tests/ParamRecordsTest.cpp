// The exact bytes of each class's record, and reading them back.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "params/BmpHandleParam.h"
#include "params/BoolParam.h"
#include "params/ColorExtParam.h"
#include "params/ColorParam.h"
#include "params/DoubleParam.h"
#include "params/IntParam.h"
#include "params/LUTParam.h"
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
// One class's record case: the factory gives a fresh parameter with a fixed value, type is the low
// byte of the record's type field, and value holds the exact bytes that follow the 15-byte framing
// for the name "n".
struct RecordCase
{
    const char* label;
    // Called once for each object a test needs, so the writing side and the reading side never
    // share a parameter; the caller owns the result.
    std::function<ParamObject*()> make;
    std::uint8_t type;
    // Must hold at least one byte, since the short-value test drops the last byte of every case.
    std::vector<std::uint8_t> value;
};

// A handle whose words are 1, 2, 3, ... with the given type in word 0; floats keep the bits.
PinxHandle CountingHandle(std::int32_t type)
{
    // Word i starts as i + 1, so CountingHandle(7) gives words 7, 2, 3, ..., and a record that
    // carries word k shows the value k + 1, which makes a misplaced word visible.
    PinxHandleWords words;
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = std::uint32_t(i + 1);
    words[0] = std::uint32_t(type);
    return FromWords(words);
}

// Each byte becomes a little-endian word whose three high bytes are zero, so Words({5, 2}) is
// 5,0,0,0, 2,0,0,0; it suits only words below 256.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint8_t> low)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t b : low)
        bytes.insert(bytes.end(), {b, 0, 0, 0});
    return bytes;
}

std::vector<RecordCase> RecordCases()
{
    // The control-point cases show which words each handle type writes: type 2 writes all 15, type
    // 5 words 0 to 4, type 7 words 0 to 3, word 7 and words 10 to 14 (hence the values 8 and 11 to
    // 15), and type 9 only words 0 and 1.
    return {
        {"int", [] { return new IntParam(-2); }, 1, {0xfe, 0xff, 0xff, 0xff}},
        {"bool", [] { return new BoolParam(true); }, 2, {1}},
        {"double", [] { return new DoubleParam(1.5); }, 3, {0, 0, 0, 0, 0, 0, 0xf8, 0x3f}},
        {"point", [] { return new PointParam(wxPoint(1, -1)); }, 4, {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}},
        {"size", [] { return new SizeParam(wxSize(2, 3)); }, 5, {2, 0, 0, 0, 3, 0, 0, 0}},
        {"rect",
         [] { return new RectParam(wxRect(1, 2, 3, 4)); },
         6,
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"colour", [] { return new ColorParam(wxColour(10, 20, 30)); }, 7, {10, 20, 30}},
        {"text", [] { return new StringParam(wxString::FromUTF8("\xc3\xa9t")); }, 8, {0xc3, 0xa9, 't', 0}},
        {"empty text", [] { return new StringParam(); }, 8, {0}},
        {"bytes",
         []
         {
             const std::uint8_t bytes[] = {9, 8};
             return new MyBinaryParam(bytes, 2);
         },
         9,
         {2, 0, 0, 0, 9, 8}},
        {"no bytes", [] { return new MyBinaryParam(); }, 9, {0, 0, 0, 0}},
        {"extended colour",
         []
         {
             // The expected value writes both groups as 16-bit little-endian numbers, -1 as ff ff,
             // and then the model as a word, 1 for Cmyk.
             const ColourValue colour{{1, 2, 3, 4}, {-1, 5, 6, 7}, ColourModel::Cmyk};
             return new ColorExtParam(&colour);
         },
         20,
         {1, 0, 2, 0, 3, 0, 4, 0, 0xff, 0xff, 5, 0, 6, 0, 7, 0, 1, 0, 0, 0}},
        {"full control point", [] { return new PinxHandleParam(CountingHandle(2)); }, 21,
         Words({2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
        {"sized control point", [] { return new PinxHandleParam(CountingHandle(5)); }, 21,
         Words({5, 2, 3, 4, 5})},
        {"coloured control point", [] { return new PinxHandleParam(CountingHandle(7)); }, 21,
         Words({7, 2, 3, 4, 8, 11, 12, 13, 14, 15})},
        {"bare control point", [] { return new PinxHandleParam(CountingHandle(9)); }, 21, Words({9, 2})},
    };
}
} // namespace

TEST(ParamRecords, EachClassWritesItsExactBytesAndReadsThemBack)
{
    for (const RecordCase& c : RecordCases())
    {
        SCOPED_TRACE(c.label);
        std::unique_ptr<ParamObject> param(c.make());
        param->SetControlAttached(true);
        // For the int case this is 15 + 4 = 19, so the first byte of the framing is 19.
        const auto expected = Concat({FramingForN(c.type, true, std::uint8_t(c.value.size())), c.value});
        EXPECT_EQ(param->GetSerializedSize("n"), int(expected.size()));
        EXPECT_EQ(RecordOf(*param, "n"), expected);

        std::unique_ptr<ParamObject> copy(c.make());
        // Starting from false makes the check after reading prove that the record's flag byte
        // turned it on.
        copy->SetControlAttached(false);
        copy->Deserialize(ParameterRecord(expected.data()));
        EXPECT_TRUE(copy->IsControlAttached());
        EXPECT_EQ(RecordOf(*copy, "n"), expected);
    }
}

TEST(ParamRecords, ValueShortOfItsClassIsRefusedAndChangesNothing)
{
    for (const RecordCase& c : RecordCases())
    {
        SCOPED_TRACE(c.label);
        // Dropping the last byte leaves bool with an empty value, so its record is only the
        // 15-byte framing with a size of 15.
        const std::vector<std::uint8_t> shortValue(c.value.begin(), c.value.end() - 1);
        // Sized exactly, so that a read past the value is a read past the buffer.
        const auto record = Concat({FramingForN(c.type, true, std::uint8_t(shortValue.size())), shortValue});
        std::unique_ptr<ParamObject> param(c.make());
        const auto before = RecordOf(*param, "n");
        EXPECT_EQ(param->Deserialize(ParameterRecord(record.data())), ResultRefused);
        // A refused record must leave the earlier value, compared through the record the parameter
        // writes.
        EXPECT_EQ(RecordOf(*param, "n"), before);
    }
}

TEST(ParamRecords, NameLengthCountsUtf8BytesAndTheTerminator)
{
    const IntParam param(7);
    const wxString name = wxString::FromUTF8("a.\xc3\xa9"); // three characters, four bytes
    const auto bytes = RecordOf(param, name);
    // 14 covers the size, name-length and type words, the name's terminator and the flag byte;
    // four name bytes and a four-byte value bring it to 22.
    ASSERT_EQ(bytes.size(), 14u + 4 + 4);
    // Byte 4 is the name length: four UTF-8 bytes plus the terminator.
    EXPECT_EQ(bytes[4], 5);
    EXPECT_EQ(ParameterRecord(bytes.data()).Name(), name);
}

TEST(ParamRecords, NullRecordIsRefused)
{
    EXPECT_EQ(IntParam(1).Serialize(nullptr, "n"), ResultNullRecord);
}

TEST(ParamRecords, MemoryOnlyClassesWriteOnlyARecordSizeOfZero)
{
    const BmpHandleParam bitmap(5);
    const LUTParam table;
    for (const ParamObject* param : std::initializer_list<const ParamObject*>{&bitmap, &table})
    {
        // The 0xee fill shows that nothing is written past the first word, the zero record size.
        std::vector<std::uint8_t> bytes(8, 0xee);
        EXPECT_EQ(param->GetSerializedSize("n"), 0);
        EXPECT_EQ(param->Serialize(bytes.data(), "n"), ResultOk);
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0, 0, 0xee, 0xee, 0xee, 0xee}));
        EXPECT_EQ(param->Serialize(nullptr, "n"), ResultNullRecord);
    }
}

TEST(ParamRecords, ControlPointRecordChangesOnlyTheWordsItsTypeCarries)
{
    // Word i of this handle is i + 1 with type 1, so any word the type-5 record touched beyond its
    // own would differ from expected.
    PinxHandleParam param(CountingHandle(1));
    PinxHandle sized{};
    sized.type = 5;
    sized.effectActive = 1;
    sized.x = 100;
    sized.y = 200;
    sized.size = 7.5f;
    const auto record = RecordOf(PinxHandleParam(sized), "n");
    // The record comes from a type-5 handle, so it carries only the type, effectActive, x, y and
    // size words.
    param.Deserialize(ParameterRecord(record.data()));

    PinxHandle expected = CountingHandle(1);
    expected.type = 5;
    expected.effectActive = 1;
    expected.x = 100;
    expected.y = 200;
    expected.size = 7.5f;
    // Comparing words keeps the float size exact, bit for bit.
    EXPECT_EQ(ToWords(*param.GetValue()), ToWords(expected));
}

TEST(ParamRecords, BitmapHandleFromARecordIsZeroAndKeepsItsFlag)
{
    BmpHandleParam param(42);
    param.SetControlAttached(true);
    // The record's flag byte is false and its four value bytes are nonzero, yet neither reaches
    // the parameter.
    const auto record = Concat({FramingForN(14, false, 4), {1, 2, 3, 4}});
    param.Deserialize(ParameterRecord(record.data()));
    EXPECT_EQ(param.GetValue(), 0);
    EXPECT_TRUE(param.IsControlAttached());
}
