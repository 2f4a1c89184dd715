#include "platform/imaging/PngFileReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace imaging
{

PngFileReader::PngFileReader(int descriptor, size_t fillBytes, uint64_t maxBytesRead, const StopQuery* stop)
    : descriptor_(descriptor), fillBytes_(fillBytes), maxBytesRead_(maxBytesRead), stop_(stop)
{
}

bool PngFileReader::Read(uint64_t offset, uint8_t* into, size_t count)
{
    while (count > 0)
    {
        if ((offset < start_ || offset >= start_ + held_) && !Fill(offset))
            return false;
        const size_t taken = std::min<uint64_t>(count, start_ + held_ - offset);
        std::memcpy(into, buffer_.data() + (offset - start_), taken);
        into += taken;
        offset += taken;
        count -= taken;
    }
    return true;
}

bool PngFileReader::Fill(uint64_t offset)
{
    if (stopped_ || exhausted_)
        return false;
    if (stop_ != nullptr && StopAsked(*stop_))
    {
        stopped_ = true;
        return false;
    }
    const size_t wanted = std::min<uint64_t>(fillBytes_, maxBytesRead_ - bytesRead_);
    if (wanted == 0)
    {
        exhausted_ = true;
        return false;
    }
    buffer_.resize(fillBytes_);
    ssize_t read = 0;
    do
        read = pread(descriptor_, buffer_.data(), wanted, static_cast<off_t>(offset));
    while (read < 0 && errno == EINTR);
    held_ = 0;
    if (read <= 0)
        return false;
    bytesRead_ += static_cast<uint64_t>(read);
    start_ = offset;
    held_ = static_cast<size_t>(read);
    return true;
}

} // namespace imaging
