#pragma once

#include "params/ParamObject.h"

namespace ParamObjects
{
// Base of the classes that live only in memory and never appear in a parameter block: their
// record is a record size of 0, which the block writer does not count.
class MemoryOnlyParam : public ParamObject
{
public:
    int GetSerializedSize(const wxString&) const override { return 0; }
    int Serialize(std::uint8_t* record, const wxString& name) const override;

protected:
    MemoryOnlyParam() = default;
    MemoryOnlyParam(const MemoryOnlyParam&) = default;

    // Nobody writes these records; read from one, such a parameter takes only the control flag.
    bool ReadRecordValue(RecordValue) override { return true; }

private:
    std::size_t RecordValueSize() const override { return 0; }
    void WriteRecordValue(std::uint8_t*) const override {}
};
} // namespace ParamObjects
