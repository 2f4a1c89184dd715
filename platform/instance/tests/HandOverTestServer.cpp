// A first instance for the hand-over tests: takes the instance lock, serves the socket and
// appends the path of every readable file handed to it to the log file named by its first
// argument. Its second argument answers every readable path otherwise: "refuse" refuses it,
// "later" leaves it to the sender, as a running instance does while it writes its images; "held"
// takes it once it has kept its verdict back well past the time a start waits for an answer, as a
// window behind a modal dialog does. Once idle after a path, the event that asked about it deleted,
// it says "settled" on its output.
#include "platform/instance/HandOverClient.h"
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/SingleInstance.h"

#include <wx/app.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

class HandOverTestServer : public wxAppConsole
{
public:
    bool OnInit() override
    {
        if (argc < 2)
            return false;
        const std::string log = argv[1].utf8_string();
        instance::HandOverAnswer answer = instance::HandOverAnswer::Taken;
        std::chrono::milliseconds held{0};
        if (argc > 2 && argv[2] == "held")
            held = std::chrono::milliseconds(instance::HandOverTiming{}.answerMs) + std::chrono::seconds(2);
        if (argc > 2 && argv[2] == "refuse")
            answer = instance::HandOverAnswer::Refused;
        if (argc > 2 && argv[2] == "later")
            answer = instance::HandOverAnswer::Later;
        instance_ = std::make_unique<instance::SingleInstance>();
        if (!instance_->IsUsable() || !instance_->IsFirst())
            return false;
        Bind(wxEVT_IDLE, &HandOverTestServer::OnIdle, this);
        return instance_->Serve(
            [this, log, answer, held](const std::string& path)
            {
                asked_ = true;
                wxWakeUpIdle();
                if (!instance::IsReadableRegularFile(path))
                    return instance::HandOverAnswer::Refused;
                std::this_thread::sleep_for(held);
                std::ofstream(log, std::ios::app) << path << '\n';
                return answer;
            });
    }
    int OnExit() override
    {
        instance_.reset();
        return 0;
    }

private:
    // Idle comes only after the asking event has been handled and deleted: a test may then take
    // every descriptor without this process needing one for what is left of the hand-over.
    void OnIdle(wxIdleEvent& event)
    {
        event.Skip();
        if (!asked_)
            return;
        asked_ = false;
        const char settled[] = "settled\n";
        [[maybe_unused]] const auto written = write(STDOUT_FILENO, settled, sizeof settled - 1);
    }

    std::unique_ptr<instance::SingleInstance> instance_;
    bool asked_ = false; // on the GUI thread only
};

wxIMPLEMENT_APP_CONSOLE(HandOverTestServer);
