#pragma once

// An open image, a parameter store with one control point and the engine's filter, ready for the
// full-resolution writer.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/interface/PinxHandle.h"
#include "host/FilterRegistry.h"
#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "host/WriterRun.h"
#include "host/tests/HostTestFiles.h"
#include "params/DynamicParametersHostRIR.h"

class WriterTest : public HostTest
{
protected:
    // Admits the images, makes the first current and decodes it through the record.
    void Open(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
        ASSERT_TRUE(host.Buffer().Allocate());
        callbacks.enableImageLoading(true);
        callbacks.selectImage(0);
        const qorSize size = GetRecordImageSize(host.Record());
        SetRecordInRect(host.Record(), {0, 0, size.width, size.height});
        callbacks.callAdvanceState();
        store.SetString("SelectedFilter", "qor::Pinx");
        registry =
            std::make_unique<FilterRegistry>(host.Record(), &store, qorSize{0, 0}, qorRect{0, 0, 0, 0}, 3);
        ASSERT_EQ(registry->LoadFilters("", true), 0);
    }

    // One control point with brightness up, stored as the settings of the image given, or of
    // every open image.
    void SetBrightPoint(int32_t x, int32_t y, std::optional<size_t> only = std::nullopt)
    {
        store.SetInt("qor::Pinx.HandleCount", 1);
        const PinxHandle point{1, 1, x, y, 8.0f, 0, 0, 90.0f, 0, 0, 0, 0, 0, 0, 0};
        store.SetHandle("qor::Pinx.Handle[0]", point);
        for (size_t i = 0; i < host.Images().size(); ++i)
            if (!only || *only == i)
                store.Serialize("qor::Pinx", &host.Images()[i]->settingsBlock);
    }

    std::unique_ptr<WriterRun> MakeRun()
    {
        return std::make_unique<WriterRun>(&callbacks, host.ImageCount(), host.Record(), registry.get(),
                                           &store, &host.Images());
    }

    // Puts a copy of the file in place of the image's working copy, as another file: the pixels
    // the shared buffer holds are then no longer known to be the working copy's.
    void ReplaceWorkingCopy(size_t image, const std::string& file)
    {
        const std::string workingCopy = host.Images()[image]->workingCopyPath;
        std::filesystem::copy_file(file, workingCopy + ".new");
        std::filesystem::rename(workingCopy + ".new", workingCopy);
    }

    // Steps until the run waits or ends; what it came to.
    static WriterRun::Next RunToStop(WriterRun& run, WriterRun::Next next)
    {
        while (next == WriterRun::Next::Step)
            next = run.Step();
        return next;
    }

    ImageHost host{&factory_};
    HostCallbacks callbacks = MakeHostCallbacks();
    DynamicParametersHostRIR store;
    std::unique_ptr<FilterRegistry> registry;
};
