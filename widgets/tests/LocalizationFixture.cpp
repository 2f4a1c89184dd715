/*
 * Supports the localization tests with a fixture teardown that destroys the shared table, a folder
 * made unique by mkdtemp and removed with its contents, and a locale whose numbers use a decimal
 * comma. CommaDecimalLocale writes a numeric locale source into its own folder, compiles it with
 * localedef, points LOCPATH at the folder and selects the result for LC_NUMERIC. Its destructor
 * puts the "C" numbers back and drops LOCPATH.
 */
#include "LocalizationFixture.h"

#include "widgets/loc/Localize.h"

#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

void LocalizationTest::TearDown()
{
    DestroyLocalization();
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-loc-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the string's own buffer is passed
    // and then kept as the root.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // Errors go into the code instead of being thrown, so a folder already gone does not make the
    // destructor throw.
    std::filesystem::remove_all(root_, ignored);
}

namespace
{
// Runs a program found through PATH and waits for it; true means it started and ended normally,
// whatever its exit code.
bool Run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    return posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status);
}
} // namespace

CommaDecimalLocale::CommaDecimalLocale()
{
    const std::filesystem::path source =
        folder_.Write("comma.src", "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\n"
                                   "grouping 3;3\nEND LC_NUMERIC\n");
    // localedef reports the categories the source leaves out; -c writes the locale all the same.
    Run({"localedef", "--quiet", "-c", "-i", source.string(), "-f", "UTF-8",
         (folder_.path() / "comma").string()});
    // The constructor judges success by what setlocale and snprintf give, not by what Run returns.
    setenv("LOCPATH", folder_.path().c_str(), 1);
    char number[8];
    // Under a decimal comma 0.5 prints as the three characters "0,5"; anything else leaves active_
    // false.
    active_ = std::setlocale(LC_NUMERIC, "comma") != nullptr &&
              std::snprintf(number, sizeof number, "%.1f", 0.5) == 3 && number[1] == ',';
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

std::filesystem::path TemporaryFolder::Write(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is closed before the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}
