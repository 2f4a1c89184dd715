/*
 * Copies a levels-and-curves model into the parameter store, one named value at a time, each
 * through SetParameterWithHistory so that the history records it and no notification is sent.
 * Every name is the prefix, a dot, a kind and a channel name. All curve-point slots up to the
 * model's maximum are written, so a shorter curve also overwrites the slots it no longer uses. The
 * counts are written after the points, and only curve-point parameters that do not exist yet are
 * given the curve control.
 */
#include "mainwindow/LevelsAndCurvesWrites.h"

#include "mainwindow/ParameterWrites.h"

namespace
{
// Indexed by the model's channel number: 0 is the combined channel, then R, G and B.
constexpr const char* ChannelNames[LevelsAndCurvesModel::kChannels] = {"RGB", "R", "G", "B"};

// The control goes only with a parameter's creation: attaching it again would renew the
// parameter's backup, and an unchanged value would then count as a change.
ControlHandle NewParameterControl(const DynamicParameters& store, const wxString& name,
                                  const ControlHandle& control)
{
    // The value read is never used; the call only tells whether a double already exists under the
    // name, and an existing one gets an empty handle.
    double existing;
    return store.GetDouble(name, &existing) ? ControlHandle() : control;
}
} // namespace

void WriteLevelsAndCurves(DynamicParameters& store, ParameterHistory& history, const wxString& prefix,
                          LevelsAndCurvesModel model, const ControlHandle& curveControl)
{
    const wxString path = prefix + ".";
    const auto write = [&](const wxString& name, double value, const ControlHandle& control)
    {
        SetParameterWithHistory<double>(store, history, path + name, value, &DynamicParameters::SetDouble,
                                        false, control);
    };
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        const wxString suffix = ChannelNames[channel];
        // Low and high points, like the gammas below, are written without a control.
        write("CP_LO_" + suffix + "_x", model.Low(channel).x, {});
        write("CP_LO_" + suffix + "_y", model.Low(channel).y, {});
    }
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        const wxString suffix = ChannelNames[channel];
        write("CP_HI_" + suffix + "_x", model.High(channel).x, {});
        write("CP_HI_" + suffix + "_y", model.High(channel).y, {});
    }
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
        write(wxString("gamma_") + ChannelNames[channel], model.Gamma(channel), {});
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        const int count = model.Count(channel);
        for (int slot = 0; slot < LevelsAndCurvesModel::kMaxPoints; ++slot)
        {
            // A slot at or past the count is written from a value-initialized Pair, so a curve
            // that lost points leaves no old coordinates behind.
            const LevelsAndCurvesModel::Pair point =
                slot < count ? model.Point(channel, slot) : LevelsAndCurvesModel::Pair{};
            // For example, channel 1 and slot 3 give "CP_R[3]_", to which "x" or "y" is then
            // added.
            const wxString name = wxString::Format("CP_%s[%d]_", ChannelNames[channel], slot);
            // The probe uses the full name, prefix included, the same name the write uses.
            write(name + "x", point.x, NewParameterControl(store, path + name + "x", curveControl));
            write(name + "y", point.y, NewParameterControl(store, path + name + "y", curveControl));
        }
    }
    // Counts are written as 32-bit integers, once per channel, after every slot is in place.
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
        SetParameterWithHistory<std::int32_t>(store, history, path + "Number_CP_" + ChannelNames[channel],
                                              model.Count(channel), &DynamicParameters::SetInt, false, {});
}
