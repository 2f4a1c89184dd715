#include "platform/instance/HandOverClient.h"

#include "platform/instance/HandOverMessage.h"
#include "platform/instance/InstanceFolder.h"
#include "qor/thread/ThreadUtils.h"

#include <wx/ipc.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace instance
{
namespace
{

// Ends the process when the running instance leaves a call unanswered for too long.
class AnswerWatchdog
{
public:
    AnswerWatchdog(std::chrono::milliseconds limit, const std::vector<std::string>& pending)
        : limit_(limit), pending_(pending), thread_([this] { Watch(); })
    {
    }
    ~AnswerWatchdog()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void Arm()
    {
        std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + limit_;
        armed_ = true;
        wake_.notify_one();
    }
    void Disarm()
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    void Taken(std::size_t index)
    {
        std::lock_guard lock(mutex_);
        pending_[index].clear();
    }

private:
    void Watch()
    {
        std::unique_lock lock(mutex_);
        while (!done_)
        {
            if (!armed_)
            {
                wake_.wait(lock);
                continue;
            }
            if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ && !done_ &&
                std::chrono::steady_clock::now() >= deadline_)
                Expire();
        }
    }
    [[noreturn]] void Expire()
    {
        std::string message = "lumora: the running instance does not answer; not handed over:\n";
        for (const auto& path : pending_)
            if (!path.empty())
                message += "  " + path + "\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, message.data(), message.size());
        _exit(1);
    }

    std::chrono::milliseconds limit_;
    std::vector<std::string> pending_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool done_ = false;
    std::thread thread_;
};

// Byte for byte: a name that is not UTF-8 opens as it is.
std::string Absolute(const std::string& path)
{
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

} // namespace

HandOverResult HandOver(const std::string& socketPath, const std::vector<std::string>& paths,
                        const HandOverTiming& timing)
{
    std::vector<std::string> absolute;
    for (const auto& path : paths)
        absolute.push_back(Absolute(path));
    AnswerWatchdog watchdog(std::chrono::milliseconds(timing.answerMs), absolute);

    if (!FitsSocketAddress(socketPath))
        return {absolute, {}};
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection;
    for (int attempt = 0; attempt < timing.attempts && !connection; ++attempt)
    {
        watchdog.Arm();
        connection.reset(client.MakeConnection("localhost", wxString::FromUTF8(socketPath), kHandOverTopic));
        watchdog.Disarm();
        qor::thread::sleepMs(timing.pauseMs);
    }
    if (!connection)
        return {absolute, {}};

    HandOverResult result;
    for (std::size_t i = 0; i < absolute.size(); ++i)
    {
        watchdog.Arm();
        HandOverAnswer answer = HandOverAnswer::Refused;
        // The instance drops the connection on a message it would refuse to read whole.
        if (HandOverPath(absolute[i].c_str(), absolute[i].size() + 1) &&
            connection->Execute(absolute[i].c_str(), absolute[i].size() + 1, wxIPC_UTF8TEXT))
        {
            size_t size = 0;
            const void* reply = connection->Request(kHandOverResultItem, &size);
            answer = AnswerFromReply(reply, size);
        }
        watchdog.Disarm();
        if (answer == HandOverAnswer::Taken)
            watchdog.Taken(i);
        else
            (answer == HandOverAnswer::Later ? result.later : result.refused).push_back(absolute[i]);
    }
    connection->Disconnect();
    return result;
}

} // namespace instance
