#pragma once

#include <vector>

#include <wx/bitmap.h>
#include <wx/control.h>

#include "widgets/DynamicControlInterface.h"
#include "widgets/controls/KeptThemeAttributes.h"

// A segmented bar of icon buttons of which exactly one is selected. A new selection by the user is
// reported as a wxEVT_COMMAND_RADIOBOX_SELECTED with the segment as integer, processed at once by
// the bar's own handler; the value interface takes and gives the selection as an int.
class RadioButtonBar : public wxControl, public DynamicControlInterface
{
public:
    RadioButtonBar(wxWindow* parent, wxWindowID id, int count, const wxBitmap* normalIcons,
                   const wxBitmap* selectedIcons, const wxArrayString& tooltips);
    ~RadioButtonBar() override;

    // Out-of-range indexes are ignored; no event.
    void SetSelection(int index);
    // SetSelection, then the event with the selection, also when it did not change.
    void SelectAndNotify(int index);
    int GetSelection() const { return selection_; }

    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;
    // Disabling while pressed lets the mouse go, as it would not get the release.
    bool Enable(bool enable = true) override;
    bool AcceptsFocusFromKeyboard() const override { return false; }

    void Draw(wxDC& dc);

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

private:
    void SetHover(int index);
    void SetPressed(int index, bool repaint);
    void RefreshSegment(int index);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    int count_;
    std::vector<wxBitmap> normalIcons_;
    std::vector<wxBitmap> selectedIcons_;
    int selection_ = 0;
    int pressedIndex_ = -1;
    int hoverIndex_ = -1;
    bool pressed_ = false;
    wxArrayString tooltips_;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};

// Segment geometry: the left end, middle segments and the right end, each 27 × 18.
namespace RadioBarGeometry
{
inline constexpr int leftWidth = 27;
inline constexpr int middleWidth = 27;
inline constexpr int rightWidth = 27;
inline constexpr int height = 18;

wxSize BarSize(int count);
wxRect SegmentRect(int index, int count);
// The segment under the point, −1 for none.
int SegmentAt(const wxPoint& point, int count);
} // namespace RadioBarGeometry
