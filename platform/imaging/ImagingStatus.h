#pragma once

namespace imaging
{

// Outcome of an imaging call. The values keep apart what callers report differently: a file
// that cannot be read, a container we do not handle, a pixel layout we do not handle, and a
// lack of memory or an image too large to hold.
enum class ImagingStatus
{
    Ok,
    Failed,                 // anything not listed below: corrupt data, codec errors
    OutOfMemory,            // codec memory limit reached or an allocation failed
    SizeOutOfRange,         // a side above the limit, or sizes that overflow 64 bits
    OverMemoryBudget,       // a frame no file can prove whose decode would hold more memory than
                            // the limits allow it (see ImagingLimits)
    Unreadable,             // missing, a directory, access denied, read error
    UnknownFormat,          // not JPEG, PNG or TIFF; multi-page TIFF; compression not built in
    UnsupportedPixelFormat, // float or 32-bit integer samples, Lab, 12-bit JPEG, odd layouts
    InvalidArgument,        // wrong call order, option or rectangle
    Stopped,                // the caller asked the open or read to stop (see StopQuery)
    CannotOpenForWriting,   // target write-protected
    FolderNotWritable,      // the target's folder takes no new file: write-protected, access
                            // denied or a read-only file system
    WriteFailed,            // the new file could not be written, flushed or renamed
    NoSpace,                // as WriteFailed, because the disk or the user's quota is full
    ComponentUnavailable,   // no imaging factory
    MetadataNotKept,        // the file was written and put in place, but without its metadata
    NotKnownOnDisk,         // the file was put in place, but its folder could not be flushed:
                            // a crash before the system writes it out may bring the old one back
    TargetChanged,          // the last look before the rename found the file changed: nothing
                            // replaced it, and a later commit may try again
    OwnerNotKept,           // the file would change owner or group, which this user cannot keep:
                            // nothing replaced it, and a commit the caller agrees to may try again
    LinksNotKept,           // the file has other hard links, which a replacement splits from it:
                            // nothing replaced it, and a commit the caller agrees to may try again
    OwnerAndLinksNotKept,   // both of the two above at once
    TargetReplaced,         // another file took the target's place since the replacement began:
                            // nothing replaced it, and the new file is dropped
    AttributesNotKept,      // the new file could not be given the original's permissions or
                            // extended attributes: nothing replaced the original
    OwnerRefused,           // as OwnerNotKept, for the user's own file in one of the user's
                            // groups, whose owner and group the file system refused
    // both OwnerRefused and LinksNotKept at once
    OwnerRefusedAndLinksNotKept,
};

// What a replacement cannot keep of the file it replaces.
struct ReplacementLosses
{
    bool owner = false; // its owner or group, which this user cannot give
    bool links = false; // its other hard links, which keep the old content
    // With owner: the file is the user's own, in one of the user's groups, so that the file
    // system refused an owner and group this user may give.
    bool ownerRefused = false;

    bool Any() const { return owner || links; }
};

// The status of a replacement stopped for these losses.
ImagingStatus StatusOfLosses(ReplacementLosses losses);
// Whether the status is one StatusOfLosses gives: nothing replaced the file, and a commit the
// caller agrees to may try again.
bool StoppedForLosses(ImagingStatus status);

const char* ImagingStatusName(ImagingStatus status);

// The status of a write, flush or creation that failed with this errno value: NoSpace when the
// disk or quota is full, otherwise WriteFailed.
ImagingStatus StatusOfWriteError(int error);

} // namespace imaging
