#pragma once

#include "platform/imaging/tests/FaultSwitch.h"

// A disk that keeps other bytes than it is given and says nothing: works in test executables
// linked with -Wl,--wrap=write, for the code under test that writes with write() itself.
namespace imaging::testing
{

// While alive, a write to a regular file stores zeros in place of its bytes and reports them
// written.
class ZeroedWriteFault : FaultSwitch
{
public:
    ZeroedWriteFault();
};

} // namespace imaging::testing
