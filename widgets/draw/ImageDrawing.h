#pragma once

#include <memory>
#include <optional>

#include <wx/gdicmn.h>

#include "platform/imaging/ColourContext.h"
#include "platform/imaging/ColourTransform.h"
#include "platform/imaging/ColourTransformCache.h"
#include "widgets/draw/RgbaPixels.h"

// The pixel work of colour-managed drawing, on plain buffers.

// An RGB image with packed rows and an optional alpha plane of the same size.
struct RgbImage
{
    const uint8_t* rgb = nullptr;
    const uint8_t* alpha = nullptr;
    int width = 0;
    int height = 0;
};

// How an image's colours reach the display: a transform to RGB, taking grey or RGB input; none
// passes the colours uncorrected.
struct ImageTransform
{
    std::shared_ptr<const imaging::ColourTransform> transform;
    bool greyInput = false;
};

// Without an image context the colours pass as they are, also when the display has a profile.
// Otherwise they go from the image's profile to the display's, sRGB when there is none; a grey
// image whose profile takes no grey input goes through RGB; a transform that cannot be made
// leaves the colours uncorrected.
ImageTransform ChooseImageTransform(imaging::ColourTransformCache& cache,
                                    const std::optional<imaging::ColourContext>& imageContext, bool grey,
                                    const std::optional<imaging::ColourContext>& displayContext);

// Writes the image's pixels inside `rect` into the same place of the target, converted; a grey image
// is read from its red bytes only. The alpha bytes stay. The rectangle is clipped to the image and
// the target.
void DrawImageRect(const RgbImage& image, const wxRect& rect, const RgbaPixels& target,
                   const ImageTransform& transform, bool grey);

// Sets the alpha of the target's pixels inside `rect` from the plane (rows planeWidth bytes apart),
// or to 255 without a plane; the colours stay, being straight. Clipped to the target and the plane.
void ApplyAlphaPlane(const RgbaPixels& target, const uint8_t* plane, int planeWidth, int planeHeight,
                     const wxRect& rect);
