#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace imaging
{

enum class ContainerFormat
{
    Jpeg,
    Png,
    Tiff,
};

// Bytes of the file start needed to tell the containers apart.
constexpr size_t kContainerSignatureBytes = 8;

// Tells the container from the first bytes of a file; the file name plays no part.
std::optional<ContainerFormat> SniffContainer(const uint8_t* bytes, size_t size);

const char* ContainerName(ContainerFormat container);

} // namespace imaging
