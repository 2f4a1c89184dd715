#include "platform/instance/HandOverClient.h"

#include "platform/instance/HandOverMessage.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/WakeWait.h"
#include "platform/instance/WireStream.h"

#include <wx/ipcbase.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace instance
{
namespace
{

// Ends the process when the running instance leaves a call unanswered for too long, and says once
// that it waits when an answer is slow.
class AnswerWatchdog
{
public:
    AnswerWatchdog(const std::vector<std::string>& pending, const ProcessStop& stop)
        : pending_(pending), stop_(stop), thread_([this] { Watch(); })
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

    // Until disarmed: the note after `note`, the end after `limit`.
    void Arm(std::chrono::milliseconds limit,
             std::chrono::milliseconds note = std::chrono::milliseconds::max())
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        deadline_ = now + limit;
        noteAt_ = note < limit ? now + note : deadline_;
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
        // ThreadSanitizer makes a thread's signal context at its first blocking call, and a signal
        // handled while it does so is lost: that call comes while the stops are still held back.
        StopCame();
        // The one thread that takes the stop's signals while the hand-over runs: a stop is pending
        // until its handler has run here, never taken and not yet heard.
        pthread_sigmask(SIG_UNBLOCK, &stop_.signals, nullptr);
        std::unique_lock lock(mutex_);
        while (!done_)
        {
            if (!armed_)
            {
                wake_.wait(lock);
                continue;
            }
            const bool noting = !noted_ && noteAt_ < deadline_;
            wake_.wait_until(lock, noting ? noteAt_ : deadline_);
            if (!armed_ || done_)
                continue;
            // The hand-over ends as soon as it sees the stop: it is told of nothing more.
            if (StopCame())
            {
                armed_ = false;
                continue;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline_)
                Expire();
            if (noting && now >= noteAt_)
                Note();
        }
    }
    // A stop that came by the answer's deadline wins: this thread alone takes the stop's signals,
    // and their handler runs here before this thread goes on, so a stop that came has been heard.
    bool StopCame() const { return WaitForWake(stop_.wake, {}); }
    void Note()
    {
        noted_ = true;
        const std::string message = "lumora: the running instance is busy; waiting for its answer\n";
        [[maybe_unused]] auto written = write(STDERR_FILENO, message.data(), message.size());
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

    std::vector<std::string> pending_;
    ProcessStop stop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::steady_clock::time_point noteAt_;
    bool armed_ = false;
    bool noted_ = false;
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

// Holds the signals back in the calling thread for its life.
class SignalsHeldBack
{
public:
    explicit SignalsHeldBack(const sigset_t& signals) { pthread_sigmask(SIG_BLOCK, &signals, &before_); }
    ~SignalsHeldBack() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t before_;
};

HandOverResult StoppedBeforeConnected()
{
    HandOverResult stopped;
    stopped.stopped = true;
    return stopped;
}

} // namespace

sigset_t HandledSignals(const sigset_t& signals)
{
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    sigset_t handled;
    sigemptyset(&handled);
    for (int signal = 1; signal < NSIG; ++signal)
    {
        struct sigaction action
        {
        };
        if (sigismember(&signals, signal) == 1 && sigismember(&blocked, signal) == 0 &&
            sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN &&
            action.sa_handler != SIG_DFL)
            sigaddset(&handled, signal);
    }
    return handled;
}

HandOverResult HandOver(const std::string& socketPath, const std::vector<std::string>& paths,
                        const HandOverTiming& timing, const ProcessStop& stop)
{
    const int stopWake = stop.wake;
    std::vector<std::string> absolute;
    for (const auto& path : paths)
        absolute.push_back(Absolute(path));
    // The watchdog starts with them held back too, and takes them itself.
    const SignalsHeldBack held(stop.signals);
    AnswerWatchdog watchdog(absolute, stop);
    const auto stopped = [stopWake] { return WaitForWake(stopWake, {}); };

    if (!FitsSocketAddress(socketPath))
        return {absolute, {}};
    // The watchdog ends a wait for an answer first; the stream's own times only end waits the
    // watchdog does not watch.
    const std::chrono::milliseconds answerTime(timing.answerMs);
    const std::chrono::milliseconds verdictTime(timing.verdictMs);
    std::unique_ptr<WireStream> stream;
    // An instance with every connection taken drops a new one at once; it has room again once
    // those that say nothing have reached their time.
    const auto roomUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(timing.roomMs);
    bool dropped = false;
    for (int attempt = 0;
         !stream && (attempt < timing.attempts || (dropped && std::chrono::steady_clock::now() < roomUntil));
         ++attempt)
    {
        watchdog.Arm(answerTime);
        dropped = false;
        if (const auto connection = WireStream::ConnectTo(
                socketPath, std::chrono::steady_clock::now() + 2 * answerTime, stopWake))
        {
            stream = std::make_unique<WireStream>(*connection, stopWake);
            const auto acknowledged = stream->Send({WireCode::Connect, kHandOverTopic, 0, {}})
                                          ? stream->NextAcknowledgement(2 * answerTime)
                                          : std::nullopt;
            dropped = !acknowledged;
            if (acknowledged != WireCode::Connect)
                stream.reset();
        }
        watchdog.Disarm();
        // A stop cuts the connect or the wait for its acknowledgement short, which would read as an
        // instance that is not there or dropped the connection.
        if (stopped() || (!stream && WaitForWake(stopWake, std::chrono::milliseconds(timing.pauseMs))))
            return StoppedBeforeConnected();
    }
    if (!stream)
    {
        HandOverResult unreached{absolute, {}};
        unreached.full = dropped;
        return unreached;
    }

    HandOverResult result;
    result.reached = true;
    bool connected = true;
    for (std::size_t i = 0; i < absolute.size(); ++i)
    {
        // Looked at before each path: none is sent once the stop came.
        result.stopped = stopped();
        if (result.stopped)
            break;
        // The instance drops the connection on a message it would refuse to read whole.
        if (!HandOverPath(absolute[i].c_str(), absolute[i].size() + 1))
        {
            result.refused.push_back(absolute[i]);
            continue;
        }
        std::optional<WireMessage> reply;
        // The instance answers once its window has decided, which a busy window may put off.
        watchdog.Arm(verdictTime, answerTime);
        if (connected && stream->Send({WireCode::Execute, {}, wxIPC_UTF8TEXT, absolute[i] + '\0'}) &&
            stream->Send({WireCode::Request, kHandOverResultItem, wxIPC_TEXT, {}}))
            reply = stream->Next(verdictTime + answerTime, verdictTime + answerTime);
        watchdog.Disarm();
        // A stop cuts the wait short, which would read as an instance that is closing.
        result.stopped = !reply && stopped();
        if (result.stopped)
            break;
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
