#pragma once

#include <map>

#include <wx/panel.h>

#include "preview/PreviewUpdateListener.h"

class ColourConverterSimple;
class FilterObjectPreview;
class FilterThreadManager;
class FullImageBufferSet;
class IconicButton;
class Preview;
class PreviewChildNavigatorRect;
class PreviewChildObjectList;
struct FilterRecord;

// The small panel beside the main preview with a preview of its own. As a navigator it shows the
// whole image with the main preview's view rectangle, which can be dragged; as a loupe it shows
// the image at 100 % around the point under the main preview's pointer, and its pin locks it on a
// point. GUI thread only.
class Navigator : public wxPanel, public PreviewUpdateListener
{
public:
    // Button ids to names; the owner's click router finds the pin by its name.
    using ButtonNames = std::map<int, wxString>;

    Navigator();
    Navigator(wxWindow* parent, wxWindowID id, wxWindowID previewId, const wxPoint& position,
              const wxSize& size, FilterRecord* record, ColourConverterSimple* converter,
              FilterObjectPreview* filter, FullImageBufferSet* fullImageSet,
              FilterThreadManager* threadManager, const wxString& name, wxEvtHandler* sink,
              wxObjectEventFunction clickHandler, ButtonNames* buttonNames, bool showEffect);
    bool Create(wxWindow* parent, wxWindowID id, wxWindowID previewId, const wxPoint& position,
                const wxSize& size, FilterRecord* record, ColourConverterSimple* converter,
                FilterObjectPreview* filter, FullImageBufferSet* fullImageSet,
                FilterThreadManager* threadManager, const wxString& name, wxEvtHandler* sink,
                wxObjectEventFunction clickHandler, ButtonNames* buttonNames);
    ~Navigator() override;

    // A fresh view rectangle for the tracked preview's visible area (navigator mode only).
    void SetTrackedPreview(Preview* preview);
    void SetLoupeMode(bool loupe, bool force);
    // From the tracked preview: its visible area changed.
    void OnTrackedViewChanged(Preview* sender, wxRect* visible);
    // From the tracked preview: the image point under its pointer, (-1, -1) off the image.
    void OnPreviewPointer(Preview* sender, wxPoint* point);
    void CentreLoupe(wxPoint* point);
    void SetFollowPointer(bool follow) { followPointer_ = follow; }
    void BeginPickLockPoint();
    void SetLoupeFollowing(bool follow);
    bool IsLoupe() const { return loupe_; }
    bool IsPickingLockPoint() const { return pickingLockPoint_; }
    bool IsLoupeLocked() const { return loupe_ && !followPointer_; }
    void SetCustomTool(const wxString& name, const char* const* picture, const char* const* pictureOutside,
                       int hotX, int hotY, int hotXOutside, int hotYOutside);
    void ClearCustomTool();
    void SetActiveTool(int mask);
    void InvalidateBuffers();
    void SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet);
    void SetupImage();
    void ClearImage();
    bool AcceptsFocusFromKeyboard() const override;

    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;

    Preview* GetPreview() const { return preview_; }
    PreviewChildNavigatorRect* GetViewRect() const { return viewRect_; }
    IconicButton* GetPinButton() const { return pinButton_; }
    wxPoint GetLoupeCentre() const { return loupeCentre_; }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void CreateViewRect();
    void DeleteViewRect();
    void ResetLoupeCentre();
    // The wheel goes on to the enclosing windows.
    void OnMouseWheel(wxMouseEvent& event) { event.Skip(); }

    Preview* preview_ = nullptr;
    PreviewChildObjectList* objects_ = nullptr;
    Preview* trackedPreview_ = nullptr;
    PreviewChildNavigatorRect* viewRect_ = nullptr;
    wxColour rectColour_;
    bool updatingRect_ = false;
    IconicButton* pinButton_ = nullptr;
    bool loupe_ = false;
    bool followPointer_ = true;
    bool pickingLockPoint_ = false;
    wxPoint loupeCentre_;
    bool showEffect_ = false;

    wxDECLARE_EVENT_TABLE();
};
