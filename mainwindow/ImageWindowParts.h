#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/ImageParameters.h"

class ColourConverterSimple;
class DialogButtonPanel;
class DynamicParametersHostRIR;
class FilterRegistry;
class FilterThreadManager;
class FoldPanel;
class FullImageBufferSet;
class Navigator;
class ParameterHistory;
class Preview;
class PreviewBuffer;
class PreviewControlPanel;
class RIRFilterObject;
class wxTopLevelWindow;
struct FilterRecord;
struct HostCallbacks;

// What the image stepping, the image display, the finish and the worker's notifications work
// through. All of it belongs to the window, which outlives them. A window without a filter has only its
// frame, its buttons, the callbacks, the images, the store and the history: the previews, the filter and the
// worker stay null.
struct ImageWindowParts
{
    wxTopLevelWindow* window = nullptr;
    FilterRecord* record = nullptr;
    HostCallbacks* callbacks = nullptr;
    const ImageParametersList* images = nullptr; // owned by the application
    DynamicParametersHostRIR* store = nullptr;
    FilterRegistry* registry = nullptr;
    RIRFilterObject* filter = nullptr;
    Preview* preview = nullptr;
    Navigator* navigator = nullptr;
    FoldPanel* navigatorPanel = nullptr;
    PreviewControlPanel* controlPanel = nullptr;
    DialogButtonPanel* buttons = nullptr;
    FilterThreadManager* threadManager = nullptr;
    ColourConverterSimple* converter = nullptr;
    ParameterHistory* history = nullptr;
    // The window's own state that its other parts read too.
    std::unique_ptr<FullImageBufferSet>* fullImageSet = nullptr;
    std::int32_t* imageColourModel = nullptr;
    bool* hasImage = nullptr; // the current image is set up in the previews
    // The image whose values the store holds, -1 for none (during a load, say).
    std::int32_t* settingsHeldFor = nullptr;

    // The window's work on points, panels and settings that the image work calls on.
    std::function<void(std::int32_t imageIndex)> applyImageSettings;
    std::function<void()> removeAllControlPoints;
    std::function<void()> saveWindowState;
    std::function<void()> scheduleUpdateCheck;
    std::function<void(bool refresh)> invalidatePreviews;
    // A whole-image job of the worker is done: the points' colours and panels follow.
    std::function<void(PreviewBuffer* buffer)> wholeImageFiltered;
};
