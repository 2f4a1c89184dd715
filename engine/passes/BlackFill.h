#pragma once

#include "engine/passes/GreyRows.h"

// Until the grid is built the call's area is painted black, in the kernel family's writer of the
// destination's width; always 0, also after an abort.
template <typename Family> int32_t FillBlack(const RIRHostRecord* host, const RIR_CALL_FILTER* call)
{
    WriteGreyRows<typename Family::Writer8, typename Family::Writer16>(host, call,
                                                                       [](int32_t, int32_t) { return 0; });
    return 0;
}
