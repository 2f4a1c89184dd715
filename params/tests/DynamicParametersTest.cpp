// Setting and reading by dotted name, notification of attached controls, structure changes.
#include <gtest/gtest.h>

#include "params/DoubleParam.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/IntParam.h"
#include "params/PointParam.h"
#include "params/tests/FakeControl.h"

using namespace ParamObjects;

namespace
{
// Each test gets a fresh store and two fake controls. The store is declared first, so it is
// destroyed after both controls.
class StoreTest : public testing::Test
{
protected:
    DynamicParametersHostRIR store;
    FakeControl control;
    FakeControl parentControl;
};

using Call = FakeControl::Call;
} // namespace

TEST_F(StoreTest, TypedGettersAnswerOnlyForTheirType)
{
    store.SetInt("a.int", 5);
    store.SetDouble("a.double", 2.5);
    store.SetString("a.text", "x");

    std::int32_t number = -1;
    double real = -1.0;
    EXPECT_TRUE(store.GetInt("a.int", &number));
    EXPECT_EQ(number, 5);
    // Getters do not convert between types: the int getter refuses a double parameter, and a
    // failed get keeps the earlier 5.
    EXPECT_FALSE(store.GetInt("a.double", &number));
    EXPECT_FALSE(store.GetInt("missing", &number));
    EXPECT_EQ(number, 5);
    EXPECT_FALSE(store.GetDouble("a.int", &real));
    EXPECT_EQ(real, -1.0);
    // The Value getters answer 0, 0.0 or an empty text for a missing name or a parameter of
    // another type.
    EXPECT_EQ(store.GetIntValue("missing"), 0);
    EXPECT_EQ(store.GetDoubleValue("a.text"), 0.0);
    EXPECT_EQ(store.GetStringValue("missing"), "");
    EXPECT_EQ(store.GetStringValue("a.text"), "x");
}

TEST_F(StoreTest, SetterOfAnotherTypeChangesNothingButAttachesItsControl)
{
    store.SetDouble("a.value", 2.5);
    // The type mismatch leaves 2.5 in place and sends nothing even with notify set, yet the
    // control is still linked.
    store.SetInt("a.value", 7, true, control.GetControlHandle());
    EXPECT_EQ(store.GetDoubleValue("a.value"), 2.5);
    EXPECT_TRUE(control.calls.empty());
    EXPECT_EQ(store.GetControl("a.value"), &control);
}

TEST_F(StoreTest, FirstSetCreatesSilentlyAndLaterSetsTellTheAttachedControl)
{
    // Creation never notifies, even with notify set and a control given; only later sets with
    // notify do.
    store.SetInt("f.count", 1, true, control.GetControlHandle());
    EXPECT_TRUE(control.calls.empty());
    store.SetInt("f.count", 2, true);
    ASSERT_EQ(control.calls.size(), 1u);
    EXPECT_EQ(control.calls[0], (Call{"f.count", ControlValueType::Int, {2}, ""}));
    // With notify off, the value changes silently.
    store.SetInt("f.count", 3, false);
    EXPECT_EQ(control.calls.size(), 1u);
    EXPECT_EQ(store.GetIntValue("f.count"), 3);
}

TEST_F(StoreTest, EachNotifyingSetterTellsItsTypeAndValue)
{
    PinxHandle handle{};
    handle.type = 5;
    handle.x = 11;
    handle.size = 2.0f;
    const ControlHandle link = control.GetControlHandle();
    // Each parameter is created silently with the link and then set once with notify. One call per
    // parameter is expected, in set order.
    store.SetBool("b", false, false, link);
    store.SetBool("b", true, true);
    store.SetDouble("d", 0.0, false, link);
    store.SetDouble("d", 1.25, true);
    store.SetColor("c", wxColour(0, 0, 0), false, link);
    store.SetColor("c", wxColour(1, 2, 3), true);
    store.SetString("s", "", false, link);
    store.SetString("s", wxString::FromUTF8("\xc3\xa9"), true);
    store.SetHandle("h", PinxHandle{}, false, link);
    store.SetHandle("h", handle, true);
    store.SetPoint("p", wxPoint(), false, link);
    store.SetPoint("p", wxPoint(4, 5), true);

    // Text arrives as its UTF-8 bytes, not as numbers.
    const std::vector<Call> expected = {
        {"b", ControlValueType::Bool, {1}, ""},
        {"d", ControlValueType::Double, {1.25}, ""},
        {"c", ControlValueType::Colour, {1, 2, 3}, ""},
        {"s", ControlValueType::Utf8Text, {}, "\xc3\xa9"},
        {"h", ControlValueType::ControlPoint, {5, 0, 11, 0, 2}, ""},
        {"p", ControlValueType::Point, {4, 5}, ""},
    };
    EXPECT_EQ(control.calls, expected);
}

TEST_F(StoreTest, ParameterMarkedWithoutAControlTellsNobodyAndStartsNoWalk)
{
    // "a" has a control that a point's walk could reach.
    store.SetPoint("a", wxPoint(), false, parentControl.GetControlHandle());
    store.SetPoint("a.b", wxPoint());
    // Flagging with no control returns true and stops "a.b" from telling anyone, its parent
    // included.
    EXPECT_TRUE(store.SetControlFlag("a.b", nullptr, false));
    store.SetPoint("a.b", wxPoint(1, 1), true);
    EXPECT_TRUE(parentControl.calls.empty());
    // Once the name is flagged, attaching a control this way throws.
    EXPECT_THROW(store.SetControlFlag("a.b", &control, false), std::runtime_error);
    EXPECT_FALSE(store.SetControlFlag("missing", nullptr, false));
}

TEST_F(StoreTest, PointWithoutItsOwnControlTellsTheNearestParentThatHasOne)
{
    store.SetInt("a", 0, false, parentControl.GetControlHandle());
    store.SetPoint("a.b.c", wxPoint());
    // The middle parameter "a.b" has no control, so the walk passes on to "a". The call carries
    // the full name "a.b.c".
    store.SetInt("a.b", 0);
    store.SetPoint("a.b.c", wxPoint(3, 4), true);
    ASSERT_EQ(parentControl.calls.size(), 1u);
    EXPECT_EQ(parentControl.calls[0], (Call{"a.b.c", ControlValueType::Point, {3, 4}, ""}));

    // Once "a.b" has a control it is the nearest, and "a" hears nothing more.
    store.SetControl("a.b", control.GetControlHandle(), false);
    store.SetPoint("a.b.c", wxPoint(5, 6), true);
    EXPECT_EQ(parentControl.calls.size(), 1u);
    ASSERT_EQ(control.calls.size(), 1u);
    EXPECT_EQ(control.calls[0].key, "a.b.c");

    // Other setters never walk.
    store.SetInt("a.b.n", 0);
    store.SetInt("a.b.n", 1, true);
    EXPECT_EQ(control.calls.size(), 1u);
}

TEST_F(StoreTest, PointSetWithoutNotifyTellsNoParent)
{
    store.SetInt("a", 0, false, parentControl.GetControlHandle());
    store.SetPoint("a.b", wxPoint());
    // With notify off, the call reaches neither the point's own control nor its parent's.
    store.SetPoint("a.b", wxPoint(1, 2), false);
    store.SetPoint("a.c", wxPoint(), false, control.GetControlHandle());
    store.SetPoint("a.c", wxPoint(3, 4), false);
    EXPECT_TRUE(parentControl.calls.empty());
    EXPECT_TRUE(control.calls.empty());
}

TEST_F(StoreTest, DestroyedControlIsNotToldAgain)
{
    {
        FakeControl shortLived;
        // After this control is destroyed, the store reports no link for "v".
        store.SetInt("v", 0, false, shortLived.GetControlHandle());
        store.SetInt("v", 1, true);
        EXPECT_EQ(shortLived.calls.size(), 1u);
    }
    EXPECT_EQ(store.GetControl("v"), nullptr);
    store.SetInt("v", 2, true); // would reach a dead control if the link stayed
    EXPECT_EQ(store.GetIntValue("v"), 2);
}

TEST_F(StoreTest, MissedHandleLookupGivesNoRecord)
{
    // A missing name and a parameter of another type both give null.
    EXPECT_EQ(store.GetHandleRef("missing"), nullptr);
    store.SetInt("not.a.handle", 1);
    EXPECT_EQ(store.GetHandleRef("not.a.handle"), nullptr);

    PinxHandle handle{};
    handle.type = 2;
    store.SetHandle("h", handle);
    // The pointer reaches the stored handle itself, so writing x through it shows up in a later
    // GetHandle.
    PinxHandle* inPlace = store.GetHandleRef("h");
    ASSERT_NE(inPlace, nullptr);
    inPlace->x = 77;
    PinxHandle read{};
    EXPECT_TRUE(store.GetHandle("h", &read));
    EXPECT_EQ(read.x, 77);
}

TEST_F(StoreTest, RemoveAndRename)
{
    store.SetInt("a", 1);
    store.SetInt("b", 2, false, control.GetControlHandle());
    EXPECT_FALSE(store.Remove("missing"));
    EXPECT_FALSE(store.Rename("missing", "a"));
    // Renaming onto the same name succeeds and changes nothing.
    EXPECT_TRUE(store.Rename("a", "a"));
    EXPECT_EQ(store.GetIntValue("a"), 1);

    // Renaming onto an existing name replaces it. One parameter remains, with b's value and
    // control.
    EXPECT_TRUE(store.Rename("b", "a"));
    EXPECT_EQ(store.GetCount(), 1u);
    EXPECT_EQ(store.GetIntValue("a"), 2);
    EXPECT_EQ(store.GetControl("a"), &control);
    EXPECT_TRUE(store.Remove("a"));
    EXPECT_EQ(store.GetCount(), 0u);
}

TEST_F(StoreTest, ReplacedValueTellsTheControlItWasClonedWith)
{
    store.SetPoint("p", wxPoint(1, 2), false, control.GetControlHandle());
    // The clone keeps the value (1,2) and the control link, so replacing with it tells that
    // control the restored point.
    const auto undo = store.CloneParameter("p");
    store.SetPoint("p", wxPoint(9, 9));
    store.ReplaceParameter("p", undo, true);
    wxPoint point;
    EXPECT_TRUE(store.GetPoint("p", &point));
    EXPECT_EQ(point, wxPoint(1, 2));
    ASSERT_EQ(control.calls.size(), 1u);
    EXPECT_EQ(control.calls[0], (Call{"p", ControlValueType::Point, {1, 2}, ""}));

    // An empty replacement removes the parameter, after which cloning gives nothing.
    store.ReplaceParameter("p", {}, true);
    EXPECT_FALSE(store.GetPoint("p", &point));
    EXPECT_FALSE(store.CloneParameter("p"));
}

TEST_F(StoreTest, StringsAreNotToldOnReplacement)
{
    store.SetString("s", "a", false, control.GetControlHandle());
    // Replacing a string sends no call, even with notify set.
    store.ReplaceParameter("s", store.CloneParameter("s"), true);
    EXPECT_TRUE(control.calls.empty());
}

TEST_F(StoreTest, RestoreAllBackupsReturnsToTheValuesAtAttachTime)
{
    store.SetDouble("d", 1.0);
    // Attaching a control takes a backup of 1.0. SaveAllBackups later moves the saved point to
    // 3.0.
    store.SetControl("d", control.GetControlHandle(), false);
    store.SetDouble("d", 2.0);
    store.RestoreAllBackups();
    EXPECT_EQ(store.GetDoubleValue("d"), 1.0);
    store.SetDouble("d", 3.0);
    store.SaveAllBackups();
    store.SetDouble("d", 4.0);
    store.RestoreAllBackups();
    EXPECT_EQ(store.GetDoubleValue("d"), 3.0);
}

TEST_F(StoreTest, PrefixIteration)
{
    // An empty store, or a prefix that matches nothing, gives an iterator already at End.
    EXPECT_FALSE(store.BeginWithPrefix("") != store.End());
    store.SetInt("x.a", 1);
    store.SetInt("x.b", 2);
    store.SetInt("y.a", 3);
    EXPECT_FALSE(store.BeginWithPrefix("z") != store.End());

    std::vector<wxString> names;
    for (auto it = store.BeginWithPrefix("x."); it != store.End(); ++it)
        names.push_back(it.GetName());
    // Iteration order is not fixed, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<wxString>{"x.a", "x.b"}));

    // Removing every match one at a time, asking again each time.
    for (auto it = store.BeginWithPrefix("x."); it != store.End(); it = store.BeginWithPrefix("x."))
        store.Remove(it.GetName());
    // Only "y.a" survives.
    EXPECT_EQ(store.GetCount(), 1u);
}

TEST_F(StoreTest, BinaryBitmapAndTableValues)
{
    const std::uint8_t bytes[] = {1, 2, 3};
    store.SetBinary("bin", bytes, 3);
    const std::uint8_t* data = nullptr;
    std::int32_t length = 0;
    EXPECT_TRUE(store.GetBinary("bin", &data, &length));
    ASSERT_EQ(length, 3);
    EXPECT_EQ(data[2], 3);
    // A null buffer of length zero is stored and read back as null and 0.
    store.SetBinary("bin", nullptr, 0);
    EXPECT_TRUE(store.GetBinary("bin", &data, &length));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0);

    store.SetBitmapHandle("bmp", 12);
    std::int32_t handle = 0;
    EXPECT_TRUE(store.GetBitmapHandle("bmp", &handle));
    EXPECT_EQ(handle, 12);

    std::uint8_t entries[4] = {1, 2, 3, 4};
    // Two entries of two bytes each, four bytes in all.
    const LookupTable table{2, 2, entries};
    store.SetLUT("lut", &table);
    // GetLUT overwrites all three fields, and the test frees entries itself, so the caller owns
    // the returned buffer.
    LookupTable out{0, 8, nullptr};
    EXPECT_TRUE(store.GetLUT("lut", &out));
    EXPECT_EQ(out.count, 2);
    EXPECT_EQ(out.entrySize, 2);
    EXPECT_EQ(out.entries[3], 4);
    delete[] out.entries;
}
