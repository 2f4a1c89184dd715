#pragma once

// What the tests that drive the real program from outside read back: a file's text, and what
// xdotool answered.
#include "qor/tests/support/ChildProcess.h"

#include <wx/gdicmn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Runs xdotool with the arguments, its output through a file in the folder, and gives that output.
inline std::string RunXDoTool(const std::filesystem::path& folder, const std::string& arguments)
{
    const std::filesystem::path output = folder / "xdotool.out";
    ChildProcess tool({"sh", "-c", "xdotool " + arguments}, output);
    tool.Wait(kPatience);
    return ReadText(output);
}

// The process's visible window of that exact title; empty when there is none.
inline std::string VisibleWindowOf(const std::filesystem::path& folder, const ChildProcess& process,
                                   const std::string& title)
{
    std::istringstream ids(RunXDoTool(folder, "search --all --onlyvisible --pid " +
                                                  std::to_string(process.Pid()) + " --name '^" + title +
                                                  "$'"));
    std::string id;
    ids >> id;
    return id;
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
