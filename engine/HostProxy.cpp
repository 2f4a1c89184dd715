/*
 * Relays each engine request to an entry of one of three host suites held by the record:
 * parameters, which read and write named values; files, which work on integer handles; and
 * profiles. The record is passed back as the first argument to every entry here, and the suite
 * pointer is read from it at each call rather than kept. Results travel back unchanged, so success
 * and failure codes are the host's own. Only GetBool and FileClose do any work of their own.
 */
#include "engine/HostProxy.h"

int32_t rirHostProxy::GetInt(const char* name, int32_t* value) const
{
    // The name goes to the host as given, with no prefix added here; callers such as the levels
    // reader build full names themselves.
    return record_->parameterSuite->getintpar(record_, name, value);
}

int32_t rirHostProxy::SetInt(const char* name, int32_t value) const
{
    return record_->parameterSuite->setintpar(record_, name, value);
}

int32_t rirHostProxy::GetDouble(const char* name, double* value) const
{
    return record_->parameterSuite->getdoublepar(record_, name, value);
}

int32_t rirHostProxy::SetDouble(const char* name, double value) const
{
    return record_->parameterSuite->setdoublepar(record_, name, value);
}

int32_t rirHostProxy::GetBool(const char* name, bool* value) const
{
    // Seeded with the current value, so that a failed read leaves it as it was.
    int32_t answer = *value ? 1 : 0;
    // The host sees an int32 slot rather than a bool, since its entry takes an integer pointer.
    const int32_t result = record_->parameterSuite->getboolpar(record_, name, &answer);
    *value = answer != 0;
    return result;
}

int32_t rirHostProxy::SetBool(const char* name, bool value) const
{
    // The value is converted to exactly 1 or 0 before it crosses to the host.
    return record_->parameterSuite->setboolpar(record_, name, value ? 1 : 0);
}

int32_t rirHostProxy::GetColor(const char* name, double* colour) const
{
    return record_->parameterSuite->getcolorpar(record_, name, colour);
}

int32_t rirHostProxy::SetColor(const char* name, const double* colour) const
{
    return record_->parameterSuite->setcolorpar(record_, name, colour);
}

int32_t rirHostProxy::GetPoint(const char* name, int32_t* point) const
{
    return record_->parameterSuite->getpointpar(record_, name, point);
}

int32_t rirHostProxy::SetPoint(const char* name, const int32_t* point) const
{
    return record_->parameterSuite->setpointpar(record_, name, point);
}

int32_t rirHostProxy::ParameterEntry11(const char* name, void* word) const
{
    return record_->parameterSuite->entry11(record_, name, word);
}

int32_t rirHostProxy::ParameterEntry12(const char* name, void* word) const
{
    return record_->parameterSuite->entry12(record_, name, word);
}

int32_t rirHostProxy::GetHistogram(const char* name, void* word) const
{
    return record_->parameterSuite->gethistogrampar(record_, name, word);
}

int32_t rirHostProxy::SetHistogram(const char* name, const HistogramValue* value) const
{
    return record_->parameterSuite->sethistogrampar(record_, name, value);
}

int32_t rirHostProxy::GetLUT(const char* name, void* lut) const
{
    return record_->parameterSuite->getlutpar(record_, name, lut);
}

int32_t rirHostProxy::SetLUT(const char* name, const void* lut) const
{
    return record_->parameterSuite->setlutpar(record_, name, lut);
}

int32_t rirHostProxy::GetBitmap(const char* name, int32_t* handle) const
{
    return record_->parameterSuite->getbitmappar(record_, name, handle);
}

int32_t rirHostProxy::SetBitmap(const char* name, int32_t handle) const
{
    return record_->parameterSuite->setbitmappar(record_, name, handle);
}

int32_t rirHostProxy::GetString(const char* name, void* word) const
{
    return record_->parameterSuite->getstringpar(record_, name, word);
}

int32_t rirHostProxy::SetString(const char* name, const char* text) const
{
    return record_->parameterSuite->setstringpar(record_, name, text);
}

int32_t rirHostProxy::GetHandle(const char* name, PinxHandle* value) const
{
    return record_->parameterSuite->gethandlepar(record_, name, value);
}

int32_t rirHostProxy::SetHandle(const char* name, const PinxHandle* value) const
{
    return record_->parameterSuite->sethandlepar(record_, name, value);
}

int32_t rirHostProxy::GetBinary(const char* name, void** data, int32_t* size) const
{
    // Both the data pointer and the size are written by the host's entry; this forwarder neither
    // allocates nor frees.
    return record_->parameterSuite->getbinarypar(record_, name, data, size);
}

int32_t rirHostProxy::SetBinary(const char* name, const void* data, int32_t size) const
{
    return record_->parameterSuite->setbinarypar(record_, name, data, size);
}

int32_t rirHostProxy::GetImageInfoData(const char* name, void* info) const
{
    return record_->parameterSuite->getimageinfodata(record_, name, info);
}

int32_t rirHostProxy::ParameterEntry26(const char* name, void* word) const
{
    return record_->parameterSuite->entry26(record_, name, word);
}

int32_t rirHostProxy::ParameterEntry27(const char* name, void* word) const
{
    return record_->parameterSuite->entry27(record_, name, word);
}

int32_t rirHostProxy::FileOpen(const char* path, int32_t mode) const
{
    return record_->fileSuite->open(record_, path, mode);
}

int32_t rirHostProxy::FileClose(int32_t handle) const
{
    if (handle == -1)
    {
        return -1;
    }
    return record_->fileSuite->close(record_, handle);
}

int32_t rirHostProxy::FileRead(int32_t handle, void* buffer, int32_t size) const
{
    return record_->fileSuite->read(record_, handle, buffer, size);
}

int32_t rirHostProxy::FileWrite(int32_t handle, const void* buffer, int32_t size) const
{
    return record_->fileSuite->write(record_, handle, buffer, size);
}

int32_t rirHostProxy::FileSeek(int32_t handle, int64_t offset, int32_t origin) const
{
    // The offset is 64 bits wide end to end, so positions beyond 2 GiB pass through; the origin
    // value is interpreted by the host.
    return record_->fileSuite->seek(record_, handle, offset, origin);
}

int64_t rirHostProxy::FileTell(int32_t handle) const
{
    // Unlike the other file entries, this one returns the position as a 64-bit value rather than
    // an int32 code.
    return record_->fileSuite->tell(record_, handle);
}

int32_t rirHostProxy::GetFreeSpace(const char* path, int64_t* bytes) const
{
    // Free space is written through the 64-bit pointer; the int32 return is the suite's own
    // answer, passed on.
    return record_->fileSuite->getfreespace(record_, path, bytes);
}

int32_t rirHostProxy::GetTempDir(char* buffer, int32_t size) const
{
    // The buffer size travels with the buffer, and the forwarder adds nothing to the text, such as
    // a terminator. The result is whatever the suite answers.
    return record_->fileSuite->gettempdir(record_, buffer, size);
}

int32_t rirHostProxy::OrigProfile(void* profile) const
{
    // The profile suite follows the same pattern as the others: the record first, then the
    // caller's profile pointer, untouched.
    return record_->profileSuite->origprofile(record_, profile);
}

int32_t rirHostProxy::WorkingProfile(void* profile) const
{
    return record_->profileSuite->workingprofile(record_, profile);
}
