#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "params/ParameterRecord.h"

// A parameter block is one byte array, handled by the address of its first byte and allocated
// and freed as one (FreeParameterBlock). Little-endian, unpadded:
//   0  int32  total size: 16 + the sizes of all records
//   4  int32  end offset: 12 + the sizes of all records
//   8  int32  record count
//  12         the records, one after the other (ParameterRecord.h)
//  end offset int32 0, a trailing word that no reader interprets
using ParameterBlock = std::uint8_t;

namespace ParameterBlockLayout
{
inline constexpr std::size_t TotalSizeOffset = 0;
inline constexpr std::size_t EndOffsetOffset = 4;
inline constexpr std::size_t CountOffset = 8;
inline constexpr std::size_t FirstRecordOffset = 12;
inline constexpr std::size_t TrailingWordSize = 4;
inline constexpr std::size_t EmptyBlockSize = FirstRecordOffset + TrailingWordSize;
} // namespace ParameterBlockLayout

// What is wrong with a block that is refused. A refused block is applied not at all.
enum class [[nodiscard]] BlockStatus{
    Ok,
    NullBlock,
    BadTotalSize,      // shorter than a header and trailing word, or longer than the buffer
    BadEndOffset,      // does not end where the records end, or leaves no trailing word
    BadCount,          // negative, or more records than the block holds
    RecordOutOfBounds, // a record's framing or size reaches past the records
    BadNameLength,     // the name's length leaves no room in its record
    NameNotTerminated, // no zero where the name's length says, or one before it
    NameNotUtf8,
    BadControlFlag, // neither 0 nor 1
    BadValue,       // a value whose size or content does not fit its type
};

// Checks a whole block against the bytes available to it, every record inside it included. On
// success, when records is not null, it receives a view of every record in order.
BlockStatus ValidateParameterBlock(const ParameterBlock* block, std::size_t length,
                                   std::vector<ParameterRecord>* records = nullptr);

// The block's own total size field.
std::int32_t ParameterBlockTotalSize(const ParameterBlock* block);

void FreeParameterBlock(ParameterBlock* block);

// Stores a new block in *holder (freeing the block found there) that holds copies of the
// source's records whose name begins with the prefix (every name when it is empty) and does not
// contain "Inking". The source, trusted to be as long as its total size says, is validated
// first; a refused source leaves the holder as it was. Nothing happens for a null source or
// holder.
BlockStatus FilterParameterBlock(const wxString& prefix, const ParameterBlock* source,
                                 ParameterBlock** holder);

// Allocates a block of the given total size (16 plus the sizes of the records to come) with its
// header fields and trailing word left for WriteBlockFraming.
ParameterBlock* AllocateParameterBlock(std::size_t totalSize);
// Fills the header once the records are in place; endOffset is where the records end.
void WriteBlockFraming(ParameterBlock* block, std::size_t endOffset, std::int32_t count);
