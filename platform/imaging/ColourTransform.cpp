/*
 * Builds lcms2 perceptual transforms between two ICC profiles for pixel formats that map onto
 * lcms2 layouts, and owns the handle until destruction. Create returns null at the first failing
 * step: an unmapped format, an empty or unreadable profile, or lcms2 refusing the pair. Both
 * profiles are closed through unique_ptr when Create returns, whether or not it succeeds.
 */
#include "platform/imaging/ColourTransform.h"

#include <lcms2.h>

#include <optional>

namespace imaging
{

namespace
{
// Formats not listed here, such as indexed ones, give nullopt, so Create returns null for them.
std::optional<cmsUInt32Number> LcmsFormatOf(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::Format8bppGray:
        return TYPE_GRAY_8;
    case PixelFormat::Format16bppGray:
        return TYPE_GRAY_16;
    case PixelFormat::Format24bppRGB:
        return TYPE_RGB_8;
    case PixelFormat::Format24bppBGR:
        return TYPE_BGR_8;
    case PixelFormat::Format48bppRGB:
        return TYPE_RGB_16;
    case PixelFormat::Format32bppBGRA:
        return TYPE_BGRA_8;
    case PixelFormat::Format64bppRGBA:
        return TYPE_RGBA_16;
    case PixelFormat::Format32bppCMYK:
        return TYPE_CMYK_8;
    case PixelFormat::Format64bppCMYK:
        return TYPE_CMYK_16;
    default:
        return std::nullopt;
    }
}

// Lets unique_ptr close the profile. unique_ptr never calls the deleter on null, so a failed open
// needs no close.
struct ProfileCloser
{
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};

using Profile = std::unique_ptr<void, ProfileCloser>;

Profile OpenProfile(const ColourContext& context)
{
    const std::vector<uint8_t>& bytes = context.Bytes();
    // Empty bytes, as from an sRGB profile lcms2 could not build, are refused without asking
    // lcms2.
    if (bytes.empty())
        return nullptr;
    return Profile(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}
} // namespace

std::shared_ptr<const ColourTransform> ColourTransform::Create(const ColourContext& source,
                                                               const ColourContext& target, PixelFormat input,
                                                               PixelFormat output)
{
    const std::optional<cmsUInt32Number> inputType = LcmsFormatOf(input);
    const std::optional<cmsUInt32Number> outputType = LcmsFormatOf(output);
    if (!inputType || !outputType)
        return nullptr;
    const Profile sourceProfile = OpenProfile(source);
    const Profile targetProfile = OpenProfile(target);
    if (sourceProfile == nullptr || targetProfile == nullptr)
        return nullptr;
    // No cache: the one-pixel cache of lcms2 would make Apply unsafe across threads.
    cmsUInt32Number flags = cmsFLAGS_NOCACHE;
    // With both formats carrying alpha, the alpha values are copied from input to output. When
    // only one side has alpha, there is nothing to copy from or to.
    if (DescribePixelFormat(input).alpha && DescribePixelFormat(output).alpha)
        flags |= cmsFLAGS_COPY_ALPHA;
    cmsHTRANSFORM transform = cmsCreateTransform(sourceProfile.get(), *inputType, targetProfile.get(),
                                                 *outputType, INTENT_PERCEPTUAL, flags);
    if (transform == nullptr)
        return nullptr;
    // The constructor is private, so make_shared cannot reach it and new is used instead.
    return std::shared_ptr<const ColourTransform>(new ColourTransform(transform));
}

ColourTransform::~ColourTransform()
{
    cmsDeleteTransform(transform_);
}

void ColourTransform::Apply(const uint8_t* input, uint8_t* output, uint32_t pixelCount) const
{
    // Input holds pixelCount pixels in the input format. Output must have room for pixelCount
    // pixels in the output format.
    cmsDoTransform(transform_, input, output, pixelCount);
}

} // namespace imaging
