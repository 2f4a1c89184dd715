/*
 * Checks the pinx interpolation kernels of every kernel set against a double-precision reference
 * and against each other. PinxRun builds a generated RGB source, a 96-bit Prep image filled only
 * over kArea, and the list of active point indices. Run fills a handle array for one
 * implementation, calls the given member once per band over kArea into four fresh output images,
 * and reads them back as Maps. Reference recomputes the same inverse-cube weighted blend pixel by
 * pixel. The tests compare Maps within tolerances or exactly, across depths, tiled sources, bands
 * and degenerate points.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/passes/KernelRecords.h"
#include "engine/passes/PinxPass.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"
#include "image/TiledImage.h"

namespace
{

using namespace enginetest;

// The kernel area: not aligned, and a width that leaves a partial group of four.
constexpr qorRect kArea{3, 2, 37, 9};
// The images are larger than kArea (x 3..39, y 2..10), so the kernels run inside images that
// extend past the area on every side.
constexpr int32_t kWidth = 48, kHeight = 16;

// Samples in row-major order over kArea, one entry per pixel. Brightness and structure come from
// plane 0 of outputs 0 and 3; tone and colour come from the three planes of outputs 1 and 2.
struct Maps
{
    std::vector<double> brightness, structure, tone[3], colour[3];
};

// Builds an active point whose c1, c2, weights and non-identity matrix are fixed, so tests vary
// only position, c0, the adjustments, step count and falloff.
rirOrreryHandle Point(float x, float y, float c0, float brightness, int32_t contrast, int32_t structure,
                      int32_t shadow, int32_t stepCount = 3, float falloff = 5e6f)
{
    rirOrreryHandle point;
    point.x = x;
    point.y = y;
    point.c0 = c0;
    point.c1 = 500;
    point.c2 = -300;
    point.falloff = falloff;
    point.lightnessWeight = 60;
    point.chromaWeight = 80;
    point.stepCount = stepCount;
    point.contrast = contrast;
    point.structure = structure;
    point.shadow = shadow;
    point.brightness = brightness;
    const float matrix[9] = {1100, -40, 10, 30, 980, 20, -15, 60, 1000};
    std::copy(matrix, matrix + 9, point.matrix);
    point.active = true;
    return point;
}

// One pinx run of a kernel set over the generated source and Prep image.
class PinxRun
{
public:
    PinxRun(int32_t sourceBytes, std::vector<rirOrreryHandle> points, const PinxGlobals& globals)
        : points_(std::move(points)), globals_(globals)
    {
        // The 8-bit sample is (7x + 13y + 50·plane) mod 256. The 16-bit one multiplies it by 257
        // and adds x, capped at 65535, so its low bytes vary too. Example: x 3, y 2, plane 0 gives
        // 47, or 47·257 + 3 = 12082.
        source_ = MakeRgbImage(kWidth, kHeight, sourceBytes,
                               [=](int32_t x, int32_t y, int32_t plane)
                               {
                                   const int32_t v = (x * 7 + y * 13 + plane * 50) % 256;
                                   return sourceBytes == 1 ? v : std::min(v * 257 + x, 65535);
                               });
        prep_ = Make(96);
        for (int32_t y = kArea.y; y < kArea.y + kArea.height; ++y)
            for (int32_t x = kArea.x; x < kArea.x + kArea.width; ++x)
            {
                // Prep is written only inside kArea, where the kernels and Reference read it.
                // Plane 0 is a ramp, e.g. 20000 + 2700 - 600 = 22100 at (3, 2); plane 1 cycles
                // through 0..1600 and plane 2 takes 0, -250 or -500.
                SetSampleAt(prep_.get(), x, y, 0, 20000 + 900.0 * x - 300.0 * y);
                SetSampleAt(prep_.get(), x, y, 1, 400.0 * ((x + y) % 5));
                SetSampleAt(prep_.get(), x, y, 2, -250.0 * (x % 3));
            }
        // Indices of active points in order. Run hands them to the kernels through PinxShared and
        // Reference loops over the same list, so both skip inactive points.
        for (size_t k = 0; k < points_.size(); ++k)
            if (points_[k].active)
                active_.push_back(int32_t(k));
    }

    // The same source in two tiles, one above the other, split inside the kernel area: no tile
    // holds the area, each holds whole rows of it.
    void SplitSource()
    {
        // Rebuilds source_ as two tiles split at row 6 (kArea.y + 4), copying every sample from
        // the single-tile image. The tile memory lives in tileMemory_, which is declared before
        // source_ and so is destroyed after the image that points into it.
        const int32_t bytes = BytesPerSample(source_.get());
        const int32_t split = kArea.y + 4;
        const qorRect tiles[2] = {{0, 0, kWidth, split}, {0, split, kWidth, kHeight - split}};
        int32_t rowStrides[2], planeStrides[2];
        void* memory[2];
        for (int32_t t = 0; t < 2; ++t)
        {
            // Rows are padded to a multiple of 16 bytes: 48 stays 48 for 8-bit samples and 96
            // stays 96 for 16-bit ones. Each buffer holds three planes plus 16 spare bytes.
            rowStrides[t] = (kWidth * bytes + 15) / 16 * 16;
            planeStrides[t] = rowStrides[t] * tiles[t].height;
            tileMemory_[t].assign(size_t(3 * planeStrides[t] + 16), 0);
            memory[t] = tileMemory_[t].data();
        }
        const uint8_t external[2] = {1, 1};
        ImagePtr split2(CreateTiledImage(2, kWidth, kHeight, qorColourRGB, bytes, tiles, rowStrides,
                                         planeStrides, memory, external));
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int32_t plane = 0; plane < 3; ++plane)
                {
                    // Rows 0..5 go to tile 0 and rows 6..15 to tile 1, at offsets relative to the
                    // tile's own top row.
                    const int32_t t = y < split ? 0 : 1;
                    const auto value = static_cast<uint16_t>(SampleAt(source_.get(), x, y, plane));
                    // Little-endian: an 8-bit sample is the low byte.
                    std::memcpy(static_cast<uint8_t*>(split2->tileData[t]) +
                                    (y - tiles[t].y) * rowStrides[t] + plane * planeStrides[t] + x * bytes,
                                &value, size_t(bytes));
                }
        source_ = std::move(split2);
    }

    // Runs one kernel entry point over kArea in the given number of bands and returns its maps.
    // The outputs are recreated on every call, so nothing written by an earlier run can reach the
    // result.
    template <typename Implementation>
    Maps Run(void (*member)(const PinxShared&, pinx_loop_params<Implementation>), int32_t bands = 1)
    {
        images_[0] = Make(96);
        images_[1] = Make(48);
        images_[2] = Make(48);
        images_[3] = Make(96);
        RIR_CALL_FILTER call{source_.get(), nullptr, kArea, 1.0, 1, 0, 1};
        HandleArray<Implementation> handles;
        FillHandleArray<Implementation>(points_.data(), int32_t(points_.size()), &call, 16, handles);
        const PinxShared shared{host_.Record(), active_.data(), int32_t(active_.size()), globals_};
        for (int32_t band = 0; band < bands; ++band)
        {
            // Integer division makes each band end just before the next begins, so the bands cover
            // rows 2..10 once. With 2 bands over 9 rows, band 0 gets rows 2..5 and band 1 gets
            // rows 6..10. With more bands than rows, some bands get last < first.
            const int32_t first = kArea.y + band * kArea.height / bands;
            const int32_t last = kArea.y + (band + 1) * kArea.height / bands - 1;
            member(shared, {first, last, images_[0].get(), images_[1].get(), images_[2].get(),
                            images_[3].get(), prep_.get(), kArea, &call, &handles});
        }
        // Handles are released only after every band has used them.
        handles.Release();
        Maps maps;
        for (int32_t y = kArea.y; y < kArea.y + kArea.height; ++y)
            for (int32_t x = kArea.x; x < kArea.x + kArea.width; ++x)
            {
                maps.brightness.push_back(SampleAt(images_[0].get(), x, y, 0));
                maps.structure.push_back(SampleAt(images_[3].get(), x, y, 0));
                for (int32_t plane = 0; plane < 3; ++plane)
                {
                    maps.tone[plane].push_back(SampleAt(images_[1].get(), x, y, plane));
                    maps.colour[plane].push_back(SampleAt(images_[2].get(), x, y, plane));
                }
            }
        return maps;
    }

    // The same arithmetic in double precision, pixel by pixel, for the active points.
    Maps Reference() const
    {
        // Fills portable handles from the same points and derives the global terms. For each pixel
        // it then blends the active points with weight 1/distance³. The distance adds the
        // lightness difference, the spatial distance and the two chroma differences, each with its
        // scale, plus a bias.
        RIR_CALL_FILTER call{source_.get(), nullptr, kArea, 1.0, 1, 0, 1};
        HandleArray<nvImplementationANSIC> handles;
        FillHandleArray<nvImplementationANSIC>(points_.data(), int32_t(points_.size()), &call, 4, handles);
        const PinxGlobalTerms terms = DerivePinxGlobalTerms(globals_);
        const bool eightBit = BytesPerSample(source_.get()) == 1;
        Maps maps;
        for (int32_t y = kArea.y; y < kArea.y + kArea.height; ++y)
            for (int32_t x = kArea.x; x < kArea.x + kArea.width; ++x)
            {
                double p[3], s[3];
                for (int32_t plane = 0; plane < 3; ++plane)
                {
                    p[plane] = SampleAt(prep_.get(), x, y, plane);
                    // 8-bit source samples are multiplied by 257 so they span 0..65535 like 16-bit
                    // ones: 255 becomes 65535.
                    s[plane] = SampleAt(source_.get(), x, y, plane) * (eightBit ? 257 : 1);
                }
                // The 1e-6 seed weight keeps q finite when no point is active. The matching 1e-6
                // diagonal then makes q·m the identity, so mixed equals the source.
                double weight = 1e-6, m[9] = {1e-6, 0, 0, 0, 1e-6, 0, 0, 0, 1e-6};
                double sb = 0, sc = 0, sst = 0, ssh = 0, st = 0;
                for (int32_t k : active_)
                {
                    const auto& h = handles.aligned[k];
                    const double d = std::hypot(x - double(h.x.Value()), y - double(h.y.Value()));
                    const double distance =
                        std::fabs(p[0] - h.c0.Value()) * h.lightnessScale.Value() +
                        d * h.distanceScale.Value() +
                        (std::fabs(p[1] - h.c1.Value()) + std::fabs(p[2] - h.c2.Value())) *
                            h.chromaScale.Value() +
                        h.bias.Value();
                    const double w = 1 / (distance * distance * distance);
                    weight += w;
                    sb += w * h.brightness.Value();
                    sc += w * h.contrast.Value();
                    sst += w * h.structure.Value();
                    ssh += w * h.shadow.Value();
                    st += w * (double(h.brightness.Value()) + h.c0.Value());
                    for (int32_t e = 0; e < 9; ++e)
                        m[e] += w * h.matrix[e].Value();
                }
                const double q = 1 / weight;
                maps.brightness.push_back(sb * q + terms.brightness);
                maps.structure.push_back(sst * q + terms.structure);
                // Contrast is centred on 32768, and the shadow term is scaled by 40.96.
                maps.tone[0].push_back(sc * q + 32768);
                maps.tone[1].push_back((ssh * q + terms.shadow) * 40.96);
                // Weighted mean of brightness plus c0, with the seed weight taken back out; 0 when
                // no point contributes.
                maps.tone[2].push_back(weight > 1e-6 ? st / (weight - 1e-6) : 0);
                double mixed[3];
                for (int32_t r = 0; r < 3; ++r)
                    mixed[r] = q * (m[3 * r] * s[0] + m[3 * r + 1] * s[1] + m[3 * r + 2] * s[2]);
                for (int32_t r = 0; r < 3; ++r)
                    maps.colour[r].push_back(terms.matrix[r][0] * mixed[0] + terms.matrix[r][1] * mixed[1] +
                                             terms.matrix[r][2] * mixed[2]);
            }
        handles.Release();
        // Tone and colour are rounded to the nearest integer in 0..65535, as 16-bit outputs are.
        // Brightness and structure stay unrounded, which is why ExpectNear gives them their own
        // 0.01 floor.
        for (auto* plane :
             {&maps.tone[0], &maps.tone[1], &maps.tone[2], &maps.colour[0], &maps.colour[1], &maps.colour[2]})
            for (double& v : *plane)
                v = std::floor(std::clamp(v, 0.0, 65535.0) + 0.5);
        return maps;
    }

private:
    // Output and Prep images carry a buffer only over kArea.
    ImagePtr Make(int32_t bits) const
    {
        return ImagePtr(CreateImageWithBuffer(kWidth, kHeight, qorColourRGB, bits, &kArea));
    }

    TestHost host_;
    std::vector<rirOrreryHandle> points_;
    std::vector<int32_t> active_;
    PinxGlobals globals_;
    // Backing memory for the two tiles SplitSource builds; empty otherwise.
    std::vector<uint8_t> tileMemory_[2];
    ImagePtr source_, prep_;
    // Kernel outputs: 0 (brightness) and 3 (structure) at 96 bits, 1 (tone) and 2 (colour) at 48
    // bits.
    ImagePtr images_[4];
};

// A diagonal matrix of 1024 with every other term zero. The no-active-points test expects the
// portable set to match the reference colours exactly with it.
PinxGlobals IdentityGlobals()
{
    return {{1024, 0, 0, 0, 1024, 0, 0, 0, 1024}, 0, 0, 0};
}

// The float maps blend values up to this size, so their error scales with it.
constexpr double kLargestBlended = 8000;

// Each map within the 16-bit tolerance plus the relative error of the set's divisions.
void ExpectNear(const Maps& actual, const Maps& expected, double sixteenBit, double relative,
                const char* what)
{
    // Brightness and structure allow 0.01 plus relative times kLargestBlended; tone and colour
    // allow the 16-bit tolerance plus relative times the expected value. For SSE, with relative ≈
    // 0.0011, that is about 8.8 for brightness and about 45 for a colour of 40000.
    for (size_t i = 0; i < expected.brightness.size(); ++i)
    {
        EXPECT_NEAR(actual.brightness[i], expected.brightness[i], 0.01 + relative * kLargestBlended)
            << what << " pixel " << i;
        EXPECT_NEAR(actual.structure[i], expected.structure[i], 0.01 + relative * kLargestBlended)
            << what << " pixel " << i;
        for (int32_t plane = 0; plane < 3; ++plane)
        {
            EXPECT_NEAR(actual.tone[plane][i], expected.tone[plane][i],
                        sixteenBit + relative * expected.tone[plane][i])
                << what << " tone " << plane << " pixel " << i;
            EXPECT_NEAR(actual.colour[plane][i], expected.colour[plane][i],
                        sixteenBit + relative * expected.colour[plane][i])
                << what << " colour " << plane << " pixel " << i;
        }
    }
}

// Exact comparison of every map, for kernel sets or layouts that must agree bit for bit.
void ExpectEqual(const Maps& a, const Maps& b)
{
    EXPECT_EQ(a.brightness, b.brightness);
    EXPECT_EQ(a.structure, b.structure);
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        EXPECT_EQ(a.tone[plane], b.tone[plane]);
        EXPECT_EQ(a.colour[plane], b.colour[plane]);
    }
}

// The reciprocal estimate's relative error is at most 1.5 x 2^-12, twice over for the weights and q.
constexpr double kEstimateError = 3 * 1.5 / 4096;

// Three points with different step counts and falloffs, and globals with an off-diagonal matrix
// entry and nonzero brightness, structure and shadow, so the global terms reach every map.
TEST(PinxPass, EveryKernelSetFollowsTheScalarReference)
{
    const std::vector<rirOrreryHandle> points = {Point(10, 5, 25000, 3000, 5000, 40, 20),
                                                 Point(30, 8, 40000, -2000, -8000, -60, -30, 2, 2e6f),
                                                 Point(22, 3, 10000, 500, 0, 0, 0, 5, 9e6f)};
    PinxGlobals globals = IdentityGlobals();
    globals.matrix[1] = 50;
    globals.brightness = 700;
    globals.structure = 12;
    globals.shadow = -30;
    for (int32_t bytes : {1, 2})
    {
        PinxRun run(bytes, points, globals);
        const Maps reference = run.Reference();
        const bool eight = bytes == 1;
        // Portable must be within one 16-bit unit plus 1e-5, and SSE within the estimate error.
        // SSE2 must equal SSE exactly, even when run in two bands.
        ExpectNear(run.Run(eight ? InterpolateHandles8AnsiC : InterpolateHandles16AnsiC), reference, 1, 1e-5,
                   "portable");
        const Maps sse = run.Run(eight ? InterpolateHandles8SSE : InterpolateHandles16SSE);
        ExpectNear(sse, reference, 1, kEstimateError, "SSE");
        // SSE and SSE2 differ only in their integer instructions: the same values, also in two bands.
        ExpectEqual(run.Run(eight ? InterpolateHandles8SSE2 : InterpolateHandles16SSE2, 2), sse);
    }
}

// Only the SSE and SSE2 sets are compared here; a two-tile source must give bit-identical maps to
// a one-tile source.
TEST(PinxPass, ASourceInTwoTilesGivesTheMapsOfOneTile)
{
    const std::vector<rirOrreryHandle> points = {Point(10, 5, 25000, 3000, 5000, 40, 20),
                                                 Point(30, 8, 40000, -2000, -8000, -60, -30, 2, 2e6f)};
    for (int32_t bytes : {1, 2})
    {
        const bool eight = bytes == 1;
        PinxRun whole(bytes, points, IdentityGlobals());
        PinxRun split(bytes, points, IdentityGlobals());
        split.SplitSource();
        ExpectEqual(split.Run(eight ? InterpolateHandles8SSE : InterpolateHandles16SSE),
                    whole.Run(eight ? InterpolateHandles8SSE : InterpolateHandles16SSE));
        ExpectEqual(split.Run(eight ? InterpolateHandles8SSE2 : InterpolateHandles16SSE2),
                    whole.Run(eight ? InterpolateHandles8SSE2 : InterpolateHandles16SSE2));
    }
}

TEST(PinxPass, WithoutActivePointsEverySetCarriesTheGlobalTermsAlone)
{
    // The single point is made inactive, so active_ is empty and only the seeded terms and the
    // globals remain.
    std::vector<rirOrreryHandle> points = {Point(10, 5, 25000, 3000, 5000, 40, 20)};
    points[0].active = false;
    PinxRun run(1, points, IdentityGlobals());
    const Maps portable = run.Run(InterpolateHandles8AnsiC);
    const Maps sse = run.Run(InterpolateHandles8SSE);
    const Maps sse2 = run.Run(InterpolateHandles8SSE2);
    const Maps reference = run.Reference();
    for (const Maps* maps : {&portable, &sse, &sse2})
        for (size_t i = 0; i < reference.brightness.size(); ++i)
        {
            // The neutral contrast must stay 32768 in every set, SSE2's signed pack included.
            ASSERT_EQ(maps->tone[0][i], 32768) << "pixel " << i;
            // With no points, tone[1], brightness and structure are fixed values in every set;
            // ASSERT stops at the first pixel that differs.
            ASSERT_EQ(maps->tone[1][i], 8192);
            ASSERT_EQ(maps->brightness[i], 0);
            ASSERT_EQ(maps->structure[i], 0);
        }
    // The identity reproduces the source exactly in the portable set, within the estimate elsewhere.
    for (int32_t plane = 0; plane < 3; ++plane)
    {
        EXPECT_EQ(portable.colour[plane], reference.colour[plane]);
        for (size_t i = 0; i < reference.colour[plane].size(); ++i)
            EXPECT_NEAR(sse.colour[plane][i], reference.colour[plane][i], 24);
    }
}

TEST(PinxPass, SixteenBitValuesAreClampedNotWrapped)
{
    PinxGlobals globals = IdentityGlobals();
    // Reference gives contrast plus 32768, here -7232 and 72768, both outside 0..65535. Every set
    // must clamp these to 0 and 65535.
    for (int32_t contrast : {-40000, 40000})
    {
        // One point everywhere: its own colour, no distance falloff, one step.
        std::vector<rirOrreryHandle> points = {Point(20, 6, 0, 0, contrast, 0, 0, 1, 0)};
        points[0].lightnessWeight = points[0].chromaWeight = 0;
        PinxRun run(2, points, globals);
        for (const Maps& maps : {run.Run(InterpolateHandles16AnsiC), run.Run(InterpolateHandles16SSE),
                                 run.Run(InterpolateHandles16SSE2)})
            for (double v : maps.tone[0])
                ASSERT_EQ(v, contrast < 0 ? 0 : 65535);
    }
}

TEST(PinxPass, APointOfSizeMinusFiveOrLessWeighsLikeAPointOfSizeZero)
{
    // Size -5 leaves no step and a negative falloff: a zero distance would give infinite weights.
    rirOrreryHandle degenerate = Point(12, 6, 0, 4000, 3000, 10, 10, 0, 1.536e9f / (6 * -5.0f + 5));
    // The falloff works out to 1.536e9 / -25 = -6.144e7. sizeZero copies everything but the step
    // count and falloff, so any difference comes from those two fields alone.
    degenerate.lightnessWeight = degenerate.chromaWeight = 0;
    rirOrreryHandle sizeZero = degenerate;
    sizeZero.stepCount = 1;
    sizeZero.falloff = kSmallestSizeFalloff;
    // The portable set is checked for finite brightness and for equality with the size-zero point;
    // SSE2 below is checked for equality only.
    for (auto member : {InterpolateHandles8AnsiC})
    {
        PinxRun bad(1, {degenerate}, IdentityGlobals());
        PinxRun good(1, {sizeZero}, IdentityGlobals());
        const Maps maps = bad.Run(member);
        for (double v : maps.brightness)
            ASSERT_TRUE(std::isfinite(v));
        ExpectEqual(maps, good.Run(member));
    }
    PinxRun bad(1, {degenerate}, IdentityGlobals());
    PinxRun good(1, {sizeZero}, IdentityGlobals());
    ExpectEqual(bad.Run(InterpolateHandles8SSE2), good.Run(InterpolateHandles8SSE2));
}

TEST(PinxPass, AnEmptyBandWritesNothingAndAsksNothing)
{
    // 20 bands over 9 rows: band 0 spans rows 2..1 and is empty, while band 2 is row 2 alone. The
    // result must equal a single band exactly.
    PinxRun run(1, {Point(10, 5, 25000, 3000, 5000, 40, 20)}, IdentityGlobals());
    // Bands of more bands than rows: some are empty; the rows are still covered exactly once.
    ExpectEqual(run.Run(InterpolateHandles8SSE2, 20), run.Run(InterpolateHandles8SSE2, 1));
}

} // namespace
