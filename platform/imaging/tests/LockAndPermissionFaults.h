#pragma once

#include "platform/imaging/tests/FaultSwitch.h"

#include <functional>

// What may befall a replacement's new file between its making and its rename, or a folder between
// its making and its lock, which no test can cause on a real disk or as root: another process
// acting before it is locked, a mode it cannot be given. Work in test executables linked with
// -Wl,--wrap=flock,--wrap=fchmod: the code under test reaches them through the wraps.
namespace imaging::testing
{

// While alive, fchmod fails with the error given.
class PermissionsFault : FaultSwitch
{
public:
    explicit PermissionsFault(int error);
};

// While alive, the first waiting exclusive flock runs `meanwhile` just before it locks, as if
// another process acted in between.
class BeforeTheNextLock : FaultSwitch
{
public:
    explicit BeforeTheNextLock(std::function<void(int descriptor)> meanwhile);
};

// While alive, every exclusive flock that does not wait runs `meanwhile` just before it tries.
class BeforeEachTryLock : FaultSwitch
{
public:
    explicit BeforeEachTryLock(std::function<void(int descriptor)> meanwhile);
};

} // namespace imaging::testing
