// Blocks that do not hold together are refused whole: nothing of them is applied.
#include <functional>

#include <gtest/gtest.h>

#include "params/DynamicParametersHostRIR.h"
#include "params/IntParam.h"
#include "params/LittleEndian.h"
#include "params/PinxHandleParam.h"
#include "params/StringParam.h"
#include "params/tests/BlockBytes.h"
#include "params/tests/FakeControl.h"
#include "params/tests/RecordBytes.h"

namespace
{
// Encodes v as the four little-endian bytes every block and record field uses.
std::vector<std::uint8_t> Int32(std::int32_t v)
{
    std::vector<std::uint8_t> bytes(4);
    LittleEndian::StoreInt32(bytes.data(), v);
    return bytes;
}

// A block around the given records, with header fields as the writers set them.
std::vector<std::uint8_t> BlockOf(const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> body;
    for (const auto& record : records)
        body = Concat({body, record});
    // The header is three words (total size, end offset, record count), so the records start at
    // offset 12. end is the offset of the trailing zero word, and the total size adds that word's
    // four bytes. For one record of 21 bytes, end is 33 and the total size is 37.
    const auto end = std::int32_t(12 + body.size());
    // Writes the header, then the records, then the trailing zero word, in the layout that
    // ApplyBlock and ValidateParameterBlock are expected to accept.
    return Concat({Int32(end + 4), Int32(end), Int32(std::int32_t(records.size())), body, Int32(0)});
}

// A record framed by hand: a name of the given bytes and length field, a flag and a value.
std::vector<std::uint8_t> RawRecord(std::int32_t type, const std::vector<std::uint8_t>& nameWithZero,
                                    std::uint8_t flag, const std::vector<std::uint8_t>& value)
{
    // The 13 bytes of framing are the size, name-length and type words plus the flag byte, and the
    // size counts the record's own size word. For example, name {'a',0} with a four-byte value
    // gives 13 + 2 + 4 = 19.
    const auto size = std::int32_t(13 + nameWithZero.size() + value.size());
    return Concat(
        {Int32(size), Int32(std::int32_t(nameWithZero.size())), Int32(type), nameWithZero, {flag}, value});
}

// Every record built here uses the name a.x and flag 0, so only the type code and value bytes
// differ between cases. a.x is also a name the first test stores.
std::vector<std::uint8_t> Named(std::int32_t type, const std::vector<std::uint8_t>& value)
{
    return RawRecord(type, {'a', '.', 'x', 0}, 0, value);
}

// Takes bytes by value, so a good block can be patched differently for many cases without being
// changed itself.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset, std::int32_t field)
{
    LittleEndian::StoreInt32(bytes.data() + offset, field);
    return bytes;
}

std::vector<std::uint8_t> IntRecord(const char* name, std::int32_t value)
{
    return RecordOf(ParamObjects::IntParam(value), name);
}

struct MalformedCase
{
    const char* label;
    std::vector<std::uint8_t> bytes;
    // The status that both ApplyBlock and ValidateParameterBlock must return for these bytes.
    BlockStatus expected;
    std::size_t length; // 0: the bytes' own size
};

// Each case breaks one rule of an otherwise valid block. In the header, offset 0 is the total
// size, 4 the end offset and 8 the count; in a record, offset 0 is its size and 4 its name length.
// A count one too low expects BadEndOffset, because the records read stop short of the end offset.
// An extra trailing word that the total size covers also expects BadEndOffset, so the cases expect
// the end offset to sit exactly four bytes before the total size.
std::vector<MalformedCase> MalformedCases()
{
    const auto good = BlockOf({IntRecord("a.i", 1), IntRecord("a.j", 2)});
    const std::size_t first = 12;                                  // the first record
    const std::size_t second = first + IntRecord("a.i", 1).size(); // the second record
    // The case "total size past the buffer" passes the intact block with a length one byte short.
    // Each value case pairs a type code with a value of the wrong length or content, such as three
    // bytes for an integer or text without its zero.
    return {
        {"shorter than a header", {16, 0, 0, 0, 12, 0, 0, 0}, BlockStatus::BadTotalSize, 0},
        {"total size past the buffer", good, BlockStatus::BadTotalSize, good.size() - 1},
        {"negative total size", Patched(good, 0, -1), BlockStatus::BadTotalSize, 0},
        {"total size below a header", Patched(good, 0, 15), BlockStatus::BadTotalSize, 0},
        {"end offset not before the trailing word", Patched(good, 4, std::int32_t(good.size())),
         BlockStatus::BadEndOffset, 0},
        {"end offset inside the header", Patched(good, 4, 4), BlockStatus::BadEndOffset, 0},
        {"total size past the trailing word",
         Patched(Concat({good, Int32(0)}), 0, std::int32_t(good.size() + 4)), BlockStatus::BadEndOffset, 0},
        {"negative count", Patched(good, 8, -1), BlockStatus::BadCount, 0},
        {"count beyond any fit", Patched(good, 8, 0x7fffffff), BlockStatus::BadCount, 0},
        {"one record more than there are", Patched(good, 8, 3), BlockStatus::RecordOutOfBounds, 0},
        {"one record fewer than there are", Patched(good, 8, 1), BlockStatus::BadEndOffset, 0},
        {"record size past the records", Patched(good, second, 100), BlockStatus::RecordOutOfBounds, 0},
        {"record size below its framing", Patched(good, first, 13), BlockStatus::RecordOutOfBounds, 0},
        {"negative record size", Patched(good, first, -29), BlockStatus::RecordOutOfBounds, 0},
        {"zero name length", Patched(good, first + 4, 0), BlockStatus::BadNameLength, 0},
        {"negative name length", Patched(good, first + 4, -1), BlockStatus::BadNameLength, 0},
        {"name length past the record", Patched(good, first + 4, 100), BlockStatus::BadNameLength, 0},
        {"name without its zero", BlockOf({RawRecord(1, {'a', 'b', 'c', 'd'}, 0, Int32(1))}),
         BlockStatus::NameNotTerminated, 0},
        {"zero inside the name", BlockOf({RawRecord(1, {'a', 0, 'c', 0}, 0, Int32(1))}),
         BlockStatus::NameNotTerminated, 0},
        {"name not UTF-8", BlockOf({RawRecord(1, {'a', 0xc3, 0x28, 0}, 0, Int32(1))}),
         BlockStatus::NameNotUtf8, 0},
        {"control flag of 2", BlockOf({RawRecord(1, {'a', 0}, 2, Int32(1))}), BlockStatus::BadControlFlag, 0},
        {"integer of 3 bytes", BlockOf({Named(1, {1, 2, 3})}), BlockStatus::BadValue, 0},
        {"bool of 2", BlockOf({Named(2, {2})}), BlockStatus::BadValue, 0},
        {"double of 4 bytes", BlockOf({Named(3, Int32(0))}), BlockStatus::BadValue, 0},
        {"rectangle of 8 bytes", BlockOf({Named(6, Concat({Int32(0), Int32(0)}))}), BlockStatus::BadValue, 0},
        {"colour of 4 bytes", BlockOf({Named(7, Int32(0))}), BlockStatus::BadValue, 0},
        {"text without its zero", BlockOf({Named(8, {'a', 'b'})}), BlockStatus::BadValue, 0},
        {"empty text value", BlockOf({Named(8, {})}), BlockStatus::BadValue, 0},
        {"text not UTF-8", BlockOf({Named(8, {0xff, 0})}), BlockStatus::BadValue, 0},
        {"bytes longer than the record", BlockOf({Named(9, Concat({Int32(5), {1, 2}}))}),
         BlockStatus::BadValue, 0},
        {"negative byte count", BlockOf({Named(9, Int32(-1))}), BlockStatus::BadValue, 0},
        {"histogram of five channels", BlockOf({Named(12, Concat({Int32(5), Int32(0)}))}),
         BlockStatus::BadValue, 0},
        {"histogram short of its counts",
         BlockOf({Named(12, Concat({Int32(1), Int32(2), std::vector<std::uint8_t>(8)}))}),
         BlockStatus::BadValue, 0},
        {"extended colour of 16 bytes", BlockOf({Named(20, std::vector<std::uint8_t>(16))}),
         BlockStatus::BadValue, 0},
        {"full control point of 20 bytes",
         BlockOf({Named(21, Concat({Int32(1), std::vector<std::uint8_t>(16)}))}), BlockStatus::BadValue, 0},
        {"control point without its words", BlockOf({Named(21, Int32(9))}), BlockStatus::BadValue, 0},
        {"bad record after a good one", BlockOf({IntRecord("a.i", 5), Named(1, {1})}), BlockStatus::BadValue,
         0},
    };
}
} // namespace

// Each case gets a fresh store and control holding the integer a.i and the text a.x. A refusal
// must leave those exactly as they were, even when the bad record comes after a good one.
TEST(MalformedBlock, IsRefusedWholeAndChangesNothing)
{
    for (const MalformedCase& c : MalformedCases())
    {
        SCOPED_TRACE(c.label);
        DynamicParametersHostRIR store;
        FakeControl control;
        store.SetInt("a.i", 0, false, control.GetControlHandle());
        store.SetString("a.x", "kept", false, control.GetControlHandle());
        // The serialized block taken before applying serves as the whole-store snapshot that a
        // refused block must not change.
        const auto before = BlockBytes(store);

        // A length of 0 in a case stands for the buffer's own size.
        const std::size_t length = c.length != 0 ? c.length : c.bytes.size();
        // The control attached to both parameters must receive no calls, so no notification is
        // sent for any record of a refused block.
        EXPECT_EQ(store.ApplyBlock(c.bytes.data(), length, true), c.expected);
        EXPECT_EQ(BlockBytes(store), before);
        EXPECT_TRUE(control.calls.empty());
        // The standalone validator must reach the same verdict as the store, without any store.
        EXPECT_EQ(ValidateParameterBlock(c.bytes.data(), length), c.expected);
    }
}

TEST(MalformedBlock, FilterLeavesTheHolderAloneForARefusedSource)
{
    // A block that holds one record but claims two. The test expects BadCount here, while the
    // two-record block claiming three expects RecordOutOfBounds.
    const auto bad = Patched(BlockOf({IntRecord("a.i", 1)}), 8, 2);
    ParameterBlock* holder = nullptr;
    // A refused source must leave the holder exactly as given, here still null.
    EXPECT_EQ(FilterParameterBlock("", bad.data(), &holder), BlockStatus::BadCount);
    EXPECT_EQ(holder, nullptr);
}

TEST(MalformedBlock, UnknownTypesAreCheckedOnlyForTheirFramingAndSkipped)
{
    DynamicParametersHostRIR store;
    // The type 99 record's three value bytes are only checked against its framing and then passed
    // over, so the store ends with a.i alone.
    const auto block = BlockOf({Named(99, {1, 2, 3}), IntRecord("a.i", 4)});
    EXPECT_EQ(store.ApplyBlock(block.data(), block.size(), false), BlockStatus::Ok);
    EXPECT_EQ(store.GetCount(), 1u);
    EXPECT_EQ(store.GetIntValue("a.i"), 4);
    // The overload that takes no length reports a null block as NullBlock rather than reading it.
    EXPECT_EQ(store.ApplyBlock(nullptr, false), BlockStatus::NullBlock);
}
