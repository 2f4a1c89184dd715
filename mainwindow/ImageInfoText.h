#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/string.h>

// The line the preview shows beside the file name: megapixels with ISO and camera when the image
// says them, otherwise just the pixel size.
wxString FormatImageInfo(const wxString& iso, const wxString& cameraModel, const wxSize& size);

inline constexpr std::int32_t GreyColourModel = 2;

// The colour model the preview controls offer for the record's image mode: 0 RGB, 1 CMYK,
// GreyColourModel, 3 Lab.
std::int32_t ImageColourModel(std::int32_t imageMode);
