#pragma once

#include "platform/imaging/tests/FaultSwitch.h"

// Faults in naming a replacement's new file, which no test can cause on a real disk. Work in test
// executables linked with -Wl,--wrap=rename,--wrap=open: the code under test reaches both through
// the wraps.
namespace imaging::testing
{

// While alive, rename fails with EIO.
class RenameFault : FaultSwitch
{
public:
    RenameFault();
};

// While alive, the file system offers no unnamed files, as some network file systems: an open
// with O_TMPFILE fails with EOPNOTSUPP, so new files have names from the start.
class NoUnnamedFiles : FaultSwitch
{
public:
    NoUnnamedFiles();
};

} // namespace imaging::testing
