// The control link, backups, copies and equality of parameter objects.
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "params/BmpHandleParam.h"
#include "params/BoolParam.h"
#include "params/ColorExtParam.h"
#include "params/ColorParam.h"
#include "params/DoubleParam.h"
#include "params/HistogramParam.h"
#include "params/IntParam.h"
#include "params/LUTParam.h"
#include "params/MyBinaryParam.h"
#include "params/PinxHandleParam.h"
#include "params/PointParam.h"
#include "params/RectParam.h"
#include "params/SizeParam.h"
#include "params/StringParam.h"
#include "params/tests/FakeControl.h"

using namespace ParamObjects;
using Call = FakeControl::Call;

// Every call to GetControlHandle gives the same handle. The handle outlives its control and then
// points at null instead of at the destroyed control.
TEST(ControlHandle, IsOneRecordThatForgetsItsControlWhenTheControlDies)
{
    ControlHandle kept;
    {
        FakeControl control;
        kept = control.GetControlHandle();
        EXPECT_EQ(control.GetControlHandle(), kept);
        EXPECT_EQ(kept->control, &control);
    }
    EXPECT_EQ(kept->control, nullptr);
}

// Attaching with true keeps the value at attach time, and detaching with true puts it back and
// also clears both the control and the attached mark.
TEST(ParamLink, DetachWithRestoreBringsBackTheValueAtAttachTime)
{
    FakeControl control;
    IntParam param(1);
    param.AttachControl(control.GetControlHandle(), true);
    EXPECT_EQ(param.GetControl(), &control);
    param.SetValue(2);
    param.DetachControl(true);
    EXPECT_EQ(param.GetValue(), 1);
    EXPECT_EQ(param.GetControl(), nullptr);
    EXPECT_FALSE(param.IsControlAttached());
}

// Detaching with false keeps the attached mark but drops the control, so a later notifying
// SetFromText still succeeds yet reaches no one.
TEST(ParamLink, DetachKeepingTheMarkTellsNobodyAfterwards)
{
    FakeControl control;
    IntParam param(1);
    param.AttachControl(control.GetControlHandle(), false);
    param.DetachControl(false);
    EXPECT_TRUE(param.IsControlAttached());
    EXPECT_EQ(param.SetFromText("5", true), ResultOk);
    EXPECT_TRUE(control.calls.empty());
}

// Passing a non-null control throws and leaves the mark unset. A null control sets the mark
// without linking any control.
TEST(ParamLink, ControlFlagNeedsANullControl)
{
    FakeControl control;
    IntParam param(1);
    EXPECT_THROW(param.SetControlFlag(&control, true), std::runtime_error);
    EXPECT_FALSE(param.IsControlAttached());
    param.SetControlFlag(nullptr, false);
    EXPECT_TRUE(param.IsControlAttached());
    EXPECT_EQ(param.GetControl(), nullptr);
}

// Plain values are notified under an empty key. Point, size, rect and colour send one Int per
// member under the keys x, y, w, h or r, g, b. A refused text notifies nothing.
TEST(ParamLink, TextNotificationKeysAndTypes)
{
    struct Case
    {
        const char* label;
        std::function<ParamObject*()> make;
        const char* text;
        std::vector<Call> calls;
    };
    // "Gray" with one component fills the fourth rgb word and the missing components with zeros.
    // The control point text gives type, effectActive, x, y and size in that order.
    const std::vector<Case> cases = {
        {"int", [] { return new IntParam(); }, "3", {{"", 1, {3}, ""}}},
        {"bool", [] { return new BoolParam(); }, "yes", {{"", 2, {1}, ""}}},
        {"double", [] { return new DoubleParam(); }, "0.5", {{"", 3, {0.5}, ""}}},
        {"point", [] { return new PointParam(); }, "(1,2)", {{"x", 1, {1}, ""}, {"y", 1, {2}, ""}}},
        {"size", [] { return new SizeParam(); }, "(1,2)", {{"x", 1, {1}, ""}, {"y", 1, {2}, ""}}},
        {"rect",
         [] { return new RectParam(); },
         "(1,2,3,4)",
         {{"x", 1, {1}, ""}, {"y", 1, {2}, ""}, {"w", 1, {3}, ""}, {"h", 1, {4}, ""}}},
        {"colour",
         [] { return new ColorParam(); },
         "(1,2,3)",
         {{"r", 1, {1}, ""}, {"g", 1, {2}, ""}, {"b", 1, {3}, ""}}},
        {"text", [] { return new StringParam(); }, "\xc3\xa9", {{"", 8, {}, "\xc3\xa9"}}},
        {"extended colour",
         [] { return new ColorExtParam(); },
         "1,2,3,Gray,4",
         {{"", 20, {1, 2, 3, 0, 4, 0, 0, 0, 2}, ""}}},
        {"control point", [] { return new PinxHandleParam(); }, "5,1,2,3,4", {{"", 21, {5, 1, 2, 3, 4}, ""}}},
        {"refused text", [] { return new IntParam(); }, "x", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        FakeControl control;
        std::unique_ptr<ParamObject> param(c.make());
        param->SetFromText(wxString::FromUTF8(c.text), true); // no control yet: nobody hears
        param->AttachControl(control.GetControlHandle(), false);
        // Setting without notification must stay silent even with a control attached.
        param->SetFromText(wxString::FromUTF8(c.text), false);
        EXPECT_TRUE(control.calls.empty());
        param->SetFromText(wxString::FromUTF8(c.text), true);
        EXPECT_EQ(control.calls, c.calls);
    }
}

// The text parameter sends an empty key whatever key it is given, the colour passes its key with
// type 7, and the binary and bitmap-handle parameters send nothing.
TEST(ParamLink, NotifyControlPassesTheKeyExceptForText)
{
    FakeControl control;
    StringParam("t").NotifyControl("a.b", &control);
    ColorParam(wxColour(1, 2, 3)).NotifyControl("a.b", &control);
    MyBinaryParam().NotifyControl("a.b", &control);
    BmpHandleParam(3).NotifyControl("a.b", &control);
    const std::vector<Call> expected = {{"", 8, {}, "t"}, {"a.b", 7, {1, 2, 3}, ""}};
    EXPECT_EQ(control.calls, expected);
}

// A second SaveBackup replaces the first, and a restore uses the backup up. That is why the second
// RestoreBackup keeps 4.0.
TEST(ParamBackup, SecondSaveWinsAndRestoreHappensOnce)
{
    DoubleParam param(1.0);
    param.SaveBackup();
    param.SetValue(2.0);
    param.SaveBackup();
    param.SetValue(3.0);
    param.RestoreBackup();
    EXPECT_EQ(param.GetValue(), 2.0);
    param.SetValue(4.0);
    param.RestoreBackup();
    EXPECT_EQ(param.GetValue(), 4.0);
}

// The text backup is used up the same way, so the second restore keeps "c".
TEST(ParamBackup, TextBackupIsEmptiedOnRestore)
{
    StringParam param("a");
    param.SaveBackup();
    param.SetFromText("b", false);
    param.RestoreBackup();
    EXPECT_EQ(param.GetValue(), "a");
    param.SetFromText("c", false);
    param.RestoreBackup();
    EXPECT_EQ(param.GetValue(), "c");
}

// Unlike the other classes, a control point's backup survives a restore. Type 6 restores
// brightness and red but leaves hue at its changed value.
TEST(ParamBackup, ControlPointRestoresEveryTimeAndOnlyTheWordsItsTypeCarries)
{
    PinxHandle handle{};
    handle.type = 6;
    handle.brightness = 1;
    handle.red = 2;
    handle.hue = 9;
    PinxHandleParam param(handle);
    param.SaveBackup();
    PinxHandle changed = handle;
    changed.brightness = 5;
    changed.red = 6;
    changed.hue = 7; // not carried by type 6: the restore leaves it
    param.SetValue(&changed);
    param.RestoreBackup();
    EXPECT_EQ(param.GetValue()->brightness, 1);
    EXPECT_EQ(param.GetValue()->red, 2);
    EXPECT_EQ(param.GetValue()->hue, 7);
    // Changing the value through the returned pointer is still undone by a second restore.
    param.GetValue()->red = 8;
    param.RestoreBackup();
    EXPECT_EQ(param.GetValue()->red, 2);
}

// Equality covers the value, the attached mark and the backup state. A clone with its mark
// cleared, a same-valued parameter never attached, and a parameter of another class all compare
// unequal. CloneShared keeps the link to the same control.
TEST(ParamEquality, ComparableClassesEqualTheirClonesAndSeeEveryDifference)
{
    FakeControl control;
    PinxHandle handle{};
    handle.type = 1;
    const std::vector<std::function<ParamObject*()>> makers = {
        [] { return new IntParam(4); },
        [] { return new DoubleParam(0.5); },
        [] { return new PointParam(wxPoint(1, 2)); },
        [&] { return new PinxHandleParam(handle); },
    };
    for (const auto& make : makers)
    {
        std::unique_ptr<ParamObject> param(make());
        param->AttachControl(control.GetControlHandle(), false);
        std::unique_ptr<ParamObject> clone(param->Clone());
        const auto shared = param->CloneShared();
        EXPECT_TRUE(param->IsEqual(*clone));
        EXPECT_TRUE(param->IsEqual(*shared));
        EXPECT_EQ(shared->GetControl(), &control);

        clone->SetControlAttached(false);
        EXPECT_FALSE(param->IsEqual(*clone));
        std::unique_ptr<ParamObject> unlinked(make());
        EXPECT_FALSE(param->IsEqual(*unlinked));
        EXPECT_FALSE(param->IsEqual(BoolParam()));
    }
    IntParam a(1);
    IntParam b(1);
    a.SaveBackup();
    b.SaveBackup();
    EXPECT_TRUE(a.IsEqual(b));
    b.SetFromText("1", false);
    b.RestoreBackup(); // clears only b's validity
    EXPECT_FALSE(a.IsEqual(b));
}

// For these classes IsEqual throws std::runtime_error, even when a parameter is compared with
// itself.
TEST(ParamEquality, OtherClassesThrowEvenAgainstThemselves)
{
    const std::vector<std::function<ParamObject*()>> makers = {
        [] { return new BoolParam(); },      [] { return new SizeParam(); },
        [] { return new RectParam(); },      [] { return new ColorParam(); },
        [] { return new StringParam(); },    [] { return new MyBinaryParam(); },
        [] { return new HistogramParam(); }, [] { return new LUTParam(); },
        [] { return new BmpHandleParam(); }, [] { return new ColorExtParam(); },
    };
    for (const auto& make : makers)
    {
        std::unique_ptr<ParamObject> param(make());
        EXPECT_THROW(param->IsEqual(*param), std::runtime_error) << param->GetType();
    }
}

// What is compared depends on the handle type. Type 6 compares every bit, so an uncarried hue
// still differs. Type 9 ignores x. Type 1 compares by value, so a NaN in blue makes identical
// handles unequal.
TEST(ParamEquality, ControlPointsCompareWhatTheirTypeDecides)
{
    PinxHandle a{};
    a.type = 6;
    PinxHandle b = a;
    b.hue = 1; // not carried by type 6, yet compared bit for bit
    EXPECT_FALSE(PinxHandlesEqual(a, b));
    a.type = b.type = 9;
    a.x = 5;
    EXPECT_TRUE(PinxHandlesEqual(a, b));
    a.type = b.type = 1;
    a = b;
    a.blue = b.blue = std::nanf("");
    EXPECT_FALSE(PinxHandlesEqual(a, b));
}

// CloneValue copies only the value: even a link made with a saved value is not carried over.
TEST(ParamCopies, CloneValueKeepsOnlyTheValue)
{
    FakeControl control;
    BoolParam flag(true);
    flag.AttachControl(control.GetControlHandle(), true);
    std::unique_ptr<BoolParam> copy(flag.CloneValue());
    EXPECT_TRUE(copy->GetValue());
    EXPECT_FALSE(copy->IsControlAttached());
    EXPECT_EQ(copy->GetControl(), nullptr);
}

// Setting a value of the same length keeps the byte block's address. A source inside the
// parameter's own block is copied correctly. Length 0 leaves a null pointer and length 0.
TEST(ParamCopies, BytesReuseTheirBlockForTheSameLength)
{
    const std::uint8_t first[] = {1, 2, 3};
    const std::uint8_t second[] = {4, 5, 6};
    MyBinaryParam param(first, 3);
    const std::uint8_t* before = nullptr;
    param.GetValue(&before, nullptr);
    param.SetValue(second, 3);
    const std::uint8_t* after = nullptr;
    param.GetValue(&after, nullptr);
    EXPECT_EQ(before, after);
    EXPECT_EQ(after[0], 4);
    param.SetValue(after + 1, 2); // from inside its own block
    std::int32_t length = 0;
    param.GetValue(&after, &length);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(after[0], 5);
    std::unique_ptr<ParamObject> clone(param.Clone());
    param.SetValue(second, 0);
    param.GetValue(&after, &length);
    EXPECT_EQ(after, nullptr);
    EXPECT_EQ(length, 0);
    // The clone kept its own two bytes: 15 bytes of framing, a 4-byte count, and 2 data bytes.
    EXPECT_EQ(clone->GetSerializedSize("n"), 15 + 4 + 2);
}

// The clone must hold its own copy of the entries, since the original is destroyed before the
// clone is read.
TEST(ParamCopies, TablesAreCopiedAndReshaped)
{
    std::uint8_t entries[512] = {};
    entries[511] = 9;
    const LookupTable table{256, 2, entries};
    auto param = std::make_unique<LUTParam>();
    param->SetValue(&table);
    param->SaveBackup();
    std::unique_ptr<ParamObject> clone(param->Clone());
    param.reset();

    // GetValue reshapes out from 8-byte entries to the stored 256 entries of 2 bytes.
    LookupTable out{0, 8, nullptr};
    static_cast<LUTParam&>(*clone).GetValue(&out);
    EXPECT_EQ(out.count, 256);
    EXPECT_EQ(out.entrySize, 2);
    ASSERT_NE(out.entries, nullptr);
    EXPECT_EQ(out.entries[511], 9);
    const std::uint8_t* kept = out.entries;
    static_cast<LUTParam&>(*clone).GetValue(&out); // same shape: the same entries
    EXPECT_EQ(out.entries, kept);
    // A null source resets the table to zero entries, entry size 8 and no entry storage.
    LUTParam::CopyTable(&out, nullptr);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.entrySize, 8);
    EXPECT_EQ(out.entries, nullptr);
}

// Each accepted SetValue notifies the control, including the one that clears the value. The
// five-channel value is refused and sends nothing, so the control ends with three calls.
TEST(ParamCopies, HistogramTakesAnyShapeAndTellsItsControlEachTime)
{
    FakeControl control;
    HistogramParam param;
    param.AttachControl(control.GetControlHandle(), false);

    double counts[3][100] = {};
    counts[2][99] = 0.75;
    HistogramValue source{3, 100, {counts[0], counts[1], counts[2], nullptr}, nullptr};
    EXPECT_EQ(param.SetValue(&source), ResultOk);
    EXPECT_EQ(control.calls.size(), 1u);
    param.SaveBackup();
    counts[2][99] = 0.5;
    param.SetValue(&source);
    // The histogram keeps no backup, so the restore leaves the second set's 0.5 in place.
    param.RestoreBackup(); // no backup: the value stays

    HistogramValue target{0, 0, {}, nullptr};
    EXPECT_TRUE(param.GetValue(&target));
    EXPECT_EQ(target.channels, 3);
    EXPECT_EQ(target.bins, 100);
    EXPECT_EQ(target.counts[2][99], 0.5);
    std::unique_ptr<ParamObject> clone(param.Clone());

    HistogramValue tooWide{5, 1, {}, nullptr};
    EXPECT_EQ(param.SetValue(&tooWide), ResultRefused);
    param.SetValue(nullptr);
    EXPECT_EQ(control.calls.size(), 3u);
    EXPECT_TRUE(param.GetValue(&target));
    EXPECT_EQ(target.channels, 0);
    EXPECT_EQ(target.bins, 0);
    // GetValue reports false when given no target to fill.
    EXPECT_FALSE(param.GetValue(nullptr));

    EXPECT_TRUE(static_cast<HistogramParam&>(*clone).GetValue(&target));
    EXPECT_EQ(target.counts[2][99], 0.5);
    // The channel arrays filled in by the last GetValue are the caller's to free.
    for (double*& channel : target.counts)
        delete[] channel;
}
