/*
 * Implements a control point whose adjustments come from a slider-definition registry, picked by
 * set name from a set map. Setup sizes the value store, the hidden flags and the slider font from
 * that registry, and only then adds the point to its owner. Values arrive in three ways: by
 * definition name, by a dotted key from the parameter store, or as a whole handle record. The size
 * is kept apart from the indexed values. Layout, placement, hit testing and knob positions are
 * rebuilt from a fresh shape of the current state and view on each call, and nothing is cached
 * between calls.
 */
#include "preview/PreviewChildGenericControlPoint.h"

#include <algorithm>

#include <wx/dcmemory.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "engine/interface/PinxHandle.h"
#include "preview/ControlPointArt.h"
#include "preview/ControlPointDrag.h"
#include "preview/PreviewChildObjectList.h"

// Registers the class with wxWidgets' runtime type information, which wxDynamicCast in CompareById
// relies on.
wxIMPLEMENT_DYNAMIC_CLASS(PreviewChildGenericControlPoint, PreviewChildObject);

namespace
{

// Adjustments of a control-point record, in the record's order, with their value indices.
struct HandleField
{
    // A pointer to one float member of the record, read as handle.*field.
    float PinxHandle::*field;
    // The value index that receives that member through ControlPoint::SetValue.
    int index;
};
constexpr HandleField handleFields[] = {
    {&PinxHandle::brightness, 0}, {&PinxHandle::contrast, 1}, {&PinxHandle::saturation, 2},
    {&PinxHandle::hue, 9},        {&PinxHandle::red, 6},      {&PinxHandle::green, 7},
    {&PinxHandle::blue, 8},       {&PinxHandle::warmth, 5},
};

// Returns the text after the last dot, for example "a.b.size" gives "size". A key without a dot
// comes back whole.
wxString TailOf(const wxString& key)
{
    return key.AfterLast('.');
}

// The captions' and values' font: the owner's face and weight aside, ten pixels high.
wxFont MakeSliderFont(const wxFont& font)
{
    // Falls back to the toolkit's normal font when the owner's font is not valid.
    wxFont sliderFont = font.IsOk() ? font : *wxNORMAL_FONT;
    sliderFont.SetFaceName("Liberation Sans");
    sliderFont.SetWeight(wxFONTWEIGHT_NORMAL);
    // A width of 0 leaves the width to follow the 10-pixel height.
    sliderFont.SetPixelSize(wxSize(0, 10));
    return sliderFont;
}

// The widest text of a range's end among the definitions, in the font.
int WidestValueText(const wxFont& font, const SliderDefinitionRegistry* definitions)
{
    int widest = 0;
    // With no registry there is nothing to measure, so the width is 0.
    if (!definitions)
        return widest;
    // The 1x1 bitmap exists only so the memory DC can measure text in the slider font. Nothing is
    // drawn on it.
    wxBitmap scratch(1, 1, 24);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    for (int i = 0; i < definitions->GetCount(); ++i)
    {
        const SliderDefinition& definition = *definitions->GetByIndex(i);
        // Both ends are measured because either can be wider once formatted, for example "-100"
        // against "100".
        for (const double end : {definition.minimum, definition.maximum})
            widest = std::max(widest, dc.GetTextExtent(FormatValueText(end, definition)).x);
    }
    return widest;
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
    // An empty set name, or one missing from the map, leaves the point with no registry and no
    // adjustment values.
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
    // Clears any earlier values first, so a point without a registry ends with a count of 0.
    ResetValues(0, 1.0);
    definitions_ = registry;
    if (registry)
    {
        // The size definition is the entry the registry returns for index -1, and its maximum goes
        // to ResetValues.
        ResetValues(registry->GetCount(), registry->GetByIndex(-1)->maximum);
        // The short set count is kept only when it is below the value count. With 8 values, a
        // short set of 4 stays 4, while a short set of 8 becomes 0.
        shortCount_ = registry->GetShortSetCount() < GetCount() ? registry->GetShortSetCount() : 0;
    }
    // Gives one hidden flag per value, all shown at the start.
    hidden_.assign(GetCount(), false);
    art_ = ControlPointArt::Shared();
    sliderFont_ = MakeSliderFont(font_);
    // Measured once here, so the panel's value column has a fixed width whatever the values
    // become.
    maxValueText_ = WidestValueText(sliderFont_, definitions_);
    hasColour_ = false;
    // A new point starts with focus on the marker.
    focusRow_ = -2;
    // Runs last so the owner never sees a half-built point.
    AttachToOwner();
}

const SliderDefinition& PreviewChildGenericControlPoint::SizeDefinition() const
{
    // Without a registry, the size definition comes from GetSizeSliderDefinition, so size names
    // still resolve.
    return definitions_ ? *definitions_->GetByIndex(-1) : GetSizeSliderDefinition();
}

int PreviewChildGenericControlPoint::IndexOf(const wxString& name) const
{
    // Gives -1 at once when there is no registry, since the loop condition fails before any
    // lookup.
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
    // A 3x3 rectangle centred on the point.
    return wxRect(position_.x - 1, position_.y - 1, 3, 3);
}

void PreviewChildGenericControlPoint::SetPosition(const wxPoint& position)
{
    // Keeps the point inside the bounds. For bounds x 10 and width 100, x is held between 10 and
    // 109.
    position_.x = std::clamp(position.x, rect_.x, rect_.x + rect_.width - 1);
    position_.y = std::clamp(position.y, rect_.y, rect_.y + rect_.height - 1);
}

PreviewChildObject* PreviewChildGenericControlPoint::Clone()
{
    // The constructor adds the copy to the same owner.
    auto* copy = new PreviewChildGenericControlPoint(owner_, rect_, font_, position_, setMap_, setName_);
    // The size goes through an int, so any fraction of a pixel is lost.
    copy->SetSize(static_cast<int>(size_));
    for (int i = 0; i < GetCount(); ++i)
        copy->ControlPoint::SetValue(i, GetValue(i));
    return copy;
}

int PreviewChildGenericControlPoint::SetValue(const wxString& name, double value)
{
    // Size is checked first, so a definition that shares the size's name is never reached by this
    // method.
    if (name == SizeDefinition().name)
    {
        size_ = LimitSize(value, scale_);
        return 0;
    }
    const int index = IndexOf(name);
    // An unknown name is ignored, and the result is 0 either way.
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
    // For example, with a largest size of 200 and a size of 50 pixels, the size name gives
    // GetRelativeSize() and not 50.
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
        // Records with other type codes are ignored entirely.
        if (handle.type < 1 || handle.type > 4)
            return;
        // Handle coordinates are relative to the bounds' origin. With a bounds origin of (10, 20),
        // a handle at (5, 5) lands at (15, 25).
        const wxPoint position(handle.x + rect_.x, handle.y + rect_.y);
        if (position != position_)
            position_ = position;
        // The record gives size in percent, so 50 becomes a relative size of 0.5.
        const double relative = handle.size / 100.0;
        if (relative != GetRelativeSize())
            SetRelativeSize(relative);
        // Each field is written only when it differs from the stored value.
        for (const HandleField& field : handleFields)
            if (GetValue(field.index) != handle.*field.field)
                ControlPoint::SetValue(field.index, handle.*field.field);
        return;
    }
    case ControlValueType::Int:
    {
        const int number = *static_cast<const std::int32_t*>(value);
        // "ParentCP" sets the group id. Any other integer goes through the named setter as a
        // double.
        if (tail == "ParentCP")
            groupId_ = number;
        else
            SetValue(tail, static_cast<double>(number));
        return;
    }
    case ControlValueType::Double:
    {
        const double number = *static_cast<const double*>(value);
        // A double "size" is relative. Other names go through SetValue(name), where the size
        // definition's name means image pixels.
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
    // Nothing is written to value, and the result is always false.
    return false;
}

bool PreviewChildGenericControlPoint::Enable(bool)
{
    // Enabling is not supported here, and the result is always false.
    return false;
}

void PreviewChildGenericControlPoint::SetParameterHidden(unsigned index, bool hidden)
{
    // An index outside the flags is ignored. A negative int passed in converts to a large unsigned
    // value and is ignored too.
    if (index < hidden_.size())
        hidden_[index] = hidden;
}

int PreviewChildGenericControlPoint::CountHidden() const
{
    return static_cast<int>(std::count(hidden_.begin(), hidden_.end(), true));
}

void PreviewChildGenericControlPoint::SetActive(bool active)
{
    // The state changes before the owner is told, so listeners already see the new state.
    SetActiveState(active);
    if (owner_)
        owner_->NotifyActivate(this, active);
}

void PreviewChildGenericControlPoint::SetActiveState(bool active)
{
    active_ = active;
    // Both activating and deactivating move the focus back to the marker.
    focusRow_ = -2;
}

int PreviewChildGenericControlPoint::CompareById(PreviewChildObject* a, PreviewChildObject* b)
{
    const auto* first = wxDynamicCast(a, PreviewChildGenericControlPoint);
    const auto* second = wxDynamicCast(b, PreviewChildGenericControlPoint);
    if (!first || !second)
        return 0;
    // Orders by ascending id_, for example ids 3 and 7 give -1.
    return first->id_ > second->id_ ? 1 : first->id_ < second->id_ ? -1 : 0;
}

wxPoint PreviewChildGenericControlPoint::ScreenPosition(const PreviewViewInfo& view) const
{
    // Zoom is num/den, each held at 1 or more. Division comes before multiplication: an offset of
    // 7 at zoom 2/3 gives 7/3 = 2, then 2 × 2 = 4, before view.offset_ is taken away.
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
    // Only the group's head point shows the group marker, and only while it is not selected.
    shape.groupMarker = IsGroup() && !selected_;
    shape.selected = selected_;
    shape.shortCount = shortCount_;
    shape.expanded = expanded_;
    shape.hidden = hidden_;
    // Gives 0 when scale_ is not positive, which avoids a division by zero.
    shape.sizeFraction = scale_ > 0 ? size_ / scale_ : 0.0;
    shape.valueFractions.resize(GetCount());
    for (int i = 0; i < GetCount(); ++i)
    {
        // Runs only when GetCount() is above zero, which Setup allows only when a registry was
        // given.
        const SliderDefinition& definition = *definitions_->GetByIndex(i);
        const double range = definition.maximum - definition.minimum;
        // Maps each value onto 0..1 of its range. For minimum -100, maximum 100 and value 50, this
        // gives 150/200 = 0.75. A zero range gives 0.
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
    // The isCurrent flag is not used. Shape and layout are rebuilt on every test.
    return HitTestControlPoint(shape, LayOutControlPoint(shape), point, index);
}

int PreviewChildGenericControlPoint::KnobCentreX(int part, const wxPoint& screen,
                                                 const PreviewViewInfo& view) const
{
    // The screen position is passed in, not taken from the view, and the part index comes from the
    // current drag.
    return ::KnobCentreX(LayOutControlPoint(Shape(screen, view)), part, drag_.partIndex);
}
