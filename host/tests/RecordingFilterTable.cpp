/*
 * Builds the recorder's filter table. Each entry point finds its RecordingFilterTable through the
 * table's self pointer, appends a copy of the request it is given, fills in the answers the test
 * has set, and returns result.
 */
#include "host/tests/RecordingFilterTable.h"

namespace
{

RecordingFilterTable& Of(rirFilterTable* table)
{
    return *static_cast<RecordingFilterTable*>(table->self);
}

} // namespace

RecordingFilterTable::RecordingFilterTable()
{
    table.version = RIR_FILTER_TABLE_VERSION;
    // self points at this object, so a RecordingFilterTable must not be copied or moved once its
    // table is handed out.
    table.self = this;
    table.filterdestroy = [](rirFilterTable*) { return int32_t{0}; };
    table.filterrequiredrect = [](rirFilterTable* t, rirRectRequest* request)
    {
        RecordingFilterTable& filter = Of(t);
        // The copy is taken before required is overwritten, so the record shows what the host
        // asked.
        filter.rectRequests.push_back(*request);
        if (filter.required)
            request->required = *filter.required;
        return filter.result;
    };
    table.filterreadparameters = [](rirFilterTable* t, rirPrepareRequest* request)
    {
        RecordingFilterTable& filter = Of(t);
        filter.prepareRequests.push_back(*request);
        filter.preparedWithImage.push_back(request->image != nullptr);
        if (filter.setsGridReady)
            request->flags |= RIR_PREPARE_GRID_READY;
        return filter.result;
    };
    table.filterprocess = [](rirFilterTable* t, RIR_CALL_FILTER* call)
    {
        RecordingFilterTable& filter = Of(t);
        filter.calls.push_back(*call);
        return filter.result;
    };
    table.filterusercolors = [](rirFilterTable* t, rirColorRequest* request)
    {
        RecordingFilterTable& filter = Of(t);
        filter.colourRequests.push_back(*request);
        return filter.result;
    };
    table.filterregions = [](rirFilterTable* t, rirRegionRequest* request)
    {
        RecordingFilterTable& filter = Of(t);
        filter.regionRequests.push_back(*request);
        request->flags = filter.regionFlags;
        request->count = static_cast<int32_t>(filter.regions.size());
        // regions points into this object's vector and stays valid only until that vector changes.
        request->regions = filter.regions.data();
        return filter.result;
    };
}
