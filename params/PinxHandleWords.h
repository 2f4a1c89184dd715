#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/interface/PinxHandle.h"

inline constexpr std::size_t PinxHandleWordCount = 15;
using PinxHandleWords = std::array<std::uint32_t, PinxHandleWordCount>;

PinxHandleWords ToWords(const PinxHandle& handle);
PinxHandle FromWords(const PinxHandleWords& words);

// The words after type and effect active that a handle of this type carries, in word order.
std::span<const std::size_t> PinxCarriedWords(std::int32_t type);

// Byte size of a handle's record value: type, effect active and the carried words.
std::size_t PinxRecordValueSize(std::int32_t type);

// Copies type, effect active and the words that the source's type carries; the target keeps
// the others.
void CopyPinxHandleFields(const PinxHandle& source, PinxHandle& target);

// Exact comparison (floats with ==, so NaN never equals) of what the type carries.
bool PinxHandlesEqual(const PinxHandle& a, const PinxHandle& b);
