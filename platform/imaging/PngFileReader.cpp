/*
 * Serves reads at any file offset from one buffered window. A request inside the window is copied
 * from it, and one at least a fill long is read straight into its destination. Any other request
 * refills the window at that offset. Every file read goes through ReadFromFile, which asks the
 * stop and charges the byte bound, latching stopped_ or exhausted_ so that later reads fail at
 * once.
 */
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
        size_t taken = 0;
        if (offset >= start_ && offset < start_ + held_)
        {
            taken = std::min<uint64_t>(count, start_ + held_ - offset);
            std::memcpy(into, buffer_.data() + (offset - start_), taken);
        }
        else if (count >= fillBytes_)
        {
            taken = ReadFromFile(offset, into, count);
            if (taken == 0)
                return false;
        }
        else if (!Fill(offset))
            return false;
        // After a fill, taken is still 0, so the next pass copies from the new window.
        into += taken;
        offset += taken;
        count -= taken;
    }
    return true;
}

bool PngFileReader::Fill(uint64_t offset)
{
    buffer_.resize(fillBytes_);
    held_ = ReadFromFile(offset, buffer_.data(), fillBytes_);
    start_ = offset;
    return held_ > 0;
}

size_t PngFileReader::ReadFromFile(uint64_t offset, uint8_t* into, size_t count)
{
    if (stopped_ || exhausted_)
        return 0;
    if (stop_ != nullptr && StopAsked(*stop_))
    {
        stopped_ = true;
        return 0;
    }
    // With a bound of 100 and 90 bytes already read, a 64-byte request is cut to 10.
    const size_t wanted = std::min<uint64_t>(count, maxBytesRead_ - bytesRead_);
    if (wanted == 0)
    {
        exhausted_ = true;
        return 0;
    }
    ssize_t read = 0;
    do
        read = pread(descriptor_, into, wanted, static_cast<off_t>(offset));
    while (read < 0 && errno == EINTR);
    if (read <= 0)
        return 0;
    bytesRead_ += static_cast<uint64_t>(read);
    return static_cast<size_t>(read);
}

} // namespace imaging
