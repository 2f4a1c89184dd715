/*
 * Binds each kernel-set tag to its set's number, its pinx, effect, Gaussian and inking-mask
 * functions and its pixel writers, so a body templated on the tag, such as RenderInkingView,
 * reaches them through KernelFamily<Implementation> at compile time. The primary template is only
 * declared, so a tag without a specialisation does not compile.
 */
#pragma once

#include "engine/passes/EffectPass.h"
#include "engine/passes/InkingMask.h"
#include "engine/passes/PinxPass.h"
#include "engine/prep/Gaussian.h"
#include "image/KernelSet.h"
#include "image/PixelWriters.h"

// The members each kernel set's bodies call.
template <typename Implementation> struct KernelFamily;

template <> struct KernelFamily<nvImplementationANSIC>
{
    // The set number passed on when asking for a Prep image, as RenderInkingView does through
    // Family::kernelSet.
    static constexpr int32_t kernelSet = qorKernelSetPortable;
    static constexpr PinxJob<nvImplementationANSIC> pinx8 = InterpolateHandles8AnsiC;
    static constexpr PinxJob<nvImplementationANSIC> pinx16 = InterpolateHandles16AnsiC;
    static constexpr EffectJob effect = ApplyEffectsAnsiC;
    static constexpr GaussianPass gaussian = GaussianFloatAnsiC;
    static constexpr bool (*inkingMask)(const InkingMaskInput<nvImplementationANSIC>&) = InkingMaskAnsiC;
    using Writer8 = PixelWriter3x8Ansi;
    using Writer16 = PixelWriter3x16Ansi;
};

template <> struct KernelFamily<nvImplementationSSE>
{
    static constexpr int32_t kernelSet = qorKernelSetSse;
    static constexpr PinxJob<nvImplementationSSE> pinx8 = InterpolateHandles8SSE;
    static constexpr PinxJob<nvImplementationSSE> pinx16 = InterpolateHandles16SSE;
    static constexpr EffectJob effect = ApplyEffectsSSE;
    static constexpr GaussianPass gaussian = GaussianFloatSSE;
    // The SSE set's mask is the four-lane body with prefetching; the SSE2 set's, below, is the
    // same body without it.
    static constexpr bool (*inkingMask)(const InkingMaskInput<nvImplementationSSE>&) = InkingMaskSSE;
    using Writer8 = PixelWriter3x8Sse;
    using Writer16 = PixelWriter3x16Sse;
};

template <> struct KernelFamily<nvImplementationSSE2>
{
    static constexpr int32_t kernelSet = qorKernelSetSse2;
    static constexpr PinxJob<nvImplementationSSE2> pinx8 = InterpolateHandles8SSE2;
    static constexpr PinxJob<nvImplementationSSE2> pinx16 = InterpolateHandles16SSE2;
    static constexpr EffectJob effect = ApplyEffectsSSE2;
    static constexpr GaussianPass gaussian = GaussianFloatSSE2;
    static constexpr bool (*inkingMask)(const InkingMaskInput<nvImplementationSSE2>&) = InkingMaskSSE2;
    using Writer8 = PixelWriter3x8Sse2;
    using Writer16 = PixelWriter3x16Sse2;
};
