#pragma once

#include <span>
#include <string_view>

namespace imaging
{

// What a libjpeg warning tells of the image it comes with.
enum class JpegWarningEffect
{
    Harmless,  // the image data is all there
    LosesData, // libjpeg pads lost data with grey or zeros, or decodes noise
};

struct JpegWarning
{
    int code = 0;
    JpegWarningEffect effect = JpegWarningEffect::LosesData;
};

// Every warning libjpeg gives, each sorted once, with its reason in the table.
std::span<const JpegWarning> JpegWarnings();

// Whether libjpeg's warning `code` tells of lost data; true for a code the table does not know.
bool JpegWarningLosesData(int code);

// The same for a warning as libjpeg words it, its numbers filled in, as libtiff passes on the
// warnings of its JPEG strips; true for a message no warning's wording matches.
bool JpegMessageLosesData(std::string_view message);

} // namespace imaging
