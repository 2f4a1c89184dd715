/*
 * Checks which paths CommandLine yields from two views of one start: the argv as the program got
 * it, and the copy GTK leaves after taking its own options and perhaps the first "--". Each case
 * is run through both and compared with the expected paths.
 */
#include "app/CommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// Takes given by value so that its strings can supply the non-const char* pointers argv needs.
// Those strings live until Paths has returned. The kept arguments are converted from UTF-8 into a
// wxArrayString.
std::vector<std::string> PathsOf(std::vector<std::string> given, const std::vector<std::string>& keptByGtk)
{
    std::vector<char*> argv;
    for (std::string& argument : given)
        argv.push_back(argument.data());
    const CommandLine commandLine(static_cast<int>(argv.size()), argv.data());
    wxArrayString kept;
    for (const std::string& argument : keptByGtk)
        kept.Add(wxString::FromUTF8(argument));
    return commandLine.Paths(kept);
}

// GTK takes the first "--" out of its copy only when no argument after it begins with "-", and takes
// its own options: each line as GTK leaves it.
TEST(CommandLineTest, TheFirstEndOfOptionsIsNeverAPathWhetherGtkTookItOrNot)
{
    using Arguments = std::vector<std::string>;
    // Each case holds the full argv, GTK's copy of it, and the expected paths. For example,
    // {"lumora", "--", "-x.jpg"} keeps its "--" in GTK's copy, yet only "-x.jpg" comes out as a
    // path.
    const struct
    {
        const char* what;
        Arguments given;
        Arguments kept;
        Arguments paths;
    } cases[] = {
        {"plain paths", {"lumora", "a.jpg", "b.jpg"}, {"lumora", "a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}},
        {"taken by GTK", {"lumora", "--", "a.jpg"}, {"lumora", "a.jpg"}, {"a.jpg"}},
        {"kept before a dash", {"lumora", "--", "-x.jpg"}, {"lumora", "--", "-x.jpg"}, {"-x.jpg"}},
        {"alone", {"lumora", "--"}, {"lumora"}, {}},
        {"after a path",
         {"lumora", "a.jpg", "--", "b.jpg"},
         {"lumora", "a.jpg", "b.jpg"},
         {"a.jpg", "b.jpg"}},
        {"a second one taken as a name",
         {"lumora", "--", "a.jpg", "--"},
         {"lumora", "a.jpg", "--"},
         {"a.jpg", "--"}},
        {"a second one kept as a name",
         {"lumora", "--", "-x.jpg", "--"},
         {"lumora", "--", "-x.jpg", "--"},
         {"-x.jpg", "--"}},
        {"after an option GTK took",
         {"lumora", "--sync", "--", "-x.jpg"},
         {"lumora", "--", "-x.jpg"},
         {"-x.jpg"}},
        {"a GTK option after it is a name",
         {"lumora", "--", "--sync"},
         {"lumora", "--", "--sync"},
         {"--sync"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathsOf(c.given, c.kept), c.paths) << c.what;
}
} // namespace
