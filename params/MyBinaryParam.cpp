/*
 * Keeps an owned copy of a byte block and moves it to and from a record value made of a 32-bit
 * little-endian length followed by that many bytes. SetValue is the one place that changes the
 * block. The constructors, the text setter and the record reader all go through it, so the pointer
 * is null exactly when the length is 0.
 */
#include "params/MyBinaryParam.h"

#include <cstring>

#include "params/LittleEndian.h"

namespace ParamObjects
{
MyBinaryParam::MyBinaryParam(const MyBinaryParam& other) : ParamObject(other)
{
    SetValue(other.data_.get(), other.length_);
}

int MyBinaryParam::SetValue(const void* bytes, std::int32_t newLength)
{
    if (bytes == nullptr || newLength <= 0)
    {
        data_.reset();
        length_ = 0;
        return ResultOk;
    }
    if (newLength == length_ && data_)
    {
        // The source may lie inside the held block.
        std::memmove(data_.get(), bytes, std::size_t(length_));
        return ResultOk;
    }
    // A new length gets a fresh buffer. It is filled before data_ is replaced, so a source inside
    // the old block is still readable while it is copied.
    auto fresh = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(newLength));
    std::memcpy(fresh.get(), bytes, std::size_t(newLength));
    data_ = std::move(fresh);
    length_ = newLength;
    return ResultOk;
}

void MyBinaryParam::GetValue(const std::uint8_t** outData, std::int32_t* outLength) const
{
    if (outData != nullptr)
        *outData = data_.get();
    if (outLength != nullptr)
        *outLength = length_;
}

int MyBinaryParam::SetFromText(const wxString&, bool)
{
    SetValue(nullptr, 0);
    return ResultOk;
}

bool MyBinaryParam::RecordValueFits(RecordValue value)
{
    if (value.size() < 4)
        return false;
    const std::int32_t declared = LittleEndian::LoadInt32(value.data());
    // Example: a 10-byte value that declares 6 fits, while one that declares 7, or any negative
    // length, is refused.
    return declared >= 0 && std::size_t(declared) == value.size() - 4;
}

void MyBinaryParam::WriteRecordValue(std::uint8_t* out) const
{
    LittleEndian::StoreInt32(out, length_);
    if (length_ > 0)
        std::memcpy(out + 4, data_.get(), std::size_t(length_));
}

bool MyBinaryParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    // The declared length was just matched to the bytes present, and a declared 0 empties the
    // block through SetValue.
    SetValue(in.data() + 4, LittleEndian::LoadInt32(in.data()));
    return true;
}
} // namespace ParamObjects
