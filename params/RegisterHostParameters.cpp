/*
 * Seeds a host store with 42 parameters. "disable_brush" is set to true, followed by the filter's
 * handle count, global adjustments, mute switches and per-channel curve points. Each of these is
 * created silently and then flagged as controlled through the two helpers.
 */
#include "params/RegisterHostParameters.h"

#include "params/DynamicParameters.h"

namespace
{
const wxString FilterEntry = "qor::Pinx.";
const wxString Curves = FilterEntry + "LevelsAndCurves.";

// The control-point filter's values are shown by controls attached later; until then they are
// marked as having one.
void RegisterInt(DynamicParameters& store, const wxString& name, std::int32_t value)
{
    store.SetInt(name, value, false, {}, false);
    // The flag goes on only after the value exists, because the store answers false when asked to
    // flag a name it lacks.
    store.SetControlFlag(name, nullptr, false);
}

void RegisterDouble(DynamicParameters& store, const wxString& name, double value)
{
    store.SetDouble(name, value, false, {}, false);
    store.SetControlFlag(name, nullptr, false);
}
} // namespace

void RegisterHostParameters(DynamicParameters* store)
{
    store->SetBool("disable_brush", true, false, {}, false);

    RegisterInt(*store, FilterEntry + "HandleCount", 0);
    for (const char* name :
         {"GlobalBrightness", "GlobalContrast", "GlobalSaturation", "GlobalRed", "GlobalGreen", "GlobalBlue",
          "GlobalWarmth", "GlobalHue", "GlobalStructure", "GlobalShadow"})
        RegisterDouble(*store, FilterEntry + name, 0.0);
    // 1: the adjustment is in effect.
    for (const char* name : {"MuteHue", "MuteRed", "MuteGreen", "MuteBlue", "MuteWarmth", "MuteShadow"})
        RegisterInt(*store, FilterEntry + name, 1);

    // Names join prefix, kind, channel and axis, as in "qor::Pinx.LevelsAndCurves.CP_HI_G_y".
    const char* const channels[] = {"RGB", "R", "G", "B"};
    for (const char* channel : channels)
        RegisterInt(*store, Curves + "Number_CP_" + channel, 0);
    for (const char* channel : channels)
        for (const char* axis : {"_x", "_y"})
            RegisterDouble(*store, Curves + "CP_LO_" + channel + axis, 0.0);
    // High points start at 1.0 on both axes, where low points start at 0.0.
    for (const char* channel : channels)
        for (const char* axis : {"_x", "_y"})
            RegisterDouble(*store, Curves + "CP_HI_" + channel + axis, 1.0);
    for (const char* channel : channels)
        RegisterDouble(*store, Curves + "gamma_" + channel, 0.0);
}
