#pragma once

#include <cstdint>

// One control point as the engine derives it from the stored point when it reads its parameters;
// the process call turns these into kernel vectors.
struct rirOrreryHandle
{
    float x = 0;
    float y = 0;
    // The sampled colour in opponent form: (R + G + B) / 2, 2 (G - R), G - B, on 0..65536.
    float c0 = 0;
    float c1 = 0;
    float c2 = 0;
    float falloff = 0;
    float lightnessWeight = 0;
    float chromaWeight = 0;
    int32_t stepCount = 0;
    int32_t contrast = 0;
    int32_t structure = 0;
    int32_t spare = 0;
    int32_t shadow = 0;
    float brightness = 0;
    // 3 x 3, row by row, 1024 standing for 1.0.
    float matrix[9] = {};
    int32_t inking = 0;
    bool active = false;
};
