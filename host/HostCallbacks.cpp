/*
 * Implements the C callback table by forwarding each entry to the current image host. When there
 * is no host, an entry does nothing or returns null, false or an empty text. Texts are copied into
 * file-scope strings whose buffers are handed back, which is why a returned pointer lasts only
 * until the same entry runs again. MakeHostCallbacks fills the table by position.
 */
#include "host/HostCallbacks.h"

#include "engine/interface/FillMutex.h"
#include "host/ImageHost.h"

#include <string>
#include <vector>

namespace
{

// The texts handed out; every entry but advance state runs on the GUI thread.
std::string fileNameText, cameraModelText, imagePathText, workingCopyText;

} // namespace

extern "C"
{
    void SelectImageCallback(int32_t index)
    {
        if (ImageHost* host = ImageHost::Current())
            host->SelectImage(index);
    }

    int32_t CallAdvanceStateCallback()
    {
        // The fill mutex is held for the whole state step, so the step never overlaps other code
        // that takes the same mutex.
        qor::thread::ScopedLock<qor::thread::Mutex> lock(FillMutex());
        // Reaches the host the safe way: a host destroyed meanwhile is not touched.
        return AdvanceStateProc();
    }

    void GetImageInfoCallback(const char** fileName, double* iso, const char** cameraModel, int32_t* width,
                              int32_t* height)
    {
        ImageHost* host = ImageHost::Current();
        if (host == nullptr)
            return;
        // The host fills the shared strings and the numbers directly. With no host, no output is
        // written, not even the text pointers.
        host->GetImageInfo(&fileNameText, iso, &cameraModelText, width, height);
        if (fileName != nullptr)
            *fileName = fileNameText.c_str();
        if (cameraModel != nullptr)
            *cameraModel = cameraModelText.c_str();
    }

    const char* GetImagePathCallback()
    {
        ImageHost* host = ImageHost::Current();
        // With no host the stored text is emptied, so the pointer returned points to an empty
        // string and is never null.
        imagePathText = host != nullptr ? host->GetImagePath() : std::string();
        return imagePathText.c_str();
    }

    const char* GetWorkingCopyPathCallback()
    {
        ImageHost* host = ImageHost::Current();
        workingCopyText = host != nullptr ? host->GetWorkingCopyPath() : std::string();
        return workingCopyText.c_str();
    }

    uint8_t* AcquireImageBufferCallback()
    {
        ImageHost* host = ImageHost::Current();
        // The buffer is acquired from the host's buffer. ReleaseImageBufferCallback is the
        // matching release.
        return host != nullptr ? host->Buffer().Acquire() : nullptr;
    }

    void ReleaseImageBufferCallback()
    {
        if (ImageHost* host = ImageHost::Current())
            host->ReleaseImageBuffer();
    }

    void AddImageCallback(const char* path)
    {
        if (ImageHost* host = ImageHost::Current(); host != nullptr && path != nullptr)
            host->AddImage(path);
    }

    bool AddImagesCallback(const char* const* paths, int32_t count)
    {
        ImageHost* host = ImageHost::Current();
        if (host == nullptr || paths == nullptr)
            return false;
        // Null entries are dropped, so the host may receive fewer paths than count. A count of
        // zero or less gives an empty list, which is still passed on.
        std::vector<std::string> list;
        for (int32_t i = 0; i < count; ++i)
            if (paths[i] != nullptr)
                list.emplace_back(paths[i]);
        return host->AddImages(list);
    }

    void RemoveImageCallback(int32_t index)
    {
        if (ImageHost* host = ImageHost::Current())
            host->RemoveImage(index);
    }

    void EnableImageLoadingCallback(bool enable)
    {
        if (ImageHost* host = ImageHost::Current())
            host->EnableImageLoading(enable);
    }

    bool GetLoadProgressCallback(double* progress)
    {
        ImageHost* host = ImageHost::Current();
        // False both when there is no host and when the host reports no progress.
        return host != nullptr && host->GetLoadProgress(progress);
    }

    void StopCurrentLoadCallback()
    {
        if (ImageHost* host = ImageHost::Current())
            host->StopCurrentLoad();
    }
}

HostCallbacks MakeHostCallbacks()
{
    // The initialisation is positional: the order here must follow the field order of
    // HostCallbacks.
    return {SelectImageCallback,        CallAdvanceStateCallback,   GetImageInfoCallback,
            GetImagePathCallback,       GetWorkingCopyPathCallback, AcquireImageBufferCallback,
            ReleaseImageBufferCallback, AddImageCallback,           AddImagesCallback,
            RemoveImageCallback,        EnableImageLoadingCallback, GetLoadProgressCallback,
            StopCurrentLoadCallback};
}
