// Ctrl+Z takes back one user operation of the main window and Ctrl+Y repeats it, over real
// on-image points, the real store and the engine's filter.
#include <dlfcn.h>

#include <functional>

#include <wx/app.h>

#include "cppanels/CPDetailsdisplay.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "mainwindow/tests/PointCommandsTestSupport.h"
#include "preview/ControlPointLayout.h"
#include "widgets/controls/IconicColourButton.h"
#include "widgets/controls/Slider.h"

namespace
{
class UndoRedoTest;

struct UndoRow
{
    const char* name;
    std::vector<PointCommandsTest::StoredPoint> points;
    std::function<void(UndoRedoTest&)> prepare; // before the operation, not part of it
    std::function<void(UndoRedoTest&)> operate;
    // Parameters that show the operation when the points do not (their values may change
    // without history, as a user colour changes them through the filter).
    std::vector<const char*> watched;
    // When set, what undo leaves instead of the state before the operation; redo is not checked.
    std::function<void(UndoRedoTest&)> checkUndone;
    // Groups compared by their points, not their heads: deleting a head hands its group on.
    bool anyHead = false;
    // On an image wide enough that a selected point's sliders cover no other point.
    bool wide = false;
};

class UndoRedoTest : public PointCommandsTest, public ::testing::WithParamInterface<UndoRow>
{
public:
    using PointCommandsTest::DragOnCurve;
    RIRHostDialog& Window() { return *window; }
    DynamicParametersHostRIR& Store() { return store; }

    std::vector<std::string> State() const
    {
        const UndoRow& row = GetParam();
        if (row.watched.empty())
            return Snapshot(!row.anyHead);
        std::vector<std::string> lines;
        for (const char* name : row.watched)
        {
            double value = 0;
            std::int32_t integer = 0;
            const wxString full = wxString("qor::Pinx.") + name;
            if (store.GetInt(full, &integer))
                lines.push_back(std::string(name) + " " + std::to_string(integer));
            else if (store.GetDouble(full, &value))
                lines.push_back(std::string(name) + " " + std::to_string(value));
        }
        return lines;
    }

    void ActivateOnly(int id)
    {
        for (PreviewChildGenericControlPoint* point :
             TestView(window).Points()->GetControlPoints("qor::Pinx"))
            point->SetActiveState(point->GetId() == id);
    }

    CPDetailsdisplay* Details() { return TestView(window).GetControlPointArea()->GetDetailsDisplay(); }
    ::Preview* Preview() { return window->GetPreview(); }
    wxPoint MarkerOf(int id)
    {
        return Point(id)->ScreenPosition(Preview()->GetViewInfo(0)) + Preview()->GetImageArea().GetTopLeft();
    }
    // A press, two moves by step and the release, with the modifiers held from the first move.
    void DragOnPreview(const wxPoint& from, const wxPoint& step, int modifiers = wxMOD_NONE)
    {
        SendMouse(Preview(), wxEVT_MOTION, from);
        SendMouse(Preview(), wxEVT_LEFT_DOWN, from, true);
        SendMouse(Preview(), wxEVT_MOTION, from + step, true, modifiers);
        RunPendingEvents();
        SendMouse(Preview(), wxEVT_MOTION, from + step + step, true, modifiers);
        SendMouse(Preview(), wxEVT_LEFT_UP, from + step + step, false, modifiers);
        RunPendingEvents();
    }
    double GlobalContrast() { return store.GetDoubleValue("qor::Pinx.GlobalContrast"); }
    double pressed = 0;
    double released = 0;

    void AddWithTheTool()
    {
        ClickAdd();
        PressAndRelease(window->GetPreview(), OnImage());
    }

    // The toolkit's colour dialog is the desktop's own and runs the desktop's loop: a timer
    // answers it through its widget from inside that loop.
    void ChooseInColourDialog(const wxColour& colour)
    {
        colourAnswer = std::make_unique<ColourAnswer>();
        colourAnswer->colour = colour;
        colourAnswer->Start(50);
    }

private:
    // The desktop's dialog is no window of the toolkit's list: it is found among the desktop's.
    struct ColourAnswer : wxTimer
    {
        void Notify() override
        {
            struct List
            {
                void* data;
                List* next;
                List* previous;
            };
            struct Rgba
            {
                double red, green, blue, alpha;
            };
            const auto toplevels = Function<List* (*)()>("gtk_window_list_toplevels");
            const auto typeNamed = Function<unsigned long (*)(const char*)>("g_type_from_name");
            const auto isA = Function<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
            const auto freeList = Function<void (*)(List*)>("g_list_free");
            const auto selectionOf =
                Function<void* (*)(void*)>("gtk_color_selection_dialog_get_color_selection");
            const auto setRgba =
                Function<void (*)(void*, const Rgba*)>("gtk_color_selection_set_current_rgba");
            const auto respond = Function<void (*)(void*, int)>("gtk_dialog_response");
            constexpr int ResponseOk = -5;
            const unsigned long dialogType = typeNamed("GtkColorSelectionDialog");
            List* windows = toplevels();
            for (List* node = windows; node != nullptr; node = node->next)
                if (dialogType != 0 && isA(node->data, dialogType))
                {
                    // The colour on every tick, the answer on a later one, once the dialog's own
                    // loop runs.
                    const Rgba rgba{colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, 1.0};
                    setRgba(selectionOf(node->data), &rgba);
                    if (colourSet)
                    {
                        Stop();
                        respond(node->data, ResponseOk);
                    }
                    colourSet = true;
                    break;
                }
            freeList(windows);
        }
        template <class Pointer> static Pointer Function(const char* name)
        {
            return reinterpret_cast<Pointer>(dlsym(RTLD_DEFAULT, name));
        }
        wxColour colour;
        bool colourSet = false;
    };
    std::unique_ptr<ColourAnswer> colourAnswer;
};

const wxColour Chosen(200, 40, 90);

wxPoint TrackPoint(const Slider& slider, double fraction)
{
    const wxRect track = slider.GetSliderLayout().track;
    return {track.x + static_cast<int>(fraction * track.width), track.y + track.height / 2};
}

const UndoRow Rows[] = {
    {"GlobalContrastClick",
     {},
     nullptr,
     [](UndoRedoTest& t) { t.Details()->GetSlider(1, false)->SetValue(20, true, true); },
     {"GlobalContrast"},
     nullptr},
    // The press that moves the knob is a step of its own, the drag that follows another.
    {"SliderPressThenDrag",
     {},
     nullptr,
     [](UndoRedoTest& t)
     {
         Slider* contrast = t.Details()->GetSlider(1, false);
         SendMouse(contrast, wxEVT_LEFT_DOWN, TrackPoint(*contrast, 0.65), true);
         t.pressed = contrast->GetValue();
         SendMouse(contrast, wxEVT_MOTION, TrackPoint(*contrast, 0.75), true);
         SendMouse(contrast, wxEVT_MOTION, TrackPoint(*contrast, 0.85), true);
         SendMouse(contrast, wxEVT_LEFT_UP, TrackPoint(*contrast, 0.85));
         RunPendingEvents();
         t.released = contrast->GetValue();
     },
     {"GlobalContrast"},
     [](UndoRedoTest& t)
     {
         ASSERT_GT(t.pressed, 0.0);
         ASSERT_GT(t.released, t.pressed);
         EXPECT_EQ(t.GlobalContrast(), t.pressed);
         t.Run(RIRHostDialogId::Undo);
         EXPECT_EQ(t.GlobalContrast(), 0.0);
         t.Run(RIRHostDialogId::Redo);
         EXPECT_EQ(t.GlobalContrast(), t.pressed);
         t.Run(RIRHostDialogId::Redo);
         EXPECT_EQ(t.GlobalContrast(), t.released);
     }},
    {"CurveThirdMasterPoint",
     {},
     [](UndoRedoTest& t)
     {
         t.DragOnCurve({0.25f, 0.3f}, {0.25f, 0.35f});
         t.DragOnCurve({0.75f, 0.8f}, {0.75f, 0.85f});
     },
     [](UndoRedoTest& t) {
         t.DragOnCurve({0.5f, 0.55f}, {0.5f, 0.7f});
     },
     {"LevelsAndCurves.Number_CP_RGB", "LevelsAndCurves.CP_RGB[0]_x", "LevelsAndCurves.CP_RGB[0]_y",
      "LevelsAndCurves.CP_RGB[1]_x", "LevelsAndCurves.CP_RGB[1]_y", "LevelsAndCurves.CP_RGB[2]_x",
      "LevelsAndCurves.CP_RGB[2]_y"},
     nullptr},
    {"DragOfTwoSelectedPoints",
     {{60, 60}, {260, 60}},
     [](UndoRedoTest& t) {
         t.Select({0, 1});
     },
     [](UndoRedoTest& t) { t.DragOnPreview(t.MarkerOf(0), wxPoint(6, 4)); },
     {},
     nullptr,
     false,
     true},
    // Ctrl shows only the dragged point's mask while its size is dragged; the inking flags come back.
    {"ControlSizeDragUnderTheMask",
     {{60, 60}, {260, 60}},
     [](UndoRedoTest& t)
     {
         PinxHandle inked = t.Handle(0);
         inked.inking = 1;
         t.Store().SetHandle(UndoRedoTest::Name(0), inked);
         t.Select({1});
     },
     [](UndoRedoTest& t)
     {
         const PreviewViewInfo view = t.Preview()->GetViewInfo(0);
         const wxPoint marker = t.Point(1)->ScreenPosition(view);
         const wxPoint knob = wxPoint(t.Point(1)->KnobCentreX(PartSizeKnob, marker, view), marker.y) +
                              t.Preview()->GetImageArea().GetTopLeft();
         t.DragOnPreview(knob, wxPoint(8, 0), wxMOD_CONTROL);
     },
     {},
     nullptr,
     false,
     true},
    {"AddPoint", {{10, 10}}, nullptr, [](UndoRedoTest& t) { t.AddWithTheTool(); }, {}, nullptr},
    {"PastePoint",
     {{10, 10, -1, 12.0f, 34.0f, 56.0f, 40.0f}},
     [](UndoRedoTest& t)
     {
         t.Select({0});
         t.Run(RIRHostDialogId::CopyPoint);
         t.Run(RIRHostDialogId::PastePoint);
     },
     [](UndoRedoTest& t) { UndoRedoTest::PressAndRelease(t.Window().GetPreview(), t.OnImage()); },
     {},
     nullptr},
    {"DuplicateGroupMember",
     {{10, 10, 0, 5.0f}, {40, 40, 0, 5.0f}},
     // The member selected without its head leads the group, and so does its copy after it;
     // undo deletes that copy and the group goes back to the first point.
     [](UndoRedoTest& t) { t.Select({1}); },
     [](UndoRedoTest& t) { t.Run(RIRHostDialogId::Duplicate); },
     {},
     nullptr,
     true},
    {"DeletePointsOneAndThreeOfFour",
     {{10, 10, 0, 1.0f}, {20, 20, -1, 2.0f}, {30, 30, 0, 3.0f}, {40, 40, 0, 4.0f}},
     [](UndoRedoTest& t)
     {
         wxConfigBase::Get()->Write("ShowWarningDelCP", false);
         t.Select({1, 3});
     },
     [](UndoRedoTest& t) { t.ClickDelete(); },
     {},
     nullptr},
    {"DeleteTheHeadOfAGroup",
     {{10, 10, 0}, {20, 20, 0}, {30, 30, 0}},
     [](UndoRedoTest& t) { t.Select({0}); },
     [](UndoRedoTest& t) { t.ClickDelete(); },
     {},
     nullptr},
    {"GroupALonePointWithAMember",
     {{10, 10, -1, 50.0f, 10.0f}, {20, 20, 1, 1.0f}, {30, 30, 1, 1.0f}},
     [](UndoRedoTest& t)
     {
         t.Select({0, 2});
         t.ActivateOnly(0);
     },
     [](UndoRedoTest& t) { t.Run(RIRHostDialogId::Group); },
     {},
     nullptr},
    {"UngroupTheMiddleMember",
     {{10, 10, 0}, {20, 20, 0}, {30, 30, 0}},
     [](UndoRedoTest& t) { t.Select({1}); },
     [](UndoRedoTest& t) { t.Run(RIRHostDialogId::Ungroup); },
     {},
     nullptr},
    {"ColourDialogWithHueMuted",
     {{10, 10}},
     [](UndoRedoTest& t)
     {
         t.Store().SetInt("qor::Pinx.MuteHue", 0);
         t.Store().SetDouble("qor::Pinx.GlobalHue", 15.0);
         t.Select({0});
     },
     [](UndoRedoTest& t)
     {
         t.ChooseInColourDialog(Chosen);
         UndoRedoTest::Click(
             TestView(&t.Window()).GetControlPointArea()->GetDetailsDisplay()->GetColourButton());
     },
     // Muted hue on again with its global value 0 is the step; the colour goes to the filter.
     {"MuteHue", "GlobalHue"},
     nullptr},
    // Switching every effect is not recorded: undo takes back the operation before it.
    {"EffectToggleThenUndo",
     {{10, 10}},
     [](UndoRedoTest& t) { t.AddWithTheTool(); },
     [](UndoRedoTest& t) { t.Run(RIRHostDialogId::ToggleAllEffects); },
     {},
     [](UndoRedoTest& t)
     {
         EXPECT_EQ(t.HandleCount(), 1);
         EXPECT_EQ(t.PointCount(), 1u);
         EXPECT_EQ(t.Handle(0).effectActive, 0);
     }},
};

TEST_P(UndoRedoTest, UndoTakesBackOneOperationAndRedoRepeatsIt)
{
    const UndoRow& row = GetParam();
    BuildWith(row.points, row.wide ? Jpeg("wide.jpg", 600, 400) : std::string());
    if (row.prepare)
        row.prepare(*this);
    const std::vector<std::string> before = State();
    row.operate(*this);
    const std::vector<std::string> after = State();
    EXPECT_NE(after, before);

    Run(RIRHostDialogId::Undo);
    if (row.checkUndone)
    {
        row.checkUndone(*this);
        return;
    }
    EXPECT_EQ(State(), before);
    Run(RIRHostDialogId::Redo);
    EXPECT_EQ(State(), after);
}

INSTANTIATE_TEST_SUITE_P(Operations, UndoRedoTest, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<UndoRow>& info)
                         { return std::string(info.param.name); });

// A point that redo brings back takes over the links of the steps after it, so that on the image
// it follows them when they are redone too.
TEST_F(PointCommandsTest, APointBroughtBackFollowsTheStepsRedoneAfterIt)
{
    BuildWith({{10, 10, -1, 50.0f}});
    ClickAdd();
    PressAndRelease(window->GetPreview(), OnImage());
    Select({0, 1});
    for (PreviewChildGenericControlPoint* point : TestView(window).Points()->GetControlPoints("qor::Pinx"))
        point->SetActiveState(point->GetId() == 0);
    Run(RIRHostDialogId::Group);
    const std::vector<std::string> grouped = Snapshot();
    ASSERT_EQ(Point(1)->GetGroupId(), 0);
    for (const int command :
         {RIRHostDialogId::Undo, RIRHostDialogId::Undo, RIRHostDialogId::Redo, RIRHostDialogId::Redo})
        Run(command);
    EXPECT_EQ(Snapshot(), grouped);
    EXPECT_EQ(Point(1)->GetValue(0), 50.0);
}

// A point stored by an older run may carry its handle only; undoing its deletion still brings it
// back.
TEST_F(PointCommandsTest, APointStoredWithoutItsCompanionsComesBackAfterItsDeletionIsUndone)
{
    BuildWith({{10, 10, -1, 50.0f}, {40, 40}});
    for (const char* part : {"CPPos", "ImgSize", "Structure", "Shadow", "ParentCP"})
        store.Remove(Name(0, part));
    Select({0});
    ClickDelete();
    ASSERT_EQ(PointCount(), 1u);
    Run(RIRHostDialogId::Undo);
    ASSERT_EQ(PointCount(), 2u);
    EXPECT_EQ(Handle(0).brightness, 50.0f);
    EXPECT_EQ(Point(0)->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(Handle(1).x, 40);
}

TEST_F(PointCommandsTest, WithNothingToUndoTheWindowIsOnlyRefreshed)
{
    BuildWith({{10, 10}});
    const std::vector<std::string> before = Snapshot();
    Run(RIRHostDialogId::Undo);
    Run(RIRHostDialogId::Redo);
    EXPECT_EQ(Snapshot(), before);
}
} // namespace
