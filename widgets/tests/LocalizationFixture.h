#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Leaves no process-wide text table behind.
class LocalizationTest : public testing::Test
{
protected:
    void TearDown() override;
};

// A private folder for test files, removed with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // Writes the bytes to a file under the folder, making the folders on the way.
    std::filesystem::path Write(const std::string& relativePath, const std::string& bytes) const;

private:
    std::filesystem::path root_;
};

// While it lives, the process formats numbers with a decimal comma, as a user's locale may: a
// locale of that one category is compiled into a temporary folder (with glibc's localedef) and
// selected. Active() is false where that cannot be done; the "C" numbers come back at the end.
class CommaDecimalLocale
{
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool Active() const { return active_; }

private:
    TemporaryFolder folder_;
    bool active_ = false;
};
