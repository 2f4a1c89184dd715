#pragma once

#include "platform/imaging/tests/FaultSwitch.h"

// A disk that is full, which no test can fill: works in test executables linked with
// -Wl,--wrap=write, for the code under test that writes with write() itself.
namespace imaging::testing
{

// While alive, write to a regular file fails with ENOSPC; pipes and terminals take their bytes.
class DiskFullFault : FaultSwitch
{
public:
    DiskFullFault();
};

} // namespace imaging::testing
