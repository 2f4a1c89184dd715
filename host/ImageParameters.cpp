/*
 * Holds one open image's paths, probe and parameter blocks. RecordWrite re-records the file's
 * identity after the writer replaces it, so FileUnchanged then compares against the written file
 * alone, not the working copy.
 */
#include "host/ImageParameters.h"

#include <unistd.h>

ImageParameters::ImageParameters(std::string path_, std::string workingCopyPath_, uint64_t neededBufferBytes_,
                                 ImageProbe probe_)
    : path(std::move(path_)), workingCopyPath(std::move(workingCopyPath_)),
      neededBufferBytes(neededBufferBytes_), probe(std::move(probe_))
{
}

ImageParameters::~ImageParameters()
{
    FreeParameterBlock(settingsBlock);
    FreeParameterBlock(writtenSettings);
    // The working copy is kept when removesWorkingCopy is false, and an empty path is never
    // unlinked.
    if (removesWorkingCopy && !workingCopyPath.empty())
        ::unlink(workingCopyPath.c_str());
}

bool ImageParameters::FileUnchanged() const
{
    // Until the writer replaces it, the working copy holds the bytes the file held.
    return IsStillFile(copiedFile, path, written ? std::string() : workingCopyPath);
}

void ImageParameters::RecordWrite()
{
    copiedFile = FileIdentityOf(path);
    written = true;
    FreeParameterBlock(writtenSettings);
    // Nulled right after the free: with no settings block nothing is copied, and this stays null.
    writtenSettings = nullptr;
    if (settingsBlock != nullptr)
        (void)FilterParameterBlock("", settingsBlock, &writtenSettings);
}
