#pragma once

#include "params/MemoryOnlyParam.h"
#include "params/ValueParam.h"

namespace ParamObjects
{
// A bitmap handle held as a 32-bit value, 0 for none (type code 14). The parameter never
// creates, owns or frees the bitmap, and tells no control.
class BmpHandleParam final : public ValueParam<BmpHandleParam, std::int32_t, 14, MemoryOnlyParam>
{
public:
    explicit BmpHandleParam(std::int32_t initial = 0) : ValueParam(initial) {}
    explicit BmpHandleParam(const ParameterRecord& record) : ValueParam(0) { Deserialize(record); }

    // A handle from another run means nothing: reading a record gives 0 and keeps the flag.
    int Deserialize(const ParameterRecord&) override
    {
        value = 0;
        return ResultOk;
    }
    int SetFromText(const wxString&, bool) override { return ResultOk; }
    void NotifyControl(const wxString&, DynamicControlInterface*) const override {}
};
} // namespace ParamObjects
