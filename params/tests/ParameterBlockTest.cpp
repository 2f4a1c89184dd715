// Writing blocks, filtering them, and reading them back into a store.
#include <gtest/gtest.h>

#include "params/ColorExtParam.h"
#include "params/DoubleParam.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/IntParam.h"
#include "params/LittleEndian.h"
#include "params/PinxHandleParam.h"
#include "params/RectParam.h"
#include "params/SizeParam.h"
#include "params/tests/BlockBytes.h"
#include "params/tests/FakeControl.h"
#include "params/tests/RecordBytes.h"

namespace
{
// Three little-endian words: the size of the whole block, the offset where the records end, and
// the record count.
std::vector<std::uint8_t> Header(std::int32_t total, std::int32_t end, std::int32_t count)
{
    std::vector<std::uint8_t> bytes(12);
    LittleEndian::StoreInt32(bytes.data(), total);
    LittleEndian::StoreInt32(bytes.data() + 4, end);
    LittleEndian::StoreInt32(bytes.data() + 8, count);
    return bytes;
}

// Follows the last record, so the total size is the records' end plus 4.
const std::vector<std::uint8_t> TrailingWord = {0, 0, 0, 0};

// A block of the given records, framed as the writers frame them.
std::vector<std::uint8_t> BlockOf(const std::vector<std::vector<std::uint8_t>>& records)
{
    std::vector<std::uint8_t> body;
    for (const auto& record : records)
        body = Concat({body, record});
    // Records begin after the 12-byte header; one 19-byte record gives an end of 31 and a total of
    // 35.
    const auto end = std::int32_t(12 + body.size());
    return Concat({Header(end + 4, end, std::int32_t(records.size())), body, TrailingWord});
}

// The record a lone int parameter writes, with its flag byte set from attached.
std::vector<std::uint8_t> IntRecord(const char* name, std::int32_t value, bool attached = false)
{
    ParamObjects::IntParam param(value);
    param.SetControlAttached(attached);
    return RecordOf(param, name);
}
} // namespace

TEST(ParameterBlock, OneIntegerGivesTheExactBytes)
{
    DynamicParametersHostRIR store;
    store.SetInt("HandleCount", 3);
    store.SetControlFlag("HandleCount", nullptr, false);
    // Header 45, 41 and 1; the 29-byte record has name length 12 for eleven letters and the
    // terminator, type 1, the flag byte 1 and the value 3, then comes the zero trailing word.
    const std::vector<std::uint8_t> expected = {
        45, 0,   0,   0,   41,  0,   0,   0,   1,   0,   0,   0,   29, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0,
        0,  'H', 'a', 'n', 'd', 'l', 'e', 'C', 'o', 'u', 'n', 't', 0,  1, 3, 0, 0,  0, 0, 0, 0, 0};
    EXPECT_EQ(BlockBytes(store), expected);
}

TEST(ParameterBlock, EmptySelectionsGiveTheSixteenByteBlock)
{
    // Size 16, records ending at 12, no records, then the trailing word.
    const std::vector<std::uint8_t> empty = {16, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    DynamicParametersHostRIR store;
    EXPECT_EQ(BlockBytes(store), empty);
    store.SetBitmapHandle("bmp", 1);
    const LookupTable table{0, 8, nullptr};
    store.SetLUT("lut", &table);
    // A bitmap handle, a LUT and a null histogram add no record.
    store.SetHistogram("histogram", nullptr);
    EXPECT_EQ(BlockBytes(store), empty);
    store.SetInt("a.b", 1);
    // The filter "z" matches no name, so even a stored int gives the empty block.
    EXPECT_EQ(BlockBytes(store, "z"), empty);
}

TEST(ParameterBlock, WritingAgainReplacesTheHoldersBlock)
{
    DynamicParametersHostRIR store;
    store.SetInt("a", 1);
    ParameterBlock* block = nullptr;
    store.Serialize("", &block);
    store.Serialize("", &block); // the sanitizers see the first block freed
    // 16 bytes of empty framing plus one record: 14 fixed bytes with the terminator, the name "a"
    // and a four-byte value.
    EXPECT_EQ(ParameterBlockTotalSize(block), 16 + 14 + 1 + 4);
    FreeParameterBlock(block);
    // The call with no holder only has to return.
    store.Serialize("", nullptr);
}

TEST(ParameterBlock, EveryRecordFormReadsBackIntoAFreshStore)
{
    DynamicParametersHostRIR source;
    // Type 7, the coloured control point, so x and brightness are among the words its record
    // carries.
    PinxHandle handle{};
    handle.type = 7;
    handle.x = -4;
    handle.brightness = 0.25f;
    const ColourValue colour{{1, 2, 3, 0}, {4, 5, 6, 0}, ColourModel::Lab};
    const std::uint8_t bytes[] = {0, 255, 7};
    source.SetInt("f.int", -9);
    source.SetBool("f.bool", true);
    source.SetDouble("f.double", 0.1);
    source.SetPoint("f.point", wxPoint(-1, 2));
    source.SetColor("f.colour", wxColour(9, 8, 7));
    source.SetString("f.text", wxString::FromUTF8("gr\xc3\xbc\xc3\x9f"));
    source.SetBinary("f.bytes", bytes, 3);
    source.SetHandle("f.Handle[0]", handle);
    source.SetControlFlag("f.Handle[0]", nullptr, false);
    // The store has no setters of its own for these classes.
    using Shared = boost::shared_ptr<ParamObjects::ParamObject>;
    source.ReplaceParameter("f.size", Shared(new ParamObjects::SizeParam(wxSize(3, 4))), false);
    source.ReplaceParameter("f.rect", Shared(new ParamObjects::RectParam(wxRect(1, 2, 3, 4))), false);
    source.ReplaceParameter("f.ext", Shared(new ParamObjects::ColorExtParam(&colour)), false);
    const auto block = BlockBytes(source);

    DynamicParametersHostRIR target;
    // Reading into an empty store must recreate every one of the eleven names.
    EXPECT_EQ(target.ApplyBlock(block.data(), block.size(), true), BlockStatus::Ok);
    EXPECT_EQ(target.GetCount(), source.GetCount());
    // Writing the read store again must give the same record for every name.
    EXPECT_EQ(RecordsByName(BlockBytes(target)), RecordsByName(block));
    EXPECT_EQ(RecordsByName(block).size(), 11u);
    EXPECT_EQ(target.GetStringValue("f.text"), wxString::FromUTF8("gr\xc3\xbc\xc3\x9f"));
    // Exact equality: the double must come back bit for bit.
    EXPECT_EQ(target.GetDoubleValue("f.double"), 0.1);
}

TEST(ParameterBlock, FilterDropsInkingAndKeepsTheOrder)
{
    // Two names contain Inking, one at the end of a handle path, and q.b lies outside the prefix.
    const auto block = BlockOf({IntRecord("p.a", 1), IntRecord("p.Inking", 2), IntRecord("q.b", 3),
                                IntRecord("p.Handle[0].Inking", 4), IntRecord("p.c", 5)});
    ParameterBlock* filtered = nullptr;
    EXPECT_EQ(FilterParameterBlock("p.", block.data(), &filtered), BlockStatus::Ok);
    const std::vector<std::uint8_t> bytes(filtered, filtered + ParameterBlockTotalSize(filtered));
    // The result is a fresh block with its own header, holding p.a and p.c in their first order.
    EXPECT_EQ(bytes, BlockOf({IntRecord("p.a", 1), IntRecord("p.c", 5)}));

    EXPECT_EQ(FilterParameterBlock("", block.data(), &filtered), BlockStatus::Ok);
    const std::vector<std::uint8_t> all(filtered, filtered + ParameterBlockTotalSize(filtered));
    // An empty prefix keeps every name but still drops both Inking records.
    EXPECT_EQ(all, BlockOf({IntRecord("p.a", 1), IntRecord("q.b", 3), IntRecord("p.c", 5)}));
    FreeParameterBlock(filtered);

    EXPECT_EQ(FilterParameterBlock("", nullptr, &filtered), BlockStatus::NullBlock);
}

TEST(ParameterBlock, ReadingCreatesMissingNamesSilentlyAndSkipsMismatchedTypes)
{
    DynamicParametersHostRIR store;
    FakeControl control;
    // x.kept is a double with a control, so the int record of the same name is skipped and 1.5
    // stays.
    store.SetDouble("x.kept", 1.5, false, control.GetControlHandle());
    const auto block = BlockOf({IntRecord("x.kept", 4, true), IntRecord("x.new", 5, true)});
    EXPECT_EQ(store.ApplyBlock(block.data(), block.size(), true), BlockStatus::Ok);
    EXPECT_EQ(store.GetDoubleValue("x.kept"), 1.5);
    EXPECT_EQ(store.GetIntValue("x.new"), 5);
    // Neither the skipped record nor the new name tells the control, though both records have the
    // flag set.
    EXPECT_TRUE(control.calls.empty());
}

TEST(ParameterBlock, ReadingTellsOwnControlOrWalksUpToTheGroup)
{
    DynamicParametersHostRIR store;
    FakeControl own;
    FakeControl group;
    FakeControl top;
    store.SetInt("p", 0, false, top.GetControlHandle());
    store.SetInt("p.q", 0, false, group.GetControlHandle());
    // p.q.r and p.s have no control of their own.
    store.SetInt("p.q.r", 0);
    store.SetInt("p.s", 0);
    store.SetInt("p.q.own", 0, false, own.GetControlHandle());

    const auto block = BlockOf({IntRecord("p.q.r", 7), IntRecord("p.s", 8), IntRecord("p.q.own", 9, true)});
    EXPECT_EQ(store.ApplyBlock(block.data(), block.size(), true), BlockStatus::Ok);
    ASSERT_EQ(group.calls.size(), 1u);
    // The group is told with the record's full name, the type Int, the value 7 and an empty last
    // field.
    EXPECT_EQ(group.calls[0], (FakeControl::Call{"p.q.r", ControlValueType::Int, {7}, ""}));
    EXPECT_TRUE(top.calls.empty()); // a name of two parts looks only at itself
    ASSERT_EQ(own.calls.size(), 1u);
    EXPECT_EQ(own.calls[0].key, "p.q.own");
}

TEST(ParameterBlock, RecordFlagOverwritesTheParametersFlag)
{
    DynamicParametersHostRIR store;
    FakeControl control;
    store.SetInt("a.v", 0, false, control.GetControlHandle());
    const auto block = BlockOf({IntRecord("a.v", 3, false)});
    // The record's false flag turns the parameter's flag off, so its control is not told of the
    // new value.
    EXPECT_EQ(store.ApplyBlock(block.data(), true), BlockStatus::Ok);
    EXPECT_EQ(store.GetIntValue("a.v"), 3);
    EXPECT_TRUE(control.calls.empty());
    EXPECT_EQ(RecordsByName(BlockBytes(store))["a.v"][16], 0); // the flag after "a.v" and its zero
}

TEST(ParameterBlock, EachStoreMakesOnlyItsOwnClasses)
{
    PinxHandle handle{};
    handle.type = 9;
    handle.effectActive = 1;
    ParamObjects::PinxHandleParam point(handle);
    auto highBitsInt = IntRecord("wide", 6);
    highBitsInt[9] = 0x7f; // type code 0x7f01: the low byte decides
    // An empty histogram: no channels, no bins.
    auto histogram = RecordOf(ParamObjects::DoubleParam(0.0), "histogram");
    // Byte 8 is the low byte of the type field; 12 turns this double record into a histogram whose
    // eight zero value bytes read as no channels and no bins.
    histogram[8] = 12;
    const auto block = BlockOf({RecordOf(point, "h"), highBitsInt, histogram});

    DynamicParametersHostRIR host;
    DynamicParametersCommon common;
    // Both stores accept the block; only the host makes the control point, and neither creates the
    // histogram, which gives counts of 2 and 1.
    EXPECT_EQ(host.ApplyBlock(block.data(), block.size(), false), BlockStatus::Ok);
    EXPECT_EQ(common.ApplyBlock(block.data(), block.size(), false), BlockStatus::Ok);
    PinxHandle read{};
    EXPECT_TRUE(host.GetHandle("h", &read));
    EXPECT_EQ(read.effectActive, 1);
    EXPECT_FALSE(common.GetHandle("h", &read));
    EXPECT_EQ(host.GetIntValue("wide"), 6);
    EXPECT_EQ(common.GetIntValue("wide"), 6);
    EXPECT_EQ(host.GetCount(), 2u);
    EXPECT_EQ(common.GetCount(), 1u);
}

TEST(ParameterBlock, StoresAreMadeByTheirClassNames)
{
    // Made by class name through wx's dynamic class registry; the base name DynamicParameters
    // cannot be made that way.
    std::unique_ptr<wxObject> host(wxCreateDynamicObject("DynamicParametersHostRIR"));
    auto* store = dynamic_cast<DynamicParametersHostRIR*>(host.get());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetCount(), 0u);
    EXPECT_EQ(wxCreateDynamicObject("DynamicParameters"), nullptr);
}

TEST(ParameterBlock, HistogramRecordIsReadOnlyIntoAnExistingHistogram)
{
    DynamicParametersHostRIR store;
    FakeControl control;
    store.SetHistogram("x.histogram", nullptr);
    store.SetControl("x.histogram", control.GetControlHandle(), false);
    // One channel of two bins: the channel and bin words, then two doubles.
    std::vector<std::uint8_t> value(8 + 2 * 8);
    LittleEndian::StoreInt32(value.data(), 1);
    LittleEndian::StoreInt32(value.data() + 4, 2);
    // The second bin of the single channel, at byte 8 + 8.
    LittleEndian::StoreDouble(value.data() + 16, 0.75);
    ParamObjects::DoubleParam carrier(0.0);
    carrier.SetControlAttached(true);
    // The double carrier gives a record with the right name and flag; sixteen extra bytes make
    // room for the 24-byte histogram value.
    auto record = Concat({RecordOf(carrier, "x.histogram"), std::vector<std::uint8_t>(16)});
    // The size word must match the enlarged record.
    LittleEndian::StoreInt32(record.data(), std::int32_t(record.size()));
    record[8] = 12;
    // The histogram value fills the last 24 bytes, over the carrier's eight and the sixteen added.
    std::copy(value.begin(), value.end(), record.end() - 24);

    EXPECT_EQ(store.ApplyBlock(BlockOf({record}).data(), true), BlockStatus::Ok);
    HistogramValue read{0, 0, {}, nullptr};
    EXPECT_TRUE(store.GetHistogram("x.histogram", &read));
    EXPECT_EQ(read.channels, 1);
    EXPECT_EQ(read.bins, 2);
    EXPECT_EQ(read.counts[0][1], 0.75);
    // The test frees the counts array that GetHistogram handed out.
    delete[] read.counts[0];
    // Told once by the record reader and once by the block reader.
    EXPECT_EQ(control.calls.size(), 2u);
}

TEST(ParameterBlock, ParameterMarkedWithoutAControlTellsNobodyWhateverTheRecordsFlag)
{
    DynamicParametersHostRIR store;
    FakeControl group;
    store.SetInt("p.q", 0, false, group.GetControlHandle());
    store.SetInt("p.q.r", 0);
    // From here on, no record flag, true or false, makes the group hear of a change.
    ASSERT_TRUE(store.SetControlFlag("p.q.r", nullptr, false));

    for (const bool attached : {true, false})
    {
        const auto block = BlockOf({IntRecord("p.q.r", 7, attached)});
        EXPECT_EQ(store.ApplyBlock(block.data(), block.size(), true), BlockStatus::Ok);
        EXPECT_EQ(store.GetIntValue("p.q.r"), 7);
        EXPECT_TRUE(group.calls.empty()) << "record flag " << attached;
    }
}
