#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/BilateralGrid.h"
#include "engine/Filter.h"
#include "engine/LevelsAndCurvesReading.h"
#include "engine/OrreryHandle.h"
#include "engine/OrreryTables.h"
#include "engine/TileCache.h"
#include "engine/interface/PinxHandle.h"
#include "engine/passes/ToneCurves.h"

namespace qor::thread
{
class ThreadPool;
}
class WorkMemory;

// The points are read from the store in exactly this stored form.
static_assert(sizeof(PinxHandle) == 60, "PinxHandle is a 60-byte stored record");

// Whether each adjustment with a mute switch is in effect.
struct MuteSwitches
{
    bool hue = true;
    bool red = true;
    bool green = true;
    bool blue = true;
    bool warmth = true;
    bool shadow = true;
};

// The global sliders as the kernels use them.
struct OrreryGlobals
{
    // 3 x 3 colour matrix, 1024 standing for 1.0; the channel factors sit on its columns.
    float matrix[9] = {};
    // The global brightness offset once read.
    float brightness = 0;
    float contrast = 0;
    float saturation = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
    float warmth = 0;
    float hue = 0;
    float structure = 0;
    float shadow = 0;
};

// The control-point filter "qor::Pinx". It keeps everything between calls: the points and global
// values read from the host, the tone tables derived from them, the constant tables, two tile
// caches, the bilateral grid and its own thread pool. One request or process call at a time.
class rirOrrery : public rirFilterEx
{
public:
    // Far more points than anyone places on one photograph; a stored block may claim any count,
    // and each point read costs records of its own.
    static constexpr int32_t kMostPoints = 4096;

    explicit rirOrrery(RIRHostRecord* host);
    ~rirOrrery() override;

    // Bytes of one vector of the kernel set: 16 for SSE and SSE2, 4 for the portable set.
    int32_t Alignment() const { return alignment_; }
    qor::thread::ThreadPool& Pool() { return *pool_; }
    const OrreryTables& Tables() const { return *tables_; }
    PrepTileCache& PrepCache() { return *prepCache_; }
    LscTileCache& LscCache() { return *lscCache_; }
    BilateralGrid& Grid() { return grid_; }
    WorkMemory& Work() { return *workMemory_; }
    const BilateralGrid& Grid() const { return grid_; }

    const MuteSwitches& Mutes() const { return mutes_; }
    const OrreryGlobals& Globals() const { return globals_; }
    int32_t HandleCount() const { return static_cast<int32_t>(handles_.size()); }
    const rirOrreryHandle* Handles() const { return handles_.data(); }
    int32_t InkedFlags() const { return inkedFlags_; }

    // Per point, the mean colour sampled around it at the last reading (0..1, plane order).
    const std::vector<std::array<double, 3>>& SampledColours() const { return sampledColours_; }
    const CurveTables& Curves() const { return curveTables_; }
    // The global contrast curve, 0..2047.
    const std::array<int32_t, 2048>& GlobalContrastTable() const { return globalContrastTable_; }
    // The global contrast curve and the curves composed, as the effect pass reads them.
    const ToneCurves& Tones() const { return tones_; }

    int32_t GetRequiredInputRect(rirRectRequest* request) override;
    int32_t GetInfo(void** info) override;
    int32_t ReadParameters(rirPrepareRequest* request) override;
    int32_t UpdateUserColors(rirColorRequest* request) override;
    int32_t GetRequiredRegions(rirRegionRequest* request) override;
    int32_t ParameterChanged(rirParameterChange* change) override;
    int32_t Process(RIR_CALL_FILTER* call) override;

    // Back to the per-image state of a new filter: regions, grid, caches and kept memory. Tables, switches,
    // points and cache limits stay.
    void Reset();

    // The bilateral grid from the host's preparation requests: lay out, count a piece, build.
    void PrepareBilateralGrid(const rirPrepareRequest* request);
    void AccumulateBilateralGrid(const rirPrepareRequest* request);
    void BuildBilateralGrid(const rirPrepareRequest* request);

private:
    // "HandleCount" held to 0 .. kMostPoints; the host's result of the read.
    int32_t ReadHandleCount(int32_t* count) const;
    void ResizePoints(int32_t count);
    void ReadSwitchesAndGlobals();
    // False when the point cannot be read, which ends the reading of points.
    bool ReadPoint(int32_t index, const rirPrepareRequest* request, int32_t* result);
    bool SampleCentre(int32_t index, const PinxHandle& point, const _qorImage* image, int32_t* centre) const;
    // Also composes the tones from it and the curves read before.
    void BuildGlobalContrastTable();
    void BuildGlobalMatrix();

    int32_t alignment_;
    std::vector<rirOrreryHandle> handles_;
    std::vector<std::array<double, 3>> sampledColours_;
    // Whether a record holds the values of some reading; a new one has none yet.
    std::vector<bool> handleRead_;
    int32_t inkedFlags_ = 0;
    MuteSwitches mutes_;
    OrreryGlobals globals_;
    std::unique_ptr<PrepTileCache> prepCache_;
    std::unique_ptr<LscTileCache> lscCache_;
    std::unique_ptr<qor::thread::ThreadPool> pool_;
    std::unique_ptr<WorkMemory> workMemory_;
    std::unique_ptr<OrreryTables> tables_;
    CurveTables curveTables_;
    std::array<int32_t, 2048> globalContrastTable_;
    ToneCurves tones_;
    // The whole-image region has been handed out since creation or reset.
    bool regionsSent_ = false;
    // The region list holds one square per point rather than the whole image.
    bool regionsArePointSquares_ = false;
    std::vector<qorRect> regions_;
    BilateralGrid grid_;
};

// The create function of the built-in descriptor: the new filter, or null when it cannot be made.
void* CreateOrreryFilter(RIRHostRecord* host);
