#pragma once

#include "platform/imaging/tests/FaultSwitch.h"

#include <cerrno>

// Faults in naming a replacement's new file, which no test can cause on a real disk. Work in test
// executables linked with -Wl,--wrap=rename,--wrap=linkat,--wrap=open,--wrap=mkostemp: the code
// under test reaches them through the wraps.
namespace imaging::testing
{

// While alive, naming a file fails: rename and linkat, with EIO or the error given (EACCES is a
// folder made write-protected meanwhile).
class RenameFault : FaultSwitch
{
public:
    explicit RenameFault(int error = EIO);
};

// While alive, the file system offers no unnamed files, as some network file systems: an open
// with O_TMPFILE fails with EOPNOTSUPP, so new files have names from the start.
class NoUnnamedFiles : FaultSwitch
{
public:
    NoUnnamedFiles();
};

// While alive, no new file can be created, named (mkostemp) or not (O_TMPFILE): both fail with
// the error given, as where the folder refuses it after it was checked.
class CreateFault : FaultSwitch
{
public:
    explicit CreateFault(int error);
};

} // namespace imaging::testing
