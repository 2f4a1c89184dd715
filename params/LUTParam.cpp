/*
 * Holds a look-up table, made of a count, an entry size and an array-new block of count ×
 * entrySize bytes, beside a backup table of the same form. CopyTable moves tables into the value
 * on SetValue, out on GetValue, between value and backup on SaveBackup and RestoreBackup, and in
 * the copy constructor. The control is sent the table as a curve table.
 */
#include "params/LUTParam.h"

#include <cstring>

namespace ParamObjects
{
namespace
{
constexpr std::int32_t DefaultCount = 2048;
constexpr std::int32_t DefaultEntrySize = 8;

std::size_t TableBytes(const LookupTable& table)
{
    // A non-positive count or entry size gives 0 bytes, so a malformed shape allocates and copies
    // nothing.
    if (table.count <= 0 || table.entrySize <= 0)
        return 0;
    return std::size_t(table.count) * std::size_t(table.entrySize);
}

LookupTable DefaultTable()
{
    // 2048 entries of 8 bytes, so the default holds 16384 zeroed bytes.
    LookupTable table{DefaultCount, DefaultEntrySize, nullptr};
    table.entries = new std::uint8_t[TableBytes(table)]();
    return table;
}
} // namespace

// SetValue ignores null, so a null initial keeps the zeroed default table.
LUTParam::LUTParam(const LookupTable* initial) : value_(DefaultTable()), backup_(DefaultTable())
{
    SetValue(initial);
}

LUTParam::LUTParam(const LUTParam& other)
    : MemoryOnlyParam(other), value_{0, DefaultEntrySize, nullptr}, backup_{0, DefaultEntrySize, nullptr},
      backupValid_(other.backupValid_)
{
    CopyTable(&value_, &other.value_);
    CopyTable(&backup_, &other.backup_);
}

LUTParam::~LUTParam()
{
    FreeTable(&value_);
    FreeTable(&backup_);
}

int LUTParam::SetValue(const LookupTable* table)
{
    if (table != nullptr)
        CopyTable(&value_, table);
    return ResultOk;
}

void LUTParam::CopyTable(LookupTable* target, const LookupTable* source)
{
    if (target == nullptr || target == source)
        return;
    // A rebuild happens when the shape differs or the target has no block; otherwise the existing
    // block is overwritten in place.
    const bool rebuild = source == nullptr || source->count != target->count ||
                         source->entrySize != target->entrySize || target->entries == nullptr;
    if (rebuild)
        FreeTable(target);
    if (source == nullptr)
    {
        *target = LookupTable{0, DefaultEntrySize, nullptr};
        return;
    }
    target->count = source->count;
    target->entrySize = source->entrySize;
    const std::size_t bytes = TableBytes(*source);
    // A source with no entries or zero bytes leaves the target with the source's count and entry
    // size but null entries.
    if (source->entries == nullptr || bytes == 0)
    {
        FreeTable(target);
        return;
    }
    if (rebuild)
        target->entries = new std::uint8_t[bytes];
    std::memcpy(target->entries, source->entries, bytes);
}

void LUTParam::FreeTable(LookupTable* table)
{
    delete[] table->entries;
    table->entries = nullptr;
}

void LUTParam::NotifyControl(const wxString& key, DynamicControlInterface* control) const
{
    if (control != nullptr)
        control->SetValue(key, ControlValueType::CurveTable, &value_);
}

void LUTParam::SaveBackup()
{
    CopyTable(&backup_, &value_);
    backupValid_ = true;
}

void LUTParam::RestoreBackup()
{
    // A restore works once per save: the flag is cleared after the copy, so a second restore
    // changes nothing.
    if (!backupValid_)
        return;
    CopyTable(&value_, &backup_);
    backupValid_ = false;
}
} // namespace ParamObjects
