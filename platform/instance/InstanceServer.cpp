#include "platform/instance/InstanceServer.h"

#include "platform/instance/HandOverClient.h"
#include "platform/instance/HandOverWire.h"
#include "platform/instance/InstanceFolder.h"
#include "platform/instance/OwnFile.h"
#include "platform/instance/WireStream.h"

#include <wx/app.h>
#include <wx/ipcbase.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace instance
{
namespace
{

using Clock = std::chrono::steady_clock;

// A second start pauses a little between its messages.
constexpr std::chrono::milliseconds kIdleTime{10'000 * kAnswerSlowdown};
// Second starts come one or two at a time; more at once are dropped rather than given threads.
constexpr std::size_t kMaxConnections = 8;
// Out of descriptors or memory, the pending connection stays readable: accepting it again at once
// would spin.
constexpr int kAcceptPauseMs = 100;

// What the connection threads and the GUI thread share; it outlives the server in the events
// still queued for the GUI thread.
struct Shared
{
    explicit Shared(AdmitHandOver admitting) : admit(std::move(admitting)) {}

    AdmitHandOver admit;
    std::mutex mutex;
    std::condition_variable answered;
    bool stopping = false;
};

struct Admission
{
    std::optional<HandOverAnswer> answer;
    bool abandoned = false;
};

// Asks the GUI thread about the path and waits for its answer.
HandOverAnswer Admit(const std::shared_ptr<Shared>& shared, const std::string& path)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app == nullptr)
        return HandOverAnswer::Refused;
    auto admission = std::make_shared<Admission>();
    app->CallAfter(
        [shared, admission, path]
        {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->stopping || admission->abandoned)
                    return;
            }
            // The callback runs unlocked: it may take time, and the server is only stopped from
            // this thread.
            const HandOverAnswer answer = shared->admit(path);
            std::lock_guard lock(shared->mutex);
            admission->answer = answer;
            shared->answered.notify_all();
        });
    std::unique_lock lock(shared->mutex);
    shared->answered.wait_for(lock, kAdmissionTime,
                              [&] { return admission->answer.has_value() || shared->stopping; });
    admission->abandoned = !admission->answer;
    // A path this closing instance never took is the next first instance's to open.
    if (!admission->answer && shared->stopping)
        return HandOverAnswer::Later;
    return admission->answer.value_or(HandOverAnswer::Refused);
}

// One connection of a second start, read on a thread of its own until it ends, lies or goes
// silent.
class Connection
{
public:
    Connection(int socket, int wake, std::shared_ptr<Shared> shared)
        : stream_(socket, wake), shared_(std::move(shared))
    {
    }

    void Run()
    {
        // A second start sends its connect as soon as it is connected: a peer that does not holds
        // a place a second start may be waiting for.
        while (auto message = stream_.Next(connected_ ? kIdleTime : kMessageTime, kMessageTime))
            if (!Handle(*message))
                return;
    }

private:
    bool Handle(const WireMessage& message)
    {
        if (!connected_)
        {
            connected_ = message.code == WireCode::Connect && message.name == kHandOverTopic;
            stream_.SendAcknowledgement(connected_ ? WireCode::Connect : WireCode::Fail);
            return connected_;
        }
        switch (message.code)
        {
        case WireCode::Execute:
            lastAnswer_ = HandOverAnswer::Refused;
            if (message.format == wxIPC_UTF8TEXT)
                if (auto path = HandOverPath(message.data.data(), message.data.size()))
                    lastAnswer_ = Admit(shared_, *path);
            return true;
        case WireCode::Request:
            if (message.name != kHandOverResultItem)
                return stream_.Send({WireCode::Fail, {}, 0, {}});
            return stream_.Send(
                {WireCode::RequestReply, {}, 0, std::string{AnswerCharacter(lastAnswer_), '\0'}});
        default:
            return false; // a disconnect, or a message no second start sends
        }
    }

    WireStream stream_;
    std::shared_ptr<Shared> shared_;
    bool connected_ = false;
    HandOverAnswer lastAnswer_ = HandOverAnswer::Refused;
};

struct ConnectionThread
{
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

} // namespace

// Accepts connections on a thread of its own and gives each a thread.
class InstanceServer::Listener
{
public:
    Listener(int listening, int wake, std::string socketPath, std::shared_ptr<Shared> shared)
        : listening_(listening), wake_(wake), socketPath_(std::move(socketPath)),
          identity_(IdentityOf(socketPath_)), shared_(std::move(shared)), thread_([this] { Accept(); })
    {
    }
    ~Listener()
    {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stopping = true;
        }
        shared_->answered.notify_all();
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
        thread_.join();
        close(listening_);
        close(wake_);
        RemoveIfStillOurs(socketPath_, identity_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    void Accept()
    {
        std::list<ConnectionThread> connections;
        for (;;)
        {
            pollfd waits[2] = {{listening_, POLLIN, 0}, {wake_, POLLIN, 0}};
            if (poll(waits, 2, -1) < 0 && errno != EINTR)
                break;
            if (waits[1].revents != 0)
                break;
            connections.remove_if(
                [](ConnectionThread& connection)
                {
                    if (!connection.done->load())
                        return false;
                    connection.thread.join();
                    return true;
                });
            const int accepted = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted < 0)
            {
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    poll(&waits[1], 1, kAcceptPauseMs);
                continue;
            }
            if (connections.size() >= kMaxConnections)
            {
                close(accepted);
                continue;
            }
            auto done = std::make_shared<std::atomic<bool>>(false);
            connections.push_back({std::thread(
                                       [accepted, done, wake = wake_, shared = shared_]
                                       {
                                           Connection(accepted, wake, shared).Run();
                                           done->store(true);
                                       }),
                                   done});
        }
        for (auto& connection : connections)
            connection.thread.join();
    }

    int listening_;
    int wake_;
    std::string socketPath_;
    FileIdentity identity_; // of the socket this listener bound
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

InstanceServer::InstanceServer(AdmitHandOver admit) : admit_(std::move(admit)) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Serve(const std::string& socketPath)
{
    if (!FitsSocketAddress(socketPath))
        return false;
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening < 0)
        return false;
    // Written once to stop: it then wakes every thread that waits on it.
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // The lock said no instance runs, so a socket file here is a dead instance's.
    std::remove(socketPath.c_str());
    if (wake < 0 || bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(socketPath.c_str(), 0600) != 0 || listen(listening, 16) != 0)
    {
        close(listening);
        if (wake >= 0)
            close(wake);
        return false;
    }
    listener_ = std::make_unique<Listener>(listening, wake, socketPath, std::make_shared<Shared>(admit_));
    return true;
}

} // namespace instance
