/*
 * Reads and writes the fields of one parameter record at fixed offsets from its start. The readers
 * trust every stored size, so they rely on the record having passed ValidateParameterBlock or
 * having just been written here. WriteRecordFraming is the writing side and returns where the
 * class writes its value.
 */
#include "params/ParameterRecord.h"

#include <cstring>

#include "params/LittleEndian.h"

using namespace ParameterRecordLayout;

std::int32_t ParameterRecord::RecordSize() const
{
    return LittleEndian::LoadInt32(start_ + RecordSizeOffset);
}

std::int32_t ParameterRecord::NameLength() const
{
    return LittleEndian::LoadInt32(start_ + NameLengthOffset);
}

std::int32_t ParameterRecord::TypeCode() const
{
    return LittleEndian::LoadInt32(start_ + TypeCodeOffset);
}

std::string_view ParameterRecord::NameBytes() const
{
    // The stored name length counts the zero byte, so the view drops it. A name length of 5 gives
    // 4 bytes.
    return {reinterpret_cast<const char*>(start_ + NameOffset), static_cast<std::size_t>(NameLength() - 1)};
}

wxString ParameterRecord::Name() const
{
    const std::string_view bytes = NameBytes();
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

bool ParameterRecord::ControlFlag() const
{
    return start_[NameOffset + NameLength()] != 0;
}

RecordValue ParameterRecord::Value() const
{
    // Example: a name length of 5 puts the value at 12 + 5 + 1 = 18, and a record size of 26
    // leaves 8 value bytes.
    const std::size_t offset = NameOffset + static_cast<std::size_t>(NameLength()) + 1;
    return {start_ + offset, static_cast<std::size_t>(RecordSize()) - offset};
}

std::uint8_t* WriteRecordFraming(std::uint8_t* record, std::string_view utf8Name, std::int32_t typeCode,
                                 bool controlAttached, std::size_t valueSize)
{
    const std::size_t nameLength = utf8Name.size() + 1;
    // The record size counts the framing, which includes the name's zero byte and the flag byte,
    // plus the name text and the value.
    LittleEndian::StoreInt32(record + RecordSizeOffset,
                             static_cast<std::int32_t>(FramingSize + utf8Name.size() + valueSize));
    LittleEndian::StoreInt32(record + NameLengthOffset, static_cast<std::int32_t>(nameLength));
    LittleEndian::StoreInt32(record + TypeCodeOffset, typeCode);
    std::memcpy(record + NameOffset, utf8Name.data(), utf8Name.size());
    record[NameOffset + utf8Name.size()] = 0;
    record[NameOffset + nameLength] = controlAttached ? 1 : 0;
    return record + NameOffset + nameLength + 1;
}
