#include "host/WorkingCopyFolder.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

WorkingCopyFolder::~WorkingCopyFolder()
{
    if (!path_.empty())
        ::rmdir(path_.c_str());
}

const std::string& WorkingCopyFolder::Path()
{
    if (path_.empty())
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
        pattern += "/lumora-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // mkdtemp makes the folder 0700.
        if (::mkdtemp(name.data()) != nullptr)
            path_ = name.data();
    }
    return path_;
}
