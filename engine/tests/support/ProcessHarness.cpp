/*
 * Sets up a filter on a test host with neutral settings and drives it through its function table.
 * Points go into the host's Handle[i] values, and preparation and processing go through the same
 * entries the host calls.
 */
#include "engine/tests/support/ProcessHarness.h"

#include "engine/tests/support/RequestSequence.h"

namespace enginetest
{

PinxHandle MakePoint(int32_t x, int32_t y, float size)
{
    // Type 1 and active; every other field is zero from value-initialisation.
    PinxHandle point{};
    point.type = 1;
    point.effectActive = 1;
    point.x = x;
    point.y = y;
    point.size = size;
    return point;
}

ProcessHarness::ProcessHarness()
{
    // All host values are set before the filter is built on the host's record.
    host.SetInt("HandleCount", 0);
    for (const char* mute : {"MuteHue", "MuteRed", "MuteGreen", "MuteBlue", "MuteWarmth", "MuteShadow"})
        host.SetInt(mute, 1);
    for (const char* global :
         {"GlobalBrightness", "GlobalContrast", "GlobalSaturation", "GlobalRed", "GlobalGreen", "GlobalBlue",
          "GlobalWarmth", "GlobalHue", "GlobalStructure", "GlobalShadow"})
        host.SetDouble(global, 0);
    host.SetInt("LevelsAndCurves.Number_CP_RGB", 0);
    filter = std::make_unique<rirOrrery>(host.Record());
    table = filter->Table();
}

ProcessHarness::~ProcessHarness() = default;

void ProcessHarness::AddPoint(const PinxHandle& point, double structure, double shadow)
{
    // The next index is the current HandleCount, or 0 if unset. The count is raised only after the
    // handle and its .Structure and .Shadow values are stored.
    const int32_t index = host.Int("HandleCount").value_or(0);
    const std::string name = "Handle[" + std::to_string(index) + "]";
    host.SetHandle(name, point);
    host.SetDouble(name + ".Structure", structure);
    host.SetDouble(name + ".Shadow", shadow);
    host.SetInt("HandleCount", index + 1);
}

int32_t ProcessHarness::Prepare(_qorImage* image)
{
    return PrepareForImage(table, image);
}

int32_t ProcessHarness::Reread(_qorImage* image)
{
    rirPrepareRequest request;
    // Sends only the reading request, without the regions request PrepareForImage sends first.
    return RequestPrepare(table, request, image, nullptr, RIR_PREPARE_SET_UP_GRID | RIR_PREPARE_BUILD_GRID);
}

int32_t ProcessHarness::Process(_qorImage* source, _qorImage* destination, const qorRect& area, int32_t mode,
                                int32_t factor)
{
    RIR_CALL_FILTER call{};
    call.src = source;
    call.dst = destination;
    call.area = area;
    // scale is the reciprocal of factor: 0.5 for factor 2.
    call.scale = 1.0 / factor;
    call.mode = mode;
    call.factor = factor;
    return table->filterprocess(table, &call);
}

} // namespace enginetest
