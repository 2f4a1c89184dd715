// Dialog buttons and the dialog button row in real windows.

#include "widgets/controls/DialogButton.h"
#include "widgets/controls/DialogButtonPanel.h"

#include <functional>

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "widgets/controls/CheckBox.h"
#include "widgets/tests/MouseScript.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{

namespace K = DialogButtonKind;

// OK, Cancel, Yes, No and Help get their wx standard ids, and every other kind gets 1000 plus the
// kind. That is why the tests look up Brush, CheckBox or Previous as 1000 + K::kind. Fixed labels
// keep text widths the same from run to run.
DialogButtonSpecMap Specs(std::initializer_list<int> kinds)
{
    DialogButtonSpecMap specs;
    const auto id = [](int kind)
    {
        switch (kind)
        {
        case K::OK:
            return int(wxID_OK);
        case K::Cancel:
            return int(wxID_CANCEL);
        case K::Yes:
            return int(wxID_YES);
        case K::No:
            return int(wxID_NO);
        case K::Help:
            return int(wxID_HELP);
        default:
            return 1000 + kind;
        }
    };
    const auto label = [](int kind)
    {
        switch (kind)
        {
        case K::OK:
            return "OK";
        case K::Cancel:
            return "Cancel";
        case K::Yes:
            return "Yes";
        case K::No:
            return "No";
        case K::Help:
            return "Help";
        case K::Brush:
            return "Brush";
        case K::CheckBox:
            return "Do not show again";
        case K::ImageNumber:
            return "3 / 12";
        case K::Previous:
            return "Previous";
        default:
            // Any kind not listed above, Next among them, is labelled "Next".
            return "Next";
        }
    };
    for (int kind : kinds)
        specs[kind] = DialogButtonSpec{kind, id(kind), label(kind), "", true};
    return specs;
}

class DialogButtonTest : public GuiTest
{
protected:
    // A row at the bottom of the frame, laid out at the frame's width.
    DialogButtonPanel* Row(const DialogButtonSpecMap& specs, int flags)
    {
        // The stretch spacer above pushes the row to the bottom, and wxEXPAND gives it the frame's
        // full width. SetSizer deletes any earlier sizer of the frame.
        auto* row = new DialogButtonPanel(frame, specs, flags);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->AddStretchSpacer();
        sizer->Add(row, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        return row;
    }

    // Returns the child's rect in row coordinates. FindWindow gives null for an absent id, so only
    // ids the row holds are passed here.
    static wxRect At(wxWindow* row, int id) { return row->FindWindow(id)->GetRect(); }
};

TEST_F(DialogButtonTest, OkIsHighlightedAndBold)
{
    auto* ok = new DialogButton(frame, wxID_OK, "OK", "");
    // Cancel reuses OK's label, so any width difference comes only from OK's bold highlighted
    // look. Both buttons are 28 pixels tall.
    auto* cancel = new DialogButton(frame, wxID_CANCEL, "OK", "");
    EXPECT_EQ(ok->GetVisualState(), ButtonVisualState::HighlightedNormal);
    EXPECT_EQ(cancel->GetVisualState(), ButtonVisualState::Normal);
    EXPECT_GT(ok->GetBestSize().x, cancel->GetBestSize().x) << "the same label, bold";
    EXPECT_EQ(ok->GetBestSize().y, 28);
}

TEST_F(DialogButtonTest, LabelColourFollowsTheLookUntilTheOwnerSetsOne)
{
    auto* button = new DialogButton(frame, wxID_CANCEL, "Cancel", "tip");
    // Sized to its best size, so the painted image's middle rows hold the label.
    button->SetSize(button->GetBestSize());
    const auto labelColour = [&]
    {
        const wxImage painted = PaintControl(*button);
        // The most saturated-away-from-skin pixel: the brightest one in the label's middle row.
        wxColour brightest(0, 0, 0);
        // Scans columns 10 pixels in from each side and rows 8 to 19, ranking pixels by red plus
        // green alone.
        for (int x = 10; x < painted.GetWidth() - 10; ++x)
            for (int y = 8; y < 20; ++y)
                if (painted.GetRed(x, y) + painted.GetGreen(x, y) > brightest.Red() + brightest.Green())
                    brightest = PixelAt(painted, x, y);
        return brightest;
    };
    // An enabled label is grey 163, hover leaves it alone, and a disabled label is grey 100.
    EXPECT_EQ(labelColour(), wxColour(163, 163, 163));
    SendMouse(button, wxEVT_MOTION, wxPoint(5, 5));
    EXPECT_EQ(labelColour(), wxColour(163, 163, 163)) << "hover keeps the colour";
    button->Disable();
    EXPECT_EQ(labelColour(), wxColour(100, 100, 100));
    button->Enable();
    EXPECT_EQ(labelColour(), wxColour(163, 163, 163));
    // Setting the colour already shown returns false and does not pin it, so disabling still greys
    // the label. A different colour returns true and then stays even while disabled.
    EXPECT_FALSE(button->SetForegroundColour(wxColour(163, 163, 163)));
    button->Disable();
    EXPECT_EQ(labelColour(), wxColour(100, 100, 100)) << "an unchanged colour does not fix it";
    EXPECT_TRUE(button->SetForegroundColour(*wxRED));
    button->Enable();
    button->Disable();
    EXPECT_EQ(labelColour(), *wxRED);
}

TEST_F(DialogButtonTest, NewLabelKeepsTheBestSize)
{
    auto* button = new DialogButton(frame, wxID_CANCEL, "No", "");
    const wxSize best = button->GetBestSize();
    // The best size stays the one measured for "No", so a longer label does not widen the button,
    // though the label itself changes.
    button->SetLabel("A much longer label");
    EXPECT_EQ(button->GetBestSize(), best);
    EXPECT_EQ(button->GetLabel(), "A much longer label");
}

TEST_F(DialogButtonTest, ReturnOnOkClicksOnceAndPassesOnElsewhere)
{
    auto* ok = new DialogButton(frame, wxID_OK, "OK", "");
    auto* cancel = new DialogButton(frame, wxID_CANCEL, "Cancel", "");
    std::vector<int> clicks;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { clicks.push_back(event.GetId()); });
    // Return and keypad Enter on OK each give one wxID_OK click and SendKey reports true. A
    // letter, or Return on Cancel, gives no click and false.
    EXPECT_TRUE(SendKey(ok, wxEVT_KEY_DOWN, WXK_RETURN));
    EXPECT_TRUE(SendKey(ok, wxEVT_KEY_DOWN, WXK_NUMPAD_ENTER));
    EXPECT_FALSE(SendKey(ok, wxEVT_KEY_DOWN, 'A'));
    EXPECT_FALSE(SendKey(cancel, wxEVT_KEY_DOWN, WXK_RETURN));
    EXPECT_EQ(clicks, (std::vector<int>{wxID_OK, wxID_OK}));
}

struct RowCase
{
    const char* name;
    std::vector<int> kinds;
    int flags;
    // Gets the row and its laid-out width, so right-edge checks need no frame size.
    std::function<void(wxWindow* row, int width)> check;
};

TEST_F(DialogButtonTest, RowLayouts)
{
    const auto best = [](wxWindow* row, int id) { return row->FindWindow(id)->GetBestSize().x; };
    const RowCase cases[] = {
        {"OK and Cancel, compact",
         {K::OK, K::Cancel},
         DialogButtonPanel::Compact,
         [&](wxWindow* row, int width)
         {
             // The compact row is 34 high, with 28-high buttons at y 3. OK ends 5 pixels from the
             // right and Cancel touches its left edge. Both take the wider best width, and no
             // separator is made.
             const wxRect ok = At(row, wxID_OK), cancel = At(row, wxID_CANCEL);
             EXPECT_EQ(row->GetSize().y, 34);
             EXPECT_EQ(ok.GetRight(), width - 5);
             EXPECT_EQ(cancel.GetRight() + 1, ok.x) << "Cancel's border is on its left, OK's on its right";
             EXPECT_EQ(ok.width, cancel.width);
             EXPECT_EQ(ok.width, std::max(best(row, wxID_OK), best(row, wxID_CANCEL)));
             EXPECT_EQ(ok.y, 3);
             EXPECT_EQ(ok.height, 28);
             EXPECT_EQ(row->FindWindowByName("separator", row), nullptr);
         }},
        {"the main window's row",
         {K::Help, K::Brush, K::Cancel, K::OK},
         0,
         [&](wxWindow* row, int width)
         {
             // Without Compact the row is 39 high, with buttons at y 5. Help keeps its best width
             // at x 4, while Brush, Cancel and OK share one width. The 2-pixel separator sits 6
             // pixels after Brush (4 plus 2) and 6 before Cancel (2 plus 4).
             const wxRect help = At(row, wxID_HELP), brush = At(row, 1000 + K::Brush),
                          cancel = At(row, wxID_CANCEL), ok = At(row, wxID_OK);
             const wxRect separator = row->FindWindowByName("separator", row)->GetRect();
             EXPECT_EQ(row->GetSize().y, 39);
             EXPECT_EQ(help.x, 4);
             EXPECT_EQ(help.width, best(row, wxID_HELP));
             EXPECT_EQ(brush.width, ok.width);
             EXPECT_EQ(cancel.width, ok.width);
             EXPECT_EQ(brush.GetRight() + 1 + 4 + 2, separator.x);
             EXPECT_EQ(separator.width, 2);
             EXPECT_EQ(separator.GetRight() + 1 + 2 + 4, cancel.x);
             EXPECT_EQ(ok.GetRight(), width - 5);
             EXPECT_EQ(ok.y, 5);
             EXPECT_EQ(ok.height, 28);
         }},
        {"Yes, No and Cancel",
         {K::Yes, K::No, K::Cancel},
         DialogButtonPanel::Compact,
         [&](wxWindow* row, int width)
         {
             // Yes and No share the widest best width of all three, but Cancel keeps its own and
             // sits to their left. No ends the row, and Yes is the highlighted button.
             const wxRect yes = At(row, wxID_YES), no = At(row, wxID_NO), cancel = At(row, wxID_CANCEL);
             EXPECT_EQ(yes.width, no.width);
             EXPECT_EQ(yes.width,
                       std::max({best(row, wxID_YES), best(row, wxID_NO), best(row, wxID_CANCEL)}));
             EXPECT_EQ(cancel.width, best(row, wxID_CANCEL));
             EXPECT_LT(cancel.x, yes.x);
             EXPECT_EQ(no.GetRight(), width - 5);
             auto* yesButton = static_cast<DialogButton*>(row->FindWindow(wxID_YES));
             EXPECT_TRUE(yesButton->IsHighlighted());
         }},
        {"check box",
         {K::CheckBox, K::OK},
         DialogButtonPanel::Compact,
         [&](wxWindow* row, int)
         {
             // The check box starts at x 11 and is centred on the 34-pixel row.
             const wxRect box = At(row, 1000 + K::CheckBox);
             EXPECT_EQ(box.x, 11);
             EXPECT_EQ(box.y + box.height / 2, 34 / 2);
         }},
        {"navigation",
         {K::Previous, K::ImageNumber, K::Next, K::OK},
         0,
         [&](wxWindow* row, int)
         {
             const wxRect previous = At(row, 1000 + K::Previous), next = At(row, 1000 + K::Next);
             wxClientDC dc(row);
             dc.SetFont(row->GetFont());
             // Previous and Next are 4 pixels plus the "3 / 12" width plus 4 apart. For example, a
             // 30-pixel text leaves a 38-pixel gap between them.
             const int gap = dc.GetTextExtent("3 / 12").x + 4;
             EXPECT_EQ(previous.GetRight() + 1 + 4 + gap, next.x);
             EXPECT_EQ(previous.y + previous.height / 2, 39 / 2);
         }},
    };
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogButtonSpecMap specs;
        // Each kind is built alone and merged in, leaving one spec per kind.
        for (int kind : c.kinds)
            specs.merge(Specs({kind}));
        DialogButtonPanel* row = Row(specs, c.flags);
        c.check(row, row->GetSize().x);
        // Dropping and deleting the frame's sizer before destroying the row lets the next case's
        // Row call start from an empty frame.
        frame->SetSizer(nullptr);
        row->Destroy();
    }
}

TEST_F(DialogButtonTest, TickedBoxTurnsOkAndYesIntoYesToAll)
{
    for (int kind : {K::OK, K::Yes})
    {
        // Each kind gets its own dialog, destroyed at the end of the pass, so the recorded ids
        // come from one button.
        auto* dialog = new wxDialog(frame, wxID_ANY, "row");
        std::vector<int> reached;
        dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { reached.push_back(event.GetId()); });
        DialogButtonSpecMap specs = Specs({kind, K::CheckBox});
        auto* row = new DialogButtonPanel(dialog, specs, DialogButtonPanel::Compact);
        dialog->SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
        dialog->GetSizer()->Add(row, 0, wxEXPAND);
        // The sizer was empty at SetSizerAndFit, so Fit runs again once the row is in.
        dialog->Fit();
        dialog->Show();
        const int id = kind == K::OK ? wxID_OK : wxID_YES;
        wxWindow* button = row->FindWindow(id);
        EXPECT_EQ(dialog->GetDefaultItem(), button);
        // The first click, with the box clear, sends the button's own id. After the tick the same
        // click arrives as wxID_YESTOALL.
        Play(button, {{Pointer::Down}, {Pointer::Up}});
        static_cast<CheckBox*>(row->FindWindow(1000 + K::CheckBox))->SetValue(true);
        Play(button, {{Pointer::Down}, {Pointer::Up}});
        EXPECT_EQ(reached, (std::vector<int>{id, wxID_YESTOALL}));
        dialog->Destroy();
    }
}

TEST_F(DialogButtonTest, NavigationAndButtonsByIdLeaveUnknownsAlone)
{
    DialogButtonPanel* row = Row(Specs({K::Previous, K::ImageNumber, K::Next, K::OK, K::Brush}), 0);
    wxWindow* previous = row->FindWindow(1000 + K::Previous);
    // With Previous set to false the button is disabled; ShowNavigation then hides it and shows it
    // again.
    row->SetNavigationState(false, true, "4 / 12");
    EXPECT_FALSE(previous->IsEnabled());
    row->ShowNavigation(false);
    EXPECT_FALSE(previous->IsShown());
    row->ShowNavigation(true);
    EXPECT_TRUE(previous->IsShown());
    // SetButton sets the label and enabled state by id, for standard and custom ids alike.
    row->SetButton(wxID_OK, "Save", "Saves", false);
    EXPECT_EQ(row->FindWindow(wxID_OK)->GetLabel(), "Save");
    EXPECT_FALSE(row->FindWindow(wxID_OK)->IsEnabled());
    row->SetButton(1000 + K::Previous, "Back", "", true);
    EXPECT_EQ(previous->GetLabel(), "Back");
    // An id the row lacks is ignored by both calls.
    row->SetButton(4242, "x", "y", true);
    row->EnableButton(4242, false);
    row->EnableButton(wxID_OK, true);
    EXPECT_TRUE(row->FindWindow(wxID_OK)->IsEnabled());

    // Previous without Next: the navigation calls do nothing.
    frame->SetSizer(nullptr);
    row->Destroy();
    DialogButtonPanel* half = Row(Specs({K::Previous, K::OK}), 0);
    half->ShowNavigation(false);
    EXPECT_TRUE(half->FindWindow(1000 + K::Previous)->IsShown());
}

TEST_F(DialogButtonTest, ImageNumberIsDrawnInTheGap)
{
    DialogButtonPanel* row = Row(Specs({K::Previous, K::ImageNumber, K::Next}), 0);
    const wxRect previous = At(row, 1000 + K::Previous), next = At(row, 1000 + K::Next);
    const auto textPixels = [&]
    {
        const wxImage painted = PaintControl(*row);
        int count = 0;
        // Counts pixels of exactly grey 152 in the strip between Previous and Next, across the
        // row's 39 rows.
        for (int x = previous.GetRight() + 1; x < next.x; ++x)
            for (int y = 0; y < 39; ++y)
                count += PixelAt(painted, x, y) == wxColour(152, 152, 152);
        return count;
    };
    EXPECT_GT(textPixels(), 0);
    row->ShowNavigation(false);
    // Hiding navigation also stops the number being drawn.
    EXPECT_EQ(textPixels(), 0);
}

} // namespace
