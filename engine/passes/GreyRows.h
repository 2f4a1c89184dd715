#pragma once

#include <cstdint>

#include "engine/interface/RirInterface.h"

// Writes every pixel of the call's area as (v, v, v), v = value(x, y), row by row through the
// destination's writer, asking the host before each row; a true answer stops the rows there.
// Writer8 serves destinations of 8-bit samples, Writer16 those of 16-bit samples; v is written as it
// is in both. Returns false when stopped.
template <typename Writer8, typename Writer16, typename Value>
bool WriteGreyRows(const RIRHostRecord* host, const RIR_CALL_FILTER* call, Value value);

template <typename Writer, typename Value>
bool WriteGreyRowsWith(const RIRHostRecord* host, const RIR_CALL_FILTER* call, Value value)
{
    const qorRect& area = call->area;
    Writer writer;
    writer.Begin(call->dst, &area);
    for (int32_t y = area.y; y < area.y + area.height; ++y)
    {
        if (host->checkabort(host))
            return false;
        writer.MoveTo(area.x, y);
        for (int32_t x = area.x; x < area.x + area.width; ++x)
        {
            const int32_t v = value(x, y);
            writer.Put(v, v, v);
        }
    }
    return true;
}

template <typename Writer8, typename Writer16, typename Value>
bool WriteGreyRows(const RIRHostRecord* host, const RIR_CALL_FILTER* call, Value value)
{
    return BytesPerSample(call->dst) == 1 ? WriteGreyRowsWith<Writer8>(host, call, value)
                                          : WriteGreyRowsWith<Writer16>(host, call, value);
}
