#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <wx/string.h>

// One parameter record, little-endian and unpadded:
//   0  int32  record size (14 + N + value size)
//   4  int32  name length (N + 1)
//   8  int32  type code
//  12  N + 1  name in UTF-8 and a zero byte
//  13+N uint8 control-attached flag, 0 or 1
//  14+N       value, in the layout of the parameter's class
namespace ParameterRecordLayout
{
inline constexpr std::size_t RecordSizeOffset = 0;
inline constexpr std::size_t NameLengthOffset = 4;
inline constexpr std::size_t TypeCodeOffset = 8;
inline constexpr std::size_t NameOffset = 12;
// Every byte of a record that is not the name's text or the value.
inline constexpr std::size_t FramingSize = 14;
} // namespace ParameterRecordLayout

// A record's value bytes, as the classes' record readers take them.
using RecordValue = std::span<const std::uint8_t>;

// Reads the fields of a record. Only records that ValidateParameterBlock has accepted (or that
// this program has just written) may be read: the view trusts every size in them.
class ParameterRecord
{
public:
    explicit ParameterRecord(const std::uint8_t* start) : start_(start) {}

    const std::uint8_t* Start() const { return start_; }
    std::int32_t RecordSize() const;
    std::int32_t NameLength() const;
    std::int32_t TypeCode() const;
    // The classes are told apart by the low byte of the type code alone.
    std::int32_t ParamType() const { return ParamTypeOf(TypeCode()); }
    std::string_view NameBytes() const;
    wxString Name() const;
    bool ControlFlag() const;
    RecordValue Value() const;

    static std::int32_t ParamTypeOf(std::int32_t typeCode)
    {
        return static_cast<std::int8_t>(typeCode & 0xff);
    }

private:
    const std::uint8_t* start_;
};

// Writes the framing of a record for a value of valueSize bytes and answers where the value
// goes. The caller provides FramingSize + name bytes + valueSize bytes.
std::uint8_t* WriteRecordFraming(std::uint8_t* record, std::string_view utf8Name, std::int32_t typeCode,
                                 bool controlAttached, std::size_t valueSize);
