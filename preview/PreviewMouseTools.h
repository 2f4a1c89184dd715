#pragma once

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "preview/PreviewCodes.h"
#include "preview/PreviewViewport.h"

class Navigator;
class Preview;
class PreviewChildObject;
enum class PreviewChildEventType;

// The mouse state that painting reads; the mouse tools set it.
struct PreviewPointer
{
    bool captured = false, leftDown = false;
    PreviewChildObject* hoverObject = nullptr;   // under the pointer, pressed or dragged
    PreviewChildObject* currentObject = nullptr; // the hovered object after it was selected
    wxPoint pressPoint;                          // window position of the last left press
    bool pressOnFirstSide = true;
    bool rubberBand = false;
    wxRect rubberRect; // side-local
    bool swapButtonHover = false;
    // Over the window, as its last enter, leave or motion event said.
    bool inside = false;
};

// The preview under the mouse: which tool is in force, how each of the preview's mouse events
// reaches the tool, the on-image objects and the separator, the cursors, the band, wheel panning,
// the loupe that follows the pointer, and the notifications to the parent. GUI thread only.
class PreviewMouseTools
{
public:
    explicit PreviewMouseTools(Preview& preview);

    // The selected tool; the mask holds PreviewModifier bits.
    void SetTool(PreviewTool tool);
    PreviewTool GetTool() const { return tool_; }
    void SetActiveTool(int mask);
    PreviewTool GetActiveTool() const { return activeTool_; }
    void SetKeyState(int mask);
    void SetCustomTool(const wxString& name, const char* const* picture, const char* const* pictureOutside,
                       int hotX, int hotY, int hotXOutside, int hotYOutside);
    bool IsCustomToolActive() const { return IsCustomTool(tool_); }
    bool IsZoomToolActive() const { return IsZoomTool(tool_); }
    void SetLoupe(Navigator* loupe) { loupe_ = loupe; }
    void ClearLoupe() { loupe_ = nullptr; }
    Navigator* GetLoupe() const { return loupe_; }
    // After changes made elsewhere: the tool, the cursor and the hovered object follow the pointer.
    void RefreshPointer();
    bool IsCaptured() const { return pointer_.captured; }
    const PreviewPointer& Pointer() const { return pointer_; }
    // While the hand tool drags the image, the original stands in for the edited image.
    bool HandShowsOriginal() const;

    // The preview's mouse and capture-lost events.
    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // An object of a watched list changed; flags are the event's.
    void OnObjectChanged(PreviewChildEventType type, PreviewChildObject* child, int flags);
    // The object is about to go without an event.
    void ForgetObject(const PreviewChildObject* object);

private:
    void DispatchToTool(wxEventType type, const wxPoint& windowPoint, int mask);
    int MouseMask(const wxMouseEvent& event) const;
    wxPoint ToSideLocal(const wxPoint& windowPoint) const;
    wxPoint PressPointLocal() const;
    wxPoint ImagePointAt(const wxPoint& windowPoint) const;
    wxPoint LoupePoint(const wxPoint& windowPoint) const;
    void TellLoupe(wxPoint point);
    void Wheel(wxMouseEvent& event);
    // A double click with the hand or the arrow: to fit, or from fit to 100 % at the image point.
    void ToggleFitAt(wxPoint imagePoint);
    void RightPress(const wxPoint& position, int mask);
    // Separator when on the separator (it becomes the hovered object), else Outside.
    PreviewPart HitTestSeparator(const wxPoint& sideLocal, const PreviewViewInfo& info);
    // Object when on a visible object (the topmost hit becomes the hovered object), else Outside.
    PreviewPart HitTestObjects(const wxPoint& sideLocal, const PreviewViewInfo& info);
    PreviewPart HitTestArea(const wxPoint& windowPoint) const;
    PreviewPart PartAt(const wxPoint& windowPoint, const PreviewViewInfo& info);
    // PreviewCursor::Object leaves the cursor to an object.
    void SetCursorId(PreviewCursor id);
    void UpdateRubberBand(const wxPoint& windowPoint);
    bool ObjectTakesPress() const;
    void UpdateSwapHover(PreviewPart part);
    void PointerTool(wxEventType type, const wxPoint& windowPoint, int mask);
    void PointerHover(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info);
    void PressOnObject(const wxPoint& local, const PreviewViewInfo& info);
    void DragObject(const wxPoint& local, const wxPoint& windowPoint, const PreviewViewInfo& info);
    void StartBand(const wxPoint& local);
    void Pan(const wxPoint& windowPoint);
    void ZoomTool(wxEventType type, const wxPoint& windowPoint, int mask);
    void CustomTool(wxEventType type, const wxPoint& windowPoint, int mask);
    void LeaveHover(const wxPoint& local, const PreviewViewInfo& info);

    Preview& preview_;
    const PreviewViewport& viewport_;
    PreviewPointer pointer_;
    PreviewTool tool_ = PreviewTool::Hand, activeTool_ = PreviewTool::Hand;
    PreviewCursor cursorId_ = PreviewCursor::Object;
    wxCursor customCursor_, customCursorOutside_;
    wxString customToolName_;
    Navigator* loupe_ = nullptr;
    wxRealPoint pressCentre_;
    bool altAtPress_ = false, shiftAtPress_ = false, dragCopyPending_ = false;
    int wheelRemainder_ = 0;
    int keyState_ = 0; // the key filter's last mask: the space bar is read from it
};
