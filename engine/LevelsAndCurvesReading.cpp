/*
 * Rebuilds the three tone tables from a levels-and-curves model whose control points, end points
 * and gammas are read as named host values. Reading fills a default model in a fixed order: point
 * counts and points per channel, then low points, high points and gammas. Only after that is every
 * curve sampled at 2048 even steps, with each colour curve chained into the master curve.
 */
#include "engine/LevelsAndCurvesReading.h"

#include <string>
#include <vector>

#include "image/LevelsAndCurvesModel.h"

namespace
{

// Index 0 is the master curve and 1..3 are the colour channels, which is why FillTables reads
// colour curve colour + 1 and then curve 0.
const char* const kChannelNames[LevelsAndCurvesModel::kChannels] = {"RGB", "R", "G", "B"};

std::string Name(const std::string& suffix)
{
    return "LevelsAndCurves." + suffix;
}

// A value that is missing keeps the model's default: the store registers every one of them, so
// a missing value only arises with a store that lost it.
void ReadFloat(const rirHostProxy& host, const std::string& name, float& value)
{
    double read = value;
    host.GetDouble(Name(name).c_str(), &read);
    value = static_cast<float>(read);
}

void ReadPoints(const rirHostProxy& host, LevelsAndCurvesModel& model, int channel, int32_t count)
{
    model.SetCount(channel, count);
    // For channel 2, point 3, this yields the names LevelsAndCurves.CP_G[3]_x and
    // LevelsAndCurves.CP_G[3]_y.
    const std::string prefix = std::string("CP_") + kChannelNames[channel] + "[";
    // The loop bound is the model's count after SetCount, not the raw count read from the host.
    for (int32_t i = 0; i < model.Count(channel); ++i)
    {
        ReadFloat(host, prefix + std::to_string(i) + "]_x", model.Point(channel, i).x);
        ReadFloat(host, prefix + std::to_string(i) + "]_y", model.Point(channel, i).y);
    }
}

void FillTables(const LevelsAndCurvesModel& model, CurveTables& tables)
{
    constexpr int kEntries = 2048;
    const float step = 1.0f / 2047.0f;
    std::vector<LevelsAndCurvesModel::Pair> curves[LevelsAndCurvesModel::kChannels];
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        curves[channel].resize(kEntries);
        for (int k = 0; k < kEntries; ++k)
        {
            curves[channel][k] = {static_cast<float>(k) * step, 0.0f};
        }
        model.EvaluateCurve(channel, curves[channel]);
    }
    // Each colour channel's curve, then the master curve at that value.
    for (int colour = 0; colour < 3; ++colour)
    {
        for (int k = 0; k < kEntries; ++k)
        {
            // The colour curve's output picks the master entry: an output of 0.5 gives index 1023,
            // truncated toward zero.
            const auto index = static_cast<int32_t>(2047.0f * curves[colour + 1][k].y);
            // A master output of 1.0 becomes 65535, and 0.25 becomes 16383.
            tables[colour][k] = static_cast<int32_t>(65535.0f * curves[0][index].y);
        }
    }
}

} // namespace

bool ReadLevelsAndCurves(const rirHostProxy& host, CurveTables& tables)
{
    LevelsAndCurvesModel model;
    int32_t count = 0;
    if (host.GetInt(Name("Number_CP_RGB").c_str(), &count) != RIR_OK)
    {
        return false;
    }
    ReadPoints(host, model, 0, count);
    for (int channel = 1; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        // The count is reset before each channel, so a missing colour count gives that channel
        // zero points rather than the previous channel's count.
        count = 0;
        host.GetInt(Name(std::string("Number_CP_") + kChannelNames[channel]).c_str(), &count);
        ReadPoints(host, model, channel, count);
    }
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        const std::string name = std::string("CP_LO_") + kChannelNames[channel];
        ReadFloat(host, name + "_x", model.Low(channel).x);
        ReadFloat(host, name + "_y", model.Low(channel).y);
    }
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        const std::string name = std::string("CP_HI_") + kChannelNames[channel];
        ReadFloat(host, name + "_x", model.High(channel).x);
        ReadFloat(host, name + "_y", model.High(channel).y);
    }
    for (int channel = 0; channel < LevelsAndCurvesModel::kChannels; ++channel)
    {
        ReadFloat(host, std::string("gamma_") + kChannelNames[channel], model.Gamma(channel));
    }
    // The tables are rewritten only here, after every value has been read.
    FillTables(model, tables);
    return true;
}

void SetIdentityCurveTables(CurveTables& tables)
{
    FillTables(LevelsAndCurvesModel(), tables);
}
