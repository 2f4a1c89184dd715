// The toolkit's complaints reach the terminal, never a box of its own, and the program goes on.
#include "app/ToolkitComplaints.h"
#include "platform/testing/PrivateHome.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/log.h>

namespace
{
// What the process writes to stderr meanwhile.
std::string StderrOf(const std::filesystem::path& file, const std::function<void()>& meanwhile)
{
    std::fflush(stderr);
    const int saved = dup(2);
    const int into = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(into, 2);
    close(into);
    meanwhile();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

TEST(ToolkitComplaintsTest, AFailedAssertionAndAnErrorAreWrittenToStderr)
{
    const testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    KeepToolkitComplaintsOutOfBoxes();
    const std::string said = StderrOf(home.Root() / "stderr.txt",
                                      []
                                      {
                                          wxFAIL_MSG("a check of the toolkit's");
                                          wxLogError("an error of the toolkit's");
                                          wxLog::FlushActive();
                                      });
    EXPECT_NE(said.find("toolkit assertion"), std::string::npos) << said;
    EXPECT_NE(said.find("a check of the toolkit's"), std::string::npos) << said;
    EXPECT_NE(said.find("an error of the toolkit's"), std::string::npos) << said;
}

// The toolkit deletes the log target at the end of its start and at its clean-up; an error after
// that makes no target of the toolkit's own, which would show it in a box: it is lost rather than
// put before a user who may be gone.
TEST(ToolkitComplaintsTest, AnErrorWithoutATargetMakesNoneOfTheToolkits)
{
    KeepToolkitComplaintsOutOfBoxes();
    delete wxLog::SetActiveTarget(nullptr);
    wxLogError("an error after the toolkit's clean-up");
    EXPECT_EQ(wxLog::GetActiveTarget(), nullptr);
}
} // namespace
