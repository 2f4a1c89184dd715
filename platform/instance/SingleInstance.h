#pragma once

#include "platform/instance/InstanceFolder.h"

#include <memory>
#include <string>

class wxSingleInstanceChecker;

namespace instance
{

// One running instance per user: a lock named "Lumora-" and the login name in the instance
// folder, and the path of the running instance's hand-over socket beside it.
class SingleInstance
{
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when no instance folder could be made; then this start runs alone.
    bool IsUsable() const { return checker_ != nullptr; }
    bool IsFirst() const { return first_; }
    const std::string& SocketPath() const { return socketPath_; }

private:
    InstanceFolder folder_;
    std::unique_ptr<wxSingleInstanceChecker> checker_;
    std::string socketPath_;
    bool first_ = true;
};

} // namespace instance
