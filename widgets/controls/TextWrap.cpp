#include "widgets/controls/TextWrap.h"

#include <algorithm>
#include <vector>

namespace
{
// The longest piece of `word` from `begin` that fits, at least one character so that every line
// takes some. The probes double before they halve: a line costs a few measurements of at most twice
// its own length, however long the rest of the word is.
size_t FittingLength(const wxString& word, size_t begin, int width, const TextWidth& widthOf)
{
    const size_t rest = word.length() - begin;
    size_t fits = 1, tooLong = rest + 1;
    while (fits < rest)
    {
        const size_t probe = std::min(2 * fits, rest);
        if (widthOf(word.Mid(begin, probe)) > width)
        {
            tooLong = probe;
            break;
        }
        fits = probe;
    }
    while (tooLong - fits > 1)
    {
        const size_t middle = fits + (tooLong - fits) / 2;
        if (widthOf(word.Mid(begin, middle)) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    return fits;
}

// Calls `take` with each piece of the text between separators, in order, while it asks for more.
// The toolkit's own split costs time that grows with the square of the number of empty pieces.
template <class Take> void ForEachPiece(const wxString& text, char separator, Take take)
{
    for (size_t begin = 0;;)
    {
        const size_t end = text.find(separator, begin);
        if (!take(text.substr(begin, end == wxString::npos ? end : end - begin)) || end == wxString::npos)
            return;
        begin = end + 1;
    }
}

// Adds the paragraph's lines until there are `wanted`: more would never be shown.
void WrapParagraph(const wxString& paragraph, const WrapLimits& limits, const TextWidth& widthOf,
                   size_t wanted, std::vector<wxString>& lines)
{
    wxString line;
    bool started = false;
    ForEachPiece(paragraph, ' ',
                 [&](const wxString& word)
                 {
                     const wxString joined = started ? line + ' ' + word : word;
                     if (widthOf(joined) <= limits.lineWidth)
                     {
                         line = joined;
                         started = true;
                         return true;
                     }
                     if (started)
                         lines.push_back(line);
                     size_t begin = 0;
                     while (lines.size() < wanted && word.length() - begin > 1)
                     {
                         const size_t length = FittingLength(word, begin, limits.widest, widthOf);
                         if (begin + length == word.length())
                             break;
                         lines.push_back(word.Mid(begin, length));
                         begin += length;
                     }
                     line = word.Mid(begin);
                     started = true;
                     return lines.size() < wanted;
                 });
    if (lines.size() < wanted)
        lines.push_back(line);
}
} // namespace

wxString WrapText(const wxString& text, const WrapLimits& limits, const TextWidth& widthOf)
{
    const size_t maxLines = static_cast<size_t>(std::max(limits.maxLines, 1));
    // One line past the last shown says that some were left out.
    std::vector<wxString> lines;
    ForEachPiece(text, '\n',
                 [&](const wxString& paragraph)
                 {
                     WrapParagraph(paragraph, limits, widthOf, maxLines + 1, lines);
                     return lines.size() <= maxLines;
                 });
    const size_t kept = std::min(lines.size(), maxLines);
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
