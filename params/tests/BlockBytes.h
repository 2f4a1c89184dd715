#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "params/DynamicParameters.h"

// A block as bytes, and the bytes of each of its records by name (the record order follows the
// store's hash order, which tests do not rely on).
inline std::vector<std::uint8_t> BlockBytes(const DynamicParameters& store, const wxString& prefix = "")
{
    ParameterBlock* block = nullptr;
    store.Serialize(prefix, &block);
    std::vector<std::uint8_t> bytes(block, block + ParameterBlockTotalSize(block));
    FreeParameterBlock(block);
    return bytes;
}

inline std::map<std::string, std::vector<std::uint8_t>> RecordsByName(const std::vector<std::uint8_t>& block)
{
    std::vector<ParameterRecord> records;
    if (ValidateParameterBlock(block.data(), block.size(), &records) != BlockStatus::Ok)
        return {};
    std::map<std::string, std::vector<std::uint8_t>> byName;
    for (const ParameterRecord& record : records)
        byName[std::string(record.NameBytes())] =
            std::vector<std::uint8_t>(record.Start(), record.Start() + record.RecordSize());
    return byName;
}
