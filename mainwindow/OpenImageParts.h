#pragma once

#include "host/ImageParameters.h"

class DynamicParametersHostRIR;
class wxTopLevelWindow;
struct FilterRecord;
struct HostCallbacks;

// The window and the open images, which the image stepping and the finish both work on: the
// window's and the application's, which outlive them.
struct OpenImageParts
{
    wxTopLevelWindow* window = nullptr;
    FilterRecord* record = nullptr;
    HostCallbacks* callbacks = nullptr;
    const ImageParametersList* images = nullptr; // owned by the application
    DynamicParametersHostRIR* store = nullptr;
};
