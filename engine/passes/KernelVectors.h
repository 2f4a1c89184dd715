#pragma once

#include <cstdint>

#include "engine/AlignedMemory.h"

// Kernel-set tags of the engine's vectors. The portable set holds one float per value; the SSE and
// SSE2 sets hold four equal lanes, so that one 16-byte load gives a value for four pixels.
struct nvImplementationANSIC
{
    static constexpr int32_t lanes = 1;
};
struct nvImplementationSSE
{
    static constexpr int32_t lanes = 4;
};
struct nvImplementationSSE2
{
    static constexpr int32_t lanes = 4;
};

template <typename Element, typename Implementation>
struct alignas(sizeof(Element) * Implementation::lanes) nVector
{
    Element lane[Implementation::lanes];

    void Set(Element value)
    {
        for (Element& each : lane)
            each = value;
    }
    Element Value() const { return lane[0]; }
};

// One control point pre-scaled for a process call; the field order is the kernels' record layout.
template <typename Vector> struct vColorHandle
{
    Vector x;
    Vector y;
    Vector c0;
    Vector c1;
    Vector c2;
    Vector distanceScale;
    Vector lightnessScale;
    Vector chromaScale;
    Vector bias;
    Vector contrast;
    Vector structure;
    Vector spare0;
    Vector shadow;
    Vector brightness;
    Vector spare1;
    Vector matrix[9];
};

template <typename Implementation> using KernelHandle = vColorHandle<nVector<float, Implementation>>;

template <typename Implementation> using HandleArray = nvAlignedMemPtr<KernelHandle<Implementation>>;

// Releases a handle array when the call that filled it ends, however it ends.
template <typename Implementation> class ScopedHandleArray
{
public:
    ScopedHandleArray() = default;
    ~ScopedHandleArray() { array.Release(); }
    ScopedHandleArray(const ScopedHandleArray&) = delete;
    ScopedHandleArray& operator=(const ScopedHandleArray&) = delete;

    HandleArray<Implementation> array;
};
