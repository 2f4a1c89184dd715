/*
 * Walks the given arguments after the program and matches them in order against the toolkit's kept
 * list.
 */
#include "app/CommandLinePaths.h"

#include <wx/strconv.h>

std::vector<std::string> CommandLinePaths(const std::vector<std::string>& given, const wxArrayString& kept)
{
    std::vector<std::string> paths;
    std::size_t next = 1;
    for (std::size_t i = 1; i < given.size(); ++i)
    {
        const wxString text(given[i].c_str(), wxConvLocal);
        // Non-empty bytes that turn into empty text are not valid in the locale. The toolkit never
        // saw them, so they count as paths without moving through the kept list.
        const bool dropped = text.empty() && !given[i].empty();
        if (next < kept.size() && kept[next] == text && !dropped)
            ++next;
        else if (!dropped)
            continue; // an option GTK took
        paths.push_back(given[i]);
    }
    return paths;
}
