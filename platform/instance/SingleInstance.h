#pragma once

#include "platform/instance/InstanceServer.h"
#include "platform/instance/OwnFile.h"
#include "platform/instance/StartGuard.h"

#include <memory>
#include <string>

class wxSingleInstanceChecker;

namespace instance
{

// One running instance per user: a lock named "Lumora-" and the login name in the instance
// folder, and the running instance's hand-over socket beside it. A lock whose socket nobody
// serves is stale (its process died and its id may now be another process's) and is taken over,
// as is a lock file no instance of the user can have made (another owner or mode, not a file).
class SingleInstance
{
public:
    // `stopWake`, when given, becomes readable at a stop of the process: it ends each wait for
    // another start that is deciding. A stop heard before the decision leaves this start undecided,
    // unusable without a trouble to tell, for it ends.
    explicit SingleInstance(int stopWake = -1);
    // Stops serving and gives up the lock.
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when no instance folder or lock could be had; then this start runs alone, and
    // Trouble says why.
    bool IsUsable() const { return checker_ != nullptr; }
    const std::string& Trouble() const { return trouble_; }
    bool IsFirst() const { return first_; }
    const std::string& SocketPath() const { return socketPath_; }

    // The first instance serves hand-overs from here on; the next start may decide once it does.
    // False when the socket cannot be served.
    bool Serve(AdmitHandOver admit);

private:
    int stopWake_;
    std::string lockPath_;
    std::string socketPath_;
    std::string trouble_;
    StartGuard guard_;
    std::unique_ptr<wxSingleInstanceChecker> checker_;
    FileIdentity lockIdentity_; // of the lock file the checker made
    std::unique_ptr<InstanceServer> server_;
    bool first_ = true;
};

} // namespace instance
