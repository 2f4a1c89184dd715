#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/interface/PinxHandle.h"
#include "engine/interface/RirInterface.h"

namespace enginetest
{

// A copy of a histogram value as the host stores it.
struct StoredHistogram
{
    int32_t channels = 0;
    int32_t bins = 0;
    std::vector<std::vector<double>> counts;
};

// A host record for driving filters in tests exactly as the product's host does: its parameter
// suite works over an in-memory map of names to typed values, under "<entry name>." like the real
// store, and its processing suite calls the image records' operations. Getters succeed only for a
// value of their own type; a failed read leaves the output untouched.
class TestHost
{
public:
    explicit TestHost(std::string entryName = "qor::Pinx");
    ~TestHost();

    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    RIRHostRecord* Record() { return &record_; }

    // Values by the filter's own names (without the entry name).
    void SetInt(const std::string& name, int32_t value);
    void SetBool(const std::string& name, bool value);
    void SetDouble(const std::string& name, double value);
    void SetHandle(const std::string& name, const PinxHandle& value);
    void Remove(const std::string& name);
    bool Has(const std::string& name) const;

    std::optional<int32_t> Int(const std::string& name) const;
    std::optional<double> Double(const std::string& name) const;
    // Stored as the host stores colours: 8 bits per channel, red, green, blue.
    std::optional<std::array<uint8_t, 3>> Colour(const std::string& name) const;
    std::optional<PinxHandle> Handle(const std::string& name) const;
    std::optional<StoredHistogram> Histogram(const std::string& name) const;

    // How often a parameter entry (by its suite name, e.g. "setintpar") was called for a name.
    int Calls(const std::string& entry, const std::string& name) const;

    // Without a store every parameter entry answers 2, like a host whose store is gone.
    void SetStoreAvailable(bool available) { storeAvailable_ = available; }
    // Without a context checkabort answers nonzero, as the product's host does.
    void SetContext(bool present) { record_.context = present ? this : nullptr; }
    void RequestAbort(bool abort) { abort_ = abort; }
    int AbortChecks() const { return abortChecks_; }

    // Images made through the processing suite and not yet freed through it, over all hosts.
    static int LiveImages();
    // Frees through the suite of images it never made (double frees among them).
    static int ForeignFrees();
    static int CreatedImages();

    // The store's key of a filter's name, as the product's host forms it.
    std::string Key(const std::string& name) const;

private:
    using Colour3 = std::array<uint8_t, 3>;
    using Point = std::array<int32_t, 2>;
    using Value = std::variant<int32_t, bool, double, Colour3, Point, PinxHandle, StoredHistogram>;

    template <typename T> const T* Find(const char* name) const;
    template <typename T> int32_t Read(const char* entry, const char* name, T* out) const;
    template <typename T> int32_t Write(const char* entry, const char* name, const T& value);
    int32_t Unsupported(const char* entry, const char* name);
    int32_t Accepted(const char* entry, const char* name);
    void Count(const char* entry, const char* name) const;

    static TestHost* Of(const RIRHostRecord* record);
    static void InitialiseSuites();

    std::string entryName_;
    RIRHostRecord record_;
    std::map<std::string, Value> values_;
    mutable std::map<std::pair<std::string, std::string>, int> calls_;
    bool storeAvailable_ = true;
    std::atomic<bool> abort_{false};
    std::atomic<int> abortChecks_{0};

    friend struct TestHostSuites;
};

} // namespace enginetest
