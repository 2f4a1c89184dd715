/*
 * Builds the navigator panel around an inner Preview that shares objects_, the list that holds the
 * view rectangle. The rectangle and the tracked preview are kept in step both ways.
 * OnTrackedViewChanged moves the rectangle when the tracked view moves, and OnPreviewUpdate
 * centres the tracked preview when the rectangle is dragged; updatingRect_ keeps the two from
 * feeding each other. SetLoupeMode switches between the fitted navigator and a 1:1 loupe whose
 * mark point follows OnPreviewPointer or stays pinned, and the pin button's state mirrors
 * followPointer_.
 */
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
    // Cells near the panel's size: the loupe shows a few hundred pixels at 1:1, which cells of 512
    // made four blocks of 512 square to filter, prepare and hold.
    constexpr int CellPixels = 256;

} // namespace

Navigator::Navigator() = default;

// showEffect_ comes from the initializer; Create does not take it as an argument.
Navigator::Navigator(wxWindow* parent, wxWindowID id, wxWindowID previewId, const wxPoint& position,
                     const wxSize& size, FilterRecord* record, ColourConverterSimple* converter,
                     FilterObjectPreview* filter, FullImageBufferSet* fullImageSet,
                     FilterThreadManager* threadManager, const wxString& name, wxEvtHandler* sink,
                     wxObjectEventFunction clickHandler, ButtonNames* buttonNames, bool showEffect)
    : showEffect_(showEffect)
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
    // The navigator owns this list and hands it to its preview; it listens on it for updates from
    // the view rectangle.
    objects_ = new PreviewChildObjectList(0, wxString());
    objects_->AddListener(this);
    // The preview starts as a navigator: whole image, fitted, no tool. Loupe mode comes only
    // through SetLoupeMode.
    preview_ = new Preview(this, {.id = previewId,
                                  .viewMode = OriginalView,
                                  .record = record,
                                  .converter = converter,
                                  .filter = filter,
                                  .fullImageSet = fullImageSet,
                                  .threadManager = threadManager,
                                  .lists = {objects_},
                                  .zoomMode = PreviewZoomMode::Fit,
                                  .cellPixels = CellPixels});
    preview_->Tools().SetTool(PreviewTool::None);
    // The loupe centre starts at the middle of the filter rectangle, and the mark point is placed
    // there.
    ResetLoupeCentre();
    CentreLoupe(&loupeCentre_);

    const wxWindowID pinId = wxWindow::NewControlId();
    pinButton_ =
        new IconicButton(this, pinId, pin_12x12_xpm, pin_hover_12x12_xpm, pin_on_12x12_xpm, pin_on_12x12_xpm,
                         pin_disabled_12x12_xpm, Localize("@CommonCtrl.Loupe.LockLoupe"));
    // buttonNames and the click binding are both optional.
    if (buttonNames)
        (*buttonNames)[pinId] = name + "." + "Pin";
    if (sink && clickHandler)
        Bind(wxEVT_BUTTON, clickHandler, sink, pinId);
    // loupe_ is still false here, so the pin starts hidden.
    pinButton_->Show(loupe_);
    pinButton_->SetClickableWhenToggled(true);
    rectColour_ = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(preview_, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(pinButton_, 0, wxALL, 2);
    column->Add(row);
    SetSizer(column);
    if (size != wxDefaultSize)
        SetMinSize(size);
    return true;
}

Navigator::~Navigator()
{
    // Without a list (default-constructed, or Create failed early) there is nothing to tear down.
    if (!objects_)
        return;
    objects_->RemoveListener(this);
    // The preview listens to the list too: it goes first, while the list is still there.
    DestroyChildren();
    // These windows went with DestroyChildren; the pointers are only cleared.
    preview_ = nullptr;
    pinButton_ = nullptr;
    // The view rectangle goes with the list.
    viewRect_ = nullptr;
    delete objects_;
    objects_ = nullptr;
}

void Navigator::ResetLoupeCentre()
{
    const wxRect filter = preview_->GetFilterRect();
    // Integer halves: a filter rectangle at x=100 with width 801 gives a centre x of 100+400=500.
    loupeCentre_ = wxPoint(filter.x + filter.width / 2, filter.y + filter.height / 2);
}

void Navigator::CreateViewRect()
{
    // The old rectangle is deleted first, so at most one exists.
    DeleteViewRect();
    const wxRect visible = trackedPreview_->GetVisibleRect();
    viewRect_ = new PreviewChildNavigatorRect(objects_, visible, GetFont(), visible,
                                              preview_->GetVisibleRect(), rectColour_);
}

void Navigator::DeleteViewRect()
{
    delete viewRect_;
    viewRect_ = nullptr;
}

void Navigator::SetTrackedPreview(Preview* preview)
{
    // The old rectangle goes even when the same preview is passed again; SetupImage and ClearImage
    // rely on this to rebuild it for the new image.
    DeleteViewRect();
    trackedPreview_ = preview;
    if (preview && !loupe_)
        CreateViewRect();
}

void Navigator::SetLoupeMode(bool loupe, bool force)
{
    // force reapplies the current mode.
    if (loupe == loupe_ && !force)
        return;
    loupe_ = loupe;
    pinButton_->Show(loupe);
    Layout();
    if (loupe)
    {
        // The loupe shows 1:1 in fraction zoom mode and has no view rectangle.
        preview_->SetZoom(1, 1, 1.0);
        preview_->SetViewMode(showEffect_ ? EffectView : LoupeView);
        preview_->SetZoomMode(PreviewZoomMode::Fraction);
        DeleteViewRect();
        // A following loupe restarts at the image centre; a pinned one keeps its last centre.
        if (followPointer_)
            ResetLoupeCentre();
        CentreLoupe(&loupeCentre_);
        // Brings the pin button's state and tooltip in line with followPointer_.
        SetLoupeFollowing(followPointer_);
    }
    else
    {
        // As navigator, the whole image is fitted again; the rectangle is rebuilt only when a
        // preview is tracked.
        preview_->SetViewMode(showEffect_ ? EffectView : OriginalView);
        preview_->SetZoom(0, 0, 1.0);
        preview_->SetZoomMode(PreviewZoomMode::Fit);
        if (trackedPreview_)
            CreateViewRect();
    }
    // Both branches end with the active tool mask reset to 0.
    preview_->Tools().SetActiveTool(0);
}

void Navigator::OnTrackedViewChanged(Preview* sender, wxRect*)
{
    // Only the tracked preview counts, and only in navigator mode with a rectangle.
    if (sender != trackedPreview_ || loupe_ || !viewRect_)
        return;
    // The rectangle follows the preview; the update this reports must not scroll it back.
    updatingRect_ = true;
    // updatingRect_ is set around this call so that OnPreviewUpdate ignores the update it
    // triggers.
    viewRect_->SetViewRect(trackedPreview_->GetVisibleRect());
    updatingRect_ = false;
}

void Navigator::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event, PreviewChildObject* child,
                                wxRect*)
{
    // Only Update events from the rectangle itself pass, and none while the rectangle is being
    // moved from the tracked view.
    if (event->GetType() != PreviewChildEventType::Update || updatingRect_ || !viewRect_ ||
        child != viewRect_ || !trackedPreview_)
        return;
    // The tracked preview reports its clamped area back, which snaps the rectangle to it.
    const wxRect rect = viewRect_->GetRect();
    // Centre at half-pixel precision: x=10 with width 5 gives 12.5.
    trackedPreview_->CentreOn(wxRealPoint(rect.x + rect.width / 2.0, rect.y + rect.height / 2.0), CentreBoth);
}

void Navigator::OnPreviewPointer(Preview* sender, wxPoint* point)
{
    if (sender != trackedPreview_ || !loupe_ || !point)
        return;
    // A following loupe moves its centre to the point. A pinned one keeps loupeCentre_ and moves
    // only the mark, passed with false where CentreLoupe passes true.
    if (followPointer_)
    {
        loupeCentre_ = *point;
        CentreLoupe(&loupeCentre_);
    }
    else
        preview_->SetMarkPoint(*point, false);
}

void Navigator::CentreLoupe(wxPoint* point)
{
    // A null point leaves the mark where it is.
    if (point)
        preview_->SetMarkPoint(*point, true);
}

void Navigator::BeginPickLockPoint()
{
    if (!loupe_)
        return;
    // While a lock point is being picked, the loupe follows the pointer with the button shown on;
    // SetLoupeFollowing clears the pick.
    followPointer_ = true;
    pinButton_->SetValue(true);
    pinButton_->SetToolTip(Localize("@CommonCtrl.Loupe.UnlockLoupe"));
    pickingLockPoint_ = true;
}

void Navigator::SetLoupeFollowing(bool follow)
{
    if (!loupe_)
        return;
    // The button is on when the loupe is locked, so following turns it off and shows the lock
    // tooltip.
    pinButton_->SetValue(!follow);
    pinButton_->SetToolTip(
        Localize(follow ? "@CommonCtrl.Loupe.LockLoupe" : "@CommonCtrl.Loupe.UnlockLoupe"));
    followPointer_ = follow;
    pickingLockPoint_ = false;
}

void Navigator::SetCustomTool(const wxString& name, const char* const* picture,
                              const char* const* pictureOutside, int hotX, int hotY, int hotXOutside,
                              int hotYOutside)
{
    if (!loupe_)
        return;
    // The split loupe view gives way to Effect or Original while the tool is set; ClearCustomTool
    // restores it.
    preview_->SetViewMode(showEffect_ ? EffectView : OriginalView);
    preview_->Tools().SetCustomTool(name, picture, pictureOutside, hotX, hotY, hotXOutside, hotYOutside);
}

void Navigator::ClearCustomTool()
{
    // Effect when showEffect_; otherwise the split view in loupe mode, or Original as navigator.
    preview_->SetViewMode(showEffect_ ? EffectView : loupe_ ? LoupeView : OriginalView);
    preview_->Tools().SetTool(PreviewTool::None);
}

void Navigator::SetActiveTool(int mask)
{
    preview_->Tools().SetActiveTool(mask);
}

void Navigator::InvalidateBuffers()
{
    preview_->InvalidateBuffers(true);
}

void Navigator::SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet)
{
    preview_->SetFilter(filter, fullImageSet);
}

void Navigator::SetupImage()
{
    preview_->SetupImage();
    // Rebuilds the view rectangle for the new image.
    SetTrackedPreview(trackedPreview_);
    Refresh();
}

void Navigator::ClearImage()
{
    preview_->ClearImage();
    SetTrackedPreview(trackedPreview_);
    Refresh();
}

void Navigator::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    wxPanel::DoSetSize(x, y, width, height, sizeFlags);
    // In loupe mode a resize keeps the 1:1 zoom. As navigator, the image is fitted again and the
    // rectangle's bounds follow the new visible area.
    if (!preview_ || loupe_)
        return;
    Layout();
    preview_->SetZoom(0, 0, 1.0);
    if (viewRect_)
        viewRect_->SetBounds(preview_->GetVisibleRect());
}

bool Navigator::AcceptsFocusFromKeyboard() const
{
    // False before the preview exists.
    return preview_ && preview_->AcceptsFocusFromKeyboard();
}
