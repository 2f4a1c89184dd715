#include "platform/config/SettingsCheck.h"

#include "qor/text/CodePages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwctype>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

namespace platform::config
{
namespace
{
constexpr size_t kNoGroup = std::numeric_limits<size_t>::max();
constexpr size_t kFaultsNamed = 10;

// White space as the toolkit trims it from the right of a name or a number: ASCII only.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// The toolkit skips white space at the start of a line, after '=' and before a number by the
// locale's rules, beyond ASCII too; the check runs in the same locale.
std::string_view TrimmedLeft(std::string_view text)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    for (const auto* at = begin; at != end;)
    {
        const auto* const start = at;
        if (!std::iswspace(static_cast<wint_t>(qor::text::nextUtf8(at, end))))
            return text.substr(static_cast<size_t>(start - begin));
    }
    return {};
}

std::string_view TrimmedRight(std::string_view text)
{
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Names compare as the toolkit's do: each character in lower case by the locale's rules.
std::string LowerCase(std::string_view text)
{
    std::string lower;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at != end)
        qor::text::appendUtf8(
            lower, static_cast<char32_t>(std::towlower(static_cast<wint_t>(qor::text::nextUtf8(at, end)))));
    return lower;
}

// The length of the character at the start of the text, in bytes.
size_t CharacterBytes(std::string_view text)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* at = begin;
    qor::text::nextUtf8(at, begin + text.size());
    return static_cast<size_t>(at - begin);
}

// A name as the toolkit reads it: each backslash keeps the character after it.
std::string Unescaped(std::string_view name)
{
    std::string plain;
    for (size_t i = 0; i < name.size(); ++i)
    {
        if (name[i] == '\\' && ++i == name.size())
            break;
        plain += name[i];
    }
    return plain;
}

// A value as the toolkit reads it, or the reason it would complain of it.
std::optional<std::string> UnquotedValue(std::string_view value, std::string& reason)
{
    std::string plain;
    const bool quoted = !value.empty() && value.front() == '"';
    for (size_t i = quoted ? 1 : 0; i < value.size(); ++i)
    {
        if (value[i] == '\\')
        {
            if (++i == value.size())
            {
                reason = "a value ending in a lone backslash";
                return std::nullopt;
            }
            const char escaped = value[i];
            if (escaped == 'n' || escaped == 'r' || escaped == 't')
                plain += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : '\t';
            else if (escaped == '\\' || escaped == '"')
                plain += escaped;
            else // the toolkit drops any other escaped character, all its bytes
                i += CharacterBytes(value.substr(i)) - 1;
        }
        else if (value[i] != '"' || !quoted)
            plain += value[i];
        else if (i + 1 != value.size())
        {
            reason = "a stray quotation mark";
            return std::nullopt;
        }
    }
    return plain;
}

// A whole number as the toolkit reads one: a sign and digits, nothing else; nothing when the
// text is not one, the largest value when it overflows.
std::optional<long long> WholeNumber(std::string_view text)
{
    text = TrimmedRight(TrimmedLeft(text));
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    for (const char digit : text)
        if ((value = value * 10 + (digit - '0')) > INT_MAX)
            return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    return negative ? -value : value;
}

// The group path of a header's name, in lower case; nothing for a name with a ".." part, which
// the toolkit complains of above the root. Parts split as the toolkit splits them: a "." part is
// skipped but stays at the start of the next one, so that "./." is "..".
std::optional<std::string> GroupPath(const std::string& name)
{
    std::string path;
    std::string part;
    for (size_t i = 0; i <= name.size(); ++i)
    {
        if (i < name.size() && name[i] != '/')
            part += name[i];
        else if (part == "..")
            return std::nullopt;
        else if (!part.empty() && part != ".")
        {
            path += (path.empty() ? "" : "/") + LowerCase(part);
            part.clear();
        }
    }
    return path;
}
} // namespace

struct SettingsCheck::FileState
{
    std::string file;
    size_t line = 0;
    bool machineWide = false;
    size_t group = 0; // kNoGroup after a header left out: its settings go with it
    std::unordered_set<size_t> headers;
    std::unordered_set<std::string> names;
    bool overLimit = false; // named once, at the first group or setting beyond the limits
};

SettingsCheck::SettingsCheck(const SettingsLimits& limits, SwitchNames isSwitch)
    : limits_(limits), isSwitch_(std::move(isSwitch)), groups_(1)
{
    groupIndex_[""] = 0;
}

void SettingsCheck::AddFile(const std::string& path, bool machineWide)
{
    // Not blocking, so that a FIFO in the file's place cannot hold the start.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
    {
        if (errno != ENOENT)
            faults_.push_back({path, 0, std::string("it cannot be read: ") + std::strerror(errno)});
        return;
    }
    struct stat status
    {
    };
    std::string text;
    std::string fault;
    if (fstat(descriptor, &status) != 0)
        fault = std::string("it cannot be read: ") + std::strerror(errno);
    else if (S_ISDIR(status.st_mode))
        fault = "it is a folder, not a file";
    else if (!S_ISREG(status.st_mode))
        fault = "it is not a regular file";
    else
    {
        char buffer[1 << 16];
        ssize_t count = 0;
        while (text.size() <= limits_.maxFileBytes && (count = read(descriptor, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(count));
        if (count < 0)
            fault = std::string("it cannot be read: ") + std::strerror(errno);
        else if (text.size() > limits_.maxFileBytes)
            fault = "it is larger than " + std::to_string(limits_.maxFileBytes >> 10) + " KiB";
    }
    close(descriptor);
    if (!fault.empty())
        faults_.push_back({path, 0, fault});
    else
        AddText(text, path, machineWide);
}

void SettingsCheck::AddText(std::string_view text, const std::string& file, bool machineWide)
{
    FileState state;
    state.file = file;
    state.machineWide = machineWide;
    // The toolkit reads the files as UTF-8, where a mark of any encoding is a stray character
    // at the start of the first name.
    size_t start = 0;
    for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
        if (text.starts_with(mark))
        {
            faults_.push_back({file, 1, "a byte-order mark at its start"});
            start = mark.size();
            break;
        }
    // Lines end in LF, CR LF or CR, as the toolkit reads them.
    while (start < text.size())
    {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        ++state.line;
        AddLine(text.substr(start, end - start), state);
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

void SettingsCheck::Fault(const FileState& state, std::string reason)
{
    faults_.push_back({state.file, state.line, std::move(reason)});
}

void SettingsCheck::OverLimit(FileState& state, std::string reason)
{
    if (!std::exchange(state.overLimit, true))
        Fault(state, std::move(reason));
}

void SettingsCheck::AddLine(std::string_view line, FileState& state)
{
    std::string unreadable;
    if (line.size() > limits_.maxLineBytes)
        unreadable = "a line longer than " + std::to_string(limits_.maxLineBytes >> 10) + " KiB";
    else if (line.find('\0') != std::string_view::npos)
        unreadable = "a line holding a NUL byte";
    else if (!qor::text::isUtf8(line))
        unreadable = "a line that is not UTF-8 text";
    line = TrimmedLeft(line);
    if (!unreadable.empty())
    {
        if (line.starts_with('['))
            state.group = kNoGroup; // a group left out takes its settings with it
        return Fault(state, std::move(unreadable));
    }
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return;
    if (line.front() == '[')
        AddHeader(line, state);
    else if (state.group != kNoGroup)
        AddEntry(line, state);
}

void SettingsCheck::AddHeader(std::string_view line, FileState& state)
{
    state.group = kNoGroup;
    size_t close = 1;
    while (close < line.size() && line[close] != ']')
        close += line[close] == '\\' ? 2 : 1;
    if (close >= line.size())
        return Fault(state, "a group name without its ']'");
    for (const char c : line.substr(close + 1))
    {
        if (c == '#' || c == ';')
            break;
        if (c != ' ' && c != '\t')
            return Fault(state, "text after a group name");
    }
    const std::optional<std::string> path = GroupPath(Unescaped(line.substr(1, close - 1)));
    if (!path)
        return Fault(state, "a group name with '..'");
    auto found = groupIndex_.find(*path);
    if (found == groupIndex_.end())
    {
        if (groups_.size() > limits_.maxGroups)
            return OverLimit(state, "more than " + std::to_string(limits_.maxGroups) + " groups");
        found = groupIndex_.emplace(*path, groups_.size()).first;
        groups_.emplace_back().header = std::string(TrimmedRight(line.substr(0, close + 1)));
    }
    if (found->second != 0 && !state.headers.insert(found->second).second)
        Fault(state, "a group named a second time"); // its settings are still read
    state.group = found->second;
}

void SettingsCheck::AddEntry(std::string_view line, FileState& state)
{
    size_t equals = 0;
    while (equals < line.size() && line[equals] != '=')
        equals += line[equals] == '\\' ? 2 : 1;
    if (equals >= line.size())
        return Fault(state, "a line without '='");
    std::string name = Unescaped(TrimmedRight(line.substr(0, equals)));
    const bool fixing = state.machineWide && !name.empty() && name.front() == '!';
    if (fixing)
        name.erase(0, 1);
    if (name.empty())
        return Fault(state, "a setting without a name");
    if (name.front() == '!')
        return Fault(state, "a setting whose name starts with '!'");
    std::string reason;
    const std::optional<std::string> value = UnquotedValue(TrimmedLeft(line.substr(equals + 1)), reason);
    if (!value)
        return Fault(state, reason);
    const std::string lowerName = LowerCase(name);
    if (const std::optional<long long> number = WholeNumber(*value))
    {
        if (*number <= INT_MIN || *number >= INT_MAX)
            return Fault(state, "a number out of range");
        if (state.group == 0 && isSwitch_ && isSwitch_(lowerName) && *number != 0 && *number != 1)
            return Fault(state, "a switch that is neither 0 nor 1");
    }
    Group& group = groups_[state.group];
    const std::string identity = std::to_string(state.group) + '/' + lowerName;
    if (!state.names.insert(identity).second)
        Fault(state, "a setting named a second time"); // the later one counts, as in the toolkit
    auto found = group.entries.find(lowerName);
    if (found != group.entries.end() && found->second.fixed)
        return Fault(state, "a setting fixed by the machine-wide settings");
    if (found == group.entries.end())
    {
        if (entryCount_ >= limits_.maxEntries)
            return OverLimit(state, "more than " + std::to_string(limits_.maxEntries) + " settings");
        ++entryCount_;
        group.order.push_back(lowerName);
        found = group.entries.emplace(lowerName, Entry{}).first;
    }
    found->second = {std::string(line),
                     fixing}; // whole, so that a backslash and a space at its end stay an escape
}

std::string SettingsCheck::ReadableText() const
{
    std::string text;
    for (const Group& group : groups_)
    {
        if (!group.header.empty())
            text += group.header + '\n';
        for (const std::string& name : group.order)
            text += group.entries.at(name).line + '\n';
    }
    return text;
}

std::string DescribeSettingsFaults(const std::vector<SettingsFault>& faults)
{
    std::string text;
    for (size_t i = 0; i < faults.size() && i < kFaultsNamed; ++i)
    {
        const SettingsFault& fault = faults[i];
        text += fault.file;
        if (fault.line != 0)
            text += ", line " + std::to_string(fault.line);
        text += ": " + fault.reason + "\n";
    }
    if (faults.size() > kFaultsNamed)
        text += "and " + std::to_string(faults.size() - kFaultsNamed) + " more\n";
    return text;
}

} // namespace platform::config
