#include "platform/imaging/ExtendedAttributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace imaging
{

namespace
{

// A list or a value read by a call that answers its size when given none; it may grow between
// the two calls, so they are tried again.
template <typename Read> int ReadSized(Read read, std::vector<char>& bytes)
{
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return errno;
        bytes.resize(size_t(size));
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0)
        {
            bytes.resize(size_t(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

std::vector<std::string> NamesIn(const std::vector<char>& list)
{
    std::vector<std::string> names;
    for (size_t start = 0; start < list.size();)
    {
        const std::string_view name(list.data() + start);
        names.emplace_back(name);
        start += name.size() + 1;
    }
    return names;
}

bool Unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// Security labels are the system's to give: where it refuses ours, the new file keeps its own.
bool MayStayUnset(const std::string& name, int error)
{
    return name.starts_with("security.") && (error == EPERM || error == EACCES || Unsupported(error));
}

} // namespace

int CopyExtendedAttributes(int source, int descriptor)
{
    std::vector<char> list;
    int error = ReadSized([&](char* data, size_t size) { return flistxattr(source, data, size); }, list);
    if (Unsupported(error))
        return 0;
    if (error != 0)
        return error;
    const std::vector<std::string> names = NamesIn(list);
    for (const std::string& name : names)
    {
        std::vector<char> value;
        error = ReadSized(
            [&](char* data, size_t size) { return fgetxattr(source, name.c_str(), data, size); }, value);
        // An attribute removed since the listing is no longer the file's.
        if (error == ENODATA)
            continue;
        if (error == 0 && fsetxattr(descriptor, name.c_str(), value.data(), value.size(), 0) != 0)
            error = errno;
        if (error != 0 && !MayStayUnset(name, error))
            return error;
    }

    std::vector<char> ownList;
    error = ReadSized([&](char* data, size_t size) { return flistxattr(descriptor, data, size); }, ownList);
    if (error != 0)
        return error;
    for (const std::string& name : NamesIn(ownList))
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            fremovexattr(descriptor, name.c_str()) != 0 && errno != ENODATA && !MayStayUnset(name, errno))
            return errno;
    return 0;
}

} // namespace imaging
