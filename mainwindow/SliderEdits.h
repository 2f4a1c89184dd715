#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include "adjustments/AdjustmentIndex.h"
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

class SliderDefinitionRegistry;

// The store side of the details sliders, the arrow keys and the toggles. Points are given by
// their ids; values are indexed by adjustment (see ControlPointParameters.h). Writes that the
// user can take back go through the history; none of these closes the open step.

using AdjustmentValues = std::array<double, AdjustmentCount>;

// Which values a write into selected points sets.
namespace DetailsValueMask
{
inline constexpr std::int32_t Brightness = 0x1;
inline constexpr std::int32_t Contrast = 0x2;
inline constexpr std::int32_t Saturation = 0x4;
inline constexpr std::int32_t Red = 0x8;
inline constexpr std::int32_t Green = 0x10;
inline constexpr std::int32_t Blue = 0x20;
inline constexpr std::int32_t Warmth = 0x40;
inline constexpr std::int32_t Hue = 0x80;
inline constexpr std::int32_t Structure = 0x100;
inline constexpr std::int32_t Shadow = 0x200;
inline constexpr std::int32_t Type = 0x400;
inline constexpr std::int32_t EffectActive = 0x800;
inline constexpr std::int32_t Size = 0x1000;
inline constexpr std::int32_t Spare = 0x2000;
inline constexpr std::int32_t All = 0x3fff;
} // namespace DetailsValueMask

std::int32_t MaskBitOfAdjustment(AdjustmentIndex adjustment);

// The adjustments with a mute switch, in the order their switches are written: the adjustment,
// its switch (1 in effect, 0 muted) and its global value.
struct MuteSwitch
{
    AdjustmentIndex adjustment;
    const char* mute;
    const char* global;
};
inline constexpr MuteSwitch MuteSwitches[] = {{AdjustmentIndex::Hue, "MuteHue", "GlobalHue"},
                                              {AdjustmentIndex::Red, "MuteRed", "GlobalRed"},
                                              {AdjustmentIndex::Green, "MuteGreen", "GlobalGreen"},
                                              {AdjustmentIndex::Blue, "MuteBlue", "GlobalBlue"},
                                              {AdjustmentIndex::Warmth, "MuteWarmth", "GlobalWarmth"},
                                              {AdjustmentIndex::Shadow, "MuteShadow", "GlobalShadow"}};

struct DetailsValues
{
    AdjustmentValues values{};
    std::int32_t mask = 0;
};
// The details display's texts: entries 1 to 10 are the sliders 0 to 9; a text that is not an
// integer ("X": the selected points differ) leaves its value 0 and its bit clear.
DetailsValues ParseDetailsValues(const wxArrayString& texts);

// All ten global values; only those that changed leave entries.
void SetGlobalValues(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                     const AdjustmentValues& values);

// The rest of a write into selected points, each field used when its mask bit is set.
struct HandleFields
{
    std::int32_t type = 0;
    std::int32_t effectActive = 0;
    float size = 0;
    std::int32_t spare = 0;
};

// The same values into every point, each clamped to its slider definition. Without a registry of
// the points' own the program's definitions serve.
void SetControlPointValues(DynamicParameters& store, ParameterHistory& history, const wxString& filterEntry,
                           const std::vector<int>& ids, AdjustmentValues values, const HandleFields& fields,
                           std::int32_t mask, const SliderDefinitionRegistry* registry);

// One keyboard step: the sum truncated toward zero, within 0..100 for the size, -180..180 for
// hue and -100..100 for the others.
double SteppedValue(AdjustmentIndex adjustment, double old, int delta);

// Steps the value of every point from its own value; the value of the last point, or nothing
// for none.
std::optional<double> StepControlPointValues(DynamicParameters& store, ParameterHistory& history,
                                             const wxString& filterEntry, const std::vector<int>& ids,
                                             int delta, AdjustmentIndex adjustment);

// The handle moved by (dx, dy) and kept inside the rectangle.
PinxHandle MovedHandle(PinxHandle handle, int dx, int dy, const wxRect& bounds);

// Every muted adjustment switched back on with its global value 0.
void ReenableMutedAdjustments(DynamicParameters& store, ParameterHistory& history,
                              const wxString& filterEntry);

// The label of a details slider's notification "F.<label>.Detailsdisplay"; nothing for a
// notification of any other slider.
std::optional<wxString> DetailsSliderLabel(const wxString& sliderName);

// Where the undo step closes around the phases of the details sliders' notifications (0 a left
// click or release, 1 a left drag, 2 a right press or release, 3 a right drag): a click is one
// step; a drag gives one for its press and one for its moves together with the release.
class SliderPhaseSteps
{
public:
    // Whether to close the open step before this notification's writes.
    bool CommitBefore(int phase);
    static bool CommitAfter(int phase) { return phase == 0 || phase == 2; }

private:
    int lastPhase_ = 2;
};

// The toggles are not undoable: written straight into the store, without notification.
// Inverts the effect-active (effect) or the inking flag; false when the point has no handle.
bool ToggleHandleFlag(DynamicParameters& store, const wxString& handleName, bool effect);
void SetInking(DynamicParameters& store, const wxString& handleName, bool on);
