#pragma once

#include <optional>
#include <vector>

#include "engine/interface/RirInterface.h"

// A filter table that records the request records it is called with and answers as told, for
// checking what the host puts in them.
struct RecordingFilterTable
{
    RecordingFilterTable();

    rirFilterTable* Table() { return &table; }

    rirFilterTable table{};
    // What the next calls answer.
    std::optional<qorRect> required; // else required is left as the host filled it
    int32_t regionFlags = 0;
    std::vector<qorRect> regions;
    bool setsGridReady = false;
    int32_t result = 0;

    std::vector<rirRectRequest> rectRequests;
    std::vector<rirRegionRequest> regionRequests;
    std::vector<rirPrepareRequest> prepareRequests;
    std::vector<RIR_CALL_FILTER> calls;
    std::vector<rirColorRequest> colourRequests;
    // Whether the image of each prepare request was there.
    std::vector<bool> preparedWithImage;
};
