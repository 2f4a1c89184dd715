#pragma once

#include <array>
#include <map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>

#include "preview/ControlPoint.h"
#include "preview/ControlPointLayout.h"
#include "preview/PreviewChildObject.h"
#include "preview/SizeRing.h"
#include "widgets/DynamicControlInterface.h"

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
    wxPoint GetPosition() override { return m_position; }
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
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool IsExpanded() const { return m_expanded; }
    // Marks the point active and tells the owner (event 6 when active).
    void SetActive(bool active);
    void SetActiveState(bool active);
    bool IsActive() const { return m_active; }
    // -2 the marker, -1 the size row, i slider i.
    void SetFocusRow(int row) { m_focusRow = row; }
    int GetFocusRow() const { return m_focusRow; }
    void SetGroupId(int id) { m_groupId = id; }
    int GetGroupId() const { return m_groupId; }
    bool IsGroup() const { return m_groupId != -1 && m_groupId == m_id; }
    bool IsGroupMember() const { return m_groupId != -1 && m_groupId != m_id; }
    bool IsUngrouped() const { return m_groupId == -1; }
    void SetGroupSelected(bool selected) { m_groupSelected = selected; }
    SliderDefinitionRegistry* GetDefinitions() const { return m_definitions; }

    // For sorting an object list by id; 0 unless both are control points.
    static int CompareById(PreviewChildObject* a, PreviewChildObject* b);

    wxPoint ScreenPosition(const PreviewViewInfo& view) const;
    int Placement(const wxPoint& screen, const PreviewViewInfo& view) const;
    int HitTestPart(const wxPoint& point, const PreviewViewInfo& view, bool isCurrent, int* index) const;
    int KnobCentreX(int part, const wxPoint& screen, const PreviewViewInfo& view) const;
    void UpdateCursor(wxWindow* preview, int part, bool showCaption, int flags);

    int GetPart() const { return m_part; }
    int GetCursorKind() const { return m_cursorKind; }

private:
    void Setup(SliderDefinitionRegistry* registry);
    void SetupPictures();
    void SetupLayout();
    void SetupHalo();
    void SetupRingTables();

    ControlPointShape Shape(const wxPoint& screen, const PreviewViewInfo& view) const;
    ControlPointLayout Layout(const PreviewViewInfo& view) const;
    const SliderDefinition& SizeDefinition() const;
    // The index of the first definition with that name, or -1.
    int IndexOf(const wxString& name) const;
    void StartValueDrag(int part);

    void DrawSizeRing(wxDC& dc, const PreviewViewInfo& view);
    void DrawMarker(wxDC& dc, const ControlPointLayout& layout, const PreviewViewInfo& view);
    void DrawCrosshair(wxDC& dc, const wxPoint& screen);
    void DrawConnector(wxDC& dc, const ControlPointLayout& layout, int focus);
    void DrawRows(wxDC& dc, const ControlPointLayout& layout, int focus, const wxSize& clip);
    void DrawSizeRow(wxDC& dc, const ControlPointLayout& layout, int focus, const wxSize& clip);
    void DrawSliderTicks(wxDC& dc, const ControlPointLayout& layout, int y, int setting);
    void DrawToggle(wxDC& dc, const ControlPointLayout& layout);
    // Text on a caption bar beside anchor; false (nothing drawn) when it would leave (0, 0, clip).
    bool DrawLabel(wxDC& dc, const wxPoint& anchor, int alignment, const wxSize& clip, const wxString& text);
    void DrawHaloLine(wxDC& dc, const wxPoint& from, const wxPoint& to);
    void DrawDarkLine(wxDC& dc, const wxPoint& from, const wxPoint& to, const wxColour& colour);

    bool m_pressed = false;
    wxPoint m_pressPoint;
    wxPoint m_positionAtPress;
    double m_valueAtPress = 0.0;
    int m_part = -1;
    int m_partIndex = 0;
    int m_cursorKind = 0;
    int m_labelKind = 0;

    wxBitmap m_markerPicture, m_activeMarkerPicture, m_memberMarkerPicture, m_groupMarkerPicture;
    wxBitmap m_sizeKnobPicture, m_knobPicture, m_sizeKnobHotPicture, m_knobHotPicture;
    wxBitmap m_expandUpPicture, m_expandUpHotPicture, m_expandDownPicture, m_expandDownHotPicture;
    wxBitmap m_halo9x3, m_halo3x1, m_halo3x1Right, m_halo3x1Left, m_halo1x3;
    wxBitmap m_barLeft, m_barMiddle, m_barRight;
    int m_maxValueText = 0;
    wxFont m_sliderFont;

    wxString m_setName;
    SliderSetMap m_setMap;
    SliderDefinitionRegistry* m_definitions = nullptr;
    bool m_togglePressed = false;
    int m_shortCount = 0;
    std::vector<bool> m_hidden;
    bool m_expanded = false;
    bool m_controlDown = false;

    SizeRingTables m_ringTables{};
    wxBitmap m_ringPicture;
    wxPoint m_ringOrigin; // where the picture lies in the area
    int m_ringZoomNum = -1, m_ringZoomDen = 0;
    wxRect m_ringRect;

    int m_focusRow = -2;
    bool m_active = false;
    int m_groupId = -1;
    bool m_groupSelected = false;
    bool m_ringStale = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PreviewChildGenericControlPoint);
};
