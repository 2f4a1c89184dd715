/*
 * Shows a colour as a swatch inside a frame bitmap over the button skin. It keeps a wxColour for
 * painting and a colour record for the tooltip read-out. SetValue updates both from either kind of
 * input and repaints only when the painted colour changes. Enter and leave events keep
 * pointerOver_ current, and the tooltip text waits for the pointer.
 */
#include "widgets/controls/IconicColourButton.h"

#include <wx/dc.h>

#include "widgets/art/colour_swatch_frame_29x11.xpm"
#include "widgets/art/colour_swatch_none_29x11.xpm"
#include "widgets/draw/SkinBitmaps.h"

namespace
{
constexpr int bestWidth = 36;

ColourValue RgbValue(const wxColour& colour)
{
    // An invalid colour yields a zeroed record that still reads as RGB.
    ColourValue value{};
    if (colour.IsOk())
    {
        value.rgb[0] = value.components[0] = colour.Red();
        value.rgb[1] = value.components[1] = colour.Green();
        value.rgb[2] = value.components[2] = colour.Blue();
    }
    value.model = ColourModel::Rgb;
    return value;
}
} // namespace

wxString ColourReadOut(const ColourValue& value)
{
    // The stored words are read as unsigned.
    const auto component = [&](int index) { return int(std::uint16_t(value.components[index])); };
    const auto rgb = [&](int index) { return int(std::uint16_t(value.rgb[index])); };
    // Ink percentages: a component of 255 is no ink.
    const auto ink = [&](int index) { return ((255 - component(index)) * 100 + 128) / 255; };
    const wxString newLine = "\r\n";
    switch (value.model)
    {
    case ColourModel::Rgb:
        return wxString::Format("R%d G%d B%d", component(0), component(1), component(2));
    case ColourModel::Cmyk:
        return wxString::Format("C%d%% M%d%% Y%d%% K%d%% %sR%d G%d B%d", ink(0), ink(1), ink(2), ink(3),
                                newLine, rgb(0), rgb(1), rgb(2));
    case ColourModel::Grey:
        // Truncates: component 128 gives 50.19, shown as 50.
        return wxString::Format("Gray %d%%", static_cast<int>(component(0) / 2.55));
    case ColourModel::Lab:
        return wxString::Format("L%d A%d B%d%sR%d G%d B%d", component(0), component(1), component(2), newLine,
                                rgb(0), rgb(1), rgb(2));
    default:
        return wxString();
    }
}

IconicColourButton::IconicColourButton(wxWindow* parent, wxWindowID id, const wxColour& colour,
                                       const wxPoint& position, const wxSize& size)
    : BaseButton(parent, id, wxString(), position, size, 0, "button"), colour_(colour),
      value_(RgbValue(colour)), skin_(ColourButtonSkin())
{
    MakeAlphaBitmap(frame_, colour_swatch_frame_29x11_xpm, 1.0);
    MakeAlphaBitmap(noColour_, colour_swatch_none_29x11_xpm, 1.0);
    Bind(wxEVT_ENTER_WINDOW, &IconicColourButton::OnPointerCrossing, this);
    Bind(wxEVT_LEAVE_WINDOW, &IconicColourButton::OnPointerCrossing, this);
    UpdateToolTip();
    // A default size lets SetInitialSize use DoGetBestSize: 36 wide and as high as the skin's
    // middle piece.
    if (size == wxDefaultSize)
        SetInitialSize();
}

void IconicColourButton::SetValue(const wxString&, std::int32_t type, const void* value)
{
    const wxColour shown = colour_;
    if (type == ControlValueType::Colour)
    {
        colour_ = *static_cast<const wxColour*>(value);
        value_ = RgbValue(colour_);
    }
    else if (type == ControlValueType::ColourRecord)
    {
        value_ = *static_cast<const ColourValue*>(value);
        // Only the low byte of each RGB word is used for the painted colour.
        colour_ = wxColour(value_.rgb[0] & 0xFF, value_.rgb[1] & 0xFF, value_.rgb[2] & 0xFF);
    }
    // The swatch is set again after every filtered result, mostly to the colour it shows.
    if (colour_ != shown)
        Refresh();
    UpdateToolTip();
}

void IconicColourButton::UpdateToolTip()
{
    // A disabled button may see no crossing events, so it takes its text at once.
    if (!pointerOver_ && GetToolTip() && IsThisEnabled())
        return;
    const wxString text = ColourReadOut(value_);
    // An unchanged text is not set again.
    if (GetToolTipText() != text)
        SetToolTip(text);
}

void IconicColourButton::OnPointerCrossing(wxMouseEvent& event)
{
    pointerOver_ = event.Entering();
    UpdateToolTip();
    // Skip passes the crossing on to other handlers of the event.
    event.Skip();
}

wxSize IconicColourButton::DoGetBestSize() const
{
    return wxSize(bestWidth, skin_.middle[0].GetHeight());
}

void IconicColourButton::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetEffectiveBackgroundColour()));
    dc.DrawRectangle(size);
    DrawButtonSkin(dc, skin_, GetVisualState(), size);

    // The frame is centred one pixel right of the middle: a 29-pixel frame in a 36-pixel button
    // starts at x = 7/2 + 1 = 4.
    const wxRect frame(wxPoint((size.x - frame_.GetWidth()) / 2 + 1, (size.y - frame_.GetHeight()) / 2),
                       frame_.GetSize());
    if (!colour_.IsOk())
    {
        dc.DrawBitmap(noColour_, frame.GetTopLeft(), true);
        return;
    }
    dc.SetBrush(wxBrush(colour_));
    // The colour fills the frame's inside, one pixel in from each edge, and the frame bitmap is
    // drawn over it.
    dc.DrawRectangle(wxRect(frame).Deflate(1));
    dc.DrawBitmap(frame_, frame.GetTopLeft(), true);
}
