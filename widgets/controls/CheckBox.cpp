/*
 * Implements the skinned check box. Its box and mark pictures are taken from art for the current
 * enabled state. The layout of box, mark and label is computed from the client size and the text
 * extent, and cached in four rectangles that Draw and the value setters read. The mouse is
 * captured on a press, and the box toggles on a release inside the client area. The layout and
 * best-size arithmetic sit in free functions that take only sizes, so they need no window.
 */
#include "widgets/controls/CheckBox.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include "widgets/containers/BackgroundColour.h"
#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"

#include "widgets/art/checkbox_box_10x10.xpm"
#include "widgets/art/checkbox_box_disabled_10x10.xpm"
#include "widgets/art/checkbox_mark_9x9.xpm"
#include "widgets/art/checkbox_mark_disabled_9x9.xpm"
#include "widgets/draw/SkinPalette.h"

wxBEGIN_EVENT_TABLE(CheckBox, wxControl) EVT_MOUSE_EVENTS(CheckBox::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(CheckBox::OnMouseCaptureLost) EVT_PAINT(CheckBox::OnPaint)
        EVT_ERASE_BACKGROUND(CheckBox::OnEraseBackground) wxEND_EVENT_TABLE()

            namespace
{

    constexpr int labelGap = 7;

    // Black, as opaque as the picture is dark.
    wxBitmap MarkFrom(const char* const* xpm)
    {
        const wxImage picture(xpm);
        wxBitmap mark = MakeRgbaBitmap(picture.GetWidth(), picture.GetHeight());
        AccessRgbaPixels(mark,
                         [&](const RgbaPixels& pixels)
                         {
                             for (int y = 0; y < pixels.height; ++y)
                                 for (int x = 0; x < pixels.width; ++x)
                                     pixels.At(x, y)[3] = static_cast<uint8_t>(255 - picture.GetRed(x, y));
                         });
        return mark;
    }

} // namespace

CheckBoxLayout LayOutCheckBox(const wxSize& client, const wxSize& text, const wxSize& box, const wxSize& mark,
                              bool labelLeft)
{
    CheckBoxLayout layout;
    const int boxX = labelLeft ? text.x + labelGap : 0;
    layout.box = wxRect(boxX, (client.y - box.y) / 2, box.x, box.y);
    // Example: a 10 × 10 box at x 0 and a 9 × 9 mark give mark x = 0 + 10 − 9 + 1 = 2. The mark
    // then spans x 2–10 and starts one row above the box.
    layout.mark = wxRect(boxX + box.x - mark.x + 1, layout.box.y - 1, mark.x, mark.y);
    // The union includes the mark's overhang. DoGetBestSize takes its width from this rectangle:
    // with the example above, 11.
    layout.area = wxRect(layout.box).Union(layout.mark);
    const int textX = labelLeft ? 0 : layout.box.x + box.x + labelGap;
    // The label is centred on the box, not on the client area.
    layout.text = wxRect(textX, layout.box.y + (box.y - text.y) / 2, text.x, text.y);
    return layout;
}

wxSize CheckBoxBestSize(const wxSize& text, int descent, int areaWidth, int boxHeight)
{
    // Without a label, the size is the area width by the box height plus one pixel above and
    // below.
    if (text.x <= 0)
        return wxSize(areaWidth, boxHeight + 2);
    // Example: descent 3, text 15 high, box 10 high gives 3 + (15 − 10 − 2) / 2 = 4, so the height
    // is 10 + 8 = 18. The margin is never below 1.
    const int margin = std::max(std::min(descent, 3) + (text.y - boxHeight - 2) / 2, 1);
    return wxSize(text.x + areaWidth + labelGap, boxHeight + 2 * margin);
}

CheckBox::CheckBox(wxWindow* parent, wxWindowID id, const wxString& label, bool labelLeft,
                   const wxPoint& position, const wxSize& size, long style, const wxValidator& validator,
                   const wxString& name)
    : wxControl(parent, id, position, size, style | wxBORDER_NONE, validator, name), label_(label),
      labelLeft_(labelLeft)
{
    TakePictures();
    // Only an explicit size is applied here. UpdateLayout then works from whatever client size
    // results.
    if (size != wxDefaultSize)
        SetInitialSize(size);
    UpdateLayout();
}

CheckBox::~CheckBox()
{
    // Gives up a capture still held from a press, so the capture does not outlive the window.
    if (HasCapture())
        ReleaseMouse();
}

void CheckBox::TakePictures()
{
    const bool enabled = IsEnabled();
    boxBitmap_ = wxBitmap(enabled ? checkbox_box_10x10_xpm : checkbox_box_disabled_10x10_xpm);
    markBitmap_ = MarkFrom(enabled ? checkbox_mark_9x9_xpm : checkbox_mark_disabled_9x9_xpm);
}

void CheckBox::UpdateLayout()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize text = label_.empty() ? wxSize(0, 0) : dc.GetTextExtent(label_);
    const CheckBoxLayout layout =
        LayOutCheckBox(GetClientSize(), text, boxBitmap_.GetSize(), markBitmap_.GetSize(), labelLeft_);
    box_ = layout.box;
    mark_ = layout.mark;
    area_ = layout.area;
    text_ = layout.text;
}

void CheckBox::SetValue(bool ticked)
{
    // An unchanged value causes no repaint. A changed one repaints only the mark's rectangle,
    // without erasing, since Draw paints the background itself.
    if (ticked == ticked_)
        return;
    ticked_ = ticked;
    RefreshRect(mark_, false);
}

void CheckBox::SetValue(const wxString&, std::int32_t type, const void* value)
{
    int reported;
    // Other types are ignored and send no event. An int is passed on to the event as given: 5
    // ticks the box and reports 5.
    if (type == ControlValueType::Int)
        reported = *static_cast<const std::int32_t*>(value);
    else if (type == ControlValueType::Bool)
        reported = *static_cast<const bool*>(value) ? 1 : 0;
    else
        return;
    SetValue(reported != 0);
    wxCommandEvent event(wxEVT_COMMAND_CHECKBOX_CLICKED, GetId());
    event.SetInt(reported);
    // The event goes straight to the parent's handler, not through this control's own.
    if (GetParent())
        GetParent()->GetEventHandler()->ProcessEvent(event);
}

void CheckBox::SetLabel(const wxString& label)
{
    label_ = label;
    Refresh();
}

bool CheckBox::GetValue(const wxString&, std::int32_t type, void* value)
{
    if (type == ControlValueType::Int)
        *static_cast<std::int32_t*>(value) = ticked_ ? 1 : 0;
    else if (type == ControlValueType::Bool)
        *static_cast<bool*>(value) = ticked_;
    else
        return false;
    return true;
}

bool CheckBox::Enable(bool enable)
{
    // wxControl::Enable returns false when the state does not change, so the pictures are retaken
    // only on a real change.
    const bool changed = wxControl::Enable(enable);
    if (!changed)
        return false;
    if (!enable)
    {
        if (HasCapture())
            ReleaseMouse();
        // Clearing the press means a later release cannot toggle the box.
        pressed_ = false;
    }
    TakePictures();
    Refresh();
    return true;
}

wxSize CheckBox::DoGetBestSize() const
{
    wxClientDC dc(const_cast<CheckBox*>(this));
    dc.SetFont(GetFont());
    wxCoord width = 0, height = 0, descent = 0;
    if (!label_.empty())
        dc.GetTextExtent(label_, &width, &height, &descent);
    return CheckBoxBestSize(wxSize(width, height), descent, area_.width, boxBitmap_.GetHeight());
}

void CheckBox::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize before = GetClientSize();
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    // Re-lays out only when a width or height above 0 actually differs; values of 0 or −1 mean the
    // dimension is kept.
    if ((width > 0 && width != before.x) || (height > 0 && height != before.y))
    {
        UpdateLayout();
        Refresh();
    }
}

void CheckBox::Toggle()
{
    // The value flips before the event is sent, so handlers calling GetValue see the new value.
    ticked_ = !ticked_;
    wxCommandEvent event(wxEVT_COMMAND_CHECKBOX_CLICKED, GetId());
    event.SetInt(ticked_ ? 1 : 0);
    GetEventHandler()->ProcessEvent(event);
    RefreshRect(mark_, false);
}

void CheckBox::OnMouse(wxMouseEvent& event)
{
    // A press that is already under way does not capture again. Skipping the event lets default
    // handling also see the press.
    if (event.LeftDown() && !pressed_)
    {
        CaptureMouse();
        pressed_ = true;
        event.Skip();
    }
    else if (event.LeftUp() && pressed_)
    {
        if (HasCapture())
            ReleaseMouse();
        pressed_ = false;
        // A release outside the client area ends the press without toggling.
        if (wxRect(GetClientSize()).Contains(event.GetPosition()))
            Toggle();
    }
    else
        event.Skip();
}

void CheckBox::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    // Losing capture cancels the press, so no toggle follows.
    pressed_ = false;
}

void CheckBox::Draw(wxDC& dc)
{
    // Draw fills the whole client area itself, because background erasing is a no-op.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(EffectiveBackgroundColour(this)));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    dc.DrawBitmap(boxBitmap_, box_.GetTopLeft(), false);
    if (ticked_)
        dc.DrawBitmap(markBitmap_, mark_.GetTopLeft(), true);
    dc.SetFont(GetFont());
    dc.SetTextForeground(IsEnabled() ? palette::DarkPanelText : palette::DarkPanelTextDisabled);
    dc.DrawText(label_, text_.GetTopLeft());
}

void CheckBox::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}
