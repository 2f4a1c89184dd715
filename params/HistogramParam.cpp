/*
 * Keeps a histogram's per-channel count arrays, which the parameter owns and allocates with array
 * new, and moves counts in and out only by copying. ShapeCounts gives a record the wanted shape,
 * keeping its arrays when the shape already matches and otherwise freeing them and allocating
 * zeroed ones. Setting from a value or from a record tells the control with an empty key. A record
 * value is checked whole by RecordValueFits before anything changes.
 */
#include "params/HistogramParam.h"

#include <algorithm>

#include "params/LittleEndian.h"

namespace ParamObjects
{
namespace
{
constexpr std::int32_t DefaultChannels = 4;
constexpr std::int32_t DefaultBins = 256;

// Zero to MaxChannels channels and any non-negative bin count; zero bins still allocates empty
// arrays.
bool IsValidShape(std::int32_t channels, std::int32_t bins)
{
    return channels >= 0 && channels <= HistogramParam::MaxChannels && bins >= 0;
}

// Frees the arrays that the record's channel count says are in use.
void FreeCounts(HistogramValue& histogram)
{
    // The clamp keeps an out-of-range channel count from running past the arrays: -1 frees
    // nothing, and 7 frees only the first four.
    const std::int32_t used = std::clamp(histogram.channels, 0, HistogramParam::MaxChannels);
    for (std::int32_t channel = 0; channel < used; ++channel)
    {
        delete[] histogram.counts[channel];
        histogram.counts[channel] = nullptr;
    }
}

// Gives the record the shape, keeping its arrays when the shape is already the same.
void ShapeCounts(HistogramValue& histogram, std::int32_t channels, std::int32_t bins)
{
    // A matching shape keeps the old arrays and their counts; every caller then overwrites them
    // with CopyCounts.
    if (histogram.channels == channels && histogram.bins == bins)
        return;
    FreeCounts(histogram);
    for (std::int32_t channel = 0; channel < channels; ++channel)
        histogram.counts[channel] = new double[std::size_t(bins)]();
    histogram.channels = channels;
    histogram.bins = bins;
}

void CopyCounts(HistogramValue& target, const HistogramValue& source)
{
    // The target must already have the source's shape, which every caller ensures by calling
    // ShapeCounts first.
    for (std::int32_t channel = 0; channel < source.channels; ++channel)
        std::copy_n(source.counts[channel], source.bins, target.counts[channel]);
}
} // namespace

// Starting from an empty record lets ShapeCounts and FreeCounts find no arrays to free.
HistogramParam::HistogramParam(const HistogramValue* initial) : value_{0, 0, {}, nullptr}
{
    if (initial == nullptr)
        ShapeCounts(value_, DefaultChannels, DefaultBins);
    else
        SetValue(initial);
}

HistogramParam::HistogramParam(const HistogramParam& other)
    : MemoryOnlyParam(other), value_{0, 0, {}, nullptr}
{
    // Fresh arrays, then a copy, so the clone shares no memory with the original.
    ShapeCounts(value_, other.value_.channels, other.value_.bins);
    CopyCounts(value_, other.value_);
}

HistogramParam::~HistogramParam()
{
    FreeCounts(value_);
}

int HistogramParam::SetValue(const HistogramValue* source)
{
    // Null shapes the value to 0 by 0, which frees every array, and still tells the control.
    if (source == nullptr)
        ShapeCounts(value_, 0, 0);
    else
    {
        // The shape is checked before ShapeCounts, so a refused source leaves the current arrays
        // untouched.
        if (!IsValidShape(source->channels, source->bins))
            return ResultRefused;
        ShapeCounts(value_, source->channels, source->bins);
        CopyCounts(value_, *source);
    }
    TellControl();
    return ResultOk;
}

bool HistogramParam::GetValue(HistogramValue* target) const
{
    if (target == nullptr)
        return false;
    // The target's arrays must be null or come from array new, because a differing shape frees
    // them.
    ShapeCounts(*target, value_.channels, value_.bins);
    CopyCounts(*target, value_);
    return true;
}

void HistogramParam::NotifyControl(const wxString& key, DynamicControlInterface* control) const
{
    if (control != nullptr)
        control->SetValue(key, ControlValueType::Histogram, &value_);
}

void HistogramParam::TellControl() const
{
    // Nobody is told when ControlToTell returns null.
    NotifyControl(wxString(), ControlToTell(true));
}

bool HistogramParam::RecordValueFits(RecordValue value)
{
    // Bytes 0 to 3 hold the channel count and bytes 4 to 7 the bin count. The rest must be exactly
    // channels × bins × 8 bytes: 2 channels of 256 bins need 8 + 4096 = 4104 bytes.
    if (value.size() < 8)
        return false;
    const std::int32_t channels = LittleEndian::LoadInt32(value.data());
    const std::int32_t bins = LittleEndian::LoadInt32(value.data() + 4);
    // The size check runs only after IsValidShape has refused negative counts, so the size_t
    // product cannot wrap from a negative value.
    return IsValidShape(channels, bins) &&
           value.size() - 8 == std::size_t(channels) * std::size_t(bins) * sizeof(double);
}

bool HistogramParam::ReadRecordValue(RecordValue in)
{
    // A record that does not fit returns false with the value unchanged and tells nobody.
    if (!RecordValueFits(in))
        return false;
    ShapeCounts(value_, LittleEndian::LoadInt32(in.data()), LittleEndian::LoadInt32(in.data() + 4));
    const std::uint8_t* counts = in.data() + 8;
    for (std::int32_t channel = 0; channel < value_.channels; ++channel)
        for (std::int32_t bin = 0; bin < value_.bins; ++bin, counts += 8)
            value_.counts[channel][bin] = LittleEndian::LoadDouble(counts);
    TellControl();
    return true;
}
} // namespace ParamObjects
