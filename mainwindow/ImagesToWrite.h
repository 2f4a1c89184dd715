#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "host/ImageParameters.h"

// Whether settings give the pixels the file holds: those it was last written with, or, with null
// fileSettings, the file as it was opened (no control point, and every whole-image value and
// curve at its default). Such an image is not written: a rewrite would only cost quality.
bool LeavesFileAsItIs(const ParameterBlock* fileSettings, const ParameterBlock* settings);

// Which images of the run go to the writer. One whose file already holds what its settings make
// has nothing to change, and one that could not be loaded has nothing to write from: both are
// passed over and their files stay as they are.
struct ImagesToWrite
{
    std::vector<bool> passOver;          // by image index
    std::vector<std::int32_t> notLoaded; // the images passed over for want of a load
    bool Any() const;
};
ImagesToWrite ChooseImagesToWrite(const ImageParametersList& images,
                                  const std::function<bool(const ImageParameters&)>& loadFailed);

// What the user is told after the writer about the images at those indexes: those not written,
// whose edits stay in the window, those passed over because they could not be loaded, and, apart,
// those of either whose files are gone. Empty when there is nothing to say.
wxString UnwrittenImagesMessage(const ImageParametersList& images,
                                const std::vector<std::int32_t>& notWritten,
                                const std::vector<std::int32_t>& notLoaded);
