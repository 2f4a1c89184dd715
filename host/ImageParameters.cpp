#include "host/ImageParameters.h"

#include <unistd.h>

ImageParameters::ImageParameters(std::string path_, std::string workingCopyPath_, uint64_t neededBufferBytes_)
    : path(std::move(path_)), workingCopyPath(std::move(workingCopyPath_)),
      neededBufferBytes(neededBufferBytes_)
{
}

ImageParameters::~ImageParameters()
{
    FreeParameterBlock(settingsBlock);
    if (!workingCopyPath.empty())
        ::unlink(workingCopyPath.c_str());
}
