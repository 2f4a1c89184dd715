/*
 * Turns the host's stored parameters into the filter's working state in two stages driven by
 * prepare requests. First the bilateral grid is laid out, fed and built. Then a request carrying
 * both the set-up and build flags reads the tone curves, point count, mute switches, global
 * sliders and each point. Each active point becomes a kernel record with a sampled opponent
 * colour, a colour matrix, brightness, contrast and falloff. The global matrix and contrast table
 * come last, and the tone curves are composed again from that table.
 */
#include <algorithm>
#include <cmath>

#include "engine/Orrery.h"
#include "engine/ParameterNames.h"
#include "engine/PointAdjustments.h"

namespace
{

void StoreMatrix(const double source[9], float target[9])
{
    for (int i = 0; i < 9; ++i)
    {
        target[i] = static_cast<float>(source[i]);
    }
}

} // namespace

int32_t rirOrrery::ReadParameters(rirPrepareRequest* request)
{
    // Reset runs before any other check, so a reset request also takes effect when the rest of it
    // is skipped.
    if (request->reset)
    {
        Reset();
    }
    if (!regionsSent_ || request->skip)
    {
        return 0;
    }
    const bool setUp = (request->flags & RIR_PREPARE_SET_UP_GRID) != 0;
    const bool build = (request->flags & RIR_PREPARE_BUILD_GRID) != 0;
    // Grid work happens only while the grid is unbuilt and the request brings an image. A built
    // grid, or a request without an image, goes straight on to the reading test below.
    if (!grid_.Built() && request->image)
    {
        // A grid that could not count the image would be built from its prior alone and still
        // stand for the image.
        if (!BilateralGrid::CanRead(request->image))
        {
            return RIR_UNSUPPORTED_DEPTHS;
        }
        if (setUp)
        {
            PrepareBilateralGrid(request);
        }
        // Accumulation runs on every such request, set-up or not, so the host can feed the image
        // in pieces between layout and build.
        AccumulateBilateralGrid(request);
        if (build)
        {
            BuildBilateralGrid(request);
            // Only a grid that was laid out gets built; the host must not take anything else as ready.
            if (grid_.Built())
            {
                request->flags |= RIR_PREPARE_GRID_READY;
            }
            // The values are read by a later request, once the grid stands.
            return 0;
        }
    }
    // Reading values needs both flags on one request that got past the grid stage, which means the
    // grid is already built or no image came with the request.
    if (!setUp || !build)
    {
        return 0;
    }

    // Its false answer is not checked: a missing master count leaves the previous tables in place
    // and the reading goes on.
    ReadLevelsAndCurves(Host(), curveTables_);
    // Composed at once as well: a reading that ends early keeps the curves it has read.
    ComposeToneCurves(globalContrastTable_, curveTables_, tones_);
    int32_t count = 0;
    const int32_t countResult = ReadHandleCount(&count);
    if (countResult != RIR_OK)
    {
        return countResult;
    }
    // Records, colours and read marks are kept when the count is unchanged: going from 3 points to
    // 3 keeps all three, while going from 3 to 4 starts four blank ones.
    ResizePoints(count);
    inkedFlags_ = 0;
    ReadSwitchesAndGlobals();
    int32_t result = 0;
    for (int32_t i = 0; i < HandleCount(); ++i)
    {
        if (!ReadPoint(i, request, &result))
        {
            break;
        }
    }
    BuildGlobalContrastTable();
    BuildGlobalMatrix();
    // The answer is the failed read's code; otherwise it is the Shadow read of the last active
    // point reached, or 0 when there was none.
    return result;
}

int32_t rirOrrery::ReadHandleCount(int32_t* count) const
{
    const int32_t result = Host().GetInt("HandleCount", count);
    *count = std::clamp(*count, 0, kMostPoints);
    return result;
}

void rirOrrery::ResizePoints(int32_t count)
{
    if (count == HandleCount())
    {
        return;
    }
    handles_.assign(count, rirOrreryHandle{});
    sampledColours_.assign(count, {0.0, 0.0, 0.0});
    handleRead_.assign(count, false);
}

// A missing value takes its default: every adjustment in effect, every global slider at 0.
void rirOrrery::ReadSwitchesAndGlobals()
{
    static const std::pair<const char*, bool MuteSwitches::*> switches[] = {
        {"MuteHue", &MuteSwitches::hue},       {"MuteRed", &MuteSwitches::red},
        {"MuteGreen", &MuteSwitches::green},   {"MuteBlue", &MuteSwitches::blue},
        {"MuteWarmth", &MuteSwitches::warmth}, {"MuteShadow", &MuteSwitches::shadow},
    };
    for (const auto& [name, flag] : switches)
    {
        // Only an exact 1 counts as in effect: a stored 0 or 2 mutes the adjustment, and a missing
        // value leaves the seed of 1.
        int32_t value = 1;
        Host().GetInt(name, &value);
        mutes_.*flag = value == 1;
    }
    static const std::pair<const char*, float OrreryGlobals::*> sliders[] = {
        {"GlobalBrightness", &OrreryGlobals::brightness}, {"GlobalContrast", &OrreryGlobals::contrast},
        {"GlobalSaturation", &OrreryGlobals::saturation}, {"GlobalRed", &OrreryGlobals::red},
        {"GlobalGreen", &OrreryGlobals::green},           {"GlobalBlue", &OrreryGlobals::blue},
        {"GlobalWarmth", &OrreryGlobals::warmth},         {"GlobalHue", &OrreryGlobals::hue},
        {"GlobalStructure", &OrreryGlobals::structure},   {"GlobalShadow", &OrreryGlobals::shadow},
    };
    for (const auto& [name, field] : sliders)
    {
        double value = 0;
        Host().GetDouble(name, &value);
        globals_.*field = static_cast<float>(value);
    }
}

// Where the point's colour is sampled: the middle of its own square of the last region request,
// or, without one, its own position in the request image. A centre outside the image keeps the
// record of an earlier reading; a record never read takes the nearest pixel instead, so that no
// active record is left without values.
bool rirOrrery::SampleCentre(int32_t index, const PinxHandle& point, const _qorImage* image,
                             int32_t* centre) const
{
    if (!image)
    {
        return false;
    }
    // For a square at (100, 40) the centre is (103, 43). A point beyond the end of the list falls
    // back to its own position.
    if (regionsArePointSquares_ && index < static_cast<int32_t>(regions_.size()))
    {
        centre[0] = regions_[index].x + 3;
        centre[1] = regions_[index].y + 3;
    }
    else
    {
        centre[0] = point.x;
        centre[1] = point.y;
    }
    const bool inside =
        centre[0] >= 0 && centre[0] < image->width && centre[1] >= 0 && centre[1] < image->height;
    if (inside)
    {
        return true;
    }
    if (handleRead_[index])
    {
        return false;
    }
    // A never-read point at (-5, 900) on a 640 x 480 image is sampled at (0, 479).
    centre[0] = std::clamp(centre[0], 0, image->width - 1);
    centre[1] = std::clamp(centre[1], 0, image->height - 1);
    return true;
}

bool rirOrrery::ReadPoint(int32_t index, const rirPrepareRequest* request, int32_t* result)
{
    PinxHandle point{};
    const int32_t read = Host().GetHandle(IndexedName("Handle", index).c_str(), &point);
    if (read != RIR_OK)
    {
        *result = read;
        return false;
    }
    rirOrreryHandle& handle = handles_[index];
    handle.active = point.effectActive != 0;
    int32_t centre[2] = {0, 0};
    // An inactive point, or one whose centre cannot be sampled, keeps every other field from the
    // earlier reading; only its active flag changes.
    if (!handle.active || !SampleCentre(index, point, request->image, centre))
    {
        return true;
    }
    handle.x = static_cast<float>(point.x);
    handle.y = static_cast<float>(point.y);
    std::array<double, 3>& colour = sampledColours_[index];
    Host().Images().MeanColor(request->image, centre, 3 * request->scale, colour.data());

    double structure = 0;
    double shadow = 0;
    Host().GetDouble(IndexedName("Handle", index, ".Structure").c_str(), &structure);
    *result = Host().GetDouble(IndexedName("Handle", index, ".Shadow").c_str(), &shadow);
    handle.structure = TruncateToInt32(structure);
    handle.shadow = mutes_.shadow ? TruncateToInt32(shadow) : 0;

    const double red = mutes_.red ? SliderKnee(point.red) / 3 : 0;
    const double green = mutes_.green ? SliderKnee(point.green) / 3 : 0;
    const double blue = mutes_.blue ? SliderKnee(point.blue) / 3 : 0;
    const double base = point.brightness;
    // With brightness 10 and only red's term at 3, mean = (10 + 10 + 13) / 3 = 11, and the stored
    // brightness is 2816.
    const double mean = ((base + blue) + (base + green) + (base + red)) / 3;
    handle.brightness = static_cast<float>(256 * mean);
    handle.inking = point.inking;
    inkedFlags_ |= point.inking;

    // Negative contrast is halved before scaling: -40 stores -5120, while +30 stores 7680.
    const double contrast = point.contrast < 0 ? point.contrast / 2.0 : point.contrast;
    handle.contrast = TruncateToInt32(256 * contrast);

    double matrix[9];
    SetHueMatrix(tables_->hueWeights, mutes_.hue ? WrapHueDegrees(point.hue) : 0, matrix);
    // Contrast pulls saturation down in proportion to the saturation's distance from -100:
    // saturation 0 with contrast 20 passes -10.
    ApplySaturation(point.saturation - contrast * (point.saturation + 100) * 0.005, matrix);
    // The point's channel factors sit on the rows.
    const double warmth = mutes_.warmth ? point.warmth : 0;
    // With equal channel terms and warmth 0, every factor is 1.0: 100 x 400 x 0.000025, 100 x 2000
    // x 0.000005 and 100 x 400 x 0.000025.
    const double rowFactors[3] = {((base + red) - mean + 100) * (warmth + 400) * 0.000025,
                                  ((base + green) - mean + 100) * (2000 - warmth) * 0.000005,
                                  ((base + blue) - mean + 100) * (400 - warmth) * 0.000025};
    for (int i = 0; i < 9; ++i)
    {
        matrix[i] *= rowFactors[i / 3];
    }
    StoreMatrix(matrix, handle.matrix);

    // Mid grey of 0.5 in all planes gives 32768 each, so c0 = 49152 and c1 = c2 = 0.
    const int32_t r = TruncateToInt32(colour[0] * 65536);
    const int32_t g = TruncateToInt32(colour[1] * 65536);
    const int32_t b = TruncateToInt32(colour[2] * 65536);
    handle.c0 = static_cast<float>((static_cast<double>(r) + g + b) * 0.5);
    handle.c1 = static_cast<float>(2.0 * (static_cast<double>(g) - r));
    handle.c2 = static_cast<float>(static_cast<double>(g) - b);

    // Sizes above 92 fade the falloff to 0 at 100.
    double falloff = 1.536e9 / (6.0 * point.size + 5);
    if (point.size > 92)
    {
        // Size 96 gives 1.536e9 / 581, about 2.64e6, times 4 x 0.125, for about 1.32e6. Size 50
        // keeps about 5.04e6.
        falloff *= std::fabs(100 - point.size) * 0.125;
    }
    handle.falloff = static_cast<float>(falloff);
    handle.lightnessWeight = 60;
    handle.chromaWeight = 80;
    // Size 12 gives 1 - trunc(-2.4) = 3 steps and size 0 gives one step. A negative size such as
    // -10 gives 1 - 2, which is held at 0.
    handle.stepCount = std::max(1 - TruncateToInt32(point.size * -0.2), 0);
    handleRead_[index] = true;
    return true;
}

void rirOrrery::BuildGlobalContrastTable()
{
    // Contrast 0 gives gamma 1 and an identity table, mapping k to k in both halves. Contrast 100
    // gives gamma 3, which darkens the lower half and brightens the upper half.
    const float gamma = std::pow(3.0f, globals_.contrast / 100.0f);
    const float step = 1.0f / 1023.0f;
    for (int32_t k = 0; k < 2048; ++k)
    {
        const long double value =
            k < 1024 ? 1023.0L * std::pow(k * static_cast<long double>(step), static_cast<long double>(gamma))
                     : 1023.0L + 1024.0L * (1.0L - std::pow(1.0L - (k - 1023) / 1024.0L,
                                                            static_cast<long double>(gamma)));
        globalContrastTable_[k] = std::clamp(TruncateToInt32(static_cast<double>(value)), 0, 2047);
    }
    ComposeToneCurves(globalContrastTable_, curveTables_, tones_);
}

void rirOrrery::BuildGlobalMatrix()
{
    if (!mutes_.hue)
    {
        globals_.hue = 0;
    }
    double matrix[9];
    SetHueMatrix(tables_->hueWeights, WrapHueDegrees(globals_.hue), matrix);
    // No contrast term here, unlike a point: a saturation of 0 gives S = 99.5.
    ApplySaturation(globals_.saturation - (globals_.saturation + 100) * 0.005, matrix);
    if (!mutes_.warmth)
    {
        globals_.warmth = 0;
    }
    const double warmth = globals_.warmth;
    // The colour sliders, and the brightness below, are overwritten in place with their derived
    // forms. After this call the fields hold knee values and 256 x mean rather than slider values.
    globals_.red = mutes_.red ? static_cast<float>(SliderKnee(globals_.red) / 3) : 0.0f;
    globals_.green = mutes_.green ? static_cast<float>(SliderKnee(globals_.green) / 3) : 0.0f;
    globals_.blue = mutes_.blue ? static_cast<float>(SliderKnee(globals_.blue) / 3) : 0.0f;
    const double base = globals_.brightness;
    const double mean = ((base + globals_.blue) + (base + globals_.green) + (base + globals_.red)) / 3;
    globals_.brightness = static_cast<float>(256 * mean);
    // The global channel factors sit on the columns: warmth first, then the colour balance.
    const double warmthFactors[3] = {(warmth + 400) * 0.0025, (2000 - warmth) * 0.0005,
                                     (400 - warmth) * 0.0025};
    const double colourFactors[3] = {((base + globals_.red) - mean + 100) * 0.01,
                                     ((base + globals_.green) - mean + 100) * 0.01,
                                     ((base + globals_.blue) - mean + 100) * 0.01};
    for (int i = 0; i < 9; ++i)
    {
        // Here i % 3 picks the column, so both passes scale the red, green and blue columns;
        // neutral colour terms give 1.0 each.
        matrix[i] *= warmthFactors[i % 3];
    }
    for (int i = 0; i < 9; ++i)
    {
        matrix[i] *= colourFactors[i % 3];
    }
    StoreMatrix(matrix, globals_.matrix);
}
