// The control-point column on a real window: its routed controls and their names, the bound
// toolbar buttons, the saved section states, the levels-and-curves section loaded from the store,
// and its life as a listener of the object list.

#include "cppanels/RIRHostFilterControlPointArea.h"

#include <functional>

#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "cppanels/tests/PanelTest.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/IconicComboBox.h"
#include "widgets/containers/Twirler.h"
#include "widgets/controls/BigIconicButton.h"
#include "widgets/controls/IconicColourButton.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/curves/LevelAndCurvesControl.h"

namespace
{

// Prefix shared by every levels-and-curves key in the store.
const wxString P = "qor::Pinx.LevelsAndCurves.";

class ColumnTest : public PanelTest
{
protected:
    // With no list, the column is built without an object list. Every column here gets the
    // fixture's store, sink, handler and name map.
    RIRHostFilterControlPointArea* Make(PreviewChildObjectList* list = nullptr)
    {
        auto* column = new RIRHostFilterControlPointArea(frame, -1, "qor::Pinx", &store, list, &sink,
                                                         Handler(), &names, "ControlPointArea");
        column->SetSize(300, 900);
        return column;
    }

    // Filled by the column with window id to routed name; the tests read it back.
    ControlIdNames names;
};

TEST_F(ColumnTest, EntersEveryRoutedControlUnderItsName)
{
    RIRHostFilterControlPointArea* column = Make();
    const std::pair<wxWindow*, const char*> expected[] = {
        {column->GetAddButton(), "qor::Pinx.BtnAddOrreryCP"},
        {column->GetGroupButton(), "qor::Pinx.BtnGroupCP"},
        {column->GetUngroupButton(), "qor::Pinx.BtnUnGroupCP"},
        {column->GetDetailsDisplay(), "qor::Pinx.Detailsdisplay"},
        {column->GetControlPointList(), "qor::Pinx.Inking"},
        {column->GetDuplicateButton(), "qor::Pinx.BtnDuplicateControlPoints"},
        {column->GetDeleteButton(), "qor::Pinx.BtnDeleteControlPoint"},
        {column->GetCurvesControl(), "qor::Pinx.LevelsAndCurves"},
    };
    // Each of the eight routed controls must be entered under its exact store name.
    for (const auto& [window, name] : expected)
        EXPECT_EQ(names[window->GetId()], name);
    // And the details display's colour, eyedropper and reset buttons.
    EXPECT_EQ(names.size(), 8u + 3u);

    // Clicks reach the sink with the button's id.
    SendMouse(column->GetAddButton(), wxEVT_LEFT_DOWN, wxPoint(5, 5));
    // The add button reports on press-and-release as one routed event whose text is
    // "controlpoint".
    SendMouse(column->GetAddButton(), wxEVT_LEFT_UP, wxPoint(5, 5));
    ASSERT_EQ(sink.routed.size(), 1u);
    EXPECT_EQ(sink.routed[0].id, column->GetAddButton()->GetId());
    EXPECT_EQ(sink.routed[0].text, "controlpoint");

    // Every kind of event each routed control sends reaches the sink exactly once.
    CPDetailsdisplay* display = column->GetDetailsDisplay();
    // The details display sends three kinds of event through one id. Exactly one delivery per kind
    // shows no route is bound twice.
    const std::pair<wxWindow*, wxEventType> sent[] = {
        {column->GetGroupButton(), wxEVT_BUTTON},
        {column->GetUngroupButton(), wxEVT_BUTTON},
        {display, wxEVT_BUTTON},
        {display, wxEVT_CHECKBOX},
        {display, wxEVT_SLIDER},
        {display->GetColourButton(), wxEVT_BUTTON},
        {column->GetControlPointList(), wxEVT_CHECKBOX},
        {column->GetControlPointList(), wxEVT_COMMAND_ENTER},
        {column->GetDuplicateButton(), wxEVT_BUTTON},
        {column->GetDeleteButton(), wxEVT_BUTTON},
        {column->GetCurvesControl(), wxEVT_COMMAND_ENTER},
    };
    // The sink is cleared before each send, so a miss or a double delivery of that one event fails
    // the ASSERT.
    for (const auto& [window, type] : sent)
    {
        sink.routed.clear();
        wxCommandEvent event(type, window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(sink.routed.size(), 1u) << names[window->GetId()];
        EXPECT_EQ(sink.routed[0].type, type);
        EXPECT_EQ(sink.routed[0].id, window->GetId());
    }
}

TEST_F(ColumnTest, WithoutASinkNothingIsRoutedAndTheButtonsStillHaveNames)
{
    // With no list, sink or handler, the add button is still named, but the list gets no name at
    // all.
    auto* column = new RIRHostFilterControlPointArea(frame, -1, "qor::Pinx", &store, nullptr, nullptr,
                                                     nullptr, &names, "ControlPointArea");
    EXPECT_EQ(names[column->GetAddButton()->GetId()], "qor::Pinx.BtnAddOrreryCP");
    EXPECT_EQ(names.count(column->GetControlPointList()->GetId()), 0u);
    SendMouse(column->GetAddButton(), wxEVT_LEFT_DOWN, wxPoint(5, 5));
    SendMouse(column->GetAddButton(), wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_TRUE(sink.routed.empty());
}

TEST_F(ColumnTest, StartsWithAnEmptyDisabledListAndBindsTheToolbarButtons)
{
    // Set before construction, so the ungroup button's value is read from the store when the
    // column is built.
    store.SetBool("qor::Pinx.BtnUnGroupCP", true);
    RIRHostFilterControlPointArea* column = Make();
    EXPECT_FALSE(column->GetControlPointList()->IsEnabled());
    EXPECT_EQ(column->GetControlPointList()->GetRowCount(), 0);
    EXPECT_FALSE(column->GetDuplicateButton()->IsEnabled());
    EXPECT_FALSE(column->GetDeleteButton()->IsEnabled());
    EXPECT_EQ(column->GetControlPointList()->GetName(), "ControlPointsListBox");

    bool value = true;
    // The group key is registered with false and bound to the group button.
    EXPECT_TRUE(store.GetBool("qor::Pinx.BtnGroupCP", &value));
    EXPECT_FALSE(value);
    EXPECT_EQ(store.GetControl("qor::Pinx.BtnGroupCP"), column->GetGroupButton());
    EXPECT_TRUE(column->GetUngroupButton()->GetValue());

    // A later store write with the third argument true reaches the bound button.
    store.SetBool("qor::Pinx.BtnGroupCP", true, true);
    EXPECT_TRUE(column->GetGroupButton()->GetValue());
}

TEST_F(ColumnTest, SectionStatesAreSavedAndRestored)
{
    RIRHostFilterControlPointArea* column = Make();
    // Defaults: list collapsed, curves expanded, extra sliders hidden.
    EXPECT_FALSE(column->GetListTwirler()->IsExpanded());
    EXPECT_TRUE(column->GetCurvesTwirler()->IsExpanded());
    EXPECT_FALSE(column->IsAllSlidersShown());

    column->ExpandControlPointList();
    column->GetDetailsDisplay()->SetAllSlidersShown(true);
    column->GetCurvesTwirler()->SetExpanded(false);
    // The states are saved, and the column built next reads them back.
    column->SavePanelState();
    column->Destroy();
    NewConfig();
    column = Make();
    EXPECT_TRUE(column->GetListTwirler()->IsExpanded());
    EXPECT_FALSE(column->GetCurvesTwirler()->IsExpanded());
    EXPECT_TRUE(column->IsAllSlidersShown());

    // Collapsing is saved too, not only expanding.
    column->GetListTwirler()->SetExpanded(false);
    column->SavePanelState();
    column->Destroy();
    NewConfig();
    EXPECT_FALSE(Make()->GetListTwirler()->IsExpanded());
}

TEST_F(ColumnTest, LevelsAndCurvesLoadFromTheStore)
{
    struct Case
    {
        const char* name;
        std::function<void(DynamicParameters&)> stored;
        int counts[4];
        std::vector<wxString> attached;
        std::vector<wxString> notAttached;
        size_t histogramChannels;
    };
    // Writes the count and, for each index below it, x = 0.1(i+1) and y = 0.05(i+1). std::max
    // means a negative count writes no points.
    const auto points = [](const char* channel, int count)
    {
        return [=](DynamicParameters& store)
        {
            store.SetInt(P + "Number_CP_" + channel, count);
            for (int i = 0; i < std::max(count, 0); ++i)
            {
                store.SetDouble(P + "CP_" + channel + wxString::Format("[%d]_x", i), 0.1 * (i + 1));
                store.SetDouble(P + "CP_" + channel + wxString::Format("[%d]_y", i), 0.05 * (i + 1));
            }
        };
    };
    // All four channel pointers share one array whose bin b holds b + 0.9.
    const auto histogram = [](int channels, int bins)
    {
        return [=](DynamicParameters& store)
        {
            std::vector<double> counts(256);
            for (int b = 0; b < 256; ++b)
                counts[b] = b + 0.9;
            HistogramValue value{
                channels, bins, {counts.data(), counts.data(), counts.data(), counts.data()}, nullptr};
            store.SetHistogram(P + "histogram", &value);
        };
    };
    // Per channel: count, gamma, and LO/HI x/y. That is 6 keys × 4 channels, plus the histogram
    // and the control's own key, 26 in all.
    std::vector<wxString> defaults;
    for (const char* channel : {"RGB", "R", "G", "B"})
    {
        defaults.push_back(P + "Number_CP_" + channel);
        defaults.push_back(P + "gamma_" + channel);
        for (const char* end : {"LO_", "HI_"})
            for (const char* axis : {"_x", "_y"})
                defaults.push_back(P + "CP_" + end + channel + axis);
    }
    defaults.push_back(P + "histogram");
    defaults.push_back("qor::Pinx.LevelsAndCurves");

    // A count of 12 fills only slots 0 to 9. A master count of 2 attaches only the x keys. A claim
    // of 6 channels or a negative bin count still leaves a histogram of at most 4 channels.
    const Case cases[] = {
        {"registered defaults", [](DynamicParameters&) {}, {0, 0, 0, 0}, defaults, {}, 3},
        {"red count 2",
         points("R", 2),
         {0, 2, 0, 0},
         {P + "CP_R[0]_x", P + "CP_R[0]_y", P + "CP_R[1]_x", P + "CP_R[1]_y"},
         {P + "CP_R[2]_x"},
         3},
        {"master count 2",
         points("RGB", 2),
         {2, 0, 0, 0},
         {P + "CP_RGB[0]_x", P + "CP_RGB[1]_x"},
         {P + "CP_RGB[0]_y", P + "CP_RGB[1]_y"},
         3},
        {"count 12 stays inside the ten slots",
         points("G", 12),
         {0, 0, 10, 0},
         {P + "CP_G[9]_y"},
         {P + "CP_G[10]_x"},
         3},
        {"negative count", points("B", -3), {0, 0, 0, 0}, {P + "Number_CP_B"}, {}, 3},
        {"histogram 4 x 256", histogram(4, 256), {0, 0, 0, 0}, {P + "histogram"}, {}, 4},
        {"histogram claiming 6 channels", histogram(6, 256), {0, 0, 0, 0}, {P + "histogram"}, {}, 4},
        {"histogram with a negative bin count", histogram(3, -5), {0, 0, 0, 0}, {P + "histogram"}, {}, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh store per case, so earlier cases' keys cannot leak in.
        DynamicParametersHostRIR fresh;
        RegisterHostParameters(&fresh);
        c.stored(fresh);
        // Each column adds its names, so the map is emptied first.
        names.clear();
        auto* column = new RIRHostFilterControlPointArea(frame, -1, "qor::Pinx", &fresh, nullptr, &sink,
                                                         Handler(), &names, "ControlPointArea");
        LevelAndCurvesControl* control = column->GetCurvesControl();
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(control->Model().Count(channel), c.counts[channel]) << channel;
        for (const wxString& name : c.attached)
            EXPECT_EQ(fresh.GetControl(name), control) << name;
        for (const wxString& name : c.notAttached)
            EXPECT_EQ(fresh.GetControl(name), nullptr) << name;
        EXPECT_EQ(fresh.GetIntValue("qor::Pinx.LevelsAndCurves"), 0);
        // Loading queues no notification.
        RunPendingEvents();
        EXPECT_TRUE(sink.routed.empty());

        // The test frees the count arrays GetHistogram filled in.
        HistogramValue stored{};
        ASSERT_TRUE(fresh.GetHistogram(P + "histogram", &stored));
        EXPECT_LE(stored.channels, 4);
        for (double* counts : stored.counts)
            delete[] counts;
        const CurvesHistograms& vectors = control->GetHistograms();
        EXPECT_LE(vectors.size(), 4u);
        size_t filled = 0;
        for (const std::vector<int32_t>& vector : vectors)
            filled += vector.empty() ? 0 : 1;
        // Only the 4 × 256 case checks contents: bin 10 held 10.9 and reads back as 10.
        if (c.histogramChannels == 4 && std::string(c.name) == "histogram 4 x 256")
        {
            ASSERT_EQ(filled, 4u);
            EXPECT_EQ(vectors[3].size(), 256u);
            EXPECT_EQ(vectors[3][10], 10);
        }
        // Pumping events after Destroy lets the column go before the next case builds one.
        column->Destroy();
        RunPendingEvents();
    }

    // The stored points themselves.
    DynamicParametersHostRIR fresh;
    RegisterHostParameters(&fresh);
    points("R", 2)(fresh);
    auto* column = new RIRHostFilterControlPointArea(frame, -1, "qor::Pinx", &fresh, nullptr, &sink,
                                                     Handler(), &names, "ControlPointArea");
    LevelsAndCurvesModel& model = column->GetCurvesControl()->Model();
    // Channel 1 is red; its point 1 was written with x 0.1 × 2 and y 0.05 × 2.
    EXPECT_FLOAT_EQ(model.Point(1, 1).x, 0.2f);
    EXPECT_FLOAT_EQ(model.Point(1, 1).y, 0.1f);
    // Green had no points stored, yet its high end is at y 1.0.
    EXPECT_FLOAT_EQ(model.High(2).y, 1.0f);
    column->Destroy();
}

TEST_F(ColumnTest, ChannelChoiceAndResetStayInsideTheColumn)
{
    RIRHostFilterControlPointArea* column = Make();
    LevelAndCurvesControl* control = column->GetCurvesControl();
    column->GetChannelComboBox()->SetSelection(3);
    // The channel follows the combo box only once its selection event is processed.
    wxCommandEvent chosen(wxEVT_COMBOBOX, RIRHostFilterControlPointArea::channelComboBoxId);
    column->GetChannelComboBox()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(control->GetChannel(), 3);
    column->ResetLevelsAndCurvesChannel();
    EXPECT_EQ(control->GetChannel(), 0);

    store.SetInt(P + "Number_CP_R", 1);
    control->Model().SetCount(1, 1);
    control->Model().Gamma(3) = 0.5f;
    const double high = store.GetDoubleValue(P + "CP_HI_G_x");
    // Reset changes the model alone: count 1 becomes 0 and gamma 0.5 becomes 0, while the store's
    // count and HI key stay as they were.
    wxCommandEvent reset(wxEVT_BUTTON, RIRHostFilterControlPointArea::resetCurvesId);
    column->FindWindow(RIRHostFilterControlPointArea::resetCurvesId)->GetEventHandler()->ProcessEvent(reset);
    EXPECT_EQ(control->Model().Count(1), 0);
    EXPECT_EQ(control->Model().Gamma(3), 0.0f);
    EXPECT_EQ(store.GetIntValue(P + "Number_CP_R"), 1);
    EXPECT_EQ(store.GetDoubleValue(P + "CP_HI_G_x"), high);
    // The one routed notice is queued, so it arrives only after pending events run.
    RunPendingEvents();
    ASSERT_EQ(sink.routed.size(), 1u);
    EXPECT_EQ(sink.routed[0].type, wxEVT_COMMAND_ENTER);
    EXPECT_EQ(sink.routed[0].id, control->GetId());
    EXPECT_EQ(sink.routed[0].text, "LevelsAndCurves");
    EXPECT_EQ(sink.routed[0].value, 0);
}

TEST_F(ColumnTest, ADestroyedColumnIsNoLongerCalledByItsList)
{
    PreviewChildObjectList list(0, "qor::Pinx");
    RIRHostFilterControlPointArea* column = Make(&list);
    // A plain delete rather than Destroy, so the column is gone before the list notifies.
    delete column;
    // Under AddressSanitizer a call into the destroyed column would stop here.
    list.NotifyValue(nullptr, "brightness", 1.0, 0);
}

} // namespace
