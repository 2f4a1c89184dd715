#pragma once

#include <string>
#include <vector>

#include <wx/arrstr.h>

// The command line as the process was given it. The toolkit drops, with a warning box, arguments
// that are not text in the locale (a Latin-1 "caf\xe9.jpg" on a UTF-8 system), and GTK takes out
// the options that are its own: the image paths are taken from the given bytes instead.
class CommandLine
{
public:
    CommandLine() = default;
    CommandLine(int argc, char** argv);

    // For the toolkit's entry: the program and the arguments that are text in the locale.
    int& ToolkitArgc() { return toolkitArgc_; }
    char** ToolkitArgv() { return toolkitArgv_.data(); }

    // The image paths, in the given bytes, from the toolkit's arguments once GTK took its own;
    // both begin with the program. The first "--" ends the options and is never a path.
    std::vector<std::string> Paths(const wxArrayString& kept) const;

private:
    std::vector<std::string> given_;
    std::vector<bool> withheld_;
    std::vector<char*> toolkitArgv_;
    int toolkitArgc_ = 0;
};
