#include "app/CommandLine.h"

#include <wx/strconv.h>

CommandLine::CommandLine(int argc, char** argv) : given_(argv, argv + argc)
{
    for (int i = 0; i < argc; ++i)
    {
        const bool text = i == 0 || argv[i][0] == '\0' || wxConvLocal.cMB2WC(argv[i]).data() != nullptr;
        withheld_.push_back(!text);
        if (text)
            toolkitArgv_.push_back(argv[i]);
    }
    toolkitArgc_ = static_cast<int>(toolkitArgv_.size());
    toolkitArgv_.push_back(nullptr);
}

std::vector<std::string> CommandLine::Paths(const wxArrayString& kept) const
{
    // Nearly always GTK took nothing, and the bytes need no matching with the toolkit's texts.
    const bool gtkTookNone = kept.size() == static_cast<std::size_t>(toolkitArgc_);
    std::vector<std::string> paths;
    std::size_t next = 1;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < given_.size(); ++i)
    {
        bool takenByGtk = false;
        if (!withheld_[i] && !gtkTookNone)
        {
            takenByGtk = next >= kept.size() || kept[next] != wxString(given_[i].c_str(), wxConvLocal);
            if (!takenByGtk)
                ++next;
        }
        // GTK takes the first "--" out only when no argument after it begins with "-": whether it
        // took it or not, it ends the options and names no file. A later one is a name.
        if (!optionsEnded && given_[i] == "--")
        {
            optionsEnded = true;
            continue;
        }
        if (!takenByGtk)
            paths.push_back(given_[i]);
    }
    return paths;
}
