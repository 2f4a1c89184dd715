#pragma once

#include "image/HistogramValue.h"
#include "params/MemoryOnlyParam.h"

namespace ParamObjects
{
// A histogram for the levels-and-curves display (type code 12); kept in memory only. The
// parameter owns its count arrays and never calls the record's release entry. Every change of
// value tells an attached control, with an empty key.
class HistogramParam final : public MemoryOnlyParam
{
public:
    static constexpr std::int32_t TypeCode = 12;
    static constexpr std::int32_t MaxChannels = 4;

    // Null gives 4 channels of 256 zero counts.
    explicit HistogramParam(const HistogramValue* initial = nullptr);
    HistogramParam(const HistogramParam& other);
    ~HistogramParam() override;

    // Copies the counts in (null empties the parameter) and tells the control. A source with
    // more than four channels or negative counts is refused (ResultRefused) and changes nothing.
    int SetValue(const HistogramValue* source);
    // Copies the counts out, reallocating the target's arrays (array new) when its shape
    // differs; false for a null target.
    bool GetValue(HistogramValue* target) const;

    int GetType() const override { return TypeCode; }
    int SetFromText(const wxString&, bool) override { return ResultOk; }
    void NotifyControl(const wxString& key, DynamicControlInterface* control) const override;
    // The histogram has no backup: the value stays as it is.
    void SaveBackup() override {}
    void RestoreBackup() override {}
    ParamObject* Clone() const override { return new HistogramParam(*this); }

    // A record value: int32 channel count (0 to 4), int32 bin count, then every channel's
    // counts as doubles.
    static bool RecordValueFits(RecordValue value);

private:
    bool ReadRecordValue(RecordValue in) override;
    void TellControl() const;

    HistogramValue value_;
};
} // namespace ParamObjects
