/*
 * Writes the record of a parameter that exists only in memory as a bare record size of 0, and
 * refuses a null record pointer.
 */
#include "params/MemoryOnlyParam.h"

#include "params/LittleEndian.h"

namespace ParamObjects
{
int MemoryOnlyParam::Serialize(std::uint8_t* record, const wxString&) const
{
    if (record == nullptr)
        return ResultNullRecord;
    LittleEndian::StoreInt32(record + ParameterRecordLayout::RecordSizeOffset, 0);
    return ResultOk;
}
} // namespace ParamObjects
