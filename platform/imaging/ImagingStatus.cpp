/*
 * Maps statuses to readable names, and turns two kinds of failure into statuses: an errno value
 * from a write, and the losses a file replacement would bring. StoppedForLosses recognises exactly
 * the five statuses that StatusOfLosses can return, so the two must change together.
 */
#include "platform/imaging/ImagingStatus.h"

#include <cerrno>

namespace imaging
{

const char* ImagingStatusName(ImagingStatus status)
{
    // With no default case, a value outside the enumerators leaves the switch and reaches the
    // return after it.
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
    case ImagingStatus::OverMemoryBudget:
        return "needs more memory than allowed";
    case ImagingStatus::Unreadable:
        return "unreadable";
    case ImagingStatus::UnknownFormat:
        return "unknown format";
    case ImagingStatus::UnsupportedPixelFormat:
        return "unsupported pixel format";
    case ImagingStatus::InvalidArgument:
        return "invalid argument";
    case ImagingStatus::Stopped:
        return "stopped";
    case ImagingStatus::CannotOpenForWriting:
        return "cannot open for writing";
    case ImagingStatus::FolderNotWritable:
        return "folder not writable";
    case ImagingStatus::WriteFailed:
        return "write failed";
    case ImagingStatus::NoSpace:
        return "no space left";
    case ImagingStatus::ComponentUnavailable:
        return "imaging component unavailable";
    case ImagingStatus::MetadataNotKept:
        return "metadata not kept";
    case ImagingStatus::NotKnownOnDisk:
        return "written but not known to be on disk";
    case ImagingStatus::TargetChanged:
        return "target changed";
    case ImagingStatus::OwnerNotKept:
        return "owner not kept";
    case ImagingStatus::LinksNotKept:
        return "links not kept";
    case ImagingStatus::OwnerAndLinksNotKept:
        return "owner and links not kept";
    case ImagingStatus::OwnerRefused:
        return "owner refused by the file system";
    case ImagingStatus::OwnerRefusedAndLinksNotKept:
        return "owner refused by the file system and links not kept";
    case ImagingStatus::TargetReplaced:
        return "target replaced";
    case ImagingStatus::AttributesNotKept:
        return "attributes not kept";
    }
    return "unknown status";
}

ImagingStatus StatusOfWriteError(int error)
{
    // A full user quota (EDQUOT) is reported as NoSpace, just as a full disk (ENOSPC) is. Every
    // other errno, zero included, is WriteFailed.
    return error == ENOSPC || error == EDQUOT ? ImagingStatus::NoSpace : ImagingStatus::WriteFailed;
}

ImagingStatus StatusOfLosses(ReplacementLosses losses)
{
    // Without an owner loss, the replacement was stopped only for its links, so this relies on
    // losses.Any() holding. A call with no losses at all also answers LinksNotKept.
    if (!losses.owner)
        return ImagingStatus::LinksNotKept;
    // ownerRefused only counts alongside owner. For example, {owner, links, ownerRefused} gives
    // OwnerRefusedAndLinksNotKept, while {owner} alone gives OwnerNotKept.
    if (losses.ownerRefused)
        return losses.links ? ImagingStatus::OwnerRefusedAndLinksNotKept : ImagingStatus::OwnerRefused;
    return losses.links ? ImagingStatus::OwnerAndLinksNotKept : ImagingStatus::OwnerNotKept;
}

bool StoppedForLosses(ImagingStatus status)
{
    return status == ImagingStatus::OwnerNotKept || status == ImagingStatus::LinksNotKept ||
           status == ImagingStatus::OwnerAndLinksNotKept || status == ImagingStatus::OwnerRefused ||
           status == ImagingStatus::OwnerRefusedAndLinksNotKept;
}

} // namespace imaging
