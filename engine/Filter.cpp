/*
 * Bridges the host's C function table to the C++ filter object. The constructor fills a table held
 * inside the filter, and its self field points back at that filter. Each entry function casts self
 * back and calls the matching member. Every entry except destroy runs inside CallOperation, so an
 * exception reaches the host as RIR_FILTER_FAILED. The member defaults copy input to output or set
 * a few fields, and most return 0.
 */
#include "engine/Filter.h"

namespace
{

rirFilter* FilterOf(rirFilterTable* table)
{
    return static_cast<rirFilter*>(table->self);
}

// Exceptions stop here: the host only understands result codes.
template <typename Operation> int32_t CallOperation(Operation operation)
{
    // Any exception, std::bad_alloc included, becomes the one failure code, and its type and
    // message are lost.
    try
    {
        return operation();
    }
    catch (...)
    {
        return RIR_FILTER_FAILED;
    }
}

int32_t EntryDestroy(rirFilterTable* table)
{
    // The table is a member of the filter deleted here, so no entry may be called through it
    // afterwards.
    delete FilterOf(table);
    return 0;
}

int32_t EntryMapGeometry(rirFilterTable* table, rirGeometryRequest* request)
{
    return CallOperation([&] { return FilterOf(table)->MapGeometry(request); });
}

int32_t EntryRequiredRect(rirFilterTable* table, rirRectRequest* request)
{
    return CallOperation([&] { return FilterOf(table)->GetRequiredInputRect(request); });
}

int32_t EntryInfo(rirFilterTable* table, void** info)
{
    return CallOperation([&] { return FilterOf(table)->GetInfo(info); });
}

int32_t EntryReadParameters(rirFilterTable* table, rirPrepareRequest* request)
{
    return CallOperation([&] { return FilterOf(table)->ReadParameters(request); });
}

int32_t EntryProcess(rirFilterTable* table, RIR_CALL_FILTER* call)
{
    return CallOperation([&] { return FilterOf(table)->Process(call); });
}

int32_t EntryParameterChanged(rirFilterTable* table, rirParameterChange* change)
{
    return CallOperation([&] { return FilterOf(table)->ParameterChanged(change); });
}

int32_t EntryOptions(rirFilterTable* table, rirOptionsRequest* request)
{
    return CallOperation([&] { return FilterOf(table)->GetOptions(request); });
}

int32_t EntryUserColors(rirFilterTable* table, rirColorRequest* request)
{
    return CallOperation([&] { return FilterOf(table)->UpdateUserColors(request); });
}

int32_t EntryRegions(rirFilterTable* table, rirRegionRequest* request)
{
    return CallOperation([&] { return FilterOf(table)->GetRequiredRegions(request); });
}

int32_t EntryFlagA(rirFilterTable* table, void* request)
{
    return CallOperation([&] { return FilterOf(table)->QueryFlagA(request); });
}

int32_t EntryFlagB(rirFilterTable* table, void* request)
{
    return CallOperation([&] { return FilterOf(table)->QueryFlagB(request); });
}

} // namespace

// table_{} zeroes every field before the assignments below, so a slot left unassigned reads as
// null.
rirFilter::rirFilter(RIRHostRecord* host) : table_{}, host_(host)
{
    table_.version = RIR_FILTER_TABLE_VERSION;
    // self is the pointer that FilterOf casts back to reach this filter from any entry.
    table_.self = this;
    table_.filterdestroy = EntryDestroy;
    table_.filtermapgeometry = EntryMapGeometry;
    table_.filterrequiredrect = EntryRequiredRect;
    table_.filterinfo = EntryInfo;
    table_.filterreadparameters = EntryReadParameters;
    table_.filterprocess = EntryProcess;
    table_.filterparameterchanged = EntryParameterChanged;
    table_.filteroptions = EntryOptions;
    table_.filterusercolors = EntryUserColors;
    table_.filterregions = EntryRegions;
    table_.filterflaga = EntryFlagA;
    table_.unused = nullptr;
    table_.filterflagb = EntryFlagB;
}

rirFilter::~rirFilter() = default;

int32_t rirFilter::GetRequiredInputRect(rirRectRequest* request)
{
    // By default a filter needs exactly the area it is asked for.
    request->required = request->requested;
    return 0;
}

int32_t rirFilter::MapGeometry(rirGeometryRequest* request)
{
    // Copies all seven geometry values, so the output geometry equals the input.
    for (int i = 0; i < 7; ++i)
    {
        request->output[i] = request->input[i];
    }
    return 0;
}

// Reports no info: the pointer is set to null and the call succeeds.
int32_t rirFilter::GetInfo(void** info)
{
    *info = nullptr;
    return 0;
}

int32_t rirFilter::ReadParameters(rirPrepareRequest*)
{
    return 0;
}

int32_t rirFilter::Process(RIR_CALL_FILTER*)
{
    return 0;
}

int32_t rirFilter::UpdateUserColors(rirColorRequest*)
{
    return 0;
}

// The default region answer sets both fields to 1 and returns success.
int32_t rirFilter::GetRequiredRegions(rirRegionRequest* request)
{
    request->flags = 1;
    request->second = 1;
    return 0;
}

int32_t rirFilter::ParameterChanged(rirParameterChange*)
{
    return 0;
}

int32_t rirFilter::GetOptions(rirOptionsRequest* request)
{
    request->flag = 1;
    return 0;
}

// QueryFlagA answers 1 by default, and QueryFlagB answers 0.
int32_t rirFilter::QueryFlagA(void*)
{
    return 1;
}

int32_t rirFilter::QueryFlagB(void*)
{
    return 0;
}

int32_t rirFilter::QueryFlagC()
{
    return 0;
}

rirFilterEx::~rirFilterEx() = default;
