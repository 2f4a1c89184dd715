#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The tone curves shared by the levels-and-curves editor and the engine. For each channel (0 the
// master RGB curve, 1 red, 2 green, 3 blue): up to ten curve points, a low and a high point (the
// levels) and a gamma. Evaluation maps a level into the unit square of the channel's levels, runs a
// natural cubic spline through (0, 0), the points and (1, 1) there, and maps the result back.
class LevelsAndCurvesModel
{
public:
    static constexpr int kChannels = 4;
    static constexpr int kMaxPoints = 10;

    struct Pair
    {
        float x = 0;
        float y = 0;
    };

    LevelsAndCurvesModel() { Reset(); }

    // Every point slot (0, 0), counts 0, low (0, 0), high (1, 1), gamma 0.
    void Reset();

    // The count is kept within 0..10.
    void SetCount(int channel, int32_t count);
    int32_t Count(int channel) const { return counts_[channel]; }

    Pair& Point(int channel, int index) { return points_[channel][index]; }
    Pair& Low(int channel) { return low_[channel]; }
    Pair& High(int channel) { return high_[channel]; }
    float& Gamma(int channel) { return gamma_[channel]; }

    // Level coordinates to the channel's unit square; t is clamped to 0..1, v is not.
    void ToUnit(int channel, float x, float y, float* t, float* v) const;
    void FromUnit(int channel, float t, float v, float* x, float* y) const;

    // Replaces each pair's y by the curve value (0..1) at its x. The segment search only moves
    // forward, so the queries come in ascending x.
    void EvaluateCurve(int channel, std::vector<Pair>& queries) const;

private:
    std::array<std::array<Pair, kMaxPoints>, kChannels> points_;
    std::array<int32_t, kChannels> counts_;
    std::array<Pair, kChannels> low_;
    std::array<Pair, kChannels> high_;
    std::array<float, kChannels> gamma_;
};
