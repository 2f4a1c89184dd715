#pragma once

// Test support: the toolkit's base started once per test binary, and a private home for each test.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/init.h>

namespace testing_support
{
// Starts the toolkit's non-GUI part for the whole binary: strings, configuration, sockets.
class ToolkitEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { toolkit_ = std::make_unique<wxInitializer>(); }
    void TearDown() override { toolkit_.reset(); }

private:
    std::unique_ptr<wxInitializer> toolkit_;
};

// HOME, XDG_CONFIG_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR and TMPDIR in a fresh folder, each owner
// only; removed with everything in it when the object goes. The single-instance folder of the
// program and of its child processes lies there too, in "instance", apart from other tests'.
class PrivateHome
{
public:
    PrivateHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root_ = pattern;
        for (auto [variable, name] : {std::pair{"HOME", "home"},
                                      {"XDG_CONFIG_HOME", "config"},
                                      {"XDG_STATE_HOME", "state"},
                                      {"XDG_RUNTIME_DIR", "runtime"},
                                      {"TMPDIR", "tmp"}})
        {
            std::filesystem::create_directory(root_ / name);
            std::filesystem::permissions(root_ / name, std::filesystem::perms::owner_all);
            setenv(variable, (root_ / name).c_str(), 1);
        }
        std::filesystem::create_directory(root_ / "instance");
        std::filesystem::permissions(root_ / "instance", std::filesystem::perms::owner_all);
        setenv("LUMORA_INSTANCE_ROOT", (root_ / "instance").c_str(), 1);
    }
    ~PrivateHome()
    {
        std::error_code ignored;
        setenv("TMPDIR", root_.parent_path().c_str(), 1);
        unsetenv("LUMORA_INSTANCE_ROOT");
        std::filesystem::remove_all(root_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    bool Ok() const { return !root_.empty(); }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};
} // namespace testing_support
