/*
 * Skinned, shaped, borderless top-level frame that paints its own title bar and icon, moves
 * through a title-bar drag helper, and keeps the rectangle it last had while neither maximized,
 * iconized nor full screen. Every resize, through DoSetSize or a size event, reaches FollowSize.
 * FollowSize reshapes from the size the old shape was made for and then records that rectangle.
 * Saving and restoring hand the rectangle to the geometry helpers.
 */
#include "widgets/windows/FrameBase.h"

#include <wx/config.h>
#include <wx/dcclient.h>

#include "widgets/draw/SkinFont.h"
#include "widgets/windows/FrameGeometry.h"
#include "widgets/windows/WindowSkin.h"

wxBEGIN_EVENT_TABLE(FrameBase, wxFrame) EVT_MOUSE_EVENTS(FrameBase::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(FrameBase::OnMouseCaptureLost)
        EVT_MOUSE_CAPTURE_CHANGED(FrameBase::OnMouseCaptureChanged)
            EVT_ERASE_BACKGROUND(FrameBase::OnEraseBackground) EVT_PAINT(FrameBase::OnPaint)
                EVT_MENU(wxID_EXIT, FrameBase::OnExit) EVT_MOVE(FrameBase::OnMove) EVT_SIZE(FrameBase::OnSize)
                    wxEND_EVENT_TABLE()

                        namespace
{

    constexpr int iconLeft = 13;

} // namespace

FrameBase::FrameBase() : drag_(this, FrameSkin().TitleHeight()) {}

FrameBase::~FrameBase()
{
    if (HasCapture())
        ReleaseMouse();
}

bool FrameBase::Create(const wxBitmap& icon, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style)
{
    if (!wxFrame::Create(nullptr, wxID_ANY, title, position, size,
                         style | wxBORDER_NONE | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxFRAME_SHAPED, "frame"))
        return false;
    SetFont(MakeSkinFont(GetFont(), 11));
    icon_ = icon;
    // The icon's column across the full title height becomes the drag helper's button area.
    if (icon_.IsOk())
        drag_.SetButtonArea(wxRect(iconLeft, 0, icon_.GetWidth(), FrameSkin().TitleHeight()));
    // Reshape in FollowSize takes shaped_ as the size the current shape was made for, so it must
    // start as the created size.
    shaped_ = GetSize();
    SetShape(FrameSkin().Shape(shaped_));
    RecordNormalRect();
    return true;
}

void FrameBase::SetContentSizer(wxSizer* content)
{
    SetSizer(FrameSkin().Frame(content), true);
}

wxRect FrameBase::GetContentRect() const
{
    return FrameSkin().ContentRect(GetSize());
}

void FrameBase::PaintContent(wxDC&, const wxRect&) {}

void FrameBase::RecordNormalRect()
{
    if (!IsMaximized() && !IsIconized() && !IsFullScreen())
        normal_ = GetRect();
}

bool FrameBase::ShowFullScreen(bool show, long style)
{
    // Captured only on entering full screen, from normal_ rather than GetSize; left empty when
    // maximized or iconized, so leaving full screen then forces no size.
    if (show && !IsFullScreen())
        sizeBeforeFullScreen_ =
            IsMaximized() || IsIconized() ? std::nullopt : std::optional<wxSize>(normal_.GetSize());
    if (!wxFrame::ShowFullScreen(show, style))
        return false;
    if (!show && sizeBeforeFullScreen_)
        SetSize(*sizeBeforeFullScreen_);
    return true;
}

void FrameBase::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxFrame::DoSetSize(x, y, width, height, sizeFlags);
    FollowSize();
}

// Sizes the window manager or the X server gives pass here only.
void FrameBase::OnSize(wxSizeEvent& event)
{
    FollowSize();
    event.Skip();
}

void FrameBase::FollowSize()
{
    // Reshape must see the old shaped size before shaped_ moves on; the other order would pass the
    // new size as the old one.
    FrameSkin().Reshape(*this, shaped_);
    shaped_ = GetSize();
    RecordNormalRect();
}

void FrameBase::OnMove(wxMoveEvent& event)
{
    // Moves made by the window manager pass here only.
    RecordNormalRect();
    event.Skip();
}

void FrameBase::SaveGeometry(wxConfigBase& config, const wxString& prefix) const
{
    const wxSize display = CurrentDisplayLayout().primary;
    config.Write(prefix + "DialogX", long(normal_.x));
    config.Write(prefix + "DialogY", long(normal_.y));
    config.Write(prefix + "DialogWidth", long(normal_.width));
    config.Write(prefix + "DialogHeight", long(normal_.height));
    config.Write(prefix + "DisplayWidth", long(display.x));
    config.Write(prefix + "DisplayHeight", long(display.y));
    // An existing DialogState is reset rather than a new one created, so reading back takes the
    // plain DialogWidth and DialogHeight keys instead of the DialogOWidth pair.
    if (config.HasEntry(prefix + "DialogState"))
        config.Write(prefix + "DialogState", false);
}

void FrameBase::RestoreGeometry(wxConfigBase& config, const wxString& prefix, const wxSize& minimum,
                                double defaultWidth, double defaultHeight, int* x, int* y, int* width,
                                int* height) const
{
    const wxRect rect = RestoreGeometryRect(ReadStoredGeometry(config, prefix), CurrentDisplayLayout(),
                                            minimum, defaultWidth, defaultHeight);
    if (x)
        *x = rect.x;
    if (y)
        *y = rect.y;
    if (width)
        *width = rect.width;
    if (height)
        *height = rect.height;
}

void FrameBase::Draw(wxDC& dc)
{
    const wxSize size = GetSize();
    PaintContent(dc, FrameSkin().ContentRect(size));
    FrameSkin().Paint(dc, size);
    if (icon_.IsOk())
        dc.DrawBitmap(icon_, iconLeft, (FrameSkin().TitleHeight() - icon_.GetHeight()) / 2, true);
}

void FrameBase::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // A repaint that touches the skin's frame redraws everything; one inside the content repaints
    // only the content.
    if (FrameSkin().Reaches(GetSize(), GetUpdateRegion().GetBox()))
        Draw(dc);
    else
        PaintContent(dc, GetContentRect());
}

void FrameBase::OnMouse(wxMouseEvent& event)
{
    // A true result from the drag helper becomes a wxID_ABOUT button event sent to the frame's own
    // handler.
    if (drag_.HandleMouse(event))
    {
        wxCommandEvent about(wxEVT_COMMAND_BUTTON_CLICKED, wxID_ABOUT);
        GetEventHandler()->ProcessEvent(about);
    }
}

void FrameBase::OnMouseCaptureLost(wxMouseCaptureLostEvent&)
{
    drag_.Stop();
}

void FrameBase::OnMouseCaptureChanged(wxMouseCaptureChangedEvent&)
{
    drag_.Stop();
}

void FrameBase::OnExit(wxCommandEvent&)
{
    // A forced close: the close event cannot be vetoed.
    Close(true);
}
