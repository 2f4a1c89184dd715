#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "params/ParamObject.h"

// The record that a parameter writes under a name, as bytes.
inline std::vector<std::uint8_t> RecordOf(const ParamObjects::ParamObject& param, const wxString& name)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(param.GetSerializedSize(name)) + 4, 0xee);
    param.Serialize(bytes.data(), name);
    bytes.resize(static_cast<std::size_t>(param.GetSerializedSize(name)));
    return bytes;
}

// The framing of a record for a one-character name "n" and a value of valueSize bytes.
inline std::vector<std::uint8_t> FramingForN(std::uint8_t type, bool attached, std::uint8_t valueSize)
{
    const std::uint8_t size = 15 + valueSize;
    return {size, 0, 0, 0, 2, 0, 0, 0, type, 0, 0, 0, 'n', 0, std::uint8_t(attached ? 1 : 0)};
}

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::size_t size = 0;
    for (const auto& part : parts)
        size += part.size();
    std::vector<std::uint8_t> joined(size);
    auto out = joined.begin();
    for (const auto& part : parts)
        out = std::copy(part.begin(), part.end(), out);
    return joined;
}
