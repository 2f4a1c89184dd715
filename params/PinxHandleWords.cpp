/*
 * Treats a handle as fifteen 32-bit words, copied bytewise with memcpy, and picks by its type word
 * which words after type and effect active it carries. Types 1 to 4 carry words 2 to 14, type 5
 * carries words 2 to 4, types 6 to 8 carry the eight colour words, and any other type carries
 * none. Record size, field copying and equality all read that one list, so editing a list changes
 * all three together.
 */
#include "params/PinxHandleWords.h"

#include <bit>
#include <cstring>

namespace
{
constexpr std::size_t FirstFloatWord = 4;
constexpr std::size_t LastFloatWord = 12;

constexpr std::size_t FullWords[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr std::size_t PositionAndSizeWords[] = {2, 3, 4};
constexpr std::size_t ColourWords[] = {2, 3, 7, 10, 11, 12, 13, 14};
// Types 6 to 8 do not carry these, yet they take part in comparisons bit for bit.
constexpr std::size_t ColourTypeUncarriedWords[] = {4, 5, 6, 8, 9};

bool IsFullType(std::int32_t type)
{
    return type >= 1 && type <= 4;
}

bool IsColourType(std::int32_t type)
{
    return type >= 6 && type <= 8;
}

bool WordsEqual(std::size_t word, std::uint32_t a, std::uint32_t b)
{
    // Words 4 to 12 compare as floats, so +0.0 equals -0.0 and a NaN equals nothing. Other words
    // compare as raw bits.
    if (word >= FirstFloatWord && word <= LastFloatWord)
        return std::bit_cast<float>(a) == std::bit_cast<float>(b);
    return a == b;
}
} // namespace

PinxHandleWords ToWords(const PinxHandle& handle)
{
    PinxHandleWords words;
    std::memcpy(words.data(), &handle, sizeof handle);
    return words;
}

PinxHandle FromWords(const PinxHandleWords& words)
{
    PinxHandle handle;
    std::memcpy(&handle, words.data(), sizeof handle);
    return handle;
}

std::span<const std::size_t> PinxCarriedWords(std::int32_t type)
{
    if (IsFullType(type))
        return FullWords;
    if (type == 5)
        return PositionAndSizeWords;
    if (IsColourType(type))
        return ColourWords;
    return {};
}

std::size_t PinxRecordValueSize(std::int32_t type)
{
    // Four bytes per word. Type 5 gives 4 * (2 + 3) = 20, types 1 to 4 give 60 and types 6 to 8
    // give 40. An unknown type gives only the 8 bytes of type and effect active.
    return 4 * (2 + PinxCarriedWords(type).size());
}

void CopyPinxHandleFields(const PinxHandle& source, PinxHandle& target)
{
    const PinxHandleWords from = ToWords(source);
    PinxHandleWords to = ToWords(target);
    to[0] = from[0];
    to[1] = from[1];
    // The source's type picks the words. After a type change, the new type's set is copied, and
    // words that only the old type carried keep their old bits in the target.
    for (std::size_t word : PinxCarriedWords(source.type))
        to[word] = from[word];
    target = FromWords(to);
}

bool PinxHandlesEqual(const PinxHandle& a, const PinxHandle& b)
{
    if (a.type != b.type || a.effectActive != b.effectActive)
        return false;
    const PinxHandleWords left = ToWords(a);
    const PinxHandleWords right = ToWords(b);
    for (std::size_t word : PinxCarriedWords(a.type))
        if (!WordsEqual(word, left[word], right[word]))
            return false;
    if (IsColourType(a.type))
        for (std::size_t word : ColourTypeUncarriedWords)
            if (left[word] != right[word])
                return false;
    return true;
}
