/*
 * Applies the details sliders, the arrow-key steps and the point toggles to the parameter store,
 * addressing each point's handle by HandleName of the filter entry and its id. Value writes go
 * through SetParameterWithHistory, while the toggles write the store directly. Structure and
 * shadow also have separate doubles named after the handle, so writes and steps of those two touch
 * those names too. Mask bits choose which values a write sets, and SliderPhaseSteps tells the
 * caller where to close an undo step around a slider's notifications.
 */
#include "mainwindow/SliderEdits.h"

#include <cmath>

#include "adjustments/SliderDefinitionRegistry.h"
#include "adjustments/SliderDefinitions.h"
#include "mainwindow/ParameterWrites.h"

namespace
{
// The global names in the order they are written, with their adjustment.
struct GlobalValue
{
    AdjustmentIndex adjustment;
    const char* name;
};
// Ten entries, written by SetGlobalValues in this order.
constexpr GlobalValue GlobalValues[] = {
    {AdjustmentIndex::Brightness, "GlobalBrightness"}, {AdjustmentIndex::Contrast, "GlobalContrast"},
    {AdjustmentIndex::Saturation, "GlobalSaturation"}, {AdjustmentIndex::Red, "GlobalRed"},
    {AdjustmentIndex::Green, "GlobalGreen"},           {AdjustmentIndex::Blue, "GlobalBlue"},
    {AdjustmentIndex::Warmth, "GlobalWarmth"},         {AdjustmentIndex::Hue, "GlobalHue"},
    {AdjustmentIndex::Structure, "GlobalStructure"},   {AdjustmentIndex::Shadow, "GlobalShadow"}};

// Every caller passes structure or shadow; any adjustment other than structure yields Shadow.
const char* SeparateValueName(AdjustmentIndex adjustment)
{
    return adjustment == AdjustmentIndex::Structure ? "Structure" : "Shadow";
}

// The globals are written with notify false and the per-point doubles with notify true.
void SetDouble(DynamicParameters& store, ParameterHistory& history, const wxString& name, double value,
               bool notify)
{
    SetParameterWithHistory<double>(store, history, name, value, &DynamicParameters::SetDouble, notify, {});
}

void SetHandle(DynamicParameters& store, ParameterHistory& history, const wxString& name,
               const PinxHandle& handle)
{
    SetParameterWithHistory<const PinxHandle&>(store, history, name, handle, &DynamicParameters::SetHandle,
                                               true, {});
}

// Each value is clamped into its definition's minimum and maximum, so with a maximum of 100 a
// value of 120 becomes 100; an index without a definition keeps its value.
void ClampToDefinitions(AdjustmentValues& values, const SliderDefinitionRegistry& registry)
{
    for (int index = 0; index < AdjustmentCount; ++index)
    {
        const SliderDefinition* definition = registry.GetByIndex(index);
        if (!definition)
            continue;
        double& value = values[index];
        if (value > definition->maximum)
            value = definition->maximum;
        else if (value < definition->minimum)
            value = definition->minimum;
    }
}
} // namespace

std::int32_t MaskBitOfAdjustment(AdjustmentIndex adjustment)
{
    // Indexed by the adjustment's index; an index outside the table gives 0, so no mask ever
    // selects that adjustment.
    static constexpr std::int32_t bits[AdjustmentCount] = {
        DetailsValueMask::Brightness, DetailsValueMask::Contrast, DetailsValueMask::Saturation,
        DetailsValueMask::Structure,  DetailsValueMask::Shadow,   DetailsValueMask::Warmth,
        DetailsValueMask::Red,        DetailsValueMask::Green,    DetailsValueMask::Blue,
        DetailsValueMask::Hue};
    const int index = IndexOf(adjustment);
    return index >= 0 && index < AdjustmentCount ? bits[index] : 0;
}

DetailsValues ParseDetailsValues(const wxArrayString& texts)
{
    DetailsValues result;
    for (int index = 0; index < AdjustmentCount; ++index)
    {
        long value = 0;
        // Entry 0 is skipped and slider k reads entry k+1, so for texts "", "12", "X" slider 0
        // gets 12 and its bit while slider 1 stays 0 and clear; a short array leaves the rest
        // clear.
        const std::size_t entry = static_cast<std::size_t>(index) + 1;
        if (entry < texts.size() && texts[entry].ToLong(&value, 10))
        {
            result.values[index] = static_cast<double>(value);
            result.mask |= MaskBitOfAdjustment(AdjustmentAt(index));
        }
    }
    return result;
}

void SetGlobalValues(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                     const AdjustmentValues& values)
{
    for (const GlobalValue& global : GlobalValues)
        SetDouble(store, history, filterEntry + "." + global.name, values[IndexOf(global.adjustment)], false);
}

void SetControlPointValues(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                           const std::vector<int>& ids, AdjustmentValues values, const HandleFields& fields,
                           std::int32_t mask, const SliderDefinitionRegistry* registry)
{
    // With no points nothing is clamped, read or written.
    if (ids.empty())
        return;
    // values is a copy, so clamping leaves the caller's array untouched.
    ClampToDefinitions(values, registry ? *registry : *GetSliderDefinitions());
    for (int id : ids)
    {
        const wxString key = HandleName(filterEntry, id);
        PinxHandle handle{};
        if (!store.GetHandle(key, &handle))
            continue; // a point without a handle gets none made up
        // Only fields whose mask bit is set change; the rest keep the handle's stored values.
        if (mask & DetailsValueMask::Type)
            handle.type = fields.type;
        if (mask & DetailsValueMask::EffectActive)
            handle.effectActive = fields.effectActive;
        if (mask & DetailsValueMask::Size)
            handle.size = fields.size;
        if (mask & DetailsValueMask::Spare)
            handle.spare = fields.spare;
        // An adjustment goes into the handle only when the handle has a float field for it and its
        // bit is set.
        for (AdjustmentIndex adjustment : Adjustments)
            if (float* field = HandleValueField(handle, adjustment);
                field && (mask & MaskBitOfAdjustment(adjustment)))
                *field = static_cast<float>(values[IndexOf(adjustment)]);
        // Structure and shadow also go, with notification, into their separate doubles under the
        // key plus .Structure or .Shadow, before the handle is written.
        for (AdjustmentIndex adjustment : {AdjustmentIndex::Structure, AdjustmentIndex::Shadow})
            if (mask & MaskBitOfAdjustment(adjustment))
                SetDouble(store, history, key + "." + SeparateValueName(adjustment),
                          values[IndexOf(adjustment)], true);
        // The handle is written back even when the mask changed nothing in it.
        SetHandle(store, history, key, handle);
    }
}

double SteppedValue(AdjustmentIndex adjustment, double old, int delta)
{
    const bool hue = adjustment == AdjustmentIndex::Hue;
    const double lowest = adjustment == AdjustmentIndex::Size ? 0.0 : hue ? -180.0 : -100.0;
    const double limit = hue ? 180.0 : 100.0;
    // Truncation comes before the clamp: hue at 179.5 plus 5 truncates to 184 and clamps to 180,
    // and 12.7 minus 1 gives 11.
    const double value = std::trunc(old + delta);
    return value < lowest ? lowest : value > limit ? limit : value;
}

std::optional<double> StepControlPointValues(DynamicParameters& store, ParameterHistory& history,
                                             const wxString& filterEntry, const std::vector<int>& ids,
                                             int delta, AdjustmentIndex adjustment)
{
    // Adjustments indexed below Size, or at or past the count, are refused with nothing written.
    if (IndexOf(adjustment) < IndexOf(AdjustmentIndex::Size) || IndexOf(adjustment) >= AdjustmentCount)
        return std::nullopt;
    std::optional<double> shown;
    for (int id : ids)
    {
        const wxString key = HandleName(filterEntry, id);
        PinxHandle handle{};
        if (!store.GetHandle(key, &handle))
            continue;
        // Structure and shadow step from their separate doubles and leave the handle's fields as
        // they were; the handle is still written back below.
        if (adjustment == AdjustmentIndex::Structure || adjustment == AdjustmentIndex::Shadow)
        {
            const wxString name = key + "." + SeparateValueName(adjustment);
            shown = SteppedValue(adjustment, store.GetDoubleValue(name), delta);
            SetDouble(store, history, name, *shown, true);
        }
        else
        {
            // Size is stored in the handle itself, and the other adjustments are stored in their
            // value fields.
            float& field =
                adjustment == AdjustmentIndex::Size ? handle.size : *HandleValueField(handle, adjustment);
            shown = SteppedValue(adjustment, field, delta);
            field = static_cast<float>(*shown);
        }
        SetHandle(store, history, key, handle);
    }
    // Points without a handle are skipped, so this is the value of the last point that had one, or
    // nothing.
    return shown;
}

PinxHandle MovedHandle(PinxHandle handle, int dx, int dy, const wxRect& bounds)
{
    handle.x += dx;
    handle.y += dy;
    // The bounds are inclusive, so a 100 by 50 rectangle at 0,0 keeps x in 0..99 and turns 105
    // into 99. The left and top checks run last, so an empty rectangle pins the handle to its
    // corner.
    const int right = bounds.x + bounds.width - 1;
    const int bottom = bounds.y + bounds.height - 1;
    if (handle.x > right)
        handle.x = right;
    if (handle.x < bounds.x)
        handle.x = bounds.x;
    if (handle.y > bottom)
        handle.y = bottom;
    if (handle.y < bounds.y)
        handle.y = bounds.y;
    return handle;
}

void ReenableMutedAdjustments(DynamicParameters& store, ParameterHistory& history,
                              const wxString& filterEntry)
{
    for (const MuteSwitch& mute : MuteSwitches)
    {
        const wxString muteName = filterEntry + "." + mute.mute;
        // A switch of 0 is muted; switches already on are skipped and keep their global values.
        if (store.GetIntValue(muteName) != 0)
            continue;
        // The switch is written without notification, and the global value that follows it is
        // written with notification.
        SetParameterWithHistory<std::int32_t>(store, history, muteName, 1, &DynamicParameters::SetInt, false,
                                              {});
        SetDouble(store, history, filterEntry + "." + mute.global, 0.0, true);
    }
}

std::optional<wxString> DetailsSliderLabel(const wxString& sliderName)
{
    // The Contains check refuses a bare "Detailsdisplay", whose AfterLast returns the whole
    // string; "F.Brightness.Detailsdisplay" gives "Brightness".
    if (sliderName.AfterLast('.') != "Detailsdisplay" || !sliderName.Contains("."))
        return std::nullopt;
    return sliderName.BeforeLast('.').AfterLast('.');
}

bool SliderPhaseSteps::CommitBefore(int phase)
{
    // Repeats of one phase add to the open step, and a change of phase closes it only when a drag
    // starts. A left drag 0, 1, 1, 0 gives false, true, false, false here, while CommitAfter
    // closes the step after the first and last notifications.
    if (phase == lastPhase_)
        return false;
    lastPhase_ = phase;
    return phase == 1 || phase == 3;
}

bool ToggleHandleFlag(DynamicParameters& store, const wxString& handleName, bool effect)
{
    PinxHandle handle{};
    if (!store.GetHandle(handleName, &handle))
        return false;
    std::int32_t& flag = effect ? handle.effectActive : handle.inking;
    // Any nonzero flag becomes 0, and 0 becomes 1.
    flag = flag == 0 ? 1 : 0;
    // Written with false, directly and not through SetParameterWithHistory.
    store.SetHandle(handleName, handle, false);
    return true;
}

void SetInking(DynamicParameters& store, const wxString& handleName, bool on)
{
    PinxHandle handle{};
    if (!store.GetHandle(handleName, &handle))
        return;
    // A point without a handle is left alone, and nothing reports it.
    handle.inking = on ? 1 : 0;
    store.SetHandle(handleName, handle, false);
}
