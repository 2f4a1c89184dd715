#include "widgets/tests/support/GuiTest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <dlfcn.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/rawbmp.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

namespace
{

// The private folder that stands in for the home and the temporary folder of the run.
class PrivateFolders
{
public:
    PrivateFolders()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/lumora-gui-test-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        root_ = pattern;
        Point("HOME", "home");
        Point("XDG_CONFIG_HOME", "config");
        Point("XDG_STATE_HOME", "state");
        Point("XDG_CACHE_HOME", "cache");
        Point("XDG_RUNTIME_DIR", "runtime");
        Point("TMPDIR", "tmp");
    }

    ~PrivateFolders()
    {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }

    bool Ok() const { return !root_.empty(); }

private:
    void Point(const char* variable, const char* name)
    {
        const std::filesystem::path folder = root_ / name;
        std::filesystem::create_directory(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        setenv(variable, folder.c_str(), 1);
    }

    std::filesystem::path root_;
};

bool toolkitUp = false;

// GTK opens its display once, when the toolkit starts, and the toolkit cannot start again after a
// failed try. An X server busy with parallel tests refuses a connection now and then, so the display
// is opened here, with retries, and handed to GDK as its default before the toolkit starts. GDK is
// reached through the symbols the toolkit's library brought in.
bool OpenDefaultDisplay()
{
    using Open = void* (*)(const char*);
    using GetManager = void* (*)();
    using SetDefault = void (*)(void*, void*);
    const auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "gdk_display_open"));
    const auto manager = reinterpret_cast<GetManager>(dlsym(RTLD_DEFAULT, "gdk_display_manager_get"));
    const auto setDefault =
        reinterpret_cast<SetDefault>(dlsym(RTLD_DEFAULT, "gdk_display_manager_set_default_display"));
    if (!open || !manager || !setDefault)
        return true; // let the toolkit try alone
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        if (void* display = open(nullptr))
        {
            setDefault(manager(), display);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The toolkit's own yield handles native events for as long as any is due, so a source that is
// always due (a short timer on a machine too loaded to keep up with it) would keep it, and the test
// process, from ever coming back. This handles what is due in a bounded number of rounds.
void HandleNativeEvents()
{
    using Iterate = int (*)(int);
    static const auto iterate = reinterpret_cast<Iterate>(dlsym(RTLD_DEFAULT, "gtk_main_iteration_do"));
    if (!iterate)
    {
        wxYield();
        return;
    }
    // Each round dispatches every source due at the highest priority: far more than a test's
    // windows ask for at once.
    constexpr int kRounds = 1000;
    for (int round = 0; round < kRounds && wxTheApp->EventsPending(); ++round)
        iterate(false);
}

// A process whose tests are over ends within this, even if the toolkit's clean-up or the exit
// waits for something that never comes; well below the CTest timeout, so it fails by its own message.
constexpr std::chrono::seconds kExitDeadline{60};

void EndIfStillRunningAfter(std::chrono::seconds deadline)
{
    std::thread(
        [deadline]
        {
            std::this_thread::sleep_for(deadline);
            std::fprintf(stderr, "the test process did not end within %d s of its last test\n",
                         static_cast<int>(deadline.count()));
            std::_Exit(1);
        })
        .detach();
}

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "toolkit assertion in " << function << ": " << condition << " " << message;
}

// Lives from the first GuiTest to the end of the test binary.
class GuiEnvironment : public ::testing::Environment
{
public:
    bool Start()
    {
        if (!folders_.Ok())
            return false;
        // GDK's shapes and our monitor profile come from X11; a session bus and settings daemon
        // are neither needed nor there.
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        delete wxLog::SetActiveTarget(new wxLogStderr);
        if (!OpenDefaultDisplay())
            return false;
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char name[] = "lumora-gui-test";
        static char* argv[] = {name, nullptr};
        if (!wxEntryStart(argc, argv))
            return false;
        // A log message must not open a modal box in the middle of a test.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        started_ = toolkitUp = true;
        wxSetAssertHandler(FailOnAssert);
        return true;
    }

    void TearDown() override
    {
        if (!started_)
            return;
        EndIfStillRunningAfter(kExitDeadline);
        RunPendingEvents();
        delete wxLog::SetActiveTarget(nullptr);
        wxEntryCleanup();
        started_ = toolkitUp = false;
    }

private:
    PrivateFolders folders_;
    bool started_ = false;
};

} // namespace

bool StartGuiTesting()
{
    static GuiEnvironment* environment = nullptr;
    static bool started = false;
    if (!environment)
    {
        environment = new GuiEnvironment;
        ::testing::AddGlobalTestEnvironment(environment); // gtest owns it and tears it down last
        started = environment->Start();
    }
    return started;
}

void GuiTest::SetUp()
{
    ASSERT_TRUE(StartGuiTesting()) << "the toolkit cannot start: no X display (run the test under xvfb-run)";
    frame = new wxFrame(nullptr, wxID_ANY, "test", wxPoint(40, 40), wxSize(640, 480));
    frame->Show();
    RunPendingEvents();
}

void GuiTest::TearDown()
{
    if (frame)
        frame->Destroy();
    frame = nullptr;
    RunPendingEvents();
}

void RunPendingEvents()
{
    if (!toolkitUp)
        return;
    wxTheApp->ProcessPendingEvents();
    HandleNativeEvents();
    // Idle processing deletes the windows destroyed meanwhile. A window that keeps asking for more
    // idle time must not hang the test.
    for (int round = 0; round < 100 && wxTheApp->ProcessIdle(); ++round)
    {
    }
    wxTheApp->ProcessPendingEvents();
}

bool RunPendingEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline)
{
    return WaitUntil(done, deadline, RunPendingEvents);
}

namespace
{

void SetModifiers(wxKeyboardState& state, int modifiers)
{
    state.SetControlDown(modifiers & wxMOD_CONTROL);
    state.SetShiftDown(modifiers & wxMOD_SHIFT);
    state.SetAltDown(modifiers & wxMOD_ALT);
    state.SetMetaDown(modifiers & wxMOD_META);
}

void Deliver(wxWindow* window, wxMouseEvent& event, const wxPoint& position, int modifiers)
{
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(position);
    SetModifiers(event, modifiers);
    window->GetEventHandler()->ProcessEvent(event);
}

} // namespace

void SendMouse(wxWindow* window, wxEventType type, const wxPoint& position, bool leftDown, int modifiers)
{
    wxMouseEvent event(type);
    event.SetLeftDown(leftDown || type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    Deliver(window, event, position, modifiers);
}

void SendWheel(wxWindow* window, const wxPoint& position, int rotation, int modifiers)
{
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_linesPerAction = 3;
    Deliver(window, event, position, modifiers);
}

bool SendKey(wxWindow* window, wxEventType type, int keyCode, int modifiers)
{
    wxKeyEvent event(type);
    event.m_keyCode = keyCode;
    if (keyCode >= 0 && keyCode < WXK_START)
        event.m_uniChar = keyCode;
    event.SetEventObject(window);
    event.SetId(window->GetId());
    SetModifiers(event, modifiers);
    return window->GetEventHandler()->ProcessEvent(event);
}

bool PressKeyOnServer(wxWindow* topLevel, int keyCode)
{
    auto* window = dynamic_cast<wxTopLevelWindow*>(topLevel);
    if (window == nullptr)
        return false;
    // Without a window manager, raising gives the window the X focus; the pointer goes over it too,
    // for a server that sends keys where the pointer is.
    window->Raise();
    wxUIActionSimulator input;
    input.MouseMove(window->GetScreenRect().GetTopLeft() + wxPoint(window->GetSize().x / 2, 10));
    if (!RunPendingEventsUntil([window] { return window->IsActive(); }))
        return false;
    return input.Char(keyCode);
}

wxImage PaintToImage(const wxSize& size, const std::function<void(wxDC&)>& paint, const wxColour& background)
{
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        paint(dc);
    }
    return bitmap.ConvertToImage();
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}

void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.x << " x " << size.y;
}

void PrintTo(const wxPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const wxRect& rect, std::ostream* out)
{
    *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "}";
}

wxBitmap SolidBitmap(const wxSize& size, const wxColour& colour)
{
    wxImage image(size);
    image.SetRGB(wxRect(size), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

Rgba BitmapPixel(const wxBitmap& bitmap, int x, int y)
{
    wxAlphaPixelData data(const_cast<wxBitmap&>(bitmap));
    if (!data)
    {
        ADD_FAILURE() << "no raw access to a 32-bit bitmap";
        return {};
    }
    wxAlphaPixelData::Iterator pixel(data);
    pixel.Offset(data, x, y);
    return {pixel.Red(), pixel.Green(), pixel.Blue(), pixel.Alpha()};
}

void PrintTo(const Rgba& pixel, std::ostream* out)
{
    *out << "(" << pixel.red << ", " << pixel.green << ", " << pixel.blue << ", alpha " << pixel.alpha << ")";
}
