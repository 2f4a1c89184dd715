#pragma once

#include "platform/imaging/tests/FaultSwitch.h"

#include <string>

// What a file system may refuse a replacement's new file, which no test can make a local disk
// refuse: the original's owner and group, or room for its extended attributes. Work in test
// executables linked with -Wl,--wrap=fchown,--wrap=fsetxattr: the code under test reaches them
// through the wraps.
namespace imaging::testing
{

// While alive, fchown fails with EPERM, as on a network file system that keeps its own owners,
// even for the owner and group the file has.
class OwnerRefusedFault : FaultSwitch
{
public:
    OwnerRefusedFault();
};

// Puts the user's own file in another of the user's groups than the one a new file gets, so that
// a refused owner and group is a loss; root first makes the shared group one of its own. False
// when the user has no other group.
bool PutInASecondGroupOfTheUser(const std::string& path);

// While alive, fsetxattr, by which extended attributes and the ACL are written, fails with the
// error given.
class AttributeWriteFault : FaultSwitch
{
public:
    explicit AttributeWriteFault(int error);
};

} // namespace imaging::testing
