// The update checker shipped with the program: it finds no update. It takes the switches
// "-b build -v version -r release -l language -h edition" and leaves its answer in the update key.
#include "platform/config/UpdateKey.h"

#include <cstdio>

#include <wx/init.h>

int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return 2;
    if (!platform::config::WriteUpdateKey(0, ""))
    {
        std::fprintf(stderr, "Check: cannot write %s\n", platform::config::UpdateKeyPath().c_str());
        return 1;
    }
    return 0;
}
