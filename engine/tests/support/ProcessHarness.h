#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Orrery.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"

namespace enginetest
{

// A control point as the host stores it: active, at (x, y), every adjustment 0.
PinxHandle MakePoint(int32_t x, int32_t y, float size = 30);

// A filter on a test host with every mute switch on, every global value 0 and no curves, driven
// through its function table exactly as the host drives it.
class ProcessHarness
{
public:
    ProcessHarness();
    ~ProcessHarness();

    void AddPoint(const PinxHandle& point, double structure = 0, double shadow = 0);
    void SetGlobal(const std::string& name, double value) { host.SetDouble(name, value); }

    // The requests of a new image: whole-image region, grid, reading of every value.
    int32_t Prepare(_qorImage* image);
    // Reads the values again, after the points or globals changed.
    int32_t Reread(_qorImage* image);
    int32_t Process(_qorImage* source, _qorImage* destination, const qorRect& area, int32_t mode = 1,
                    int32_t factor = 1);

    TestHost host;
    std::unique_ptr<rirOrrery> filter;
    rirFilterTable* table;
};

} // namespace enginetest
