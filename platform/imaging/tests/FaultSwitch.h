#pragma once

#include <atomic>

namespace imaging::testing
{

// Turns an injected fault on for as long as it lives; the faults derive from it.
class FaultSwitch
{
public:
    FaultSwitch(const FaultSwitch&) = delete;
    FaultSwitch& operator=(const FaultSwitch&) = delete;

protected:
    explicit FaultSwitch(std::atomic<bool>& fault) : fault_(fault) { fault_ = true; }
    ~FaultSwitch() { fault_ = false; }

private:
    std::atomic<bool>& fault_;
};

} // namespace imaging::testing
