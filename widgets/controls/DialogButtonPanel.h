#pragma once

#include <unordered_map>

#include <wx/image.h>
#include <wx/panel.h>

class CheckBox;
class DialogButton;
class SizerPosition;

// Roles of the controls of the dialog button row.
namespace DialogButtonKind
{
inline constexpr int OK = 0;
inline constexpr int Cancel = 1;
inline constexpr int Help = 2;
inline constexpr int Settings = 3;
inline constexpr int Brush = 4;
inline constexpr int SizeGrip = 5;
inline constexpr int Close = 8;
inline constexpr int Yes = 9;
inline constexpr int No = 10;
inline constexpr int CheckBox = 11;
inline constexpr int Previous = 12;
inline constexpr int Next = 13;
inline constexpr int ImageNumber = 14;
} // namespace DialogButtonKind

// One control the caller wants in the row. Labels and tooltips come translated.
struct DialogButtonSpec
{
    std::int32_t kind = 0;
    std::int32_t id = wxID_ANY;
    wxString label;
    wxString tooltip;
    bool enabled = true; // honoured for the brush, OK and Yes buttons
};

using DialogButtonSpecMap = std::unordered_map<int, DialogButtonSpec>;

// The strip along the bottom of the main window and the dialogs: Help and Settings on the left, an
// optional check box, the Previous / image number / Next navigation in the middle, and on the right
// the brush button, Cancel and OK (or Yes and No, or Close), with an optional size grip. OK and Yes
// clicks while the check box is ticked reach the dialog as wxID_YESTOALL.
class DialogButtonPanel : public wxPanel
{
public:
    // flags: Compact for the 34-pixel row of dialogs; otherwise 39 pixels.
    static constexpr int Compact = 2;

    DialogButtonPanel(wxWindow* parent, const DialogButtonSpecMap& specs, int flags);

    // Both only when Previous and Next exist.
    void ShowNavigation(bool show);
    void SetNavigationState(bool previousEnabled, bool nextEnabled, const wxString& text);
    // Ids that no window of the row has are ignored.
    void SetButton(int id, const wxString& label, const wxString& tooltip, bool enabled);
    void EnableButton(int id, bool enable);

    bool AcceptsFocus() const override { return false; }
    void Draw(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnDefaultButton(wxCommandEvent& event);

    wxImage background_;
    CheckBox* checkBox_ = nullptr;
    DialogButton* previous_ = nullptr;
    DialogButton* next_ = nullptr;
    wxString imageNumberText_;
    SizerPosition* imageNumberPlace_ = nullptr;
    bool navigationShown_ = true;

    wxDECLARE_EVENT_TABLE();
};
