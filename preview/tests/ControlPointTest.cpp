#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/window.h>

#include "adjustments/SliderDefinitions.h"
#include "engine/interface/PinxHandle.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildListeners.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

struct Heard
{
    int type;
    int value;
    int flags;
    bool modified;
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out)
{
    *out << "{" << heard.type << "," << heard.value << "," << heard.flags << "," << heard.modified << "}";
}

class Recorder : public PreviewUpdateListener
{
public:
    void OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect*) override
    {
        const auto* update = dynamic_cast<PreviewChildEventUpdate*>(event);
        if (update && !update->IsModified())
            ++redraws;
        else
            heard.push_back({static_cast<int>(event->GetType()), event->GetValue(), event->GetFlags(),
                             update && update->IsModified()});
        if (event->GetType() == PreviewChildEventType::ValueChanged)
            names.push_back(static_cast<PreviewChildEventUpdateVal*>(event)->GetName());
        if (event->GetType() == PreviewChildEventType::Added && onAdded)
            onAdded(child);
    }
    std::vector<Heard> Take()
    {
        std::vector<Heard> taken;
        taken.swap(heard);
        return taken;
    }

    // Redraw requests (type 1, not modified) are counted apart: hover and caption changes add them.
    int redraws = 0;
    std::vector<Heard> heard;
    std::vector<wxString> names;
    std::function<void(PreviewChildObject*)> onAdded;
};

// A selected point in a 1000 x 700 view at 1/1, its panel to the right and below, over a plain
// window that stands in for the preview.
class ControlPointTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SetSizeDefinitionMaximum(880.0);
        setMap["bv.orrery"] = GetSliderDefinitions();
        window = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 200));
        list.AddListener(&recorder);
        view.filterRect_ = view.visibleRect_ = wxRect(0, 0, 1000, 700);
    }
    void TearDown() override
    {
        list.Clear();
        GuiTest::TearDown();
    }

    PreviewChildGenericControlPoint* MakePoint(wxPoint position, bool selected = true)
    {
        auto* point = new PreviewChildGenericControlPoint(&list, view.filterRect_, wxFont(), position, setMap,
                                                          "bv.orrery");
        point->SetSize(440); // its knob half way along the size track
        if (selected)
            point->Select(true);
        recorder.Take();
        return point;
    }
    PreviewViewInfo View(int flags) const
    {
        PreviewViewInfo with = view;
        with.flags_ = flags;
        return with;
    }
    void Press(PreviewChildGenericControlPoint* point, wxPoint at, int flags = 0)
    {
        point->OnEnter(at, View(flags), window, false);
        recorder.Take();
        point->OnLeftDown(at, View(flags), window, false);
    }

    PreviewChildGenericControlPoint::SliderSetMap setMap;
    wxWindow* window = nullptr;
    PreviewChildObjectList list{1, "points"};
    Recorder recorder;
    PreviewViewInfo view;
};

} // namespace

TEST_F(ControlPointTest, ValuesKeepTheirLimitsAndUnknownNamesChangeNothing)
{
    PreviewChildGenericControlPoint* point = MakePoint({100, 100});
    EXPECT_EQ(point->GetCount(), 10);
    EXPECT_EQ(point->GetScale(), 880.0);
    struct Case
    {
        const char* name;
        double value;
        const char* readName;
        double expected;
    } cases[] = {
        {"size", 0.0, "size", 0.01},          {"size", 1e9, "size", 880.0},
        {"size", 123.4, "size", 123.4},       {"brightness", 150, "brightness", 100},
        {"hue", -999, "hue", -180},           {"Structure", 12.5, "Structure", 12.5},
        {"structure", 50, "Structure", 12.5}, // names are compared exactly
        {"nothing", 5, "nothing", -1.0},
    };
    for (const Case& c : cases)
    {
        point->SetValue(c.name, c.value);
        EXPECT_EQ(point->GetValue(wxString(c.readName)), c.expected) << c.name;
    }
    EXPECT_TRUE(recorder.heard.empty()); // setting by name reports nothing
    EXPECT_EQ(point->GetValueByName("size"), 123.4 / 880.0);
    EXPECT_EQ(point->GetValueByName("hue"), -180.0);
    EXPECT_EQ(point->GetValueByName("nothing"), -1.0);

    point->SetPosition({-5, 2000});
    EXPECT_EQ(point->GetPosition(), wxPoint(0, 699));
    point->SetParameterHidden(10, true);
    EXPECT_EQ(point->CountHidden(), 0);
    point->SetParameterHidden(3, true);
    EXPECT_EQ(point->CountHidden(), 1);
}

TEST_F(ControlPointTest, StoredValuesArriveByTheTailOfTheirName)
{
    view.filterRect_ = wxRect(10, 20, 990, 680);
    PreviewChildGenericControlPoint* point = MakePoint({100, 100});
    DynamicControlInterface& typed = *point;
    PinxHandle handle{};
    handle.type = 5;
    handle.x = 300;
    handle.size = 50;
    typed.SetValue("qor::Pinx.Handle[0]", ControlValueType::ControlPoint, &handle);
    EXPECT_EQ(point->GetPosition(), wxPoint(100, 100)); // other record types are not points

    handle = PinxHandle{1, 1, 300, 200, 25.0f, 30.0f, -40.0f, 10.0f, 5.0f, 20.0f, 1.0f, 2.0f, 3.0f, 0, 0};
    typed.SetValue("qor::Pinx.Handle[0]", ControlValueType::ControlPoint, &handle);
    EXPECT_EQ(point->GetPosition(), wxPoint(310, 220));
    EXPECT_EQ(point->GetSize(), 220.0);
    const double expected[] = {10, 20, -40, 0, 0, 5, 1, 2, 3, 30};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(point->GetValue(i), expected[i]) << i;

    const int parent = 7;
    typed.SetValue("qor::Pinx.Handle[0].ParentCP", ControlValueType::Int, &parent);
    EXPECT_EQ(point->GetGroupId(), 7);
    const double structure = 250.0, relative = 0.5;
    typed.SetValue("qor::Pinx.Handle[0].Structure", ControlValueType::Double, &structure);
    typed.SetValue("qor::Pinx.Handle[0].size", ControlValueType::Double, &relative);
    EXPECT_EQ(point->GetValue(3), 100.0);
    EXPECT_EQ(point->GetSize(), 440.0);
    typed.SetValue("qor::Pinx.Handle[0].type", ControlValueType::Utf8Text, "bv.orrery");
    typed.SetValue("anything", ControlValueType::Double, nullptr);
    double out = 0;
    EXPECT_FALSE(typed.GetValue("size", ControlValueType::Double, &out));
    EXPECT_TRUE(recorder.heard.empty());
}

TEST_F(ControlPointTest, ACloneIsAddedBeforeItsValuesAndKeepsNoIdentity)
{
    PreviewChildGenericControlPoint* point = MakePoint({100, 100});
    point->SetValue("size", 123.7);
    point->SetValue("contrast", 40);
    point->SetId(4);
    point->SetGroupId(4);
    point->SetColourInfo(ColourValue{{1, 2, 3, 0}, {}, 0});
    double contrastWhenAdded = -1;
    recorder.onAdded = [&](PreviewChildObject* child)
    { contrastWhenAdded = static_cast<PreviewChildGenericControlPoint*>(child)->GetValue(1); };
    auto* copy = static_cast<PreviewChildGenericControlPoint*>(point->Clone());
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{3, 0, 0, false}}));
    EXPECT_EQ(contrastWhenAdded, 0.0);
    EXPECT_EQ(copy->GetSize(), 123.0);
    EXPECT_EQ(copy->GetValue(1), 40.0);
    EXPECT_EQ(copy->GetId(), -1);
    EXPECT_TRUE(copy->IsUngrouped());
    EXPECT_FALSE(copy->HasColour());
    EXPECT_FALSE(copy->IsSelected());

    copy->SetId(2);
    list.Sort(PreviewChildGenericControlPoint::CompareById);
    EXPECT_EQ(*list.begin(), copy);
}

// The events of one user action each, as the main window and the panels hear them.
TEST_F(ControlPointTest, ActionsReportTheirEventsInOrder)
{
    // Marker at (100, 100); size knob centre (175, 100); slider rows at 115, 130, 145, 160 with
    // their knobs at 176; the toggle at (116, 167).
    PreviewChildGenericControlPoint* point = MakePoint({100, 100}, false);
    PreviewChildGenericControlPoint* other = MakePoint({600, 400});
    PreviewChildObjectList* lists[] = {&list};
    PreviewChildSelectListener selection(lists, 1);

    Press(point, {101, 100});
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{5, 0, 0, false}, {7, 0, 0, false}}));
    EXPECT_FALSE(other->IsSelected());
    // A move never asks for the mask, Control held or not.
    point->OnDrag({111, 103}, View(4), window);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{1, 0, 0, true}, {11, 0, 0, false}}));
    EXPECT_EQ(point->GetPosition(), wxPoint(110, 103));
    point->OnLeftUp({111, 103}, View(0), window, false);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{10, 0, 0, false}, {2, 0, 0, false}}));

    Press(point, {110, 103});
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{6, 0, 0, false}}));
    point->OnLeftUp({110, 103}, View(0), window, false);
    recorder.Take();
    point->SetPosition({100, 100});

    Press(point, {175, 100});
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{12, -1, 0, false}}));
    point->OnDrag({176, 100}, View(0), window);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{8, 0, 0, false}, {10, 0, 0, false}, {1, 0, 0, true}}));
    EXPECT_EQ(point->GetSize(), 450.0);
    point->OnDrag({177, 100}, View(4), window);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{8, 0, 0, false}, {9, 0, 4, false}, {1, 0, 0, true}}));
    point->OnLeftUp({177, 100}, View(0), window, false);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{10, 0, 0, false}, {2, 0, 0, false}}));

    // A press on the filled track takes the knob there: 12, then the value, the redraw and the
    // edit, which asks for the mask while Control is held.
    point->SetSize(440);
    Press(point, {140, 130});
    EXPECT_EQ(recorder.Take(),
              (std::vector<Heard>{{12, 1, 0, false}, {8, 0, 0, false}, {1, 0, 0, true}, {11, 0, 0, false}}));
    EXPECT_EQ(recorder.names.back(), "contrast");
    EXPECT_EQ(point->GetValue(1), -79.0); // 36 pixels left of the centre: 0 - 200 * 36 / 91
    point->OnDrag({140, 130}, View(4), window);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{1, 0, 0, true}, {11, 0, 4, false}})); // unchanged: no 8
    point->OnLeftUp({140, 130}, View(0), window, false);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{10, 0, 0, false}, {2, 0, 0, false}}));

    Press(point, {116, 167});
    point->OnLeftUp({116, 167}, View(0), window, false);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{13, 1, 0, false}, {2, 0, 0, false}}));
    EXPECT_TRUE(point->IsExpanded());
    // Pressed on the toggle, released beside it: no toggle.
    const int toggleY = 100 + 10 * 15 + 5 + 2;
    Press(point, {116, toggleY});
    point->OnLeftUp({160, toggleY}, View(0), window, false);
    EXPECT_EQ(recorder.Take(), (std::vector<Heard>{{2, 0, 0, false}}));
    EXPECT_TRUE(point->IsExpanded());

    // A click on a group's marker without moving it.
    point->SetId(9);
    point->SetGroupId(9);
    Press(point, {100, 100});
    point->OnLeftUp({100, 100}, View(0), window, false);
    EXPECT_EQ(recorder.Take(),
              (std::vector<Heard>{{6, 0, 0, false}, {14, 9, 0, false}, {10, 0, 0, false}, {2, 0, 0, false}}));
    // The right button changes only the cursor; moving over another part asks for a redraw.
    const int redraws = recorder.redraws;
    point->OnRightDown({100, 100}, View(0), window, false);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(recorder.redraws, redraws);
    point->OnHover({175, 100}, View(0), window, false);
    EXPECT_EQ(recorder.redraws, redraws + 1);
    EXPECT_EQ(point->GetCursorKind(), 1);
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(ControlPointTest, AMovedPointLosesItsColourAndStaysInTheVisibleRectangle)
{
    view.visibleRect_ = wxRect(200, 100, 400, 300);
    view.zoomNum_ = 2;
    PreviewChildGenericControlPoint* point = MakePoint({300, 200});
    point->SetColourInfo(ColourValue{{9, 9, 9, 0}, {}, 0});
    const wxPoint screen = point->ScreenPosition(View(0));
    EXPECT_EQ(screen, wxPoint(200, 200));
    Press(point, screen);
    point->OnDrag(screen + wxPoint(7, -9), View(0), window);
    EXPECT_EQ(point->GetPosition(), wxPoint(303, 196)); // display pixels halved, truncated
    EXPECT_FALSE(point->HasColour());
    point->OnDrag(screen + wxPoint(5000, -5000), View(0), window);
    EXPECT_EQ(point->GetPosition(), wxPoint(599, 100));
}

// Near the right and bottom edges the panel opens left and up, and its knobs are drawn where they
// are hit.
TEST_F(ControlPointTest, ThePanelIsDrawnWhereItIsHit)
{
    struct Case
    {
        wxPoint position;
        int dir;
    } cases[] = {{{100, 100}, 1}, {{900, 600}, -1}};
    for (const Case& c : cases)
    {
        PreviewChildGenericControlPoint* point = MakePoint(c.position);
        const wxImage image = PaintToImage(
            wxSize(1000, 700),
            [&](wxDC& dc) { point->Draw(dc, wxRect(0, 0, 1000, 700), view, false, false, true); }, *wxWHITE);
        const int sizeKnob = point->KnobCentreX(PartSizeKnob, c.position, view);
        EXPECT_EQ(sizeKnob, c.position.x + c.dir * 75);
        EXPECT_EQ(point->HitTestPart({sizeKnob, c.position.y}, view, false, nullptr), PartSizeKnob);
        EXPECT_NE(PixelAt(image, sizeKnob, c.position.y), *wxWHITE);
        // The first slider row lies below, or four rows above when the rows go up.
        const int rowY = c.dir > 0 ? c.position.y + 15 : c.position.y - 4 * 15;
        int index = -1;
        EXPECT_EQ(point->HitTestPart({sizeKnob + c.dir, rowY}, view, false, &index), PartSliderKnob);
        EXPECT_EQ(index, 0);
        EXPECT_NE(PixelAt(image, sizeKnob + c.dir, rowY), *wxWHITE);
        // Nothing on the other side of the point.
        EXPECT_EQ(PixelAt(image, c.position.x - c.dir * 60, c.position.y), *wxWHITE);
        delete point;
    }
}

TEST_F(ControlPointTest, MembersShowOnlyTheirSizeRowAndHiddenRowsLeaveNoGap)
{
    PreviewChildGenericControlPoint* member = MakePoint({100, 100});
    member->SetId(3);
    member->SetGroupId(1);
    auto paint = [&](PreviewChildGenericControlPoint* point)
    {
        return PaintToImage(
            wxSize(1000, 700),
            [&](wxDC& dc) { point->Draw(dc, wxRect(0, 0, 1000, 700), view, false, false, true); }, *wxWHITE);
    };
    wxImage image = paint(member);
    EXPECT_EQ(PixelAt(image, 100, 100), *wxWHITE); // no marker while its group is not selected
    EXPECT_NE(PixelAt(image, 173, 100), *wxWHITE); // the size knob
    EXPECT_EQ(PixelAt(image, 174, 115), *wxWHITE); // no slider knob
    member->SetGroupSelected(true);
    image = paint(member);
    EXPECT_NE(PixelAt(image, 100, 100), *wxWHITE);

    PreviewChildGenericControlPoint* point = MakePoint({100, 600});
    point->SetParameterHidden(0, true);
    point->SetValue("saturation", 100); // its knob at the track's end, 91 pixels along
    // Rows go up from (100, 600): values 1, 2, 3 in the rows at 540, 555, 570; the short set keeps
    // its fourth row, so the toggle stays where it was.
    int index = -1;
    EXPECT_EQ(point->HitTestPart({126 + 4 + 91, 555}, view, false, &index), PartSliderKnob);
    EXPECT_EQ(index, 2);
    image = paint(point);
    EXPECT_NE(PixelAt(image, 126 + 4 + 91, 555), *wxWHITE);
    EXPECT_EQ(PixelAt(image, 126 + 4 + 91, 540), *wxWHITE);
}

TEST_F(ControlPointTest, WhileAValueIsDraggedOnlyItsRowShows)
{
    PreviewChildGenericControlPoint* point = MakePoint({100, 100});
    auto paint = [&]
    {
        return PaintToImage(
            wxSize(400, 300),
            [&](wxDC& dc) { point->Draw(dc, wxRect(0, 0, 400, 300), view, false, false, true); }, *wxWHITE);
    };
    // The size: its whole track with ticks, a crosshair for the marker, no slider rows.
    Press(point, {175, 100});
    point->OnDrag({176, 100}, View(0), window);
    wxImage image = paint();
    EXPECT_NE(PixelAt(image, 210, 100), *wxWHITE); // the track beyond the knob
    EXPECT_EQ(PixelAt(image, 176, 115), *wxWHITE); // no slider knob
    EXPECT_EQ(PixelAt(image, 116, 110), *wxWHITE); // no spine
    EXPECT_EQ(PixelAt(image, 100, 100), *wxWHITE); // the crosshair leaves the centre clear
    point->OnLeftUp({176, 100}, View(0), window, false);

    // A slider: only its row, down to which the spine runs.
    Press(point, {176, 130});
    image = paint();
    EXPECT_NE(PixelAt(image, 176, 130), *wxWHITE);
    EXPECT_EQ(PixelAt(image, 176, 115), *wxWHITE);
    EXPECT_NE(PixelAt(image, 116, 125), *wxWHITE);
    EXPECT_EQ(PixelAt(image, 116, 140), *wxWHITE);
}

// The size ring, drawn while the marker or the size knob is held, follows each step of the drag.
TEST_F(ControlPointTest, TheRingFollowsTheDraggedPoint)
{
    struct Case
    {
        const char* name;
        ControlPointPart pressed;
        int ringShift; // of the ring's left edge after a step 30 pixels right
    } cases[] = {
        {"marker", PartMarker, 30},
        {"size knob", PartSizeKnob, -300}, // 30 / 88 of the largest size, 880, added to the radius
    };
    const wxPoint centre(500, 350);
    for (const Case& c : cases)
    {
        PreviewChildGenericControlPoint* point = MakePoint(centre, false);
        point->SetSize(40);
        point->Select(true);
        auto ringLeftEdge = [&]
        {
            const wxImage image = PaintToImage(
                wxSize(1000, 700),
                [&](wxDC& dc) { point->Draw(dc, wxRect(0, 0, 1000, 700), view, false, false, true); },
                *wxWHITE);
            for (int x = 0; x < 1000; ++x)
                if (PixelAt(image, x, 350) != *wxWHITE)
                    return x;
            return -1;
        };
        const int pressX =
            c.pressed == PartMarker ? centre.x : point->KnobCentreX(PartSizeKnob, centre, view);
        Press(point, {pressX, centre.y});
        const int before = ringLeftEdge();
        EXPECT_NEAR(before, centre.x - 40, 2) << c.name;
        point->OnDrag({pressX + 30, centre.y}, View(0), window);
        EXPECT_NEAR(ringLeftEdge(), before + c.ringShift, 1) << c.name;
        point->OnLeftUp({pressX + 30, centre.y}, View(0), window, false);
        delete point;
    }
}
