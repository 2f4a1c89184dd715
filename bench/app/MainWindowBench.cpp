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
//
// Measured on the shared 8-vCPU AMD EPYC build machine, never idle (load average written beside
// each figure; 8 would be every processor busy). All of it in one run at a load of 19:
//   launch: window shown 1.45 s, first fitted filtered paint 3.59 s (see below for today's);
//   add a point: first paint 40 ms, filtered paint 85 ms;
//   drag at fit: p95 110 ms, median 69 ms; at 100 %: p95 207 ms, median 130 ms; longest GUI stall
//   87 and 187 ms;
//   switch to 100 %: first paint 229 ms, filtered 767 ms; back to fit 116 / 302 ms;
//   Next: first paint of the new photo 0.47 s, filtered 1.10 s; Previous 1.33 / 2.12 s;
//   Save with one point: 5.27 s = 8.7 x the codec floor (0.61 s); process peak 6.0 x the decoded
//   image, of which 1.8 x grew during the Save; longest GUI stall 649 ms (the codec floor's, below).
// Where a step's time went (the worker's jobs logged in a measurement build, load 15): a slider
// step at fit ran ten jobs one after the other on the one filter worker: the whole-image result
// (750 x 500, 16 to 22 ms), the loupe's four full-resolution 512 x 512 blocks (11 to 17 ms each),
// then the preview's own four blocks (22 to 30 ms together, what PreviewRefreshBench measures),
// then the second whole-image buffer (12 to 21 ms). The loupe was queued ahead of the preview;
// the GUI thread itself was busy a few ms per step (tile conversion, paint, idle events).
// With the preview queued first, A/B alternating runs of the two builds at a load of 17 to 21:
// drag at fit p95 236 to 295 -> 129 to 180 ms, median 129 to 149 -> 68 to 86 ms; at 100 % p95 315
// and 379 -> 195 and 200 ms, median 170 and 175 -> 133 ms; add a point, filtered paint 171 to 196
// -> 68 to 98 ms.
// The Save with the rows streamed to the encoder (see bench/host/WriterMemoryBench.cpp for where a
// write's time goes), load 14 to 20 with two sanitizer builds beside it: 13.5 s = 11.5 x the floor
// (1.17 s); before, at a load of 11 to 16: 6.7 and 7.2 s = 8.2 to 8.3 x. Process peak 5.48 x the
// decoded image (5.53 to 5.54 before), of which 1.48 x grew during the Save (1.54): the writer's
// strips lie in the shared buffer, whose pages the window's own decode had touched already, so the
// growth is the image decoded again into a block of the host's own (1 x, the writer holding the
// shared buffer) and the engine's memory for a tile. The writer's thread works alone for 1.1 to
// 1.5 s at the start of an image (decode and the filter's preparation), the pool idle.
// The Save's GUI stall of 0.35 to 1.2 s was this benchmark's own: a ping posted while the codec
// floor was measured on the GUI thread, answered after the OK. Counted from the OK through the
// window's teardown, eight runs at loads 14 to 19: 21 to 84 ms. The longest events are the main
// window's two whole repaints as the writer's dialog disables it and as the end enables it (20 to
// 64 ms); the rest (timestamps in a measurement build): OK handler 2 to 8 ms, dialog built and
// shown 5 to 8 ms, each step's report under 1 ms, its end 6 to 10 ms, teardown 5 to 21 ms. The
// bar first moves on screen 0.66 to 1.38 s after the OK (the image's start), then with each tile.
// The Save's memory, from /proc/self/smaps sampled in a measurement build (load 15 to 20): before
// the Save 274 MB = 3.8 x the decoded image (72 MB): shared libraries 87 MB (libLLVM 43 MB of it,
// loaded by the toolkit's GL probe at display open, Xvfb's software GL), the shared image buffer
// 72 MB, the main heap 44 MB (the tiles' bitmaps and images about 33 MB), the preview worker's arena
// 30 MB (its buffers 17 MB, the engine's memory of its last calls 13 MB), X shared memory 6 MB.
// What grew: the image decoded again into a block of the host's own 72 MB, and the engine's memory
// for a tile on the writer's thread 47 MB. With the shown image read from the shared buffer (two
// rows of tiles of output of the writer's own, 34 MB) and the preview's engine memory given back to
// the system at the writer's start: peak 4.74 and 4.80 x, of which 0.75 and 0.81 x grew (5.49 to
// 5.56 and 1.49 to 1.55 before, same load). Short of 3 x: the libraries, the buffer, the main heap
// and the worker's arena alone are 3.2 x. The Save's time at loads 16 to 31 (4.5 to 8.9 x the
// floor, before and after alike) is the load's noise; see bench/host/WriterMemoryBench.cpp.
// With the preview's source fills on the worker and the shared image buffer faulted in while the
// window is built (same machine, loads 18 to 33, so ranges over two to six runs):
//   switch to 100 %: first paint 196 to 600 ms, filtered 526 to 1335 ms, longest GUI stall 116 to
//   463 ms (before, at loads 12 and 19: 242 and 263 ms, 503 and 640 ms, 183 and 203 ms). No fill
//   runs on the GUI thread any more (the navigator's whole image at scale 25 took 144 ms there);
//   what stays is the zoom command's rebuild, 193 of its 203 ms in the first renders of the six new
//   tiles (30 to 63 ms each, their display images and bitmaps freshly allocated, then drawn from
//   the coarse whole-image set).
// Where a launch went (a measurement build, loads 15 to 20, the GUI thread sampled with perf):
//   toolkit start 0.33 to 0.59 s, 0.35 to 0.45 s of it GTK loading the software GL driver (Mesa's
//   swrast and LLVM) as it opened the display, for visuals the program never draws on; with GL
//   switched off for the start 0.08 to 0.13 s;
//   start-up before the window 0.11 s (the single-instance check 0.02 to 0.1 s, admission,
//   buffer, configuration, localisation and filters 10 ms);
//   window construction 0.38 to 0.51 s: the frame 0.11 s, the button row 0.18 to 0.28 s (mostly
//   the first font: fontconfig and Pango), the preview area 0.09 to 0.12 s, the rest 10 ms;
//   Show 25 ms, then 0.23 to 0.36 s to the first paint of the preview (the panels' first paints);
//   the load thread started at the first activation, 1.0 to 1.1 s after launch, and decoded at its
//   lowest priority in 0.43 to 0.52 s; then on the GUI thread the whole-image set 0.07 to 0.13 s
//   (its 1/8 source) and the preview's and navigator's first tiles 0.33 to 0.44 s (their bitmaps
//   cleared and drawn); on the worker the whole-image preparation 0.09 to 0.19 s and result 0.1 to
//   0.2 s, then the preview's blocks.
// Now the first image is decoded from the start of OnInit, beside the window's construction
// (lowest priority still), and the toolkit starts without GL. Seven alternating runs of the two
// builds at loads 5 to 7: window shown 0.62 to 0.89 s, median 0.77 (before 0.74 to 1.12, median
// 0.98); first fitted filtered paint 0.84 to 1.15 s, median 1.04 (before 1.00 to 1.37, median
// 1.22). Seven at loads 11 to 18: shown 1.36 to 2.33 s (before 1.65 to 4.64), filtered 2.74 to
// 4.80 s (before 3.75 to 5.74); there the decode at the lowest priority (0.5 to 1.5 s) still ends
// after the first paint, where libjpeg-turbo alone decodes this file in 0.10 s. What follows the
// window's first paint is now the longer part: the whole-image set and the preview's first tiles
// on the GUI thread, then the whole-image result on the worker.
// From outside both processes (bench/app/eog_launch.sh, same Xvfb, exec included, "shown" when a
// row of the window has the photo's colours), alternately: at loads 7 to 9, eog 2.18 to 2.60 s,
// lumora 1.37 to 1.88 s; at loads 13 to 20 (five runs each) eog 5.3 to 9.3 s, lumora 2.2 to 7.6 s.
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
#include "bench/app/WriterProgressWatch.h"
#include "bench/support/CodecFloor.h"
#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/RIRHostDialogIds.h"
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
        return preview->Viewport().HasImage() && !window->GetImageRun().IsLoadInProgress() &&
               !window->IsWorkerBusy();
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
        command();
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
    session->window->Points()->AddControlPointAt(session->window->GetFilterEntry(), {3000, 2000});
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
            return session->window->GetImageRun().GetCurrentIndex() == index &&
                   session->preview->Viewport().HasImage() &&
                   !session->window->GetImageRun().IsLoadInProgress();
        });
}

void BM_Next(benchmark::State& state)
{
    StepTo(state, RIRHostDialogId::Next, 1);
}

void BM_Previous(benchmark::State& state)
{
    if (session->window->GetImageRun().GetCurrentIndex() == 0)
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
    if (session->window->Points()->GetSelectedControlPoints(session->window->GetFilterEntry()).empty())
    {
        AddPoint();
        session->Settle(Clock::now());
    }
    Slider* slider = session->window->GetControlPointArea()->GetDetailsDisplay()->GetSlider(0, false);
    if (slider == nullptr)
        return Fail(state, "no brightness slider");
    std::vector<double> steps;
    for (auto _ : state)
    {
        session->stalls->Reset();
        SendMouse(slider, wxEVT_LEFT_DOWN, TrackPoint(*slider, 0.5), true);
        session->Settle(Clock::now());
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
}

// Save with one point beside the codec's own decode and encode of the same file, and the process's
// peak resident memory against the decoded image. The window closes after it: this runs last.
void BM_SaveAgainstCodecFloor(benchmark::State& state)
{
    const double floor = DecodeEncodeSeconds(session->firstPhoto);
    if (floor < 0)
        return Fail(state, "cannot decode the photo");
    session->paints.reset();
    session->window->Bind(wxEVT_DESTROY,
                          [](wxWindowDestroyEvent& event)
                          {
                              if (event.GetEventObject() == session->window)
                                  session->closed = true;
                              event.Skip();
                          });
    const auto written = std::filesystem::last_write_time(session->firstPhoto);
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
