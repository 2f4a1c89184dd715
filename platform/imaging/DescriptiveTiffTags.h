#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct tiff TIFF;

namespace imaging
{

// A tag of a picture's first directory that describes the picture, not how its samples are stored
// or what they hold, of those Exiv2 leaves to the image's writer: rewriting a TIFF, it takes them
// from the new file, never from the metadata it is given. So the TIFF writer carries them itself.
struct DescriptiveTiffTag
{
    uint16_t tag = 0;
    std::vector<double> numbers; // a numeric tag's values
    std::string bytes;           // a text (without its end zero) or a tag's bytes
};

// The first directory's descriptive tags of an image file of any container Exiv2 reads. A tag whose
// values do not fit its definition is left out, and the obsolete SubfileType comes as the
// NewSubfileType that says the same; none when the metadata cannot be read.
std::vector<DescriptiveTiffTag> ReadDescriptiveTiffTags(const std::string& path);

// Sets the tags in the directory being written; false when libtiff refuses one.
bool SetDescriptiveTiffTags(TIFF* tiff, const std::vector<DescriptiveTiffTag>& tags);

} // namespace imaging
