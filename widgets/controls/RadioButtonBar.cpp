/*
 * Draws a row of segments from shared skin pieces, with an end on each side and middles between,
 * each holding a centred icon, and turns mouse clicks into selections. RadioBarGeometry maps
 * indexes to pixel rects and points back to indexes. The bar tracks the selection, the hovered
 * segment and the pressed segment, and refreshes only segments whose look changes. A left press
 * captures the mouse, and the release selects only over the pressed segment through
 * SelectAndNotify.
 */
#include "widgets/controls/RadioButtonBar.h"

#include <wx/dcclient.h>

#include "widgets/containers/BackgroundColour.h"
#include "widgets/draw/SkinBitmaps.h"

#include "widgets/art/radio_left_hover_27x18.xpm"
#include "widgets/art/radio_left_normal_27x18.xpm"
#include "widgets/art/radio_left_selected_27x18.xpm"
#include "widgets/art/radio_left_selected_hover_27x18.xpm"
#include "widgets/art/radio_middle_hover_27x18.xpm"
#include "widgets/art/radio_middle_normal_27x18.xpm"
#include "widgets/art/radio_middle_selected_27x18.xpm"
#include "widgets/art/radio_middle_selected_hover_27x18.xpm"
#include "widgets/art/radio_right_hover_27x18.xpm"
#include "widgets/art/radio_right_normal_27x18.xpm"
#include "widgets/art/radio_right_selected_27x18.xpm"
#include "widgets/art/radio_right_selected_hover_27x18.xpm"

wxBEGIN_EVENT_TABLE(RadioButtonBar, wxControl) EVT_PAINT(RadioButtonBar::OnPaint)
    EVT_ERASE_BACKGROUND(RadioButtonBar::OnEraseBackground) EVT_MOUSE_EVENTS(RadioButtonBar::OnMouse)
        EVT_MOUSE_CAPTURE_LOST(RadioButtonBar::OnMouseCaptureLost) wxEND_EVENT_TABLE()

            using namespace RadioBarGeometry;

namespace
{

// Per look: 0 normal, 1 under the pointer, 2 selected, 3 selected or pressed under the pointer.
struct Skin
{
    wxBitmap left[4], middle[4], right[4];
};

const Skin& SharedSkin()
{
    // Built on first use and shared by every bar; the ends get alpha bitmaps, while the middles
    // are plain since they are drawn without a mask.
    static const Skin skin = []
    {
        Skin s;
        const char* const* pieces[3][4] = {
            {radio_left_normal_27x18_xpm, radio_left_hover_27x18_xpm, radio_left_selected_27x18_xpm,
             radio_left_selected_hover_27x18_xpm},
            {radio_middle_normal_27x18_xpm, radio_middle_hover_27x18_xpm, radio_middle_selected_27x18_xpm,
             radio_middle_selected_hover_27x18_xpm},
            {radio_right_normal_27x18_xpm, radio_right_hover_27x18_xpm, radio_right_selected_27x18_xpm,
             radio_right_selected_hover_27x18_xpm}};
        for (int look = 0; look < 4; ++look)
        {
            MakeAlphaBitmap(s.left[look], pieces[0][look], 1.0);
            s.middle[look] = wxBitmap(pieces[1][look]);
            MakeAlphaBitmap(s.right[look], pieces[2][look], 1.0);
        }
        return s;
    }();
    return skin;
}

} // namespace

wxSize RadioBarGeometry::BarSize(int count)
{
    // Three segments give 27 + 27 + 27 = 81 pixels, one gives 27 and none gives 0.
    return wxSize(std::max(leftWidth + (count - 2) * middleWidth + rightWidth, 0), height);
}

wxRect RadioBarGeometry::SegmentRect(int index, int count)
{
    const int x = index == 0 ? 0 : (index - 1) * middleWidth + leftWidth;
    // The first segment is checked first, so a one-segment bar uses the left end.
    const int width = index == 0 ? leftWidth : (index == count - 1 ? rightWidth : middleWidth);
    return wxRect(x, 0, width, height);
}

int RadioBarGeometry::SegmentAt(const wxPoint& point, int count)
{
    if (point.x < 0 || point.y < 0 || point.y >= height || count <= 0)
        return -1;
    // Each pass tests segment i against its right edge: with count 3 and x = 30, the pass passes
    // 27, then stops below 54 and answers 1.
    int boundary = leftWidth;
    for (int i = 0; i < count - 1; ++i)
    {
        if (point.x < boundary)
            return i;
        boundary += middleWidth;
    }
    // The last segment ends at boundary - middleWidth + rightWidth; x = 81 in a three-segment bar
    // is past it and gives -1.
    return point.x < boundary - middleWidth + rightWidth ? count - 1 : -1;
}

RadioButtonBar::RadioButtonBar(wxWindow* parent, wxWindowID id, int count, const wxBitmap* normalIcons,
                               const wxBitmap* selectedIcons, const wxArrayString& tooltips)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxDefaultValidator, "control"),
      count_(std::max(count, 0)), normalIcons_(normalIcons, normalIcons + count_),
      selectedIcons_(selectedIcons, selectedIcons + count_), tooltips_(tooltips)
{
    const wxSize size = BarSize(count_);
    SetInitialSize(size);
    // Minimum and maximum are the same, so sizers cannot stretch the bar.
    SetSizeHints(size, size);
}

RadioButtonBar::~RadioButtonBar()
{
    if (HasCapture())
        ReleaseMouse();
}

void RadioButtonBar::SetSelection(int index)
{
    if (index < 0 || index >= count_ || index == selection_)
        return;
    const int old = selection_;
    selection_ = index;
    // Only the old and the new selection are repainted.
    RefreshSegment(old);
    RefreshSegment(index);
}

void RadioButtonBar::SelectAndNotify(int index)
{
    SetSelection(index);
    // The event carries selection_, not index, so an ignored index reports the unchanged
    // selection.
    wxCommandEvent event(wxEVT_COMMAND_RADIOBOX_SELECTED, GetId());
    event.SetInt(selection_);
    GetEventHandler()->ProcessEvent(event);
}

void RadioButtonBar::SetValue(const wxString&, std::int32_t type, const void* value)
{
    // Values set through the interface also raise the selection event.
    if (type == ControlValueType::Int)
        SelectAndNotify(*static_cast<const std::int32_t*>(value));
}

bool RadioButtonBar::GetValue(const wxString&, std::int32_t type, void* value)
{
    if (type != ControlValueType::Int)
        return false;
    *static_cast<std::int32_t*>(value) = selection_;
    return true;
}

bool RadioButtonBar::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    // Only an actual switch to disabled during a press cancels it and repaints the pressed
    // segment.
    if (changed && !enable && pressed_)
    {
        if (HasCapture())
            ReleaseMouse();
        pressed_ = false;
        SetPressed(-1, true);
    }
    return changed;
}

void RadioButtonBar::RefreshSegment(int index)
{
    if (index >= 0 && index < count_)
        RefreshRect(SegmentRect(index, count_), false);
}

void RadioButtonBar::SetHover(int index)
{
    // -1 clears the hover; the old segment is refreshed before hoverIndex_ moves.
    if (index >= count_ || index == hoverIndex_)
        return;
    RefreshSegment(hoverIndex_);
    hoverIndex_ = index;
    if (index < 0)
    {
        UnsetToolTip();
        return;
    }
    RefreshSegment(index);
    // Segments without a tooltip entry get an empty tooltip.
    SetToolTip(static_cast<size_t>(index) < tooltips_.size() ? tooltips_[index] : wxString());
}

void RadioButtonBar::SetPressed(int index, bool repaint)
{
    if (index >= count_ || index == pressedIndex_)
        return;
    if (repaint)
        RefreshSegment(pressedIndex_);
    pressedIndex_ = index;
    if (repaint)
        RefreshSegment(index);
}

void RadioButtonBar::OnMouse(wxMouseEvent& event)
{
    const int segment = SegmentAt(event.GetPosition(), count_);
    if (event.LeftDown() && !pressed_)
    {
        // Capturing keeps the release coming here even when it happens outside the bar.
        CaptureMouse();
        pressed_ = true;
        SetPressed(segment, true);
        event.Skip();
    }
    else if (event.LeftUp() && pressed_)
    {
        if (HasCapture())
            ReleaseMouse();
        pressed_ = false;
        // Releasing over a segment other than the pressed one cancels the press without selecting.
        if (segment != pressedIndex_)
            SetPressed(-1, true);
        else
        {
            // No repaint is needed: a selected segment looks the same pressed or not, and
            // SetSelection repaints a new selection.
            SetPressed(-1, false);
            SelectAndNotify(segment);
        }
    }
    else if (event.Leaving())
        SetHover(-1);
    else if (event.GetEventType() == wxEVT_MOTION)
        SetHover(segment);
    else
        event.Skip();
}

void RadioButtonBar::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Without capture the release may never arrive, so the press is dropped here.
    pressed_ = false;
}

void RadioButtonBar::Draw(wxDC& dc)
{
    const Skin& skin = SharedSkin();
    const wxColour background = EffectiveBackgroundColour(this);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    for (int i = 0; i < count_; ++i)
    {
        const bool active = i == selection_ || i == pressedIndex_;
        // A selected or pressed segment under the pointer gets look 3; otherwise selection beats
        // hover, so a segment that is selected but not hovered gets 2.
        const int look = active && i == hoverIndex_ ? 3 : i == selection_ ? 2 : i == hoverIndex_ ? 1 : 0;
        const wxRect segment = SegmentRect(i, count_);
        // The outer ends are rounded: their corner pixels take the colour behind the bar.
        if (i == 0)
        {
            dc.DrawBitmap(skin.left[look], 0, 0, true);
            dc.DrawRectangle(0, 0, 1, 1);
            dc.DrawRectangle(0, height - 1, 1, 1);
        }
        else if (i == count_ - 1)
        {
            dc.DrawBitmap(skin.right[look], segment.x, 0, true);
            dc.DrawRectangle(segment.x + rightWidth - 1, 0, 1, 1);
            dc.DrawRectangle(segment.x + rightWidth - 1, height - 1, 1, 1);
        }
        else
            dc.DrawBitmap(skin.middle[look], segment.x, 0, false);
        // Each segment shows its selected icon only while it is the selection.
        const wxBitmap& icon = i == selection_ ? selectedIcons_[i] : normalIcons_[i];
        if (icon.IsOk())
            dc.DrawBitmap(icon, segment.x + (segment.width - icon.GetWidth()) / 2,
                          (height - icon.GetHeight()) / 2, true);
    }
}

void RadioButtonBar::OnPaint(wxPaintEvent&)
{
    // The erase handler does nothing, so the skin is drawn straight onto the window without a
    // prior clear.
    wxPaintDC dc(this);
    Draw(dc);
}
