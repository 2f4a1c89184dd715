// The program as the user meets it: LumoraMain starts on two 24-megapixel JPEGs in a private home,
// and from its running event loop the benchmarks drive the main window it built (preview,
// navigator, loupe, column and panels): launch to the first fitted, filtered paint; a point added;
// a 50-step drag of the point's brightness slider at fit and at 100 %, each step waited for; the
// switch to 100 %; Next and Previous; last the Save, beside libjpeg-turbo's own decode and encode of
// the same file. "Paint done" is the end of the main preview's last paint once the worker is idle
// and no paint came for a while after. The GUI stall is the longest a ping posted to the GUI thread
// waited for its answer. The benchmarks run in this order once each; never run by the tests:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/app/app_window_bench
//
// Each starts from the zoom, point and photo it needs, so any of them runs alone
// (--benchmark_filter). Counters are milliseconds or seconds as named; save_over_floor and
// *_over_decoded are ratios measured in the same run, the figures to compare across loads.
// The figures it measured, and their history, are in the commit messages.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/tests/AppTestHome.h"
#include "app/tests/MainPreview.h"
#include "bench/app/GuiStallWatch.h"
#include "bench/app/PaintProbe.h"
#include "bench/app/ThreadCpuTime.h"
#include "bench/app/WriterProgressWatch.h"
#include "bench/support/CodecFloor.h"
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "widgets/controls/Slider.h"
#include "widgets/tests/support/GuiTest.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr uint32_t kWidth = 6000, kHeight = 4000;
constexpr double kDecodedBytes = double(kWidth) * kHeight * 3;
constexpr int kDragSteps = 50;
// No paint for this long once the worker is idle: the view stands.
constexpr auto kQuiet = std::chrono::milliseconds(120);
constexpr auto kDeadline = std::chrono::seconds(60);
constexpr auto kRest = std::chrono::seconds(2);

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// VmRSS or VmHWM of this process, in bytes.
double ResidentBytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
    {
        double kilobytes = 0;
        if (word == key && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(4096, '\n');
    }
    return 0;
}

std::string WritePhoto(const std::filesystem::path& folder, const std::string& name, uint32_t shift)
{
    imaging::testing::JpegFixture fixture;
    fixture.width = kWidth;
    fixture.height = kHeight;
    fixture.pixels.resize(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < fixture.pixels.size(); ++i)
        fixture.pixels[i] =
            uint8_t(imaging::testing::SmoothSample(uint32_t(i / 3 % kWidth), uint32_t(i / 3 / kWidth),
                                                   uint32_t(i % 3 + shift) % 3, 255, kWidth, kHeight));
    const std::string path = (folder / name).string();
    imaging::testing::WriteJpeg(path, fixture);
    return path;
}

// The running program, shared by the benchmarks in their order.
struct Session
{
    Clock::time_point launched;
    std::string firstPhoto;
    RIRHostDialog* window = nullptr;
    Preview* preview = nullptr;
    std::unique_ptr<PaintProbe> paints;
    std::unique_ptr<GuiStallWatch> stalls;
    double windowShownS = 0, launchS = 0;
    bool closed = false;

    static void Pump()
    {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            loop->DispatchTimeout(1);
        wxTheApp->ProcessPendingEvents();
    }

    bool Ready() const
    {
        return preview->Viewport().HasImage() && !TestView(window).GetImageRun().IsLoadInProgress() &&
               !TestView(window).IsWorkerBusy();
    }

    // Handles events until the view stands; the end of the last paint after `since`, or none.
    std::optional<Clock::time_point> Settle(Clock::time_point since)
    {
        const Clock::time_point deadline = Clock::now() + kDeadline;
        long count = paints->Count();
        Clock::time_point quietSince = Clock::now();
        while (Clock::now() < deadline)
        {
            Pump();
            if (paints->Count() != count || !Ready())
            {
                count = paints->Count();
                quietSince = Clock::now();
            }
            else if (Clock::now() - quietSince >= kQuiet)
                break;
        }
        if (paints->LastEnd() <= since)
            return std::nullopt;
        return paints->LastEnd();
    }

    // Handles events until the first paint that starts while `shows` holds.
    std::optional<Clock::time_point> FirstPaint(const std::function<bool()>& shows)
    {
        paints->AwaitShowing(shows);
        const Clock::time_point deadline = Clock::now() + kDeadline;
        while (!paints->Shown() && Clock::now() < deadline)
            Pump();
        return paints->Shown();
    }

    void Command(wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
};

Session* session = nullptr;

void Fail(benchmark::State& state, const char* what)
{
    state.SkipWithError(what);
    for (auto _ : state)
    {
    }
}

// The user looks before acting: a couple of seconds, in which the view goes to rest.
void Rest()
{
    for (const Clock::time_point rested = Clock::now() + kRest; Clock::now() < rested;)
        Session::Pump();
}

void BM_LaunchToFirstFilteredPaint(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(session->launchS);
    int num = 0, den = 0;
    session->preview->GetZoom(&num, &den);
    state.counters["window_shown_s"] = session->windowShownS;
    state.counters["first_filtered_paint_s"] = session->launchS;
    state.counters["zoom"] = double(num) / den;
}

// Time from a command to its first paint and to the paint that ends its work.
void TimeCommand(
    benchmark::State& state, const std::function<void()>& command,
    const std::function<bool()>& shows = [] { return true; })
{
    for (auto _ : state)
    {
        session->stalls->Reset();
        const Clock::time_point start = Clock::now();
        const double cpu = ThreadCpuMs();
        command();
        const double commandCpu = ThreadCpuMs() - cpu;
        const auto first = session->FirstPaint(shows);
        const auto done = session->Settle(start);
        if (!first || !done)
        {
            state.SkipWithError("no paint followed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(*done - start).count());
        state.counters["first_paint_ms"] = Ms(*first - start);
        state.counters["filtered_paint_ms"] = Ms(*done - start);
        state.counters["longest_gui_stall_ms"] = session->stalls->LongestMs();
        state.counters["command_gui_cpu_ms"] = commandCpu;
    }
}

bool AtOneToOne()
{
    int num = 0, den = 0;
    session->preview->GetZoom(&num, &den);
    return num == den;
}

// Each benchmark sets up the view it starts from, so that any of them runs alone.
void StartAtZoom(bool oneToOne)
{
    if (AtOneToOne() == oneToOne)
        return;
    session->Command(wxEVT_MENU, oneToOne ? RIRHostDialogId::Zoom100 : RIRHostDialogId::ZoomFit);
    session->Settle(Clock::now());
}

void AddPoint()
{
    TestView(session->window)
        .Points()
        ->Placement()
        .AddControlPointAt(TestView(session->window).GetFilterEntry(), {3000, 2000});
}

void BM_AddPoint(benchmark::State& state)
{
    StartAtZoom(false);
    TimeCommand(state, AddPoint);
}

void BM_SwitchTo100(benchmark::State& state)
{
    StartAtZoom(false);
    TimeCommand(
        state, [] { session->Command(wxEVT_MENU, RIRHostDialogId::Zoom100); }, AtOneToOne);
}

void BM_SwitchToFit(benchmark::State& state)
{
    StartAtZoom(true);
    TimeCommand(state, [] { session->Command(wxEVT_MENU, RIRHostDialogId::ZoomFit); });
}

// The first paint of the photo stepped to, and the one that ends its work.
void StepTo(benchmark::State& state, int id, int index)
{
    TimeCommand(
        state, [id] { session->Command(wxEVT_BUTTON, id); },
        [index]
        {
            return TestView(session->window).GetImageRun().GetCurrentIndex() == index &&
                   session->preview->Viewport().HasImage() &&
                   !TestView(session->window).GetImageRun().IsLoadInProgress();
        });
}

void BM_Next(benchmark::State& state)
{
    StepTo(state, RIRHostDialogId::Next, 1);
}

void BM_Previous(benchmark::State& state)
{
    if (TestView(session->window).GetImageRun().GetCurrentIndex() == 0)
    {
        session->Command(wxEVT_BUTTON, RIRHostDialogId::Next);
        session->Settle(Clock::now());
    }
    StepTo(state, RIRHostDialogId::Previous, 0);
}

wxPoint TrackPoint(const Slider& slider, double fraction)
{
    const wxRect track = slider.GetSliderLayout().track;
    return {track.x + static_cast<int>(fraction * track.width), track.y + track.height / 2};
}

// The selected point's brightness dragged over 50 steps, each waited for until its paint is done.
void SliderDrag(benchmark::State& state, bool oneToOne)
{
    StartAtZoom(oneToOne);
    if (TestView(session->window)
            .Points()
            ->GetSelectedControlPoints(TestView(session->window).GetFilterEntry())
            .empty())
    {
        AddPoint();
        session->Settle(Clock::now());
    }
    Slider* slider =
        TestView(session->window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(0, false);
    if (slider == nullptr)
        return Fail(state, "no brightness slider");
    std::vector<double> steps;
    for (auto _ : state)
    {
        session->stalls->Reset();
        SendMouse(slider, wxEVT_LEFT_DOWN, TrackPoint(*slider, 0.5), true);
        session->Settle(Clock::now());
        Rest();
        session->stalls->Reset();
        for (int i = 1; i <= kDragSteps; ++i)
        {
            const Clock::time_point start = Clock::now();
            SendMouse(slider, wxEVT_MOTION, TrackPoint(*slider, 0.5 + 0.4 * i / kDragSteps), true);
            const auto done = session->Settle(start);
            if (!done)
            {
                state.SkipWithError("a step had no paint");
                break;
            }
            steps.push_back(Ms(*done - start));
            if (i == 1)
                state.counters["first_step_ms"] = steps.back();
        }
        SendMouse(slider, wxEVT_LEFT_UP, TrackPoint(*slider, 0.9));
        session->Settle(Clock::now());
        if (steps.empty())
            return;
        std::sort(steps.begin(), steps.end());
        state.SetIterationTime(steps[steps.size() * 95 / 100] / 1000);
    }
    if (steps.empty())
        return;
    state.counters["p95_step_ms"] = steps[steps.size() * 95 / 100];
    state.counters["median_step_ms"] = steps[steps.size() / 2];
    state.counters["max_step_ms"] = steps.back();
    state.counters["longest_gui_stall_ms"] = session->stalls->LongestMs();
    state.counters["longest_gui_stall_cpu_ms"] = session->stalls->LongestCpuMs();
}

// Save with one point beside the codec's own decode and encode of the same file, and the process's
// peak resident memory against the decoded image. The window closes after it: this runs last.
void BM_SaveAgainstCodecFloor(benchmark::State& state)
{
    const double floor = DecodeEncodeSeconds(session->firstPhoto);
    if (floor < 0)
        return Fail(state, "cannot decode the photo");
    // Run alone, it places the point itself: an image left as it was is not written.
    if (TestView(session->window)
            .Points()
            ->GetControlPoints(TestView(session->window).GetFilterEntry())
            .empty())
    {
        AddPoint();
        session->Settle(Clock::now());
    }
    session->paints.reset();
    session->window->Bind(wxEVT_DESTROY,
                          [](wxWindowDestroyEvent& event)
                          {
                              if (event.GetEventObject() == session->window)
                                  session->closed = true;
                              event.Skip();
                          });
    const auto written = std::filesystem::last_write_time(session->firstPhoto);
    Rest();
    for (auto _ : state)
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = ResidentBytes("VmRSS:");
        session->stalls->Reset();
        WriterProgressWatch progress;
        const Clock::time_point start = Clock::now();
        session->Command(wxEVT_BUTTON, RIRHostDialogId::OK);
        const Clock::time_point deadline = start + kDeadline;
        while (!session->closed && Clock::now() < deadline)
        {
            Session::Pump();
            progress.Look();
        }
        const Clock::time_point closed = Clock::now();
        const double seconds = std::chrono::duration<double>(closed - start).count();
        // The window's teardown after its destroy event counts as part of the Save.
        while (!session->stalls->AnsweredSince(closed) && Clock::now() < deadline)
            Session::Pump();
        if (!session->closed || std::filesystem::last_write_time(session->firstPhoto) == written)
        {
            state.SkipWithError("the photo was not written");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["save_s"] = seconds;
        state.counters["codec_floor_s"] = floor;
        state.counters["save_over_floor"] = seconds / floor;
        state.counters["peak_over_decoded"] = ResidentBytes("VmHWM:") / kDecodedBytes;
        state.counters["growth_over_decoded"] = (ResidentBytes("VmHWM:") - before) / kDecodedBytes;
        state.counters["resident_at_ok_over_decoded"] = before / kDecodedBytes;
        state.counters["longest_gui_stall_ms"] = session->stalls->LongestMs();
        if (progress.FirstMove())
            state.counters["progress_first_move_s"] =
                std::chrono::duration<double>(*progress.FirstMove() - start).count();
        state.counters["progress_moves"] = progress.Moves();
    }
}

void Register()
{
    const auto once = [](benchmark::internal::Benchmark* b)
    { b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond); };
    once(benchmark::RegisterBenchmark("BM_LaunchToFirstFilteredPaint", BM_LaunchToFirstFilteredPaint));
    once(benchmark::RegisterBenchmark("BM_AddPoint", BM_AddPoint));
    once(
        benchmark::RegisterBenchmark("BM_SliderDrag/fit", [](benchmark::State& s) { SliderDrag(s, false); }));
    once(benchmark::RegisterBenchmark("BM_SwitchTo100", BM_SwitchTo100));
    once(benchmark::RegisterBenchmark("BM_SliderDrag/100", [](benchmark::State& s) { SliderDrag(s, true); }));
    once(benchmark::RegisterBenchmark("BM_SwitchToFit", BM_SwitchToFit));
    once(benchmark::RegisterBenchmark("BM_Next", BM_Next));
    once(benchmark::RegisterBenchmark("BM_Previous", BM_Previous));
    once(benchmark::RegisterBenchmark("BM_SaveAgainstCodecFloor", BM_SaveAgainstCodecFloor));
}

// From the program's event loop: waits for the first filtered paint, then runs the benchmarks.
void RunInProgram(Session& s)
{
    s.window = static_cast<LumoraApp&>(*wxTheApp).MainWindow();
    s.preview = s.window != nullptr ? MainPreview(s.window) : nullptr;
    if (s.preview == nullptr)
        return;
    s.paints = std::make_unique<PaintProbe>(s.preview);
    s.stalls = std::make_unique<GuiStallWatch>();
    s.FirstPaint([] { return true; });
    s.windowShownS = std::chrono::duration<double>(s.paints->LastEnd() - s.launched).count();
    if (const auto done = s.Settle(s.launched))
        s.launchS = std::chrono::duration<double>(*done - s.launched).count();
    benchmark::RunSpecifiedBenchmarks();
    s.paints.reset();
    s.stalls.reset();
    if (!s.closed)
        s.window->Close(true);
}
} // namespace

int main(int argc, char** argv)
{
    // The first photo alone, for measuring a peer viewer on the same file (eog_launch.sh).
    if (argc == 3 && std::string(argv[1]) == "--write-photo")
    {
        const std::filesystem::path path(argv[2]);
        std::filesystem::create_directories(path.parent_path());
        WritePhoto(path.parent_path(), path.filename().string(), 0);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    AppTestHome home;
    if (!home.Ok())
        return 1;
    Session s;
    session = &s;
    s.firstPhoto = WritePhoto(home.Root() / "photos", "first.jpg", 0);
    const std::string second = WritePhoto(home.Root() / "photos", "second.jpg", 1);
    Register();
    std::string program = "lumora";
    char* lumoraArgv[] = {program.data(), s.firstPhoto.data(), const_cast<char*>(second.c_str()), nullptr};
    s.launched = Clock::now();
    LumoraMain(3, lumoraArgv, [&] { RunInProgram(s); });
    benchmark::Shutdown();
    return 0;
}
