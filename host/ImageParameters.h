#pragma once

#include "host/FileIdentity.h"
#include "host/ImageLoadError.h"
#include "host/ImageProbe.h"
#include "params/ParameterBlock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One open image. Destroying it deletes its working copy, unless the host left that to its folder.
struct ImageParameters
{
    ImageParameters(std::string path, std::string workingCopyPath, uint64_t neededBufferBytes,
                    ImageProbe probe = {});
    ~ImageParameters();
    ImageParameters(const ImageParameters&) = delete;
    ImageParameters& operator=(const ImageParameters&) = delete;

    // Whether the image file is still the one copiedFile recorded.
    bool FileUnchanged() const;
    // The writer has put the image, made with its settings, in place of the file.
    void RecordWrite();

    const std::string path;
    const std::string workingCopyPath;
    // Set only once the working copy holds a complete copy of the image file.
    std::atomic<bool> copied{false};
    // The image file as it was copied, set before copied, or as the writer last left it: the
    // writer replaces only that file.
    FileIdentity copiedFile;
    // Why the last load failed, where more is known than that it did; set before the failure is.
    std::atomic<ImageLoadError> loadError{ImageLoadOk};
    bool written = false; // the writer has put an edited image in place of the file
    // The settings the file was last written with; null while it holds what was opened.
    ParameterBlock* writtenSettings = nullptr; // owned
    const uint64_t neededBufferBytes;
    // What the admission's read of the file's head found: its size, caption and profile serve the
    // showing of the image, so the window's thread reads the head once.
    const ImageProbe probe;
    // The caption as a load found it, which walks the whole head where the admission stops at a
    // bound: metadata past it (an EXIF behind many segments) describe the image as it is shown.
    // Guarded by the host's caption lock.
    std::optional<ImageCaption> loadedCaption;
    ParameterBlock* settingsBlock = nullptr; // owned; the image's stored parameters
    bool removesWorkingCopy = true;
    uint8_t firstUse = 1;
    uint8_t secondFlag = 0;
};

// Shared so that a load running on another thread keeps its entry alive when the entry is removed.
using ImageParametersList = std::vector<std::shared_ptr<ImageParameters>>;
