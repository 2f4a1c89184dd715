/*
 * Tests the filter worker thread and the manager that queues preview blocks onto it, using a fake
 * image, a recording filter and a completion sink that the test thread pumps. In the usual flow a
 * test enqueues blocks and calls Schedule, then calls WaitAndPump so that each completion is
 * handed back to the manager on the test thread. Assertions then check block states (queued, in
 * progress, ready), what the links were told, and which thread ran each step. Gates and the
 * filter's hold flag stop the worker in the middle of a job, so a test can act while the manager
 * is busy. Teardown order matters: links are released before their blocks are reset, filtered
 * blocks go before their sources, and a set goes before its manager.
 */
#include "engine/interface/FillMutex.h"
#include "preview/FullImageBufferSet.h"
#include "preview/tests/PreviewTestSupport.h"
#include "qor/tests/support/Gate.h"
#include "widgets/draw/ColourConverterSimple.h"

#include <thread>

namespace
{

// Registers the toolkit environment once for the whole test binary; Google Test takes ownership of
// the object, and the pointer exists only so the call runs during static initialisation.
const auto* environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Filter data whose destructor raises a flag, so a test can see that a completed job deleted data
// handed to the manager.
struct TrackedData : FilterData
{
    explicit TrackedData(std::atomic<bool>* deleted) : deleted_(deleted) {}
    ~TrackedData() override { *deleted_ = true; }
    std::atomic<bool>* deleted_;
};

// A 64 x 48 three-channel source whose destructor raises a flag, used to check that a completion
// deletes a source no one refers to any more.
struct TrackedSource : PreviewBufferPS
{
    TrackedSource(FakeImage& image, std::atomic<bool>* deleted)
        : PreviewBufferPS(wxRect(0, 0, 64, 48), 1, 0, 3, image.Record(), true), deleted_(deleted)
    {
    }
    ~TrackedSource() override { *deleted_ = true; }
    std::atomic<bool>* deleted_;
};

// Notes the thread that brought a block up from its working copy and the one that converted it
// for display.
struct ThreadRecordingConverter : ColourConverterSimple
{
    // Records the calling thread before delegating, so a test can check that the conversion for
    // display ran on the worker.
    void GreyToDisplay(const wxSize& size, int space, int bytes, int pixelStep, int rowStep, int channelStep,
                       const void* data, uint8_t* out) override
    {
        displayThread = std::this_thread::get_id();
        ColourConverterSimple::GreyToDisplay(size, space, bytes, pixelStep, rowStep, channelStep, data, out);
    }
    void RGBToGrey(const wxSize& size, int space, int copyBytes, int copyPixelStep, int copyRowStep,
                   int copyChannelStep, const void* copy, int greyBytes, int greyPixelStep, int greyRowStep,
                   int greyChannelStep, void* grey) override
    {
        greyThread = std::this_thread::get_id();
        ColourConverterSimple::RGBToGrey(size, space, copyBytes, copyPixelStep, copyRowStep, copyChannelStep,
                                         copy, greyBytes, greyPixelStep, greyRowStep, greyChannelStep, grey);
    }
    // Atomic because the worker writes these and the test thread reads them; a default-constructed
    // id means the step never ran.
    std::atomic<std::thread::id> displayThread, greyThread;
};

// Keeps the serials in the order the sink returned them, so a test can compare whole sequences.
std::vector<long> Serials(const std::vector<CompletionSink::Completion>& completions)
{
    std::vector<long> serials;
    for (const CompletionSink::Completion& completion : completions)
        serials.push_back(completion.serial);
    return serials;
}

class SchedulerTest : public ::testing::Test
{
protected:
    // Caller owns the result and must delete it before its source; every filtered block shares the
    // fixture's recording filter.
    PreviewBufferFiltered* MakeFiltered(PreviewBufferPS* source, FilterData* data = nullptr)
    {
        return new PreviewBufferFiltered(wxRect(0, 0, 64, 48), 1, 0, 3, wxRect(0, 0, 64, 48), source,
                                         &filter_, data, wxSize(64, 48));
    }

    // A 64 x 48 three-channel fake image shared as the record for every source in a test.
    FakeImage image_{64, 48, 3, 1};
    // Tests steer this filter through its request, hold and result fields and read back its runs
    // and threads.
    RecordingFilter filter_{wxSize(64, 48), 3};
    // Collects completions posted from the worker until the test thread pumps them.
    CompletionSink sink_;
};

} // namespace

TEST_F(SchedulerTest, WorkerComputesEachPostOnceAndStopWaitsForIt)
{
    FakeBlock block(wxRect(0, 0, 8, 8), 1, 1);
    Gate busy, stopping;
    {
        // Scoped so that its destructor, at the closing brace, is the stop under test.
        PreviewBufferFilterThread worker;
        worker.Post(7, &block, &sink_, 41);
        const auto done = sink_.WaitAndPump();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].buffer, &block);
        EXPECT_EQ(done[0].serial, 41);

        // Posts that come while the worker is busy are taken as one, the last.
        worker.Post(7, &block, &sink_, 42, [&busy] { busy.Pass(); });
        // Waits until the worker is inside job 42, so that posts 43 and 44 both arrive while it is
        // busy.
        ASSERT_TRUE(busy.WaitForArrival());
        worker.Post(7, &block, &sink_, 43);
        worker.Post(7, &block, &sink_, 44);
        busy.Open();
        std::vector<long> serials;
        // One pump may return only 42, so completions are gathered until two have come.
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                for (long serial : Serials(sink_.Pump()))
                    serials.push_back(serial);
                return serials.size() >= 2;
            }));
        EXPECT_EQ(serials, (std::vector<long>{42, 44}));
        // Three computations, for 41, 42 and 44; post 43 was replaced by 44 and never ran.
        EXPECT_EQ(block.computations, 3);

        // Held in its computation, which the stop must see to the end.
        worker.Post(7, &block, &sink_, 45, [&stopping] { stopping.Pass(); });
        ASSERT_TRUE(stopping.WaitForArrival());
        // The gate is opened just before the scope ends, so the destructor has to wait for job 45
        // to finish; the count of four below shows that it did.
        stopping.Open();
    }
    EXPECT_EQ(block.computations, 4);
    EXPECT_EQ(Serials(sink_.Pump()), (std::vector<long>{45}));
}

TEST_F(SchedulerTest, SourcesAreFilledOnTheWorkerAheadOfTheirFilteredBlocks)
{
    // The cast picks the constructor that takes a priority buffer, here none.
    FilterThreadManager manager(1009, &sink_, static_cast<PreviewBuffer*>(nullptr));
    auto* source = new PreviewBufferPS(wxRect(0, 0, 64, 48), 1, 0, 3, image_.Record(), true);
    std::unique_ptr<PreviewBufferFiltered> filtered(MakeFiltered(source));
    RecordingLink link, sourceLink;
    filtered->AddRef(&link);
    source->AddRef(&sourceLink);

    // Enqueue returns the wait estimate; with an empty queue it is 0.
    EXPECT_EQ(manager.Enqueue(filtered.get()), 0);
    manager.Schedule();
    // The source goes first; the filtered block waits at the head of the queue.
    EXPECT_TRUE(source->IsInProgress());
    EXPECT_TRUE(filtered->IsQueued());
    EXPECT_TRUE(manager.IsBusy());
    // This first completion is the source's; handling it starts the filtered block.
    EXPECT_EQ(sink_.WaitAndPump(&manager).size(), 1u);
    EXPECT_TRUE(source->IsReady());
    EXPECT_EQ(sourceLink.changes, (std::vector<BufferChange>{BufferChange::PixelsChanged}));
    EXPECT_FALSE(filtered->IsQueued());
    EXPECT_TRUE(filtered->IsInProgress());
    EXPECT_EQ(sink_.WaitAndPump(&manager).size(), 1u);
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_TRUE(filtered->IsReady());
    EXPECT_EQ(link.changes, (std::vector<BufferChange>{BufferChange::PixelsChanged}));

    // A source asked for alone goes to the worker as well.
    PreviewBufferPS alone(wxRect(0, 0, 32, 16), 1, 0, 3, image_.Record(), true);
    manager.Enqueue(&alone);
    manager.Schedule();
    EXPECT_TRUE(alone.IsInProgress());
    sink_.WaitAndPump(&manager);
    EXPECT_TRUE(alone.IsReady());
    // Two requests, one each from the two sources, and neither came from the test thread.
    ASSERT_EQ(image_.requestThreads.size(), 2u);
    for (const std::thread::id thread : image_.requestThreads)
        EXPECT_NE(thread, std::this_thread::get_id());

    source->Release(&sourceLink);
    filtered->Release(&link);
    filtered.reset();
    delete source;
}

// Costs: the priority block 2, block a 1, block b 5.
TEST_F(SchedulerTest, WaitEstimatesCountQueuedCostsAndPriorityRuns)
{
    FakeBlock priority(wxRect(0, 0, 8, 8), 1, 1, 2);
    priority.BeginCompute();
    FilterThreadManager manager(1009, &sink_, &priority);
    auto runPriority = [&](int times)
    {
        for (int i = 0; i < times; ++i)
        {
            priority.Invalidate(false);
            manager.Schedule();
            sink_.WaitAndPump(&manager);
        }
    };
    FakeBlock a(wxRect(0, 0, 8, 8), 1, 1, 1), b(wxRect(0, 0, 8, 8), 1, 1, 5);
    // Paused, so the enqueues below only queue and estimate, and nothing starts.
    manager.Pause();
    EXPECT_EQ(manager.Enqueue(&a), 1);
    EXPECT_EQ(manager.Enqueue(&b), 1 + 5);
    // A block already queued is not added twice; its estimate becomes the costs ahead of it, none,
    // plus its own 1.
    EXPECT_EQ(manager.Enqueue(&a), 0 + 1); // queued once; its own position counts
    EXPECT_EQ(manager.Enqueue(nullptr), 0);
    // ForgetBuffer returns true for a block that was still waiting in the queue.
    EXPECT_TRUE(manager.ForgetBuffer(&a));
    EXPECT_TRUE(manager.ForgetBuffer(&b));
    manager.SetRunning(true);

    runPriority(4);
    EXPECT_EQ(priority.computations, 4);
    manager.Pause();
    // After four priority runs a's estimate is 3*2+3+1 = 10, not just its cost of 1; after three
    // more it is 2*(3*2+3)+1 = 19.
    EXPECT_EQ(manager.Enqueue(&a), 3 * 2 + 3 + 1);
    manager.ForgetBuffer(&a);
    manager.SetRunning(true);
    runPriority(3);
    manager.Pause();
    EXPECT_EQ(manager.Enqueue(&a), 2 * (3 * 2 + 3) + 1);

    // The running block: its cost only, and it is queued to run again.
    manager.SetRunning(true);
    // Drains until a has been computed and the worker is idle, so the next step starts from an
    // empty queue.
    while (manager.IsBusy() || a.IsQueued())
        sink_.WaitAndPump(&manager);
    priority.Invalidate(false);
    manager.Enqueue(&a);
    manager.Schedule(); // the priority block first, on the worker
    EXPECT_TRUE(priority.IsInProgress());
    EXPECT_TRUE(a.IsQueued());
    // Enqueuing the priority block while it runs returns only its own cost of 2 and queues it
    // again.
    EXPECT_EQ(manager.Enqueue(&priority), 2);
    EXPECT_TRUE(priority.IsQueued());
    while (manager.IsBusy())
        sink_.WaitAndPump(&manager);
    // Nine runs: 4 + 3 from the loops, one started by Schedule, and one for the block queued again
    // while it ran.
    EXPECT_EQ(priority.computations, 9);
}

TEST_F(SchedulerTest, TheWholeImageResultIsPreparedAndFilteredOnTheWorkerAheadOfQueuedBlocks)
{
    auto set = std::make_unique<FullImageBufferSet>(image_.Record(), nullptr, &filter_, 8, nullptr, false);
    FilterThreadManager manager(1009, &sink_, set.get());
    // The set is told about its manager after both exist, since each takes the other.
    set->SetThreadManager(&manager);
    PreviewBufferFiltered* whole = set->GetFilteredBuffer();
    RecordingLink link;
    whole->AddRef(&link);
    auto* source = new PreviewBufferPS(wxRect(0, 0, 64, 48), 1, 0, 3, image_.Record(), true);
    source->BeginCompute();
    source->Compute();
    std::unique_ptr<PreviewBufferFiltered> block(MakeFiltered(source));

    // The filter asks for the set's own source.
    filter_.request = [](wxRect**, int*, int* count, bool*)
    {
        *count = 1;
        return 0;
    };
    // Cleared so the check below sees only the sources prepared by this run.
    filter_.preparedSources.clear();
    set->Invalidate();
    manager.Enqueue(block.get());
    manager.Schedule();
    // Not readable while the worker has it; the queued block waits behind it.
    EXPECT_FALSE(whole->IsReady());
    EXPECT_TRUE(block->IsQueued());
    // The whole-image block completes first even though the other block was enqueued.
    EXPECT_EQ(sink_.WaitAndPump(&manager).at(0).buffer, whole);
    // Both the filter and its preparation ran off the test thread.
    EXPECT_NE(filter_.lastThread.load(), std::this_thread::get_id());
    EXPECT_NE(filter_.prepareThread.load(), std::this_thread::get_id());
    EXPECT_EQ(filter_.preparedSources, (std::vector<PreviewBuffer*>{set->GetSourceBuffer()}));
    EXPECT_TRUE(whole->IsReady());
    EXPECT_EQ(link.changes, (std::vector<BufferChange>{BufferChange::PixelsChanged}));
    EXPECT_TRUE(block->IsInProgress());
    EXPECT_EQ(sink_.WaitAndPump(&manager).at(0).buffer, block.get());

    whole->Release(&link);
    block.reset();
    delete source;
    set.reset(); // before its manager
}

TEST_F(SchedulerTest, TheWorkerFinishesAGreyResultBeforeItsCompletion)
{
    FakeImage grey(64, 48, 1, 1);
    ThreadRecordingConverter converter;
    FilterThreadManager manager(1009, &sink_, static_cast<PreviewBuffer*>(nullptr));
    auto* source = new PreviewBufferPS(wxRect(0, 0, 64, 48), 1, 0, 1, grey.Record(), true);
    // The one-channel source is given a working mode of 3 and the recording converter, so a grey
    // result must be brought up from a working copy.
    source->SetWorkingMode(3, &converter);
    // With true, the fill runs at once on this thread, as the fill tests show by checking IsValid
    // right after.
    source->Invalidate(true);
    std::unique_ptr<PreviewBuffer> filtered(filter_.CreateFilteredBuffer(
        wxRect(0, 0, 64, 48), 1, 1, wxRect(0, 0, 64, 48), source, nullptr, &converter));
    ASSERT_TRUE(filtered->HasWorkingCopy());
    filtered->EnableRGBCache(&converter);
    RecordingLink link;
    filtered->AddRef(&link);

    manager.Enqueue(filtered.get());
    manager.Schedule();
    EXPECT_EQ(sink_.WaitAndPump(&manager).size(), 1u);
    // Both conversions ran, and both ran on the worker rather than on the test thread.
    for (const std::thread::id ran : {converter.greyThread.load(), converter.displayThread.load()})
    {
        EXPECT_NE(ran, std::thread::id());
        EXPECT_NE(ran, std::this_thread::get_id());
    }
    // Both are complete when the links hear of the block.
    EXPECT_EQ(link.changes, (std::vector<BufferChange>{BufferChange::PixelsChanged}));
    short values[4];
    ASSERT_TRUE(filtered->GetPixel(wxPoint(63, 47), values, false));
    // The expected value is the complement of the source sample, which is what the recording
    // filter gives here.
    EXPECT_EQ(values[0], short(uint8_t(~grey.Get(63, 47, 0))));
    void* rgb = nullptr;
    ASSERT_TRUE(filtered->GetRGBPointer(wxRect(63, 47, 1, 1), 1, &rgb, nullptr, nullptr, nullptr));
    // The cached RGB pixel's second channel equals the grey value, so the cache was filled from
    // the finished result.
    EXPECT_EQ(static_cast<uint8_t*>(rgb)[1], uint8_t(values[0]));

    filtered->Release(&link);
    filtered.reset();
    delete source;
}

TEST_F(SchedulerTest, BlocksInUseAreDeletedWhenTheirJobCompletes)
{
    std::atomic<bool> sourceDeleted{false}, dataDeleted{false};
    FilterThreadManager manager(1009, &sink_, static_cast<PreviewBuffer*>(nullptr));
    auto* source = new TrackedSource(image_, &sourceDeleted);
    source->Invalidate(true);
    auto* data = new TrackedData(&dataDeleted);
    PreviewBufferFiltered* filtered = MakeFiltered(source, data);
    RecordingLink link;
    filtered->AddRef(&link);

    // Hold keeps the filter inside its run, so the job is still in use while the test releases
    // everything.
    filter_.hold = true;
    manager.Enqueue(filtered);
    manager.Schedule();
    ASSERT_TRUE(WaitUntil([this] { return filter_.runs > 0; }));
    // ForgetBuffer returns false for the running block and for its source, since neither waits in
    // the queue.
    EXPECT_FALSE(manager.ForgetBuffer(filtered));
    EXPECT_FALSE(manager.ForgetBuffer(source));
    // The data is handed to the manager while the job still uses it.
    manager.SetDeferredData(data);
    // The last link goes while the job runs, so the completion is left to delete the block.
    filtered->Release(&link);
    filter_.hold = false;
    sink_.WaitAndPump(&manager);
    EXPECT_TRUE(sourceDeleted);
    EXPECT_TRUE(dataDeleted);
    // The link was released before the completion, so it heard nothing.
    EXPECT_TRUE(link.changes.empty());
    EXPECT_FALSE(manager.IsBusy());
}

TEST_F(SchedulerTest, StaleCompletionsAndFailedJobsChangeNothing)
{
    FilterThreadManager manager(1009, &sink_, static_cast<PreviewBuffer*>(nullptr));
    auto* source = new PreviewBufferPS(wxRect(0, 0, 64, 48), 1, 0, 3, image_.Record(), true);
    source->Invalidate(true);
    std::unique_ptr<PreviewBufferFiltered> first(MakeFiltered(source)), second(MakeFiltered(source));
    RecordingLink link;
    first->AddRef(&link);

    // A nonzero filter result makes the job fail.
    filter_.result = 5;
    manager.Enqueue(first.get());
    manager.Schedule();
    const auto failed = sink_.WaitAndPump(&manager);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(first->IsValid());
    EXPECT_FALSE(first->IsInProgress());
    // A failed job leaves the generation at 0 and tells the links nothing.
    EXPECT_EQ(first->GetGeneration(), 0);
    EXPECT_TRUE(link.changes.empty());
    EXPECT_FALSE(manager.IsBusy());

    // While the next job runs, a repeated completion of the last one is ignored.
    filter_.result = 0;
    filter_.hold = true;
    manager.Enqueue(second.get());
    manager.Schedule();
    // Replays the failed job's completion while the second job is running.
    manager.OnJobDone(failed[0].buffer, true, failed[0].serial);
    EXPECT_TRUE(manager.IsBusy());
    EXPECT_TRUE(second->IsInProgress());
    // So is one of the current block carrying an old serial, and it does not pause the manager.
    manager.OnJobDone(second.get(), false, failed[0].serial);
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_TRUE(second->IsInProgress());
    filter_.hold = false;

    // A completion handled with keepRunning false pauses; SetRunning starts what waits.
    manager.Enqueue(first.get());
    // Passing false as keepRunning pauses the manager after this completion, leaving first queued.
    sink_.WaitAndPump(&manager, false);
    EXPECT_TRUE(second->IsReady());
    EXPECT_FALSE(manager.IsRunning());
    EXPECT_FALSE(manager.IsBusy());
    EXPECT_TRUE(first->IsQueued());
    manager.SetRunning(true);
    // SetRunning(true) starts the waiting block at once, with no Schedule call.
    EXPECT_TRUE(manager.IsBusy());
    sink_.WaitAndPump(&manager);
    EXPECT_TRUE(first->IsReady());
    EXPECT_EQ(link.changes, (std::vector<BufferChange>{BufferChange::PixelsChanged}));

    first->Release(&link);
    first.reset();
    second.reset();
    delete source;
}

TEST_F(SchedulerTest, DestructionWaitsForTheComputationInProgress)
{
    auto* source = new PreviewBufferPS(wxRect(0, 0, 64, 48), 1, 0, 3, image_.Record(), true);
    source->Invalidate(true);
    std::unique_ptr<PreviewBufferFiltered> filtered(MakeFiltered(source));
    auto manager = std::make_unique<FilterThreadManager>(1009, &sink_, static_cast<PreviewBuffer*>(nullptr));
    filter_.hold = true;
    manager->Enqueue(filtered.get());
    manager->Schedule();
    ASSERT_TRUE(WaitUntil([this] { return filter_.runs > 0; }));
    // Whichever comes first, the release or the destruction, the block is computed once the
    // destruction returns.
    bool computedWhenDestroyed = false;
    // The manager is destroyed on another thread while the filter is held, so this thread can
    // release the hold while the destructor waits for the job.
    std::thread destroyer(
        [&]
        {
            manager.reset();
            computedWhenDestroyed = filtered->IsValid();
        });
    filter_.hold = false;
    destroyer.join();
    EXPECT_TRUE(computedWhenDestroyed);
    // The completion posted during destruction is drained with no manager left to handle it.
    sink_.Pump();
    filtered.reset();
    delete source;
}

TEST_F(SchedulerTest, FillFindingTheRecordBusyLeavesItsBlockInvalid)
{
    PreviewBufferPS block(wxRect(0, 0, 64, 48), 1, 0, 3, image_.Record(), true);
    Gate release;
    // Holds the fill mutex until the gate opens, so Compute on the test thread finds it busy.
    std::thread holder(
        [&release]
        {
            FillMutex().lock();
            release.Pass();
            FillMutex().unlock();
        });
    ASSERT_TRUE(release.WaitForArrival());
    block.BeginCompute();
    // Compute gives up at once, making no request to the image.
    EXPECT_FALSE(block.Compute());
    EXPECT_FALSE(block.IsValid());
    EXPECT_TRUE(image_.requests.empty());
    release.Open();
    holder.join();
    // Once the mutex is free, the same block fills.
    EXPECT_TRUE(block.Compute());
}

TEST_F(SchedulerTest, BufferSetDestroyedWhileItsSecondBlockRunsLeavesItToTheManager)
{
    FilterThreadManager manager(1009, &sink_, static_cast<PreviewBuffer*>(nullptr));
    // The set is built with the manager and with true as its last argument; the filter has not run
    // by the next check.
    auto set = std::make_unique<FullImageBufferSet>(image_.Record(), nullptr, &filter_, 8, &manager, true);
    manager.SetBufferSet(set.get());
    EXPECT_EQ(filter_.runs, 0); // nothing is filtered before the preparation
    manager.Schedule();
    // The first Schedule runs the set's preparation and one filter run.
    sink_.WaitAndPump(&manager);
    EXPECT_EQ(filter_.runs, 1);
    PreviewBufferFiltered* second = set->GetSecondFilteredBuffer();
    RecordingLink link;
    second->AddRef(&link);

    filter_.hold = true;
    // Invalidated and enqueued so that the second block runs again and is held inside the filter.
    second->Invalidate(false);
    manager.Enqueue(second);
    manager.Schedule();
    ASSERT_TRUE(WaitUntil([this] { return filter_.runs == 2; }));
    // The set is detached from the manager before it is destroyed.
    manager.SetBufferSet(nullptr);
    set.reset();
    // Destroying the set tells the second block's link that it is going away, even though its job
    // is still running.
    EXPECT_EQ(link.changes, (std::vector<BufferChange>{BufferChange::GoingAway}));
    EXPECT_TRUE(manager.IsBusy());
    filter_.hold = false;
    // The completion deletes the second block, the source and the data (the sanitizers check).
    sink_.WaitAndPump(&manager);
    EXPECT_FALSE(manager.IsBusy());
}
