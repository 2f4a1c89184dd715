#include "preview/Navigator.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "preview/Preview.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildNavigatorRect.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/IconicButton.h"
#include "widgets/loc/Localize.h"

#include "preview/art/pin_12x12.xpm"
#include "preview/art/pin_disabled_12x12.xpm"
#include "preview/art/pin_hover_12x12.xpm"
#include "preview/art/pin_on_12x12.xpm"

wxBEGIN_EVENT_TABLE(Navigator, wxPanel) EVT_MOUSEWHEEL(Navigator::OnMouseWheel) wxEND_EVENT_TABLE()

    namespace
{

    // Original and edited image on the two sides of one line.
    constexpr PreviewViewMode LoupeView = PreviewViewMode::SeparatorVertical;
    constexpr PreviewViewMode EffectView = PreviewViewMode::Effect;
    constexpr PreviewViewMode OriginalView = PreviewViewMode::Original;

} // namespace

Navigator::Navigator() = default;

Navigator::Navigator(wxWindow* parent, wxWindowID id, wxWindowID previewId, const wxPoint& position,
                     const wxSize& size, FilterRecord* record, ColourConverterSimple* converter,
                     FilterObjectPreview* filter, FullImageBufferSet* fullImageSet,
                     FilterThreadManager* threadManager, const wxString& name, wxEvtHandler* sink,
                     wxObjectEventFunction clickHandler, ButtonNames* buttonNames, bool showEffect)
    : m_showEffect(showEffect)
{
    Create(parent, id, previewId, position, size, record, converter, filter, fullImageSet, threadManager,
           name, sink, clickHandler, buttonNames);
}

bool Navigator::Create(wxWindow* parent, wxWindowID id, wxWindowID previewId, const wxPoint& position,
                       const wxSize& size, FilterRecord* record, ColourConverterSimple* converter,
                       FilterObjectPreview* filter, FullImageBufferSet* fullImageSet,
                       FilterThreadManager* threadManager, const wxString& name, wxEvtHandler* sink,
                       wxObjectEventFunction clickHandler, ButtonNames* buttonNames)
{
    if (!wxPanel::Create(parent, id, position, size, wxBORDER_NONE, name))
        return false;
    m_objects = new PreviewChildObjectList(0, wxString());
    m_objects->AddListener(this);
    PreviewChildObjectList* lists[] = {m_objects};
    m_preview = new Preview(this, previewId, 0, 0, OriginalView, record, converter, filter, nullptr,
                            fullImageSet, threadManager, lists, 1, wxDefaultPosition, wxDefaultSize, false,
                            PreviewZoomMode::Fit, false, -1, wxString(), wxString());
    m_preview->SetTool(PreviewTool::None);
    ResetLoupeCentre();
    CentreLoupe(&m_loupeCentre);

    const wxWindowID pinId = wxWindow::NewControlId();
    m_pinButton =
        new IconicButton(this, pinId, pin_12x12_xpm, pin_hover_12x12_xpm, pin_on_12x12_xpm, pin_on_12x12_xpm,
                         pin_disabled_12x12_xpm, Localize("@CommonCtrl.Loupe.LockLoupe"));
    if (buttonNames)
        (*buttonNames)[pinId] = name + "." + "Pin";
    if (sink && clickHandler)
        Connect(pinId, wxEVT_COMMAND_BUTTON_CLICKED, clickHandler, nullptr, sink);
    m_pinButton->Show(m_loupe);
    m_pinButton->SetClickableWhenToggled(true);
    m_rectColour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_preview, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_pinButton, 0, wxALL, 2);
    column->Add(row);
    SetSizer(column);
    if (size != wxDefaultSize)
        SetMinSize(size);
    return true;
}

Navigator::~Navigator()
{
    if (!m_objects)
        return;
    m_objects->RemoveListener(this);
    // The preview listens to the list too: it goes first, while the list is still there.
    DestroyChildren();
    m_preview = nullptr;
    m_pinButton = nullptr;
    // The view rectangle goes with the list.
    m_viewRect = nullptr;
    delete m_objects;
    m_objects = nullptr;
}

void Navigator::ResetLoupeCentre()
{
    const wxRect filter = m_preview->GetFilterRect();
    m_loupeCentre = wxPoint(filter.x + filter.width / 2, filter.y + filter.height / 2);
}

void Navigator::CreateViewRect()
{
    DeleteViewRect();
    const wxRect visible = m_trackedPreview->GetVisibleRect();
    m_viewRect = new PreviewChildNavigatorRect(m_objects, visible, GetFont(), visible,
                                               m_preview->GetVisibleRect(), m_rectColour);
}

void Navigator::DeleteViewRect()
{
    delete m_viewRect;
    m_viewRect = nullptr;
}

void Navigator::SetTrackedPreview(Preview* preview)
{
    DeleteViewRect();
    m_trackedPreview = preview;
    if (preview && !m_loupe)
        CreateViewRect();
}

void Navigator::SetLoupeMode(bool loupe, bool force)
{
    if (loupe == m_loupe && !force)
        return;
    m_loupe = loupe;
    m_pinButton->Show(loupe);
    Layout();
    if (loupe)
    {
        m_preview->SetZoom(1, 1, 1.0);
        m_preview->SetViewMode(m_showEffect ? EffectView : LoupeView);
        m_preview->SetZoomMode(PreviewZoomMode::Fraction);
        DeleteViewRect();
        if (m_followPointer)
            ResetLoupeCentre();
        CentreLoupe(&m_loupeCentre);
        SetLoupeFollowing(m_followPointer);
    }
    else
    {
        m_preview->SetViewMode(m_showEffect ? EffectView : OriginalView);
        m_preview->SetZoom(0, 0, 1.0);
        m_preview->SetZoomMode(PreviewZoomMode::Fit);
        if (m_trackedPreview)
            CreateViewRect();
    }
    m_preview->SetActiveTool(0);
}

void Navigator::OnTrackedViewChanged(Preview* sender, wxRect*)
{
    if (sender != m_trackedPreview || m_loupe || !m_viewRect)
        return;
    // The rectangle follows the preview; the update this reports must not scroll it back.
    m_updatingRect = true;
    m_viewRect->SetViewRect(m_trackedPreview->GetVisibleRect());
    m_updatingRect = false;
}

void Navigator::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                                wxRect*)
{
    if (event->GetType() != PreviewChildEventType::Update || m_updatingRect || !m_viewRect ||
        child != m_viewRect || !m_trackedPreview)
        return;
    // The tracked preview reports its clamped area back, which snaps the rectangle to it.
    m_trackedPreview->CentreOnRect(m_viewRect->GetRect());
}

void Navigator::OnPreviewPointer(Preview* sender, wxPoint* point)
{
    if (sender != m_trackedPreview || !m_loupe || !point)
        return;
    if (m_followPointer)
    {
        m_loupeCentre = *point;
        CentreLoupe(&m_loupeCentre);
    }
    else
        m_preview->SetMarkPoint(*point, false);
}

void Navigator::CentreLoupe(wxPoint* point)
{
    if (point)
        m_preview->SetMarkPoint(*point, true);
}

void Navigator::BeginPickLockPoint()
{
    if (!m_loupe)
        return;
    m_followPointer = true;
    m_pinButton->SetValue(true);
    m_pinButton->SetToolTip(Localize("@CommonCtrl.Loupe.UnlockLoupe"));
    m_pickingLockPoint = true;
}

void Navigator::SetLoupeFollowing(bool follow)
{
    if (!m_loupe)
        return;
    m_pinButton->SetValue(!follow);
    m_pinButton->SetToolTip(
        Localize(follow ? "@CommonCtrl.Loupe.LockLoupe" : "@CommonCtrl.Loupe.UnlockLoupe"));
    m_followPointer = follow;
    m_pickingLockPoint = false;
}

void Navigator::SetCustomTool(const wxString& name, const char* const* picture,
                              const char* const* pictureOutside, int hotX, int hotY, int hotXOutside,
                              int hotYOutside)
{
    if (!m_loupe)
        return;
    m_preview->SetViewMode(m_showEffect ? EffectView : OriginalView);
    m_preview->SetCustomTool(name, picture, pictureOutside, hotX, hotY, hotXOutside, hotYOutside);
}

void Navigator::ClearCustomTool()
{
    m_preview->SetViewMode(m_showEffect ? EffectView : m_loupe ? LoupeView : OriginalView);
    m_preview->SetTool(PreviewTool::None);
}

void Navigator::SetActiveTool(int mask)
{
    m_preview->SetActiveTool(mask);
}

void Navigator::InvalidateBuffers()
{
    m_preview->InvalidateBuffers(true);
}

void Navigator::SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet)
{
    m_preview->SetFilter(filter, fullImageSet);
}

void Navigator::SetupImage()
{
    m_preview->SetupImage();
    SetTrackedPreview(m_trackedPreview);
    Refresh();
}

void Navigator::ClearImage()
{
    m_preview->ClearImage();
    SetTrackedPreview(m_trackedPreview);
    Refresh();
}

void Navigator::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxPanel::DoSetSize(x, y, width, height, sizeFlags);
    if (!m_preview || m_loupe)
        return;
    Layout();
    m_preview->SetZoom(0, 0, 1.0);
    if (m_viewRect)
        m_viewRect->SetBounds(m_preview->GetVisibleRect());
}

bool Navigator::AcceptsFocusFromKeyboard() const
{
    return m_preview && m_preview->AcceptsFocusFromKeyboard();
}
