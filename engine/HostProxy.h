#pragma once

#include <cstdint>

#include "engine/HostImageProcessing.h"
#include "engine/interface/RirInterface.h"

// The engine's only way back to the host: one forwarder per suite entry, the processing suite's
// through Images(). Each passes its arguments, with the host record in front where the suite's
// entries take it, and returns the entry's result unchanged. Only checkabort is called directly by
// the kernels.
class rirHostProxy
{
public:
    explicit rirHostProxy(RIRHostRecord* record) : record_(record), images_(record) {}

    RIRHostRecord* Record() const { return record_; }
    // The processing suite: images the host makes, measures, copies and frees.
    const HostImageProcessing& Images() const { return images_; }

    // Parameter suite.
    int32_t GetInt(const char* name, int32_t* value) const;
    int32_t SetInt(const char* name, int32_t value) const;
    int32_t GetDouble(const char* name, double* value) const;
    int32_t SetDouble(const char* name, double value) const;
    int32_t GetBool(const char* name, bool* value) const;
    int32_t SetBool(const char* name, bool value) const;
    int32_t GetColor(const char* name, double* colour) const;
    int32_t SetColor(const char* name, const double* colour) const;
    int32_t GetPoint(const char* name, int32_t* point) const;
    int32_t SetPoint(const char* name, const int32_t* point) const;
    int32_t ParameterEntry11(const char* name, void* word) const;
    int32_t ParameterEntry12(const char* name, void* word) const;
    int32_t GetHistogram(const char* name, void* word) const;
    int32_t SetHistogram(const char* name, const HistogramValue* value) const;
    int32_t GetLUT(const char* name, void* lut) const;
    int32_t SetLUT(const char* name, const void* lut) const;
    int32_t GetBitmap(const char* name, int32_t* handle) const;
    int32_t SetBitmap(const char* name, int32_t handle) const;
    int32_t GetString(const char* name, void* word) const;
    int32_t SetString(const char* name, const char* text) const;
    int32_t GetHandle(const char* name, PinxHandle* value) const;
    int32_t SetHandle(const char* name, const PinxHandle* value) const;
    int32_t GetBinary(const char* name, void** data, int32_t* size) const;
    int32_t SetBinary(const char* name, const void* data, int32_t size) const;
    int32_t GetImageInfoData(const char* name, void* info) const;
    int32_t ParameterEntry26(const char* name, void* word) const;
    int32_t ParameterEntry27(const char* name, void* word) const;

    // File suite.
    int32_t FileOpen(const char* path, int32_t mode) const;
    // A handle of -1 was never opened: -1 without asking the host.
    int32_t FileClose(int32_t handle) const;
    int32_t FileRead(int32_t handle, void* buffer, int32_t size) const;
    int32_t FileWrite(int32_t handle, const void* buffer, int32_t size) const;
    int32_t FileSeek(int32_t handle, int64_t offset, int32_t origin) const;
    int64_t FileTell(int32_t handle) const;
    int32_t GetFreeSpace(const char* path, int64_t* bytes) const;
    int32_t GetTempDir(char* buffer, int32_t size) const;

    // Profile suite.
    int32_t OrigProfile(void* profile) const;
    int32_t WorkingProfile(void* profile) const;

private:
    RIRHostRecord* record_;
    HostImageProcessing images_;
};
