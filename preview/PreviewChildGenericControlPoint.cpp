#include "preview/PreviewChildGenericControlPoint.h"

#include <algorithm>

#include <wx/dcmemory.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "engine/interface/PinxHandle.h"
#include "preview/ControlPointDrag.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/draw/RgbaPixels.h"
#include "widgets/draw/SkinBitmaps.h"

#include "preview/art/point_caption_left_3x12.xpm"
#include "preview/art/point_caption_middle_1x12.xpm"
#include "preview/art/point_caption_right_3x12.xpm"
#include "preview/art/point_expand_down_11x6.xpm"
#include "preview/art/point_expand_down_hot_11x6.xpm"
#include "preview/art/point_expand_up_11x6.xpm"
#include "preview/art/point_expand_up_hot_11x6.xpm"
#include "preview/art/point_knob_11x7.xpm"
#include "preview/art/point_knob_hot_11x7.xpm"
#include "preview/art/point_knob_mask_11x7.xpm"
#include "preview/art/point_marker_11x11.xpm"
#include "preview/art/point_marker_active_19x19.xpm"
#include "preview/art/point_marker_active_mask_19x19.xpm"
#include "preview/art/point_marker_group_15x15.xpm"
#include "preview/art/point_marker_group_mask_15x15.xpm"
#include "preview/art/point_marker_mask_11x11.xpm"
#include "preview/art/point_marker_member_7x7.xpm"
#include "preview/art/point_marker_member_mask_7x7.xpm"
#include "preview/art/point_size_knob_11x7.xpm"
#include "preview/art/point_size_knob_hot_11x7.xpm"

wxIMPLEMENT_DYNAMIC_CLASS(PreviewChildGenericControlPoint, PreviewChildObject);

namespace
{

// Adjustments of a control-point record, in the record's order, with their value indices.
struct HandleField
{
    float PinxHandle::*field;
    int index;
};
constexpr HandleField handleFields[] = {
    {&PinxHandle::brightness, 0}, {&PinxHandle::contrast, 1}, {&PinxHandle::saturation, 2},
    {&PinxHandle::hue, 9},        {&PinxHandle::red, 6},      {&PinxHandle::green, 7},
    {&PinxHandle::blue, 8},       {&PinxHandle::warmth, 5},
};

wxString TailOf(const wxString& key)
{
    return key.AfterLast('.');
}

// A white halo piece at half opacity; `softColumn` (if any) at a quarter.
wxBitmap MakeHalo(int width, int height, int softColumn = -1)
{
    wxBitmap halo = MakeRgbaBitmap(width, height);
    AccessRgbaPixels(halo,
                     [&](const RgbaPixels& pixels)
                     {
                         for (int y = 0; y < height; ++y)
                             for (int x = 0; x < width; ++x)
                             {
                                 uint8_t* pixel = pixels.At(x, y);
                                 pixel[0] = pixel[1] = pixel[2] = 255;
                                 pixel[3] = x == softColumn ? 63 : 127;
                             }
                     });
    return halo;
}

} // namespace

PreviewChildGenericControlPoint::PreviewChildGenericControlPoint() = default;

PreviewChildGenericControlPoint::PreviewChildGenericControlPoint(PreviewChildObjectList* owner,
                                                                 const wxRect& bounds, const wxFont& font,
                                                                 const wxPoint& position,
                                                                 const SliderSetMap& setMap,
                                                                 const wxString& setName)
    : PreviewChildObject(owner, bounds, font), m_setName(setName), m_setMap(setMap)
{
    m_position = position;
    m_drawOnlySelected = true;
    SliderDefinitionRegistry* registry = nullptr;
    if (!setName.empty())
    {
        const auto found = setMap.find(setName);
        if (found != setMap.end())
            registry = found->second;
    }
    Setup(registry);
}

void PreviewChildGenericControlPoint::Setup(SliderDefinitionRegistry* registry)
{
    ResetValues(0, 1.0);
    m_definitions = registry;
    if (registry)
    {
        ResetValues(registry->GetCount(), registry->GetByIndex(-1)->maximum);
        m_shortCount = registry->GetShortSetCount() < GetCount() ? registry->GetShortSetCount() : 0;
    }
    m_hidden.assign(GetCount(), false);
    m_part = -1;
    m_pressed = false;
    m_cursorKind = 0;
    m_labelKind = 0;
    SetupPictures();
    SetupLayout();
    SetupHalo();
    m_hasColour = false;
    m_focusRow = -2;
    SetupRingTables();
    AttachToOwner();
}

void PreviewChildGenericControlPoint::SetupPictures()
{
    MakeMaskedBitmap(m_markerPicture, point_marker_11x11_xpm, point_marker_mask_11x11_xpm);
    MakeMaskedBitmap(m_activeMarkerPicture, point_marker_active_19x19_xpm,
                     point_marker_active_mask_19x19_xpm);
    MakeMaskedBitmap(m_memberMarkerPicture, point_marker_member_7x7_xpm, point_marker_member_mask_7x7_xpm);
    MakeMaskedBitmap(m_groupMarkerPicture, point_marker_group_15x15_xpm, point_marker_group_mask_15x15_xpm);
    MakeMaskedBitmap(m_sizeKnobPicture, point_size_knob_11x7_xpm, point_knob_mask_11x7_xpm);
    MakeMaskedBitmap(m_knobPicture, point_knob_11x7_xpm, point_knob_mask_11x7_xpm);
    MakeMaskedBitmap(m_sizeKnobHotPicture, point_size_knob_hot_11x7_xpm, point_knob_mask_11x7_xpm);
    MakeMaskedBitmap(m_knobHotPicture, point_knob_hot_11x7_xpm, point_knob_mask_11x7_xpm);
    if (m_shortCount > 0)
    {
        MakeAlphaBitmap(m_expandUpPicture, point_expand_up_11x6_xpm, 1.0);
        MakeAlphaBitmap(m_expandUpHotPicture, point_expand_up_hot_11x6_xpm, 1.0);
        MakeAlphaBitmap(m_expandDownPicture, point_expand_down_11x6_xpm, 1.0);
        MakeAlphaBitmap(m_expandDownHotPicture, point_expand_down_hot_11x6_xpm, 1.0);
    }
    m_sliderFont = m_font.IsOk() ? m_font : *wxNORMAL_FONT;
    m_sliderFont.SetFaceName("Liberation Sans");
    m_sliderFont.SetWeight(wxFONTWEIGHT_NORMAL);
    m_sliderFont.SetPixelSize(wxSize(0, 10));
}

void PreviewChildGenericControlPoint::SetupLayout()
{
    m_maxValueText = 0;
    if (!m_definitions)
        return;
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(m_sliderFont);
    for (int i = 0; i < m_definitions->GetCount(); ++i)
    {
        const SliderDefinition& definition = *m_definitions->GetByIndex(i);
        for (const double end : {definition.minimum, definition.maximum})
            m_maxValueText = std::max(m_maxValueText, dc.GetTextExtent(FormatValueText(end, definition)).x);
    }
}

void PreviewChildGenericControlPoint::SetupHalo()
{
    m_halo9x3 = MakeHalo(ControlPointMetrics::SpineGap - 2, 3);
    m_halo3x1 = MakeHalo(3, 1);
    m_halo3x1Right = MakeHalo(3, 1, 2);
    m_halo3x1Left = MakeHalo(3, 1, 0);
    m_halo1x3 = MakeHalo(1, 3);
    MakeAlphaBitmap(m_barLeft, point_caption_left_3x12_xpm, 1.0);
    MakeAlphaBitmap(m_barMiddle, point_caption_middle_1x12_xpm, 1.0);
    MakeAlphaBitmap(m_barRight, point_caption_right_3x12_xpm, 1.0);
}

void PreviewChildGenericControlPoint::SetupRingTables()
{
    m_ringTables = MakeSizeRingTables();
}

const SliderDefinition& PreviewChildGenericControlPoint::SizeDefinition() const
{
    return m_definitions ? *m_definitions->GetByIndex(-1) : GetSizeSliderDefinition();
}

int PreviewChildGenericControlPoint::IndexOf(const wxString& name) const
{
    for (int i = 0; m_definitions && i < GetCount(); ++i)
        if (m_definitions->GetByIndex(i)->name == name)
            return i;
    return -1;
}

bool PreviewChildGenericControlPoint::IsInView(const PreviewViewInfo& view)
{
    return view.m_visibleRect.Contains(m_position);
}

wxRect PreviewChildGenericControlPoint::GetRect()
{
    return wxRect(m_position.x - 1, m_position.y - 1, 3, 3);
}

void PreviewChildGenericControlPoint::SetPosition(const wxPoint& position)
{
    m_position.x = std::clamp(position.x, m_rect.x, m_rect.x + m_rect.width - 1);
    m_position.y = std::clamp(position.y, m_rect.y, m_rect.y + m_rect.height - 1);
}

PreviewChildObject* PreviewChildGenericControlPoint::Clone()
{
    auto* copy =
        new PreviewChildGenericControlPoint(m_owner, m_rect, m_font, m_position, m_setMap, m_setName);
    copy->SetSize(static_cast<int>(m_size));
    for (int i = 0; i < GetCount(); ++i)
        copy->ControlPoint::SetValue(i, GetValue(i));
    return copy;
}

int PreviewChildGenericControlPoint::SetValue(const wxString& name, double value)
{
    if (name == SizeDefinition().name)
    {
        m_size = LimitSize(value, m_scale);
        return 0;
    }
    const int index = IndexOf(name);
    if (index >= 0)
        m_values[index] = LimitToDefinition(value, *m_definitions->GetByIndex(index));
    return 0;
}

double PreviewChildGenericControlPoint::GetValue(const wxString& name) const
{
    if (name == SizeDefinition().name)
        return m_size;
    const int index = IndexOf(name);
    return index >= 0 ? m_values[index] : -1.0;
}

double PreviewChildGenericControlPoint::GetValueByName(const wxString& name) const
{
    return name == SizeDefinition().name ? GetRelativeSize() : GetValue(name);
}

void PreviewChildGenericControlPoint::SetValue(const wxString& key, std::int32_t type, const void* value)
{
    if (!value)
        return;
    const wxString tail = TailOf(key);
    switch (type)
    {
    case ControlValueType::ControlPoint:
    {
        const auto& handle = *static_cast<const PinxHandle*>(value);
        if (handle.type < 1 || handle.type > 4)
            return;
        const wxPoint position(handle.x + m_rect.x, handle.y + m_rect.y);
        if (position != m_position)
            m_position = position;
        const double relative = handle.size / 100.0;
        if (relative != GetRelativeSize())
            SetRelativeSize(relative);
        for (const HandleField& field : handleFields)
            if (GetValue(field.index) != handle.*field.field)
                ControlPoint::SetValue(field.index, handle.*field.field);
        return;
    }
    case ControlValueType::Int:
    {
        const int number = *static_cast<const std::int32_t*>(value);
        if (tail == "ParentCP")
            m_groupId = number;
        else
            SetValue(tail, static_cast<double>(number));
        return;
    }
    case ControlValueType::Double:
    {
        const double number = *static_cast<const double*>(value);
        if (tail == "size")
            SetRelativeSize(number);
        else
            SetValue(tail, number);
        return;
    }
    default:
        // Strings ("type" among them) and other kinds carry nothing the point shows.
        return;
    }
}

bool PreviewChildGenericControlPoint::GetValue(const wxString&, std::int32_t, void*)
{
    return false;
}

bool PreviewChildGenericControlPoint::Enable(bool)
{
    return false;
}

void PreviewChildGenericControlPoint::SetParameterHidden(unsigned index, bool hidden)
{
    if (index < m_hidden.size())
        m_hidden[index] = hidden;
}

int PreviewChildGenericControlPoint::CountHidden() const
{
    return static_cast<int>(std::count(m_hidden.begin(), m_hidden.end(), true));
}

void PreviewChildGenericControlPoint::SetActive(bool active)
{
    SetActiveState(active);
    if (m_owner)
        m_owner->NotifyActivate(this, active);
}

void PreviewChildGenericControlPoint::SetActiveState(bool active)
{
    m_active = active;
    m_focusRow = -2;
}

int PreviewChildGenericControlPoint::CompareById(PreviewChildObject* a, PreviewChildObject* b)
{
    const auto* first = wxDynamicCast(a, PreviewChildGenericControlPoint);
    const auto* second = wxDynamicCast(b, PreviewChildGenericControlPoint);
    if (!first || !second)
        return 0;
    return first->m_id > second->m_id ? 1 : first->m_id < second->m_id ? -1 : 0;
}

wxPoint PreviewChildGenericControlPoint::ScreenPosition(const PreviewViewInfo& view) const
{
    const int num = std::max(view.m_zoomNum, 1), den = std::max(view.m_zoomDen, 1);
    return wxPoint((m_position.x - view.m_visibleRect.x) / den * num - view.m_offset.x,
                   (m_position.y - view.m_visibleRect.y) / den * num - view.m_offset.y);
}

ControlPointShape PreviewChildGenericControlPoint::Shape(const wxPoint& screen,
                                                         const PreviewViewInfo& view) const
{
    ControlPointShape shape;
    shape.screen = screen;
    shape.member = IsGroupMember();
    shape.groupMarker = IsGroup() && !m_selected;
    shape.selected = m_selected;
    shape.shortCount = m_shortCount;
    shape.expanded = m_expanded;
    shape.hidden = m_hidden;
    shape.sizeFraction = m_scale > 0 ? m_size / m_scale : 0.0;
    shape.valueFractions.resize(GetCount());
    for (int i = 0; i < GetCount(); ++i)
    {
        const SliderDefinition& definition = *m_definitions->GetByIndex(i);
        const double range = definition.maximum - definition.minimum;
        shape.valueFractions[i] = range != 0 ? (m_values[i] - definition.minimum) / range : 0.0;
    }
    shape.maxValueText = m_maxValueText;
    shape.visibleSize = view.m_visibleRect.GetSize();
    shape.zoomNum = view.m_zoomNum;
    shape.zoomDen = view.m_zoomDen;
    return shape;
}

ControlPointLayout PreviewChildGenericControlPoint::Layout(const PreviewViewInfo& view) const
{
    return LayOutControlPoint(Shape(ScreenPosition(view), view));
}

int PreviewChildGenericControlPoint::Placement(const wxPoint& screen, const PreviewViewInfo& view) const
{
    return ::Placement(Shape(screen, view));
}

int PreviewChildGenericControlPoint::HitTestPart(const wxPoint& point, const PreviewViewInfo& view, bool,
                                                 int* index) const
{
    const ControlPointShape shape = Shape(ScreenPosition(view), view);
    return HitTestControlPoint(shape, LayOutControlPoint(shape), point, index);
}

int PreviewChildGenericControlPoint::KnobCentreX(int part, const wxPoint& screen,
                                                 const PreviewViewInfo& view) const
{
    return ::KnobCentreX(LayOutControlPoint(Shape(screen, view)), part, m_partIndex);
}
