#pragma once

#include <memory>

#include "params/ParamObject.h"

namespace ParamObjects
{
// An opaque block of bytes that a filter stores and reads back by name (type code 9). It has no
// backup, no text form and no control.
class MyBinaryParam final : public ParamObject
{
public:
    static constexpr std::int32_t TypeCode = 9;

    MyBinaryParam(const void* data = nullptr, std::int32_t length = 0) { SetValue(data, length); }
    explicit MyBinaryParam(const ParameterRecord& record) { Deserialize(record); }
    MyBinaryParam(const MyBinaryParam& other);

    // Copies the bytes in; null data or a length of 0 or less empties the block. A held block of
    // the same length is reused.
    int SetValue(const void* data, std::int32_t length);
    // The block stays owned by the parameter and valid until the next change; either out
    // pointer may be null.
    void GetValue(const std::uint8_t** data, std::int32_t* length) const;

    int GetType() const override { return TypeCode; }
    int SetFromText(const wxString& text, bool notify) override;
    void NotifyControl(const wxString&, DynamicControlInterface*) const override {}
    void SaveBackup() override {}
    void RestoreBackup() override {}
    ParamObject* Clone() const override { return new MyBinaryParam(*this); }

    // A record value is a 32-bit length and exactly that many bytes.
    static bool RecordValueFits(RecordValue value);

private:
    std::size_t RecordValueSize() const override { return 4 + std::size_t(length_); }
    void WriteRecordValue(std::uint8_t* out) const override;
    bool ReadRecordValue(RecordValue in) override;

    std::unique_ptr<std::uint8_t[]> data_; // null exactly when length is 0
    std::int32_t length_ = 0;
};
} // namespace ParamObjects
