#pragma once

#include <functional>
#include <memory>

#include <wx/event.h>

#include "host/FilterRegistry.h"
#include "host/RIRFilterObject.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/JobCompletion.h"
#include "preview/tests/PreviewTestSupport.h"

// The owner of a thread manager in the preview's benchmarks: gives every completion back to it,
// as the main window does.
class CompletionOwner : public wxEvtHandler
{
public:
    explicit CompletionOwner(int id) { Bind(wxEVT_COMMAND_ENTER, &CompletionOwner::OnCompleted, this, id); }
    FilterThreadManager* manager = nullptr;

private:
    void OnCompleted(wxCommandEvent& event)
    {
        if (PreviewBuffer* buffer = CompletedBuffer(event))
            manager->OnJobDone(buffer, true, CompletedJobSerial(event));
    }
};

// The engine behind the preview's benchmarks: a 24-megapixel 8-bit image, the store with the
// points `fillStore` puts there, the engine's filter object, the whole-image set and its thread
// manager. Declared before the windows that use it, so it outlives them.
struct EngineScene
{
    static constexpr int kWidth = 6000, kHeight = 4000;

    explicit EngineScene(const std::function<void(DynamicParametersHostRIR&)>& fillStore)
    {
        fillStore(store);
        registry.LoadFilters("", true);
        filter = registry.GetFilterObject("qor::Pinx");
        filter->SetImageSize(wxSize(kWidth, kHeight));
        filter->SetImageRect(wxRect(0, 0, kWidth, kHeight));
        filter->SetHostImageMode(3);
        set = std::make_unique<FullImageBufferSet>(image.Record(), nullptr, filter, 8, nullptr, true);
        manager = std::make_unique<FilterThreadManager>(1009, &owner, set.get());
        owner.manager = manager.get();
        set->SetThreadManager(manager.get());
        set->PrepareFilter();
    }

    FakeImage image{kWidth, kHeight, 3, 1};
    DynamicParametersHostRIR store;
    FilterRegistry registry{image.Record(), &store, {kWidth, kHeight}, {0, 0, kWidth, kHeight}, 3};
    RIRFilterObject* filter = nullptr;
    std::unique_ptr<FullImageBufferSet> set;
    CompletionOwner owner{1009};
    // Last, so the manager and its worker end before the set they fill.
    std::unique_ptr<FilterThreadManager> manager;
};
