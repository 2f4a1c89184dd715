#pragma once

// The hand-over tests' world: a private home, the test server as a first instance, starts as
// processes of their own, and raw peers on the instance's socket.
#include "platform/instance/HandOverClient.h"
#include "platform/instance/tests/RawPeer.h"
#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace instance_testing
{
namespace fs = std::filesystem;

// Short pauses, but the program's own answer time: a sanitizer's slowdown under load is no fault.
inline const instance::HandOverTiming kQuick{6, 50, 1000 * instance::kAnswerSlowdown};

inline bool Answers(const std::string& socketPath)
{
    const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(socketPath);
    const bool answers = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return answers;
}

// Ends the process with the signal and waits for it; true when it ended.
inline bool Stop(ChildProcess& process, int signal = SIGTERM)
{
    if (!process.ExitCode())
        kill(process.Pid(), signal);
    return process.Wait(kPatience).has_value();
}

inline bool Ended(ChildProcess& process)
{
    return process.ExitCode().has_value();
}

inline std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Each test has its own home, configuration, state, runtime, temporary and instance folders.
class InstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.Ok());
        root_ = home_.Root();
        images_ = root_ / "images";
        fs::create_directory(images_);
        log_ = root_ / "taken.log";
    }

    std::string File(const std::string& name)
    {
        const fs::path path = images_ / name;
        std::ofstream(path) << "image";
        return path.string();
    }

    // The test server as the first instance; `answer` is "", "refuse" or "later".
    std::unique_ptr<ChildProcess>
    StartServer(const std::string& answer = "",
                const std::map<std::string, std::optional<std::string>>& environment = {})
    {
        std::vector<std::string> arguments{HANDOVER_TEST_SERVER, log_.string()};
        if (!answer.empty())
            arguments.push_back(answer);
        auto server = std::make_unique<ChildProcess>(arguments, root_ / "server.out", environment);
        EXPECT_TRUE(WaitUntil([&] { return Listens(SocketPath()) || Ended(*server); }))
            << ReadText(root_ / "server.out");
        return server;
    }

    static std::string LockName() { return "Lumora-" + wxGetUserId().utf8_string(); }
    // Where every start of the user meets, whatever its environment.
    fs::path SharedFolder() const { return root_ / "instance" / ("lumora-" + std::to_string(geteuid())); }
    // Where they meet when another user took the shared folder.
    fs::path OwnFolder() const
    {
        char host[256] = {};
        gethostname(host, sizeof host - 1);
        return root_ / "instance" / ".cache" / ("lumora-" + std::string(host));
    }
    fs::path Folder() const { return fs::exists(OwnFolder()) ? OwnFolder() : SharedFolder(); }
    std::string SocketPath() const { return (Folder() / (LockName() + ".socket")).string(); }
    std::string LockPath() const { return (Folder() / LockName()).string(); }

    std::vector<std::string> Taken() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    testing_support::PrivateHome home_;
    fs::path root_;
    fs::path images_;
    fs::path log_;
};

} // namespace instance_testing
