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
    : PreviewChildObject(owner, bounds, font), setName_(setName), setMap_(setMap)
{
    position_ = position;
    drawOnlySelected_ = true;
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
    definitions_ = registry;
    if (registry)
    {
        ResetValues(registry->GetCount(), registry->GetByIndex(-1)->maximum);
        shortCount_ = registry->GetShortSetCount() < GetCount() ? registry->GetShortSetCount() : 0;
    }
    hidden_.assign(GetCount(), false);
    part_ = -1;
    pressed_ = false;
    cursorKind_ = 0;
    labelKind_ = 0;
    SetupPictures();
    SetupLayout();
    SetupHalo();
    hasColour_ = false;
    focusRow_ = -2;
    SetupRingTables();
    AttachToOwner();
}

void PreviewChildGenericControlPoint::SetupPictures()
{
    MakeMaskedBitmap(markerPicture_, point_marker_11x11_xpm, point_marker_mask_11x11_xpm);
    MakeMaskedBitmap(activeMarkerPicture_, point_marker_active_19x19_xpm, point_marker_active_mask_19x19_xpm);
    MakeMaskedBitmap(memberMarkerPicture_, point_marker_member_7x7_xpm, point_marker_member_mask_7x7_xpm);
    MakeMaskedBitmap(groupMarkerPicture_, point_marker_group_15x15_xpm, point_marker_group_mask_15x15_xpm);
    MakeMaskedBitmap(sizeKnobPicture_, point_size_knob_11x7_xpm, point_knob_mask_11x7_xpm);
    MakeMaskedBitmap(knobPicture_, point_knob_11x7_xpm, point_knob_mask_11x7_xpm);
    MakeMaskedBitmap(sizeKnobHotPicture_, point_size_knob_hot_11x7_xpm, point_knob_mask_11x7_xpm);
    MakeMaskedBitmap(knobHotPicture_, point_knob_hot_11x7_xpm, point_knob_mask_11x7_xpm);
    if (shortCount_ > 0)
    {
        MakeAlphaBitmap(expandUpPicture_, point_expand_up_11x6_xpm, 1.0);
        MakeAlphaBitmap(expandUpHotPicture_, point_expand_up_hot_11x6_xpm, 1.0);
        MakeAlphaBitmap(expandDownPicture_, point_expand_down_11x6_xpm, 1.0);
        MakeAlphaBitmap(expandDownHotPicture_, point_expand_down_hot_11x6_xpm, 1.0);
    }
    sliderFont_ = font_.IsOk() ? font_ : *wxNORMAL_FONT;
    sliderFont_.SetFaceName("Liberation Sans");
    sliderFont_.SetWeight(wxFONTWEIGHT_NORMAL);
    sliderFont_.SetPixelSize(wxSize(0, 10));
}

void PreviewChildGenericControlPoint::SetupLayout()
{
    maxValueText_ = 0;
    if (!definitions_)
        return;
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(sliderFont_);
    for (int i = 0; i < definitions_->GetCount(); ++i)
    {
        const SliderDefinition& definition = *definitions_->GetByIndex(i);
        for (const double end : {definition.minimum, definition.maximum})
            maxValueText_ = std::max(maxValueText_, dc.GetTextExtent(FormatValueText(end, definition)).x);
    }
}

void PreviewChildGenericControlPoint::SetupHalo()
{
    halo9x3_ = MakeHalo(ControlPointMetrics::SpineGap - 2, 3);
    halo3x1_ = MakeHalo(3, 1);
    halo3x1Right_ = MakeHalo(3, 1, 2);
    halo3x1Left_ = MakeHalo(3, 1, 0);
    halo1x3_ = MakeHalo(1, 3);
    MakeAlphaBitmap(barLeft_, point_caption_left_3x12_xpm, 1.0);
    wxBitmap middle;
    MakeAlphaBitmap(middle, point_caption_middle_1x12_xpm, 1.0);
    barMiddle_ = ColumnRun(middle);
    MakeAlphaBitmap(barRight_, point_caption_right_3x12_xpm, 1.0);
}

void PreviewChildGenericControlPoint::SetupRingTables()
{
    ringTables_ = MakeSizeRingTables();
}

const SliderDefinition& PreviewChildGenericControlPoint::SizeDefinition() const
{
    return definitions_ ? *definitions_->GetByIndex(-1) : GetSizeSliderDefinition();
}

int PreviewChildGenericControlPoint::IndexOf(const wxString& name) const
{
    for (int i = 0; definitions_ && i < GetCount(); ++i)
        if (definitions_->GetByIndex(i)->name == name)
            return i;
    return -1;
}

bool PreviewChildGenericControlPoint::IsInView(const PreviewViewInfo& view)
{
    return view.visibleRect_.Contains(position_);
}

wxRect PreviewChildGenericControlPoint::GetRect()
{
    return wxRect(position_.x - 1, position_.y - 1, 3, 3);
}

void PreviewChildGenericControlPoint::SetPosition(const wxPoint& position)
{
    position_.x = std::clamp(position.x, rect_.x, rect_.x + rect_.width - 1);
    position_.y = std::clamp(position.y, rect_.y, rect_.y + rect_.height - 1);
}

PreviewChildObject* PreviewChildGenericControlPoint::Clone()
{
    auto* copy = new PreviewChildGenericControlPoint(owner_, rect_, font_, position_, setMap_, setName_);
    copy->SetSize(static_cast<int>(size_));
    for (int i = 0; i < GetCount(); ++i)
        copy->ControlPoint::SetValue(i, GetValue(i));
    return copy;
}

int PreviewChildGenericControlPoint::SetValue(const wxString& name, double value)
{
    if (name == SizeDefinition().name)
    {
        size_ = LimitSize(value, scale_);
        return 0;
    }
    const int index = IndexOf(name);
    if (index >= 0)
        values_[index] = LimitToDefinition(value, *definitions_->GetByIndex(index));
    return 0;
}

double PreviewChildGenericControlPoint::GetValue(const wxString& name) const
{
    if (name == SizeDefinition().name)
        return size_;
    const int index = IndexOf(name);
    return index >= 0 ? values_[index] : -1.0;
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
        const wxPoint position(handle.x + rect_.x, handle.y + rect_.y);
        if (position != position_)
            position_ = position;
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
            groupId_ = number;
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
    if (index < hidden_.size())
        hidden_[index] = hidden;
}

int PreviewChildGenericControlPoint::CountHidden() const
{
    return static_cast<int>(std::count(hidden_.begin(), hidden_.end(), true));
}

void PreviewChildGenericControlPoint::SetActive(bool active)
{
    SetActiveState(active);
    if (owner_)
        owner_->NotifyActivate(this, active);
}

void PreviewChildGenericControlPoint::SetActiveState(bool active)
{
    active_ = active;
    focusRow_ = -2;
}

int PreviewChildGenericControlPoint::CompareById(PreviewChildObject* a, PreviewChildObject* b)
{
    const auto* first = wxDynamicCast(a, PreviewChildGenericControlPoint);
    const auto* second = wxDynamicCast(b, PreviewChildGenericControlPoint);
    if (!first || !second)
        return 0;
    return first->id_ > second->id_ ? 1 : first->id_ < second->id_ ? -1 : 0;
}

wxPoint PreviewChildGenericControlPoint::ScreenPosition(const PreviewViewInfo& view) const
{
    const int num = std::max(view.zoomNum_, 1), den = std::max(view.zoomDen_, 1);
    return wxPoint((position_.x - view.visibleRect_.x) / den * num - view.offset_.x,
                   (position_.y - view.visibleRect_.y) / den * num - view.offset_.y);
}

ControlPointShape PreviewChildGenericControlPoint::Shape(const wxPoint& screen,
                                                         const PreviewViewInfo& view) const
{
    ControlPointShape shape;
    shape.screen = screen;
    shape.member = IsGroupMember();
    shape.groupMarker = IsGroup() && !selected_;
    shape.selected = selected_;
    shape.shortCount = shortCount_;
    shape.expanded = expanded_;
    shape.hidden = hidden_;
    shape.sizeFraction = scale_ > 0 ? size_ / scale_ : 0.0;
    shape.valueFractions.resize(GetCount());
    for (int i = 0; i < GetCount(); ++i)
    {
        const SliderDefinition& definition = *definitions_->GetByIndex(i);
        const double range = definition.maximum - definition.minimum;
        shape.valueFractions[i] = range != 0 ? (values_[i] - definition.minimum) / range : 0.0;
    }
    shape.maxValueText = maxValueText_;
    shape.visibleSize = view.visibleRect_.GetSize();
    shape.zoomNum = view.zoomNum_;
    shape.zoomDen = view.zoomDen_;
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
    return ::KnobCentreX(LayOutControlPoint(Shape(screen, view)), part, partIndex_);
}
