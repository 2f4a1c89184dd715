#pragma once

#include <cstdint>

// The table through which the windows reach the open images without knowing the host object.
// Texts are UTF-8; a returned text stays valid until the next call of the same entry.
extern "C"
{
    struct HostCallbacks
    {
        void (*selectImage)(int32_t index);
        int32_t (*callAdvanceState)();
        void (*getImageInfo)(const char** fileName, double* iso, const char** cameraModel, int32_t* width,
                             int32_t* height);
        const char* (*getImagePath)();
        const char* (*getWorkingCopyPath)();
        uint8_t* (*acquireImageBuffer)();
        void (*releaseImageBuffer)();
        void (*addImage)(const char* path);
        // paths is an array of count texts.
        bool (*addImages)(const char* const* paths, int32_t count);
        void (*removeImage)(int32_t index);
        void (*enableImageLoading)(bool enable);
        bool (*getLoadProgress)(double* progress);
        void (*stopCurrentLoad)();
    };

    void SelectImageCallback(int32_t index);
    // Takes the fill mutex, so it may run on the image-loading thread beside the preview.
    int32_t CallAdvanceStateCallback();
    void GetImageInfoCallback(const char** fileName, double* iso, const char** cameraModel, int32_t* width,
                              int32_t* height);
    const char* GetImagePathCallback();
    const char* GetWorkingCopyPathCallback();
    uint8_t* AcquireImageBufferCallback();
    void ReleaseImageBufferCallback();
    void AddImageCallback(const char* path);
    bool AddImagesCallback(const char* const* paths, int32_t count);
    void RemoveImageCallback(int32_t index);
    void EnableImageLoadingCallback(bool enable);
    bool GetLoadProgressCallback(double* progress);
    void StopCurrentLoadCallback();
}

// The table filled with the thirteen procedures in order.
HostCallbacks MakeHostCallbacks();
