#pragma once

#include "platform/imaging/ColourContext.h"

#include <cstddef>
#include <unordered_map>

// The colour profiles of the admitted images, one copy of each: the admission keeps every image's
// profile for its showing, and the photos of one camera carry the same one, so a window of
// thousands of them holds it once.
class SharedProfiles
{
public:
    // The profile held already with the same bytes, or `profile`, held from now on.
    imaging::ColourContext Share(const imaging::ColourContext& profile);

private:
    std::unordered_multimap<size_t, imaging::ColourContext> byHash_;
};
