#pragma once

#include "params/LookupTable.h"
#include "params/MemoryOnlyParam.h"

namespace ParamObjects
{
// A look-up table that a filter stores and reads back (type code 13); kept in memory only.
class LUTParam final : public MemoryOnlyParam
{
public:
    static constexpr std::int32_t TypeCode = 13;

    explicit LUTParam(const LookupTable* initial = nullptr);
    explicit LUTParam(const ParameterRecord& record) : LUTParam() { Deserialize(record); }
    LUTParam(const LUTParam& other);
    ~LUTParam() override;

    // A null table changes nothing.
    int SetValue(const LookupTable* table);
    // The target's entries must be null or allocated with array new, as CopyTable frees them.
    void GetValue(LookupTable* target) const { CopyTable(target, &value_); }

    // Copies the source's shape and entries into the target, reusing the target's entries when
    // the shape is the same; a null source leaves an empty table of 8-byte entries.
    static void CopyTable(LookupTable* target, const LookupTable* source);
    static void FreeTable(LookupTable* table);

    int GetType() const override { return TypeCode; }
    int SetFromText(const wxString&, bool) override { return ResultOk; }
    void NotifyControl(const wxString& key, DynamicControlInterface* control) const override;
    void SaveBackup() override;
    void RestoreBackup() override;
    ParamObject* Clone() const override { return new LUTParam(*this); }

private:
    LookupTable value_;
    LookupTable backup_;
    bool backupValid_ = false;
};
} // namespace ParamObjects
