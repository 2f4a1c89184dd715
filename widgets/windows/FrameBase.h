#pragma once

#include <optional>

#include <wx/frame.h>

#include "widgets/controls/KeptThemeAttributes.h"
#include "widgets/windows/TitleBarDrag.h"

class wxConfigBase;

// The skinned top-level frame: borderless and shaped, with its own 30-pixel title bar showing an
// icon (a click on it sends wxID_ABOUT), moved by dragging the title bar, closed by wxID_EXIT. It
// keeps its normal rectangle and saves it to and restores it from the configuration.
class FrameBase : public wxFrame
{
public:
    FrameBase();
    ~FrameBase() override;

    bool Create(const wxBitmap& icon, const wxString& title, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    void SetContentSizer(wxSizer* content);
    wxRect GetContentRect() const;
    wxRect GetNormalRect() const { return normal_; }
    // Leaving full screen gives the window back the size it had before: the toolkit still reports
    // the full-screen size then, and a window manager may keep it.
    bool ShowFullScreen(bool show, long style = wxFULLSCREEN_ALL) override;

    // Writes the normal rectangle and the primary display's size under the prefix.
    void SaveGeometry(wxConfigBase& config, const wxString& prefix) const;
    // The rectangle to restore (see RestoreGeometryRect); the frame is not moved. Outputs may be null.
    void RestoreGeometry(wxConfigBase& config, const wxString& prefix, const wxSize& minimum,
                         double defaultWidth, double defaultHeight, int* x, int* y, int* width,
                         int* height) const;

    void Draw(wxDC& dc);

    // Every paint of the frame, the ground under every repainted window, asks for these.
    wxVisualAttributes GetDefaultAttributes() const override { return themeAttributes_.Get(); }

protected:
    virtual void PaintContent(wxDC& dc, const wxRect& content);
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    // Shapes the frame to its size and records its normal rectangle, after any resize.
    void FollowSize();
    void RecordNormalRect();

    void OnMouse(wxMouseEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMouseCaptureChanged(wxMouseCaptureChangedEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnPaint(wxPaintEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnSize(wxSizeEvent& event);

    wxBitmap icon_;
    TitleBarDrag drag_;
    wxRect normal_;
    std::optional<wxSize> sizeBeforeFullScreen_; // none when it was maximized or iconized
    wxSize shaped_;                              // the size the shape was made for
    KeptThemeAttributes themeAttributes_{*this, [this] { return wxFrame::GetDefaultAttributes(); }};

    wxDECLARE_EVENT_TABLE();
};
