#include "platform/imaging/ImagingStatus.h"

namespace imaging
{

const char* ImagingStatusName(ImagingStatus status)
{
    switch (status)
    {
    case ImagingStatus::Ok:
        return "ok";
    case ImagingStatus::Failed:
        return "failed";
    case ImagingStatus::OutOfMemory:
        return "out of memory";
    case ImagingStatus::SizeOutOfRange:
        return "size out of range";
    case ImagingStatus::Unreadable:
        return "unreadable";
    case ImagingStatus::UnknownFormat:
        return "unknown format";
    case ImagingStatus::UnsupportedPixelFormat:
        return "unsupported pixel format";
    case ImagingStatus::InvalidArgument:
        return "invalid argument";
    case ImagingStatus::CannotOpenForWriting:
        return "cannot open for writing";
    case ImagingStatus::WriteFailed:
        return "write failed";
    case ImagingStatus::ComponentUnavailable:
        return "imaging component unavailable";
    case ImagingStatus::MetadataNotKept:
        return "metadata not kept";
    case ImagingStatus::NotKnownOnDisk:
        return "written but not known to be on disk";
    case ImagingStatus::TargetChanged:
        return "target changed";
    }
    return "unknown status";
}

} // namespace imaging
