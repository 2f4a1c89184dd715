#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>

#include "preview/ControlPoint.h"
#include "preview/ControlPointDragState.h"
#include "preview/ControlPointLayout.h"
#include "preview/PreviewChildObject.h"
#include "preview/SizeRingPicture.h"
#include "widgets/DynamicControlInterface.h"

class ControlPointArt;
class SliderDefinitionRegistry;
struct SliderDefinition;

// A control point on the image: a marker and, while selected, a panel of small sliders beside it
// (the size row first, then one row per adjustment). Dragging the marker moves the point, dragging
// a row changes the size or a value; every change is reported through the owner list.
class PreviewChildGenericControlPoint : public PreviewChildObject,
                                        public ControlPoint,
                                        public DynamicControlInterface
{
public:
    using SliderSetMap = std::map<wxString, SliderDefinitionRegistry*>;

    // For the toolkit's dynamic creation only: no owner, no registry, no pictures.
    PreviewChildGenericControlPoint();
    // bounds: the filter rectangle the point is kept in. The point adds itself to the owner last.
    PreviewChildGenericControlPoint(PreviewChildObjectList* owner, const wxRect& bounds, const wxFont& font,
                                    const wxPoint& position, const SliderSetMap& setMap,
                                    const wxString& setName);

    void Draw(wxDC& dc, const wxRect& area, const PreviewViewInfo& view, bool isCurrent, bool isHover,
              bool drawAll) override;
    bool HitTest(const wxPoint& point, const PreviewViewInfo& view, bool isCurrent) override;
    void OnLeftDown(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                    bool isCurrent) override;
    void OnRightDown(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                     bool isCurrent) override;
    void OnLeftUp(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                  bool isCurrent) override;
    void OnEnter(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                 bool isCurrent) override;
    void OnLeave(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) override;
    void OnHover(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview,
                 bool isCurrent) override;
    void OnDrag(const wxPoint& point, const PreviewViewInfo& view, wxWindow* preview) override;
    bool IsInView(const PreviewViewInfo& view) override;
    wxRect GetRect() override;
    wxPoint GetPosition() override { return position_; }
    // Kept inside the bounds; reports nothing.
    void SetPosition(const wxPoint& position) override;
    // The same point without id, group, colour or selection, added to the same owner.
    PreviewChildObject* Clone() override;

    // By a definition's name, or the size definition's: limited to the range; reports nothing.
    int SetValue(const wxString& name, double value) override;
    // The size in image pixels, or a named value; -1.0 for a name no definition carries.
    double GetValue(const wxString& name) const;
    // As GetValue, but the size as a fraction of the largest, the form a copied point keeps.
    double GetValueByName(const wxString& name) const;
    using ControlPoint::GetValue;
    using ControlPoint::SetValue;

    // Values reach the point from the parameter store by the tail of their dotted name.
    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    bool GetValue(const wxString& key, std::int32_t type, void* value) override;
    bool Enable(bool enable) override;

    void SetParameterHidden(unsigned index, bool hidden);
    int CountHidden() const;
    void SetExpanded(bool expanded) { expanded_ = expanded; }
    bool IsExpanded() const { return expanded_; }
    // Marks the point active and tells the owner (event 6 when active).
    void SetActive(bool active);
    void SetActiveState(bool active);
    bool IsActive() const { return active_; }
    // -2 the marker, -1 the size row, i slider i.
    void SetFocusRow(int row) { focusRow_ = row; }
    int GetFocusRow() const { return focusRow_; }
    void SetGroupId(int id) { groupId_ = id; }
    int GetGroupId() const { return groupId_; }
    bool IsGroup() const { return groupId_ != -1 && groupId_ == id_; }
    bool IsGroupMember() const { return groupId_ != -1 && groupId_ != id_; }
    bool IsUngrouped() const { return groupId_ == -1; }
    void SetGroupSelected(bool selected) { groupSelected_ = selected; }
    SliderDefinitionRegistry* GetDefinitions() const { return definitions_; }

    // For sorting an object list by id; 0 unless both are control points.
    static int CompareById(PreviewChildObject* a, PreviewChildObject* b);

    wxPoint ScreenPosition(const PreviewViewInfo& view) const;
    int Placement(const wxPoint& screen, const PreviewViewInfo& view) const;
    int HitTestPart(const wxPoint& point, const PreviewViewInfo& view, bool isCurrent, int* index) const;
    int KnobCentreX(int part, const wxPoint& screen, const PreviewViewInfo& view) const;
    void UpdateCursor(wxWindow* preview, int part, bool showCaption, int flags);

    int GetPart() const { return drag_.part; }
    int GetCursorKind() const { return cursorKind_; }

private:
    void Setup(SliderDefinitionRegistry* registry);

    ControlPointShape Shape(const wxPoint& screen, const PreviewViewInfo& view) const;
    ControlPointLayout Layout(const PreviewViewInfo& view) const;
    const SliderDefinition& SizeDefinition() const;
    // The index of the first definition with that name, or -1.
    int IndexOf(const wxString& name) const;
    void StartValueDrag(int part);

    void DrawMarker(wxDC& dc, const ControlPointLayout& layout, const PreviewViewInfo& view);
    void DrawConnector(wxDC& dc, const ControlPointLayout& layout, int focus);
    void DrawRows(wxDC& dc, const ControlPointLayout& layout, int focus, const wxSize& clip);
    void DrawSizeRow(wxDC& dc, const ControlPointLayout& layout, int focus, const wxSize& clip);
    void DrawToggle(wxDC& dc, const ControlPointLayout& layout);

    ControlPointDragState drag_;
    int cursorKind_ = 0;
    int labelKind_ = 0;

    // Shared with every other point; none for a point made by the toolkit's dynamic creation.
    std::shared_ptr<ControlPointArt> art_;
    SizeRingPicture ring_;
    int maxValueText_ = 0;
    wxFont sliderFont_;

    wxString setName_;
    SliderSetMap setMap_;
    SliderDefinitionRegistry* definitions_ = nullptr;
    int shortCount_ = 0;
    std::vector<bool> hidden_;
    bool expanded_ = false;

    int focusRow_ = -2;
    bool active_ = false;
    int groupId_ = -1;
    bool groupSelected_ = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PreviewChildGenericControlPoint);
};
