#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "image/ImageMode.h"

struct HostCallbacks;

// The line the preview shows beside the file name: megapixels with ISO and camera when the image
// says them, otherwise just the pixel size.
wxString FormatImageInfo(const wxString& iso, const wxString& cameraModel, const wxSize& size);

// The current image's line as the host describes it, and its file name; both empty when the host
// gives no description.
wxString QueryImageInfo(const HostCallbacks* callbacks, wxString* fileName);

// The colour model the preview controls offer for the record's image mode: its colour space, RGB
// for a mode outside the table.
std::int32_t ImageColourModel(std::int32_t imageMode);
