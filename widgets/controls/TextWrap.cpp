#include "widgets/controls/TextWrap.h"

#include <algorithm>
#include <vector>

namespace
{
// The longest length from `least` up to `most` that `fits`, `least` taken as fitting. The probes
// double before they halve: a few of them, none longer than twice the answer, however large `most` is.
template <class Fits> size_t LongestFitting(size_t least, size_t most, Fits fits)
{
    size_t fitting = least, tooLong = most + 1;
    while (fitting < most)
    {
        const size_t probe = std::min(std::max(2 * fitting, fitting + 1), most);
        if (!fits(probe))
        {
            tooLong = probe;
            break;
        }
        fitting = probe;
    }
    while (tooLong - fitting > 1)
    {
        const size_t middle = fitting + (tooLong - fitting) / 2;
        (fits(middle) ? fitting : tooLong) = middle;
    }
    return fitting;
}

// The longest piece of `word` from `begin` that fits, at least one character so that every line
// takes some: a line costs a few measurements of at most twice its own length.
size_t FittingLength(const wxString& word, size_t begin, int width, const TextWidth& widthOf)
{
    return LongestFitting(1, word.length() - begin,
                          [&](size_t length) { return widthOf(word.Mid(begin, length)) <= width; });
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
        // Found as a line's break is: taking off one character at a time would measure the whole
        // line again for each, and characters of no width, such as a run of combining marks, free
        // nothing.
        wxString& last = lines[kept - 1];
        const size_t keep = LongestFitting(
            0, last.length(),
            [&](size_t length) { return widthOf(last.Left(length) + ellipsis) <= limits.widest; });
        last = last.Left(keep) + ellipsis;
    }
    wxString wrapped;
    for (size_t i = 0; i < kept; ++i)
        wrapped += (i == 0 ? wxString() : wxString('\n')) + lines[i];
    return wrapped;
}
