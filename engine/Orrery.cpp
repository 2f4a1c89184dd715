#include "engine/Orrery.h"

#include "engine/passes/WorkImages.h"
#include "image/KernelSet.h"
#include "qor/thread/ThreadPool.h"

namespace
{

int32_t AlignmentOfKernelSet(int32_t kernelSet)
{
    return kernelSet == qorKernelSetSse || kernelSet == qorKernelSetSse2 ? 16 : 4;
}

} // namespace

rirOrrery::rirOrrery(RIRHostRecord* host)
    : rirFilterEx(host), alignment_(AlignmentOfKernelSet(GetKernelImplementation())),
      tables_(std::make_unique<OrreryTables>())
{
    // A host without a parameter store still gets a working filter.
    Host().SetInt("HandleCount", 0);
    prepCache_ = std::make_unique<PrepTileCache>(&Host());
    lscCache_ = std::make_unique<LscTileCache>(&Host());
    // One worker per processor, at least two, normal priority.
    pool_ = std::make_unique<qor::thread::ThreadPool>(0, 0);
    workMemory_ = std::make_unique<WorkMemory>();
    // Until the first reading the tones are those of every slider at its default.
    SetIdentityCurveTables(curveTables_);
    BuildGlobalContrastTable();
    BuildGlobalMatrix();
}

// The caches free their images through the host, which must still be alive.
rirOrrery::~rirOrrery()
{
    handles_.clear();
    sampledColours_.clear();
    regions_.clear();
    prepCache_.reset();
    grid_.Reset();
    lscCache_.reset();
    pool_.reset();
    workMemory_.reset();
    tables_.reset();
}

void rirOrrery::PrepareBilateralGrid(const rirPrepareRequest* request)
{
    grid_.Prepare(request->image->width, request->image->height);
}

void rirOrrery::AccumulateBilateralGrid(const rirPrepareRequest* request)
{
    grid_.Accumulate(request->image, request->region);
}

void rirOrrery::BuildBilateralGrid(const rirPrepareRequest*)
{
    grid_.Build();
}

void* CreateOrreryFilter(RIRHostRecord* host)
{
    try
    {
        return static_cast<rirFilter*>(new rirOrrery(host));
    }
    catch (...)
    {
        return nullptr;
    }
}
