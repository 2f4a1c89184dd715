#include "mainwindow/SliderEdits.h"

#include <cmath>

#include "cppanels/SliderDefinitionRegistry.h"
#include "cppanels/SliderDefinitions.h"
#include "mainwindow/ParameterWrites.h"

namespace
{
// The global names in the order they are written, with their adjustment index.
struct GlobalValue
{
    int index;
    const char* name;
};
constexpr GlobalValue GlobalValues[] = {
    {0, "GlobalBrightness"}, {1, "GlobalContrast"}, {2, "GlobalSaturation"}, {6, "GlobalRed"},
    {7, "GlobalGreen"},      {8, "GlobalBlue"},     {5, "GlobalWarmth"},     {9, "GlobalHue"},
    {3, "GlobalStructure"},  {4, "GlobalShadow"}};

const char* SeparateValueName(int index)
{
    return index == StructureValue ? "Structure" : "Shadow";
}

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

void ClampToDefinitions(AdjustmentValues& values, const SliderDefinitionRegistry& registry)
{
    for (int index = 0; index < ControlPointValueCount; ++index)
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

std::int32_t MaskBitOfAdjustment(int index)
{
    static constexpr std::int32_t bits[ControlPointValueCount] = {
        DetailsValueMask::Brightness, DetailsValueMask::Contrast, DetailsValueMask::Saturation,
        DetailsValueMask::Structure,  DetailsValueMask::Shadow,   DetailsValueMask::Warmth,
        DetailsValueMask::Red,        DetailsValueMask::Green,    DetailsValueMask::Blue,
        DetailsValueMask::Hue};
    return index >= 0 && index < ControlPointValueCount ? bits[index] : 0;
}

DetailsValues ParseDetailsValues(const wxArrayString& texts)
{
    DetailsValues result;
    for (int index = 0; index < ControlPointValueCount; ++index)
    {
        long value = 0;
        const std::size_t entry = static_cast<std::size_t>(index) + 1;
        if (entry < texts.size() && texts[entry].ToLong(&value, 10))
        {
            result.values[index] = static_cast<double>(value);
            result.mask |= MaskBitOfAdjustment(index);
        }
    }
    return result;
}

void SetGlobalValues(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                     const AdjustmentValues& values)
{
    for (const GlobalValue& global : GlobalValues)
        SetDouble(store, history, filterEntry + "." + global.name, values[global.index], false);
}

void SetControlPointValues(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                           const std::vector<int>& ids, AdjustmentValues values, const HandleFields& fields,
                           std::int32_t mask, const SliderDefinitionRegistry* registry)
{
    if (ids.empty())
        return;
    ClampToDefinitions(values, registry ? *registry : *GetSliderDefinitions());
    for (int id : ids)
    {
        const wxString key = HandleName(filterEntry, id);
        PinxHandle handle{};
        if (!store.GetHandle(key, &handle))
            continue; // a point without a handle gets none made up
        if (mask & DetailsValueMask::Type)
            handle.type = fields.type;
        if (mask & DetailsValueMask::EffectActive)
            handle.effectActive = fields.effectActive;
        if (mask & DetailsValueMask::Size)
            handle.size = fields.size;
        if (mask & DetailsValueMask::Spare)
            handle.spare = fields.spare;
        for (int index = 0; index < ControlPointValueCount; ++index)
            if (float* field = HandleValueField(handle, index); field && (mask & MaskBitOfAdjustment(index)))
                *field = static_cast<float>(values[index]);
        for (int index : {StructureValue, ShadowValue})
            if (mask & MaskBitOfAdjustment(index))
                SetDouble(store, history, key + "." + SeparateValueName(index), values[index], true);
        SetHandle(store, history, key, handle);
    }
}

double SteppedValue(int index, double old, int delta)
{
    const double lowest = index == -1 ? 0.0 : index == 9 ? -180.0 : -100.0;
    const double limit = index == 9 ? 180.0 : 100.0;
    const double value = std::trunc(old + delta);
    return value < lowest ? lowest : value > limit ? limit : value;
}

std::optional<double> StepControlPointValues(DynamicParameters& store, ParameterHistory& history,
                                             const wxString& filterEntry, const std::vector<int>& ids,
                                             int delta, int index)
{
    if (index < -1 || index >= ControlPointValueCount)
        return std::nullopt;
    std::optional<double> shown;
    for (int id : ids)
    {
        const wxString key = HandleName(filterEntry, id);
        PinxHandle handle{};
        if (!store.GetHandle(key, &handle))
            continue;
        if (index == StructureValue || index == ShadowValue)
        {
            const wxString name = key + "." + SeparateValueName(index);
            shown = SteppedValue(index, store.GetDoubleValue(name), delta);
            SetDouble(store, history, name, *shown, true);
        }
        else
        {
            float& field = index == -1 ? handle.size : *HandleValueField(handle, index);
            shown = SteppedValue(index, field, delta);
            field = static_cast<float>(*shown);
        }
        SetHandle(store, history, key, handle);
    }
    return shown;
}

PinxHandle MovedHandle(PinxHandle handle, int dx, int dy, const wxRect& bounds)
{
    handle.x += dx;
    handle.y += dy;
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
        if (store.GetIntValue(muteName) != 0)
            continue;
        SetParameterWithHistory<std::int32_t>(store, history, muteName, 1, &DynamicParameters::SetInt, false,
                                              {});
        SetDouble(store, history, filterEntry + "." + mute.global, 0.0, true);
    }
}

std::optional<wxString> DetailsSliderLabel(const wxString& sliderName)
{
    if (sliderName.AfterLast('.') != "Detailsdisplay" || !sliderName.Contains("."))
        return std::nullopt;
    return sliderName.BeforeLast('.').AfterLast('.');
}

bool SliderPhaseSteps::CommitBefore(int phase)
{
    if (phase == lastPhase)
        return false;
    lastPhase = phase;
    return phase == 1 || phase == 3;
}

bool ToggleHandleFlag(DynamicParameters& store, const wxString& handleName, bool effect)
{
    PinxHandle handle{};
    if (!store.GetHandle(handleName, &handle))
        return false;
    std::int32_t& flag = effect ? handle.effectActive : handle.inking;
    flag = flag == 0 ? 1 : 0;
    store.SetHandle(handleName, handle, false);
    return true;
}

void SetInking(DynamicParameters& store, const wxString& handleName, bool on)
{
    PinxHandle handle{};
    if (!store.GetHandle(handleName, &handle))
        return;
    handle.inking = on ? 1 : 0;
    store.SetHandle(handleName, handle, false);
}
