#include "widgets/controls/TextWrap.h"

#include <algorithm>
#include <vector>

#include <wx/arrstr.h>

namespace
{
// The longest start of `word` that fits, at least one character so that every line takes some.
size_t FittingLength(const wxString& word, int width, const TextWidth& widthOf)
{
    size_t fits = 1, tooLong = word.length() + 1;
    while (tooLong - fits > 1)
    {
        const size_t middle = fits + (tooLong - fits) / 2;
        if (widthOf(word.Left(middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return fits;
}

void WrapParagraph(const wxString& paragraph, const WrapLimits& limits, const TextWidth& widthOf,
                   std::vector<wxString>& lines)
{
    wxString line;
    bool started = false;
    for (wxString word : wxSplit(paragraph, ' ', '\0'))
    {
        const wxString joined = started ? line + ' ' + word : word;
        if (widthOf(joined) <= limits.lineWidth)
        {
            line = joined;
            started = true;
            continue;
        }
        if (started)
            lines.push_back(line);
        while (word.length() > 1 && widthOf(word) > limits.widest)
        {
            const size_t length = FittingLength(word, limits.widest, widthOf);
            lines.push_back(word.Left(length));
            word = word.Mid(length);
        }
        line = word;
        started = true;
    }
    lines.push_back(line);
}
} // namespace

wxString WrapText(const wxString& text, const WrapLimits& limits, const TextWidth& widthOf)
{
    std::vector<wxString> lines;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0'))
        WrapParagraph(paragraph, limits, widthOf, lines);
    const size_t kept = std::min(lines.size(), static_cast<size_t>(std::max(limits.maxLines, 1)));
    if (kept < lines.size())
    {
        const wxString ellipsis = wxString::FromUTF8("\u2026");
        wxString& last = lines[kept - 1];
        while (!last.empty() && widthOf(last + ellipsis) > limits.widest)
            last.RemoveLast();
        last += ellipsis;
    }
    wxString wrapped;
    for (size_t i = 0; i < kept; ++i)
        wrapped += (i == 0 ? wxString() : wxString('\n')) + lines[i];
    return wrapped;
}
