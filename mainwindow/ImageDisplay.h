#pragma once

#include "mainwindow/ImageWindowParts.h"

class FilterObject;

// The current image as the previews show it: the filter told of its size, a whole-image buffer set
// of its own, the titles, the zoom the first image opens with, and the navigator shown as the loupe
// or as the navigator to suit the zoom. Only a window over a filter has one.
class ImageDisplay
{
public:
    explicit ImageDisplay(ImageWindowParts parts);

    // The image the record holds now goes into the filter, the buffers and the previews, and the
    // worker runs on it.
    void SetUpImage();
    // The previews show nothing and the worker waits.
    void ClearImageDisplay();
    // A pick of the loupe's lock point makes no sense on the navigator: it ends.
    void ShowNavigatorAsLoupe(bool loupe);

private:
    // The zoom the user chose for new windows, once per window: later images keep the zoom in use.
    void ApplyStartZoom();

    ImageWindowParts parts_;
    bool zoomDefaultPending_ = true;
};

// The filter object works on the record's image from here on: its size, area and mode.
void TellFilterOfImage(FilterObject& filter, const FilterRecord& record);
