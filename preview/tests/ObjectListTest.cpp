/*
 * Tests PreviewChildObjectList with its child objects and listeners. It covers how adding,
 * removing and deleting objects is reported, which event type code, flags and rectangle each kind
 * of notification carries, and how objects without an owner behave. It also covers iteration,
 * sorting and locking, and the select and value listeners that span several lists. Dot is a stub
 * child that joins its owner's list when constructed, counts its deletions and records SetValue
 * calls. Recorder keeps the type, child, rectangle and flags of each event it hears, plus a clone
 * of the last one.
 */
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildListeners.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/tests/StubChildObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Incremented by each Dot destructor. It is reset just before the list is destroyed, so the count
// shows how many objects the list deleted.
int deletedObjects = 0;

class Dot : public StubChildObject
{
public:
    explicit Dot(PreviewChildObjectList* owner) : StubChildObject(owner, wxRect(0, 0, 100, 100))
    {
        AttachToOwner();
    }
    ~Dot() override { ++deletedObjects; }

    // Differs from the rectangle given to the base constructor.
    wxRect GetRect() override { return wxRect(1, 2, 3, 4); }
    int SetValue(const wxString& name, double value) override
    {
        values[name] = value;
        return 0;
    }

    std::map<wxString, double> values;
};

struct Heard
{
    int type;
    PreviewChildObject* child;
    wxRect rect;
    int flags;
};

class Recorder : public PreviewUpdateListener
{
public:
    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override
    {
        EXPECT_NE(source, nullptr);
        heard.push_back({static_cast<int>(event->GetType()), child, *rect, event->GetFlags()});
        // Cloning lets the tests downcast and inspect the last event after the listener call has
        // returned; the unique_ptr frees the previous clone.
        last.reset(event->Clone());
    }
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (const Heard& h : heard)
            types.push_back(h.type);
        return types;
    }

    std::vector<Heard> heard;
    std::unique_ptr<PreviewChildEvent> last;
};

// Adding the same Dot twice makes two nodes, while null listeners and null objects are ignored, so
// the count is 2 with two events of type 3 that carry empty rectangles. Remove takes out one node
// with type 4, and removing an object that is not in the list reports nothing.
TEST(ObjectList, AddRemoveAndDeleteReportAsTheyShould)
{
    Recorder recorder;
    auto list = std::make_unique<PreviewChildObjectList>(3, "points");
    list->AddListener(&recorder);
    list->AddListener(nullptr);
    Dot* dot = new Dot(list.get());
    list->Add(dot); // a second node of the same object
    list->Add(nullptr);
    EXPECT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(recorder.Types(), (std::vector<int>{3, 3}));
    EXPECT_TRUE(recorder.heard[0].rect.IsEmpty());

    list->Remove(dot);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(*list->begin(), dot);
    Dot stranger(nullptr);
    list->Remove(&stranger);
    EXPECT_EQ(recorder.Types(), (std::vector<int>{3, 3, 4}));

    // Deleting the object itself removes its remaining node, with event 4.
    delete dot;
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(recorder.Types(), (std::vector<int>{3, 3, 4, 4}));

    // These Dots join the list when constructed. Destroying the list deletes both of them without
    // reporting anything.
    new Dot(list.get());
    new Dot(list.get());
    recorder.heard.clear();
    deletedObjects = 0;
    list.reset();
    EXPECT_EQ(deletedObjects, 2);
    EXPECT_TRUE(recorder.heard.empty());
}

TEST(ObjectList, EventsCarryTheirTypesFlagsAndRectangles)
{
    Recorder recorder;
    PreviewChildObjectList list(0, "");
    Dot dot(&list);
    Dot outsider(nullptr);
    // SetOwner only sets where reports go; it does not add outsider to the list.
    outsider.SetOwner(&list); // reports through the list without being in it
    list.AddListener(&recorder);
    const wxRect r(5, 6, 7, 8);

    // Type codes as observed: 1 update, 2 interaction ended, 8 value, 9 and 10 resizing with and
    // without Control, 11 moved, 5 selected, 7 deselected, 6 activated, 13 sent. Flag 4 marks
    // Control and is the only value for which HasModifier holds. An object outside the list still
    // gets its updates through but not its geometry or selection, and deactivation is not
    // reported.
    const struct
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> types;
        int flags;
        wxRect rect;
    } cases[] = {
        {"update", [&] { dot.NotifyUpdate(r, true, false, 2); }, {1}, 2, r},
        {"interaction ended", [&] { dot.NotifyUpdate(r, false, true, 1); }, {2}, 1, r},
        {"value", [&] { dot.NotifyValue("Brightness", 0.5, 0); }, {8}, 0, wxRect()},
        {"size with Control", [&] { dot.NotifyGeometry(r, true, false); }, {9}, 4, r},
        {"size without Control", [&] { dot.NotifyGeometry(r, false, false); }, {10}, 0, r},
        {"moved with Control", [&] { dot.NotifyGeometry(r, true, true); }, {11}, 4, r},
        {"moved", [&] { dot.NotifyGeometry(r, false, true); }, {11}, 0, r},
        {"selected by program", [&] { dot.Select(true); }, {5}, 0, wxRect()},
        {"deselected", [&] { dot.SelectWithRect(r, false); }, {7}, 0, r},
        {"activated", [&] { list.NotifyActivate(&dot, true); }, {6}, 0, wxRect()},
        {"not activated", [&] { list.NotifyActivate(&dot, false); }, {}, 0, wxRect()},
        {"sent",
         [&] { dot.SendEvent(new PreviewChildEvent(PreviewChildEventType::ExpandToggled, 0, 1)); },
         {13},
         0,
         wxRect()},
        {"update of an object not in the list",
         [&] { outsider.NotifyUpdate(r, false, false, 0); },
         {1},
         0,
         r},
        {"geometry of an object not in the list", [&] { outsider.NotifyGeometry(r, false, true); }, {}, 0, r},
        {"selection of an object not in the list", [&] { outsider.Select(true); }, {}, 0, r},
    };
    // Each case starts from an empty record and checks the first event's flags and rectangle,
    // while the modifier check uses the clone of the last event.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        recorder.heard.clear();
        c.act();
        ASSERT_EQ(recorder.Types(), c.types);
        if (c.types.empty())
            continue;
        EXPECT_EQ(recorder.heard[0].flags, c.flags);
        EXPECT_EQ(recorder.last->HasModifier(), c.flags == 4);
        EXPECT_EQ(recorder.heard[0].rect, c.rect);
    }
    outsider.SetOwner(nullptr);

    dot.NotifyValue("Warmth", 0.25, 0);
    // Value notifications arrive as PreviewChildEventUpdateVal carrying the name and the new
    // value. An update whose second argument is true reports IsModified.
    auto* value = dynamic_cast<PreviewChildEventUpdateVal*>(recorder.last.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetName(), "Warmth");
    EXPECT_EQ(value->GetNewValue(), 0.25);
    dot.NotifyUpdate(r, true, false, 0);
    auto* update = dynamic_cast<PreviewChildEventUpdate*>(recorder.last.get());
    ASSERT_NE(update, nullptr);
    EXPECT_TRUE(update->IsModified());
    list.RemoveListener(&recorder);
}

// Without an owner, selection still changes the object's own state, and its events go nowhere.
TEST(ObjectList, ObjectWithoutOwnerReportsToNobody)
{
    Dot loner(nullptr);
    loner.Select(true);
    EXPECT_TRUE(loner.IsSelected());
    loner.SendEvent(
        new PreviewChildEvent(PreviewChildEventType::ValueDragBegins, 0, -1)); // discarded, not leaked
    loner.NotifyValue("Contrast", 1, 0);
}

// Iteration follows insertion order, and end() dereferences to nullptr. With this comparator,
// which returns 1 when x < y, the higher address ends up first. Lock may be taken twice and needs
// one Unlock for each.
TEST(ObjectList, IteratorAndSortFollowTheList)
{
    PreviewChildObjectList list(0, "");
    Dot* a = new Dot(&list);
    Dot* b = new Dot(&list);
    std::vector<PreviewChildObject*> seen;
    for (auto it = list.begin(); it != list.end(); it++)
        seen.push_back(*it);
    EXPECT_EQ(seen, (std::vector<PreviewChildObject*>{a, b}));
    EXPECT_EQ(*list.end(), nullptr);
    list.Sort([](PreviewChildObject* x, PreviewChildObject* y) { return x < y ? 1 : x > y ? -1 : 0; });
    EXPECT_EQ(*list.begin(), a < b ? b : a);
    ASSERT_TRUE(list.Lock());
    ASSERT_TRUE(list.Lock()); // recursive
    list.Unlock();
    list.Unlock();
}

// Both listeners take an array that includes a null entry. The recorder hears only the second
// list, so events of a and b in the first list never reach it. After the steps, b and d are
// selected, and d's value reaches b, the other selected object, but not the unselected a and c,
// and not d itself.
TEST(ObjectList, SelectAndValueListenersSpanTheirLists)
{
    PreviewChildObjectList first(1, "a"), second(2, "b");
    PreviewChildObjectList* lists[] = {&first, nullptr, &second};
    PreviewChildSelectListener select(lists, 3);
    PreviewChildValueListener spread(lists, 3);
    Recorder recorder;
    second.AddListener(&recorder);
    Dot a(&first), b(&first), c(&second), d(&second);

    const struct
    {
        const char* what;
        std::function<void()> act;
        bool selected[4];
        std::vector<int> heardOnSecond;
    } steps[] = {
        {"program selections add up",
         [&] { a.Select(true), b.Select(true), c.Select(true); },
         {1, 1, 1, 0},
         {5}},
        // c is deselected (event 7) while the listeners hear of d's selection.
        {"a click selects one across lists",
         [&] { d.SelectWithRect(wxRect(0, 0, 5, 5), true); },
         {0, 0, 0, 1},
         {7, 5}},
        {"program selection again", [&] { b.Select(true); }, {0, 1, 0, 1}, {}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        recorder.heard.clear();
        step.act();
        const Dot* dots[] = {&a, &b, &c, &d};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dots[i]->IsSelected(), step.selected[i]) << i;
        EXPECT_EQ(recorder.Types(), step.heardOnSecond);
    }

    d.NotifyValue("Saturation", 0.75, 0);
    EXPECT_EQ(b.values.count("Saturation"), 1u);
    EXPECT_EQ(b.values["Saturation"], 0.75);
    EXPECT_TRUE(a.values.empty());
    EXPECT_TRUE(c.values.empty());
    EXPECT_TRUE(d.values.empty());
    second.RemoveListener(&recorder);
}

// A click selection deselects every other object in the list, even ones that were never selected,
// giving two events of type 7 before the 5 for c.
TEST(ObjectList, ClickSelectionReportsEachDeselection)
{
    PreviewChildObjectList list(0, "");
    PreviewChildObjectList* lists[] = {&list};
    PreviewChildSelectListener select(lists, 1);
    Dot a(&list), b(&list), c(&list);
    Recorder recorder;
    list.AddListener(&recorder);
    c.SelectWithRect(wxRect(0, 0, 1, 1), true);
    // Every other object is deselected, selected or not, before the later listeners hear of c.
    EXPECT_EQ(recorder.Types(), (std::vector<int>{7, 7, 5}));
    list.RemoveListener(&recorder);
}
} // namespace
