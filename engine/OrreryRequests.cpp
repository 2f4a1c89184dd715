#include <algorithm>
#include <limits>

#include "engine/Orrery.h"
#include "engine/ParameterNames.h"
#include "engine/PointAdjustments.h"
#include "engine/passes/WorkImages.h"

namespace
{
int32_t SaturatingSubtract(int32_t value, int32_t amount)
{
    return static_cast<int32_t>(
        std::max<int64_t>(int64_t(value) - amount, std::numeric_limits<int32_t>::min()));
}
} // namespace

int32_t rirOrrery::GetRequiredInputRect(rirRectRequest* request)
{
    // The kernel margin trunc(4 s) rounded up to the alignment, plus three 32-pixel rings of the
    // preparation areas, each a whole number of vectors.
    const int32_t a = alignment_;
    // The host's scale is 1/n; whatever else it sends, the margin stays a defined, bounded integer.
    constexpr int32_t kLargestScaled = 1 << 16;
    const int32_t scaled = std::clamp(TruncateToInt32(-4 * request->scale), -kLargestScaled, kLargestScaled);
    const int32_t margin = a * ((a - scaled - 1) / a) + 3 * a * ((a + 31) / a);
    request->required = request->requested;
    const qorPoint grow{margin, margin};
    InflateRect(&request->required, &grow);
    const qorSize image{request->width, request->height};
    ClipRectToSize(&request->required, &image);
    return 0;
}

int32_t rirOrrery::GetInfo(void** info)
{
    static const char kEmpty[] = "";
    *info = const_cast<char*>(kEmpty);
    return 0;
}

int32_t rirOrrery::GetRequiredRegions(rirRegionRequest* request)
{
    if (request->reset)
    {
        Reset();
    }
    request->flags = RIR_REGIONS_POINT_SQUARES;
    request->second = 1;
    request->count = 0;
    request->regions = nullptr;

    int32_t count = 0;
    const int32_t result = ReadHandleCount(&count);
    // The first request after creation or reset asks for the whole image, points or not.
    const int32_t wanted = regionsSent_ ? count : 1;
    regions_.resize(wanted);
    if (!regionsSent_)
    {
        regions_[0] = {0, 0, request->fullWidth, request->fullHeight};
        regionsArePointSquares_ = false;
        regionsSent_ = true;
        request->flags = RIR_REGIONS_WHOLE_IMAGE;
        request->count = 1;
        request->regions = regions_.data();
        return result;
    }
    regionsArePointSquares_ = true;
    for (int32_t i = 0; i < wanted; ++i)
    {
        PinxHandle point{};
        const int32_t read = Host().GetHandle(IndexedName("Handle", i).c_str(), &point);
        if (read != RIR_OK)
        {
            // The squares after i keep no meaning; the list no longer stands for the points.
            regions_.resize(i);
            return read;
        }
        // A 7 x 7 square centred on the point, in full-resolution pixels; a stored position at the
        // very end of the integers keeps its square at the end rather than wrapping round.
        regions_[i] = {SaturatingSubtract(point.x, 3), SaturatingSubtract(point.y, 3), 7, 7};
    }
    request->count = wanted;
    request->regions = wanted > 0 ? regions_.data() : nullptr;
    return result;
}

int32_t rirOrrery::UpdateUserColors(rirColorRequest* request)
{
    int32_t count = 0;
    const int32_t result = ReadHandleCount(&count);
    if (result != RIR_OK || count <= 0 || !request->image)
    {
        return result;
    }
    const double radius = 3 * request->scale;
    for (int32_t i = 0; i < count; ++i)
    {
        PinxHandle point{};
        const int32_t read = Host().GetHandle(IndexedName("Handle", i).c_str(), &point);
        if (read != RIR_OK)
        {
            return read;
        }
        if (!point.effectActive)
        {
            continue;
        }
        const int32_t centre[2] = {TruncateToInt32(point.x * request->scale),
                                   TruncateToInt32(point.y * request->scale)};
        double colour[3] = {0, 0, 0};
        Host().Images().MeanColor(request->image, centre, radius, colour);
        Host().SetColor(IndexedName("UserColor", i).c_str(), colour);
    }
    return 0;
}

void rirOrrery::Reset()
{
    regions_.clear();
    regionsArePointSquares_ = false;
    grid_.Reset();
    regionsSent_ = false;
    lscCache_->Clear();
    prepCache_->Clear();
    workMemory_->Release();
}
