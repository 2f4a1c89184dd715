#pragma once

// What the tests that drive the real program from outside read back: a file's text, how often it
// holds a line, and what xdotool answered.
#include "qor/tests/support/ChildProcess.h"

#include <wx/gdicmn.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// How many times the text holds `what`: lines of a log, say.
inline std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Runs xdotool with the arguments, its output through a file in the folder, and gives that output.
inline std::string RunXDoTool(const std::filesystem::path& folder, const std::string& arguments)
{
    const std::filesystem::path output = folder / "xdotool.out";
    ChildProcess tool({"sh", "-c", "xdotool " + arguments}, output);
    tool.Wait(kPatience);
    return ReadText(output);
}

// The ids of the windows `xdotool search` finds by the criteria. A window that goes while the
// search reads it ends xdotool with an X error instead of the ids: the search is made again.
inline std::vector<std::string> FindWindows(const std::filesystem::path& folder, const std::string& criteria)
{
    std::string answer;
    for (int attempt = 0; attempt < 10; ++attempt)
        if ((answer = RunXDoTool(folder, "search " + criteria)).find("X Error") == std::string::npos)
            break;
    std::vector<std::string> ids;
    std::istringstream words(answer);
    for (std::string word; words >> word;)
        if (std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); }))
            ids.push_back(word);
    return ids;
}

// The process's visible windows whose title matches the pattern.
inline std::vector<std::string> VisibleWindowsOf(const std::filesystem::path& folder,
                                                 const ChildProcess& process, const std::string& titlePattern)
{
    return FindWindows(folder, "--all --onlyvisible --pid " + std::to_string(process.Pid()) + " --name '" +
                                   titlePattern + "'");
}

// The process's visible window of that exact title; empty when there is none.
inline std::string VisibleWindowOf(const std::filesystem::path& folder, const ChildProcess& process,
                                   const std::string& title)
{
    const std::vector<std::string> ids = VisibleWindowsOf(folder, process, "^" + title + "$");
    return ids.empty() ? std::string() : ids.front();
}

// Where a window lies on the screen, from what `xdotool getwindowgeometry --shell` answered.
inline wxRect PlaceFromGeometry(const std::string& shellGeometry)
{
    wxRect place;
    std::istringstream geometry(shellGeometry);
    for (std::string line; std::getline(geometry, line);)
        for (auto [format, value] : {std::pair{"X=%d", &place.x},
                                     {"Y=%d", &place.y},
                                     {"WIDTH=%d", &place.width},
                                     {"HEIGHT=%d", &place.height}})
            std::sscanf(line.c_str(), format, value);
    return place;
}
