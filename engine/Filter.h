#pragma once

#include <cstdint>

#include "engine/HostProxy.h"
#include "engine/interface/RirInterface.h"

// Base of every filter: builds the flat function table the host holds as the filter handle and
// gives each operation a default. The table's entries recover the object from the table and call
// the matching virtual operation.
class rirFilter
{
public:
    explicit rirFilter(RIRHostRecord* host);
    virtual ~rirFilter();

    rirFilter(const rirFilter&) = delete;
    rirFilter& operator=(const rirFilter&) = delete;

    rirFilterTable* Table() { return &table_; }
    const rirHostProxy& Host() const { return host_; }

    virtual int32_t GetRequiredInputRect(rirRectRequest* request);
    virtual int32_t MapGeometry(rirGeometryRequest* request);
    virtual int32_t GetInfo(void** info);
    virtual int32_t ReadParameters(rirPrepareRequest* request);
    virtual int32_t Process(RIR_CALL_FILTER* call);
    virtual int32_t UpdateUserColors(rirColorRequest* request);
    virtual int32_t GetRequiredRegions(rirRegionRequest* request);
    virtual int32_t ParameterChanged(rirParameterChange* change);
    virtual int32_t GetOptions(rirOptionsRequest* request);
    virtual int32_t QueryFlagA(void* request);
    virtual int32_t QueryFlagB(void* request);
    virtual int32_t QueryFlagC();

private:
    rirFilterTable table_;
    rirHostProxy host_;
};

class rirFilterEx : public rirFilter
{
public:
    using rirFilter::rirFilter;
    ~rirFilterEx() override;
};

// What a table entry answers when an operation throws: no exception may reach the host.
inline constexpr int32_t RIR_FILTER_FAILED = 1;
// Result of an image whose depth or planes the filter cannot take.
inline constexpr int32_t RIR_UNSUPPORTED_DEPTHS = 83;
