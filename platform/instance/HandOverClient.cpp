#include "platform/instance/HandOverClient.h"

#include "platform/instance/HandOverMessage.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/WireStream.h"
#include "qor/thread/ThreadUtils.h"

#include <wx/ipcbase.h>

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
    // The watchdog ends a wait for an answer first; the stream's own times only end waits the
    // watchdog does not watch.
    const std::chrono::milliseconds answerTime(2 * timing.answerMs);
    std::unique_ptr<WireStream> stream;
    for (int attempt = 0; attempt < timing.attempts && !stream; ++attempt)
    {
        watchdog.Arm();
        if (const auto connection = WireStream::ConnectTo(socketPath))
        {
            stream = std::make_unique<WireStream>(*connection);
            const auto acknowledged = stream->Send({WireCode::Connect, kHandOverTopic, 0, {}})
                                          ? stream->NextAcknowledgement(answerTime)
                                          : std::nullopt;
            if (acknowledged != WireCode::Connect)
                stream.reset();
        }
        watchdog.Disarm();
        if (!stream)
            qor::thread::sleepMs(timing.pauseMs);
    }
    if (!stream)
        return {absolute, {}};

    HandOverResult result;
    result.reached = true;
    bool connected = true;
    for (std::size_t i = 0; i < absolute.size(); ++i)
    {
        // The instance drops the connection on a message it would refuse to read whole.
        if (!HandOverPath(absolute[i].c_str(), absolute[i].size() + 1))
        {
            result.refused.push_back(absolute[i]);
            continue;
        }
        std::optional<WireMessage> reply;
        watchdog.Arm();
        if (connected && stream->Send({WireCode::Execute, {}, wxIPC_UTF8TEXT, absolute[i] + '\0'}) &&
            stream->Send({WireCode::Request, kHandOverResultItem, wxIPC_TEXT, {}}))
            reply = stream->Next(answerTime, answerTime);
        watchdog.Disarm();
        // A connection lost before the answer is most likely an instance that is closing: the
        // path is asked for again, of it or of the next first instance.
        connected = reply.has_value();
        const HandOverAnswer answer = !reply ? HandOverAnswer::Later
                                      : reply->code == WireCode::RequestReply
                                          ? AnswerFromReply(reply->data.data(), reply->data.size())
                                          : HandOverAnswer::Refused;
        if (answer == HandOverAnswer::Taken)
            watchdog.Taken(i);
        else
            (answer == HandOverAnswer::Later ? result.later : result.refused).push_back(absolute[i]);
    }
    stream->Send({WireCode::Disconnect, {}, 0, {}});
    return result;
}

} // namespace instance
