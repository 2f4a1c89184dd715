#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include "widgets/DynamicControlInterface.h"
#include "widgets/controls/KeptThemeAttributes.h"

// The skinned check box: a small box, a black mark over it when ticked, and a label beside it on
// the colour of the panel behind. A click is reported as wxEVT_COMMAND_CHECKBOX_CLICKED with the new
// value, processed by its own handler; the value interface takes and gives an int or a bool.
class CheckBox : public wxControl, public DynamicControlInterface
{
public:
    CheckBox(wxWindow* parent, wxWindowID id, const wxString& label, bool labelLeft,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = "checkBox");
    ~CheckBox() override;

    // No event.
    void SetValue(bool ticked);
    bool GetValue() const { return ticked_; }
    bool IsPressed() const { return pressed_; }

    // Also a value set here is reported to the parent, changed or not.
    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;
    // Disabling while pressed lets the mouse go, as it would not get the release.
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return false; }
    // A new label is drawn at the place laid out for the first one.
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return label_; }

    wxRect GetBoxRect() const { return box_; }
    wxRect GetTextRect() const { return text_; }
    void Draw(wxDC& dc);

    // The theme's colours and font, looked up once per theme.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void TakePictures();
    void UpdateLayout();
    void Toggle();

    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    wxString label_;
    bool pressed_ = false;
    bool ticked_ = false;
    wxRect area_;
    wxRect box_;
    wxRect mark_;
    wxRect text_;
    wxBitmap boxBitmap_;
    wxBitmap markBitmap_;
    bool labelLeft_;
    KeptThemeAttributes themeAttributes_{*this};

    wxDECLARE_EVENT_TABLE();
};

struct CheckBoxLayout
{
    wxRect box, mark, area, text;
};

// Where box, mark and label go in a client area: the label 7 pixels from the box on its side, the
// box centred vertically, the mark reaching one pixel beyond the box's right and top edges.
CheckBoxLayout LayOutCheckBox(const wxSize& client, const wxSize& text, const wxSize& box, const wxSize& mark,
                              bool labelLeft);
// The best size for a label of `text` size with `descent` below its baseline (no label: 0 × 0).
wxSize CheckBoxBestSize(const wxSize& text, int descent, int areaWidth, int boxHeight);
