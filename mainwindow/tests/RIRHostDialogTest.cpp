// The main window built over a real image, the engine's filter in a real registry and the store.
#include <functional>

#include <wx/app.h>

#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/windows/MessageDialog.h"

namespace
{

TEST_F(RIRHostDialogTest, ImageCountSetsOkAndNavigation)
{
    // Each row pairs an image count with the expected OK label, its enabled state and whether
    // buttons 2032 and 2033 show. For example, count 3 gives "Save 3" with both buttons shown, and
    // count 0 gives a disabled "Save".
    struct Case
    {
        int count;
        const char* okLabel;
        bool okEnabled;
        bool navigation;
    };
    // The image is opened once, and each pass builds a new window over it with that case's count.
    OpenImage();
    for (const Case& c :
         {Case{0, "Save", false, false}, Case{1, "Save", true, false}, Case{3, "Save 3", true, true}})
    {
        // Tags any failure with the count of its case, since all three cases share one test body.
        SCOPED_TRACE(c.count);
        Build(c.count, registry.get());
        // ASSERT stops the case before the following lines dereference a null button.
        ASSERT_NE(Button(wxID_OK), nullptr);
        EXPECT_EQ(Button(wxID_OK)->GetLabel(), c.okLabel);
        EXPECT_EQ(Button(wxID_OK)->IsEnabled(), c.okEnabled);
        ASSERT_NE(Button(2032), nullptr);
        EXPECT_EQ(Button(2032)->IsShown(), c.navigation);
        EXPECT_EQ(Button(2033)->IsShown(), c.navigation);
        // The enabled states are checked only when the pair is shown: with three images the first
        // is disabled and the second enabled.
        if (c.navigation)
        {
            EXPECT_FALSE(Button(2032)->IsEnabled());
            EXPECT_TRUE(Button(2033)->IsEnabled());
        }
        // The brush is switched off by the host's default.
        EXPECT_EQ(Button(5102), nullptr);
        // Deleting and nulling the window each pass lets the next Build create a fresh one for the
        // next count.
        delete window;
        window = nullptr;
    }
}

TEST_F(RIRHostDialogTest, WindowKeepsItsMinimumSize)
{
    OpenImage();
    Build(1, registry.get());
    // Asking for 640 x 480 leaves the window at least 800 x 600.
    window->SetSize(640, 480);
    EXPECT_GE(window->GetSize().x, 800);
    EXPECT_GE(window->GetSize().y, 600);
    EXPECT_NE(window->GetPreview(), nullptr);
    EXPECT_NE(TestView(window).GetNavigator(), nullptr);
    EXPECT_TRUE(window->GetIcon().IsOk());
}

TEST_F(RIRHostDialogTest, StoredPointsComeBackOnTheImageWithMutedRowsHidden)
{
    OpenImage();
    // Three handles are written to the store before Build, so the window has to load them as
    // on-image points.
    store.SetInt("qor::Pinx.HandleCount", 3);
    for (int k = 0; k < 3; ++k)
    {
        // Brightness 10 * k, size 25 %.
        store.SetHandle(wxString::Format("qor::Pinx.Handle[%d]", k),
                        PinxHandle{3 + k / 2, 1, 20 * k, 10, 25.0f, 0, 0, 10.0f * k, 0, 0, 0, 0, 0, 0, 0});
        // Structure 0.5 * k is read back below as value 3 of each point.
        store.SetDouble(wxString::Format("qor::Pinx.Handle[%d].Structure", k), 0.5 * k);
    }
    // Only handle 2 gets ParentCP 0, so it alone is expected to be expanded with group id 0; the
    // others show group id -1.
    store.SetInt("qor::Pinx.Handle[2].ParentCP", 0);
    // MuteHue 0 and MuteRed 1 are set together, and each point is expected to hide exactly one
    // row.
    store.SetInt("qor::Pinx.MuteHue", 0);
    store.SetInt("qor::Pinx.MuteRed", 1);
    Build(1, registry.get());

    PreviewChildObjectList* points = TestView(window).GetObjectList(0);
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->GetCount(), 3u);
    int id = 0;
    // Points are expected in store order, so the counter id is each point's id; the third point,
    // for instance, has value 0 of 20 and value 3 of 1.0.
    for (PreviewChildObject* object : *points)
    {
        SCOPED_TRACE(id);
        auto* point = dynamic_cast<PreviewChildGenericControlPoint*>(object);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->GetId(), id);
        EXPECT_EQ(point->CountHidden(), 1); // hue only
        // A stored size of 25.0f shows as a relative size of 0.25.
        EXPECT_DOUBLE_EQ(point->GetRelativeSize(), 0.25);
        EXPECT_DOUBLE_EQ(point->GetValue(0), 10.0 * id);
        EXPECT_DOUBLE_EQ(point->GetValue(3), 0.5 * id);
        EXPECT_EQ(point->IsExpanded(), id == 2);
        EXPECT_EQ(point->GetGroupId(), id == 2 ? 0 : -1);
        wxString type;
        // Building also writes a type string for every handle into the store.
        EXPECT_TRUE(store.GetString(wxString::Format("qor::Pinx.Handle[%d].type", id), &type));
        EXPECT_EQ(type, "bv.orrery");
        ++id;
    }

    // The points are attached: a notified write reaches them.
    auto* first = dynamic_cast<PreviewChildGenericControlPoint*>(*points->begin());
    // The trailing true asks for notification, and the attached point picks up 7.0 without a
    // rebuild.
    store.SetDouble("qor::Pinx.Handle[0].Structure", 7.0, true);
    EXPECT_DOUBLE_EQ(first->GetValue(3), 7.0);
}

TEST_F(RIRHostDialogTest, StateIsSavedAndRestoredByTheNextWindow)
{
    OpenImage();
    Build(1, registry.get());
    EXPECT_FALSE(window->GetPreview()->Painter().GetTitle().empty()); // the file name of the open image
    for (const auto& image : host.Images())
        EXPECT_NE(image->settingsBlock, nullptr);
    window->SetSize(1000, 700);
    const wxSize saved = window->GetSize();
    // The state goes to the global wxConfigBase, where the ShowLoupe entry proves the write.
    TestView(window).SaveWindowState();
    EXPECT_TRUE(wxConfigBase::Get()->HasEntry("ShowLoupe"));
    delete window;
    window = nullptr;

    // A second window over the same image must come back at the size saved above.
    Build(1, registry.get());
    EXPECT_EQ(window->GetSize(), saved);
}

TEST_F(RIRHostDialogTest, FitZoomStartsTheNavigatorAsLoupe)
{
    OpenImage();
    for (const int zoom : {1, 0})
    {
        SCOPED_TRACE(zoom);
        // Zoom is written before each Build so the new window reads it: 1 starts the navigator as
        // a loupe, 0 does not.
        wxConfigBase::Get()->Write("Zoom", zoom);
        Build(1, registry.get());
        EXPECT_EQ(TestView(window).GetNavigator()->IsLoupe(), zoom == 1);
        delete window;
        window = nullptr;
    }
}

// Start-up passes no registry when the built-in filters failed: the user is told, and only Cancel
// is offered.
TEST_F(RIRHostDialogTest, WithoutFiltersTheErrorIsShownAndOnlyCancelOffered)
{
    int shown = 0;
    // Build blocks in the modal error dialog, so this queued lambda closes every modal message
    // dialog it finds and counts them in shown.
    wxTheApp->CallAfter(
        [&shown]
        {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<MessageDialog*>(top); dialog != nullptr && dialog->IsModal())
                {
                    ++shown;
                    dialog->EndModal(wxID_OK);
                }
        });
    Build(1, nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(window->HasFilter());
    EXPECT_EQ(Button(wxID_OK), nullptr);
    EXPECT_NE(Button(wxID_CANCEL), nullptr);
    TestView(window).InvalidatePreviews(true);
    TestView(window).SaveWindowState();
    // Nothing to show or store, and nothing fails; there are no points to reach.
    TestView(window).ApplyImageSettings(0);
    // Without a filter, the points, edits and routing parts all stay null.
    EXPECT_EQ(TestView(window).Points(), nullptr);
    EXPECT_EQ(TestView(window).Edits(), nullptr);
    EXPECT_EQ(TestView(window).Routing(), nullptr);
}
} // namespace
