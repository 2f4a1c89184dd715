#pragma once

#include <cstdint>

class PreviewBuffer;

// What the image work tells the point collaborators, through its publishers.

// The store now holds this image's values: its points are shown.
struct ImageSettingsApplied
{
    std::int32_t imageIndex = -1;
};

// The store no longer holds the current image's values (they were kept, or the image goes): its
// points go.
struct ImageSettingsReleased
{
};

// A whole-image job of the worker is done: the points' colours and panels follow.
struct WholeImageFiltered
{
    PreviewBuffer* buffer = nullptr;
};
