/*
 * Answers a filter's parameter calls against a DynamicParameters store, with names qualified by
 * the key prefix. When OnOwnerThread holds, reads and writes go to the store itself. On any other
 * thread, reads use a snapshot copy, and a write changes the snapshot and is also queued as a
 * closure that ApplyQueuedWrites later replays on the store. RefreshSnapshot replays the queue,
 * then copies the store into a fresh snapshot and swaps it in under snapshotMutex_, which also
 * guards the queue. Setters capture copies of what the caller passed, so a queued write never
 * reads the caller's memory later. Progress calls scale a fraction into a range set beforehand and
 * pass it to the filter record's progress callback.
 */
#include "host/RIRHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/interface/FilterRecord.h"
#include "host/HostSuites.h"
#include "image/HistogramValue.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/LUTParam.h"

namespace
{

// A colour channel v gives trunc(v × 255), of which the channel keeps the low eight bits; a value
// beyond any integer gives 0 rather than an undefined conversion.
unsigned char ColourChannel(double v)
{
    // Examples: 0.5 gives 127 and 1.2 gives 306, which keeps 50; -0.1 gives -25, which keeps 231.
    const double scaled = std::trunc(v * 255.0);
    // The 9.0e15 bound keeps the value well inside int64_t, so the cast below is defined.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e15)
        return 0;
    return static_cast<unsigned char>(static_cast<int64_t>(scaled) & 0xff);
}

// The largest bin count SetHistogramPar accepts.
constexpr int32_t kLargestHistogramBins = 65536;

// A deep copy of a histogram in its own shape; a channel the filter left without counts has
// zeros, so that whoever copies it reads only arrays that exist.
struct OwnedHistogram
{
    // SetHistogramPar has already limited channels to at most four, matching the four arrays;
    // counts for unused channels stay null.
    explicit OwnedHistogram(const HistogramValue& source) : value{source.channels, source.bins, {}, nullptr}
    {
        for (int32_t channel = 0; channel < source.channels; ++channel)
        {
            arrays[channel].assign(size_t(source.bins), 0.0);
            if (source.counts[channel] != nullptr)
                std::copy_n(source.counts[channel], source.bins, arrays[channel].begin());
            // The counts point into this object's own vectors. The object is only held through
            // shared_ptr, because a plain copy would still point at the original's arrays.
            value.counts[channel] = arrays[channel].data();
        }
    }

    HistogramValue value;
    std::vector<double> arrays[4];
};

} // namespace

// The snapshot starts empty and holds the store's values only after RefreshSnapshot.
RIRHost::RIRHost(FilterRecord* filterRecord, const wxString& keyPrefix, DynamicParameters* store)
    : record_(MakeHostRecord(this)), keyPrefix_(keyPrefix), store_(store), filterRecord_(filterRecord),
      ownerThread_(std::this_thread::get_id()), snapshot_(std::make_unique<DynamicParametersHostRIR>())
{
}

RIRHost::~RIRHost() = default;

wxString RIRHost::MakeKey(const wxString& name) const
{
    // Example: prefix "qor::Pinx" and name "gain" give "qor::Pinx.gain"; with an empty prefix the
    // name is used as it is.
    if (keyPrefix_.empty())
        return name;
    return keyPrefix_ + "." + name;
}

void RIRHost::SetProgressRange(int32_t low, int32_t high, int32_t total)
{
    progressLow_ = low;
    progressHigh_ = high;
    progressTotal_ = total;
}

void RIRHost::SetProgress(int32_t done, int32_t total)
{
    if (filterRecord_ == nullptr || filterRecord_->progressProc == nullptr)
        return;
    // A total of 0 counts as no progress and reports the low end. Example: low 10, high 50, done 3
    // of 4 gives 10 + 40 × 0.75 = 40.
    const double fraction = total != 0 ? double(done) / double(total) : 0.0;
    const double value = std::trunc(progressLow_ + (progressHigh_ - progressLow_) * fraction);
    // A figure outside int32_t is dropped rather than passed on as an undefined conversion.
    if (!std::isfinite(value) || std::fabs(value) > INT32_MAX)
        return;
    filterRecord_->progressProc(static_cast<int32_t>(value), progressTotal_);
}

void RIRHost::RefreshSnapshot()
{
    // The worker's queued writes reach the store before it is copied, so the new snapshot does not
    // lose them.
    ApplyQueuedWrites();
    if (store_ == nullptr)
        return;
    // With a prefix only the entry's own values are copied: "qor::Pinx." and what follows.
    ParameterBlock* block = nullptr;
    store_->Serialize(keyPrefix_.empty() ? wxString() : MakeKey(wxString()), &block);
    auto fresh = std::make_unique<DynamicParametersHostRIR>();
    // The store's own block always reads back.
    static_cast<void>(fresh->ApplyBlock(block, false));
    FreeParameterBlock(block);
    // The lock is taken only for the swap; serializing and parsing happen outside it, so worker
    // reads wait only briefly.
    const std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(fresh);
}

void RIRHost::ApplyQueuedWrites()
{
    std::vector<Write> writes;
    {
        const std::lock_guard lock(snapshotMutex_);
        // The queue is swapped out under the lock and replayed without it. Writes queued during
        // the replay wait for the next call.
        writes.swap(queuedWrites_);
    }
    if (store_ == nullptr)
        return;
    for (const Write& write : writes)
        write(*store_, true);
}

int32_t RIRHost::Read(const std::function<bool(const DynamicParameters&)>& read)
{
    if (store_ == nullptr)
        return RIR_NO_PARAMETER_STORE;
    if (OnOwnerThread())
        return read(*store_) ? RIR_OK : RIR_PARAMETER_NOT_FOUND;
    const std::lock_guard lock(snapshotMutex_);
    return read(*snapshot_) ? RIR_OK : RIR_PARAMETER_NOT_FOUND;
}

int32_t RIRHost::WriteValue(Write write)
{
    if (store_ == nullptr)
        return RIR_NO_PARAMETER_STORE;
    if (OnOwnerThread())
    {
        write(*store_, true);
        return RIR_OK;
    }
    // Later reads of this thread see the value at once; the store sees it on the GUI thread.
    const std::lock_guard lock(snapshotMutex_);
    // The snapshot takes the value without notification; the queued copy notifies when it reaches
    // the store.
    write(*snapshot_, false);
    queuedWrites_.push_back(std::move(write));
    return RIR_OK;
}

int32_t RIRHost::GetIntPar(const wxString& name, int32_t* value)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            int32_t found = 0;
            // An absent key leaves *value untouched, and the call returns RIR_PARAMETER_NOT_FOUND.
            if (!params.GetInt(key, &found))
                return false;
            if (value != nullptr)
                *value = found;
            return true;
        });
}

int32_t RIRHost::SetIntPar(const wxString& name, int32_t value)
{
    return WriteValue([key = MakeKey(name), value](DynamicParameters& params, bool notify)
                      { params.SetInt(key, value, notify); });
}

int32_t RIRHost::GetDoublePar(const wxString& name, double* value)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            double found = 0;
            if (!params.GetDouble(key, &found))
                return false;
            if (value != nullptr)
                *value = found;
            return true;
        });
}

int32_t RIRHost::SetDoublePar(const wxString& name, double value)
{
    return WriteValue([key = MakeKey(name), value](DynamicParameters& params, bool notify)
                      { params.SetDouble(key, value, notify); });
}

int32_t RIRHost::GetBoolPar(const wxString& name, int32_t* value)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            bool found = false;
            if (!params.GetBool(key, &found))
                return false;
            if (value != nullptr)
                *value = found ? 1 : 0;
            return true;
        });
}

int32_t RIRHost::SetBoolPar(const wxString& name, int32_t value)
{
    return WriteValue([key = MakeKey(name), on = value != 0](DynamicParameters& params, bool notify)
                      { params.SetBool(key, on, notify); });
}

int32_t RIRHost::GetColorPar(const wxString& name, double* colour)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            wxColour found;
            if (!params.GetColor(key, &found))
                return false;
            if (colour != nullptr)
            {
                // Channels come back as fractions: 255 gives 1.0 and 0 gives 0.0. ColourChannel
                // reverses this on the way in.
                colour[0] = found.Red() / 255.0;
                colour[1] = found.Green() / 255.0;
                colour[2] = found.Blue() / 255.0;
            }
            return true;
        });
}

int32_t RIRHost::SetColorPar(const wxString& name, const double* colour)
{
    // A null colour is a no-op, reported as success when a store exists.
    if (colour == nullptr)
        return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_OK;
    const wxColour value(ColourChannel(colour[0]), ColourChannel(colour[1]), ColourChannel(colour[2]), 255);
    return WriteValue([key = MakeKey(name), value](DynamicParameters& params, bool notify)
                      { params.SetColor(key, value, notify); });
}

int32_t RIRHost::GetPointPar(const wxString& name, int32_t* point)
{
    const wxString key = MakeKey(name);
    wxPoint found(0, 0);
    const int32_t result =
        Read([&](const DynamicParameters& params) { return params.GetPoint(key, &found); });
    // A point that is not found reads as (0, 0); with no store the caller's array is left alone.
    if (point != nullptr && result != RIR_NO_PARAMETER_STORE)
    {
        point[0] = result == RIR_OK ? found.x : 0;
        point[1] = result == RIR_OK ? found.y : 0;
    }
    return result;
}

int32_t RIRHost::SetPointPar(const wxString& name, const int32_t* point)
{
    if (point == nullptr)
        return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_OK;
    return WriteValue([key = MakeKey(name), value = wxPoint(point[0], point[1])](
                          DynamicParameters& params, bool notify) { params.SetPoint(key, value, notify); });
}

int32_t RIRHost::SetHistogramPar(const wxString& name, const HistogramValue* value)
{
    // A shape no histogram has is left unstored, as the store would refuse it.
    if (value == nullptr || value->channels < 0 || value->channels > 4 || value->bins < 0 ||
        value->bins > kLargestHistogramBins)
        return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_OK;
    // The caller keeps its value; a queued write needs a copy of its own.
    auto copy = std::make_shared<OwnedHistogram>(*value);
    return WriteValue([key = MakeKey(name), copy](DynamicParameters& params, bool)
                      { params.SetHistogram(key, &copy->value); });
}

int32_t RIRHost::GetLUTPar(const wxString& name, LookupTable* table)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            if (table != nullptr)
                return params.GetLUT(key, table);
            // With no table from the caller, the lookup fills a scratch table that is freed at
            // once, so only the key's presence is reported.
            LookupTable scratch{0, 1, nullptr};
            const bool found = params.GetLUT(key, &scratch);
            ParamObjects::LUTParam::FreeTable(&scratch);
            return found;
        });
}

int32_t RIRHost::SetLUTPar(const wxString& name, const LookupTable* table)
{
    if (table == nullptr)
        return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_OK;
    // The deleter frees the table's contents and then the struct, when the last holder (the queued
    // write or this function) lets go.
    auto copy = std::shared_ptr<LookupTable>(new LookupTable{0, 1, nullptr},
                                             [](LookupTable* owned)
                                             {
                                                 ParamObjects::LUTParam::FreeTable(owned);
                                                 delete owned;
                                             });
    ParamObjects::LUTParam::CopyTable(copy.get(), table);
    return WriteValue([key = MakeKey(name), copy](DynamicParameters& params, bool)
                      { params.SetLUT(key, copy.get()); });
}

int32_t RIRHost::GetBitmapPar(const wxString& name, int32_t* handle)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            int32_t found = 0;
            if (!params.GetBitmapHandle(key, &found))
                return false;
            if (handle != nullptr)
                *handle = found;
            return true;
        });
}

int32_t RIRHost::SetBitmapPar(const wxString& name, int32_t handle)
{
    return WriteValue([key = MakeKey(name), handle](DynamicParameters& params, bool)
                      { params.SetBitmapHandle(key, handle); });
}

int32_t RIRHost::SetStringPar(const wxString& name, const char* text)
{
    return WriteValue([key = MakeKey(name), value = wxString::FromUTF8(text != nullptr ? text : "")](
                          DynamicParameters& params, bool notify) { params.SetString(key, value, notify); });
}

int32_t RIRHost::GetHandlePar(const wxString& name, PinxHandle* value)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            PinxHandle found{};
            if (!params.GetHandle(key, &found))
                return false;
            if (value != nullptr)
                *value = found;
            return true;
        });
}

int32_t RIRHost::SetHandlePar(const wxString& name, const PinxHandle* value)
{
    if (value == nullptr)
        return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_OK;
    return WriteValue([key = MakeKey(name), handle = *value](DynamicParameters& params, bool notify)
                      { params.SetHandle(key, handle, notify); });
}

int32_t RIRHost::GetBinaryPar(const wxString& name, void** data, int32_t* size)
{
    const wxString key = MakeKey(name);
    return Read(
        [&](const DynamicParameters& params)
        {
            const uint8_t* bytes = nullptr;
            int32_t length = 0;
            if (!params.GetBinary(key, &bytes, &length))
                return false;
            // The bytes stay the store's (or the snapshot's) until the value changes.
            if (data != nullptr)
                *data = const_cast<uint8_t*>(bytes);
            if (size != nullptr)
                *size = length;
            return true;
        });
}

int32_t RIRHost::SetBinaryPar(const wxString& name, const void* data, int32_t size)
{
    // Null data with a positive size is ignored; null data with size 0 or less stores an empty
    // value.
    if (data == nullptr && size > 0)
        return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_OK;
    std::vector<uint8_t> bytes;
    if (size > 0)
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return WriteValue([key = MakeKey(name), bytes = std::move(bytes)](DynamicParameters& params, bool)
                      { params.SetBinary(key, bytes.data(), static_cast<int32_t>(bytes.size())); });
}

int32_t RIRHost::Unsupported() const
{
    // For a parameter kind the host does not serve: not found when a store exists.
    return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_PARAMETER_NOT_FOUND;
}

int32_t RIRHost::Ignored() const
{
    // For a call the host accepts without acting on it: success when a store exists.
    return store_ == nullptr ? RIR_NO_PARAMETER_STORE : RIR_OK;
}

// Takes the call's name and does nothing with it.
void TraceHostCall(const char*) {}
