#pragma once

#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/windowid.h>

#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"

class ColourConverterSimple;
class FilterObjectPreview;
class FilterThreadManager;
class FullImageBufferSet;
class PreviewChildObjectList;
struct FilterRecord;

// How a preview is built. The pointers stay the caller's and must outlive the preview.
struct PreviewOptions
{
    wxWindowID id = wxID_ANY;
    ZoomFraction zoom{}; // (0, 0) fits the image
    PreviewViewMode viewMode = PreviewViewMode::Original;
    FilterRecord* record = nullptr;
    ColourConverterSimple* converter = nullptr;
    FilterObjectPreview* filter = nullptr;
    FilterObjectPreview* maskFilter = nullptr;
    FullImageBufferSet* fullImageSet = nullptr;
    FilterThreadManager* threadManager = nullptr;
    std::vector<PreviewChildObjectList*> lists{}; // watched in this order; null entries are skipped
    wxPoint position = wxDefaultPosition;
    wxSize size = wxDefaultSize;
    bool framed = false;
    PreviewZoomMode zoomMode = PreviewZoomMode::Fraction;
    bool separatorHandle = false;
    int skin = -1; // frame skin 0, 1 or 2 when framed; -1 none
    wxString title{}, secondTitle{};
    // The side of the cells the image is filtered and shown in, in display pixels.
    int cellPixels = 512;
};
