#pragma once

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "host/ImageParameters.h"

// Whether settings leave an image as it is: no control point, and every whole-image value and
// curve at its default. Such an image is not written: a rewrite would only cost quality.
bool LeavesImageUnchanged(const ParameterBlock* settings);

// Which images of the run go to the writer. One left as it is has nothing to change, and one that
// could not be loaded has nothing to write from: both are passed over and their files stay as
// they are.
struct ImagesToWrite
{
    std::vector<bool> passOver; // by image index
    wxArrayString notLoaded;    // file names of the images passed over for want of a load
    bool Any() const;
};
ImagesToWrite ChooseImagesToWrite(const ImageParametersList& images,
                                  const std::function<bool(const ImageParameters&)>& loadFailed);

// The file names of the run's images at those indexes.
wxArrayString ImageFileNames(const ImageParametersList& images, const std::vector<std::int32_t>& indexes);

// What the user is told after the writer: the images not written, whose edits stay in the window,
// and those passed over because they could not be loaded. Empty when there is nothing to say.
wxString UnwrittenImagesMessage(const wxArrayString& notWritten, const wxArrayString& notLoaded);
