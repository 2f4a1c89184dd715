#pragma once

// The hand-over tests' world: a private home, the test server as a first instance, starts as
// processes of their own, and raw peers on the instance's socket.
#include "platform/instance/HandOverClient.h"
#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace instance_testing
{
namespace fs = std::filesystem;

inline const instance::HandOverTiming kQuick{6, 50, 1000};

inline sockaddr_un Address(const std::string& socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    return address;
}

inline bool Answers(const std::string& socketPath)
{
    const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = Address(socketPath);
    const bool answers = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return answers;
}

// A process of its own, its output and error going to one file; killed when still running at the end.
class Process
{
public:
    // `environment` changes the test's own: a value sets the variable, none unsets it.
    Process(std::vector<std::string> arguments, const fs::path& output,
            const std::map<std::string, std::optional<std::string>>& environment = {})
    {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text = *entry;
            variables[text.substr(0, text.find('='))] = text;
        }
        for (const auto& [name, value] : environment)
            if (value)
                variables[name] = name + "=" + *value;
            else
                variables.erase(name);
        std::vector<std::string> texts;
        for (auto& [name, text] : variables)
            texts.push_back(text);
        std::vector<char*> envp;
        for (auto& text : texts)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Process() { Stop(SIGKILL); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return pid_; }

    // The exit code once ended within the time (128 + the signal when killed).
    std::optional<int> Wait(std::chrono::milliseconds time = kPatience,
                            const std::function<void()>& meanwhile = {})
    {
        WaitUntil([this] { return Ended(); }, time, meanwhile);
        return exitCode_;
    }
    void Stop(int signal = SIGTERM)
    {
        if (pid_ > 0 && !Ended())
        {
            kill(pid_, signal);
            Wait();
        }
    }
    bool Ended()
    {
        int status = 0;
        if (!exitCode_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_)
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitCode_ || pid_ <= 0;
    }

private:
    pid_t pid_ = 0;
    std::optional<int> exitCode_;
};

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
    std::unique_ptr<Process>
    StartServer(const std::string& answer = "",
                const std::map<std::string, std::optional<std::string>>& environment = {})
    {
        std::vector<std::string> arguments{HANDOVER_TEST_SERVER, log_.string()};
        if (!answer.empty())
            arguments.push_back(answer);
        auto server = std::make_unique<Process>(arguments, root_ / "server.out", environment);
        EXPECT_TRUE(WaitUntil([&] { return Answers(SocketPath()) || server->Ended(); }))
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
