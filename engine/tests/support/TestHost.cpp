/*
 * Runs a filter against an in-memory host during tests. Every TestHost shares one set of static
 * suite tables. Its record's context points back at the host, and each parameter entry uses that
 * to find its host, count the call and then read or write a map of typed values keyed by the
 * prefixed name. Tests seed that map with SetInt and its siblings and inspect it with Int, Double,
 * Colour, Handle, Histogram and Calls. The image entries of the processing suite record each image
 * they make or free in one mutex-guarded book shared by all hosts and threads.
 */
#include "engine/tests/support/TestHost.h"

#include <mutex>
#include <set>

#include "image/HistogramValue.h"
#include "image/MeanColour.h"
#include "image/RegionCopy.h"
#include "image/TiledImage.h"

namespace enginetest
{

namespace
{

// Process-wide image bookkeeping: live holds each image made through the processing suite and not
// yet released, created counts every such image ever made, and foreignFrees counts releases of
// pointers not in live.
struct ImageBook
{
    std::mutex mutex;
    std::set<const _qorImage*> live;
    int created = 0;
    int foreignFrees = 0;
};

ImageBook& Images()
{
    // A function-local static is built on first use with thread-safe initialisation, so every host
    // and thread sees the same book without any set-up order.
    static ImageBook book;
    return book;
}

// A null result is neither stored nor counted, so a failed creation leaves the counts alone. The
// pointer is handed back so that the call can wrap a creation call directly.
_qorImage* Registered(_qorImage* image)
{
    if (image)
    {
        std::lock_guard lock(Images().mutex);
        Images().live.insert(image);
        ++Images().created;
    }
    return image;
}

int32_t SampleMeanColourEntry(const _qorImage* image, const int32_t* centre, double radius, double* colour)
{
    // The suite passes the centre as two ints, x then y; they are repacked into the qorPoint the
    // image code takes, so centre must point at two ints.
    const qorPoint point{centre[0], centre[1]};
    return SampleMeanColour(image, &point, radius, colour);
}

int32_t CopyRectEntry(const _qorImage* source, _qorImage* destination, const qorRect* area, const int32_t* at,
                      int32_t channelMask)
{
    const qorPoint point{at[0], at[1]};
    // The signed mask is reinterpreted as unsigned, so -1 arrives as 0xFFFFFFFF with every channel
    // bit set.
    return CopyImageRect(source, destination, area, &point, static_cast<uint32_t>(channelMask));
}

// Deep-copies the histogram so the stored value keeps nothing of the caller's buffers after the
// call. A null value gives channels 0, bins 0 and no counts. At most four channels are copied,
// each of bins doubles: with channels 6, counts gets 4 vectors while the channels field still
// reads 6.
StoredHistogram CopyHistogram(const HistogramValue* value)
{
    StoredHistogram copy;
    if (!value)
    {
        return copy;
    }
    copy.channels = value->channels;
    copy.bins = value->bins;
    for (int32_t channel = 0; channel < value->channels && channel < 4; ++channel)
    {
        copy.counts.emplace_back(value->counts[channel], value->counts[channel] + value->bins);
    }
    return copy;
}

} // namespace

// The static suites; every parameter entry finds its host through the record's context.
struct TestHostSuites
{
    static int32_t GetInt(RIRHostRecord* r, const char* n, int32_t* v)
    {
        return On(r, [&](TestHost& h) { return h.Read("getintpar", n, v); });
    }
    static int32_t SetInt(RIRHostRecord* r, const char* n, int32_t v)
    {
        return On(r, [&](TestHost& h) { return h.Write("setintpar", n, v); });
    }
    static int32_t GetDouble(RIRHostRecord* r, const char* n, double* v)
    {
        return On(r, [&](TestHost& h) { return h.Read("getdoublepar", n, v); });
    }
    static int32_t SetDouble(RIRHostRecord* r, const char* n, double v)
    {
        return On(r, [&](TestHost& h) { return h.Write("setdoublepar", n, v); });
    }

    // The suite speaks int32 but the store holds bool, so a value set with SetInt cannot be read
    // here: Find<bool> fails and the answer is not-found. On success the bool is written back as 1
    // or 0, and only if v is non-null.
    static int32_t GetBool(RIRHostRecord* r, const char* n, int32_t* v)
    {
        return On(r,
                  [&](TestHost& h)
                  {
                      bool value = false;
                      const int32_t result = h.Read("getboolpar", n, &value);
                      if (result == 0 && v)
                      {
                          *v = value ? 1 : 0;
                      }
                      return result;
                  });
    }

    static int32_t SetBool(RIRHostRecord* r, const char* n, int32_t v)
    {
        return On(r, [&](TestHost& h) { return h.Write("setboolpar", n, v != 0); });
    }

    static int32_t GetColor(RIRHostRecord* r, const char* n, double* colour)
    {
        return On(r,
                  [&](TestHost& h)
                  {
                      TestHost::Colour3 stored{};
                      const int32_t result = h.Read("getcolorpar", n, &stored);
                      // Stored channels are 8-bit, so reading scales them to 0..1: 128 becomes
                      // about 0.50196.
                      if (result == 0)
                      {
                          for (int c = 0; c < 3; ++c)
                          {
                              colour[c] = stored[c] / 255.0;
                          }
                      }
                      return result;
                  });
    }

    static int32_t SetColor(RIRHostRecord* r, const char* n, const double* colour)
    {
        return On(r,
                  [&](TestHost& h)
                  {
                      TestHost::Colour3 stored{};
                      for (int c = 0; c < 3; ++c)
                      {
                          // Scales by 255 and truncates toward zero through the int cast, so 0.5
                          // is stored as 127, not 128.
                          stored[c] = static_cast<uint8_t>(static_cast<int32_t>(colour[c] * 255.0));
                      }
                      return h.Write("setcolorpar", n, stored);
                  });
    }

    static int32_t GetPoint(RIRHostRecord* r, const char* n, int32_t* point)
    {
        return On(r,
                  [&](TestHost& h)
                  {
                      // stored starts at {0, 0} and point is written whatever Read returns, so a
                      // missing name hands back (0, 0) together with the not-found code.
                      TestHost::Point stored{0, 0};
                      const int32_t result = h.Read("getpointpar", n, &stored);
                      point[0] = stored[0];
                      point[1] = stored[1];
                      return result;
                  });
    }

    static int32_t SetPoint(RIRHostRecord* r, const char* n, const int32_t* point)
    {
        return On(r,
                  [&](TestHost& h) {
                      return h.Write("setpointpar", n, TestHost::Point{point[0], point[1]});
                  });
    }

    static int32_t SetHistogram(RIRHostRecord* r, const char* n, const HistogramValue* value)
    {
        // The histogram is stored through CopyHistogram, so later changes to the caller's buffers
        // do not reach the store.
        return On(r, [&](TestHost& h) { return h.Write("sethistogrampar", n, CopyHistogram(value)); });
    }

    static int32_t GetHandle(RIRHostRecord* r, const char* n, PinxHandle* v)
    {
        return On(r, [&](TestHost& h) { return h.Read("gethandlepar", n, v); });
    }
    static int32_t SetHandle(RIRHostRecord* r, const char* n, const PinxHandle* v)
    {
        return On(r, [&](TestHost& h) { return h.Write("sethandlepar", n, *v); });
    }

    // This one function fills several parameter slots, so all their calls are counted together
    // under the entry name "unsupported". Accepted does the same under "accepted".
    static int32_t Unsupported(RIRHostRecord* r, const char* n, void*)
    {
        return On(r, [&](TestHost& h) { return h.Unsupported("unsupported", n); });
    }
    static int32_t Accepted(RIRHostRecord* r, const char* n, void*)
    {
        return On(r, [&](TestHost& h) { return h.Accepted("accepted", n); });
    }
    static int32_t GetLut(RIRHostRecord* r, const char* n, void*)
    {
        return On(r, [&](TestHost& h) { return h.Unsupported("getlutpar", n); });
    }
    static int32_t SetLut(RIRHostRecord* r, const char* n, const void*)
    {
        return On(r, [&](TestHost& h) { return h.Accepted("setlutpar", n); });
    }
    static int32_t GetBitmap(RIRHostRecord* r, const char* n, int32_t*)
    {
        return On(r, [&](TestHost& h) { return h.Unsupported("getbitmappar", n); });
    }
    static int32_t SetBitmap(RIRHostRecord* r, const char* n, int32_t)
    {
        return On(r, [&](TestHost& h) { return h.Accepted("setbitmappar", n); });
    }
    static int32_t SetString(RIRHostRecord* r, const char* n, const char*)
    {
        return On(r, [&](TestHost& h) { return h.Accepted("setstringpar", n); });
    }
    static int32_t GetBinary(RIRHostRecord* r, const char* n, void**, int32_t*)
    {
        return On(r, [&](TestHost& h) { return h.Unsupported("getbinarypar", n); });
    }
    static int32_t SetBinary(RIRHostRecord* r, const char* n, const void*, int32_t)
    {
        return On(r, [&](TestHost& h) { return h.Accepted("setbinarypar", n); });
    }
    // Touches neither the store nor the counts, and answers 0 even when the host has no context or
    // no store.
    static int32_t GetImageInfo(RIRHostRecord*, const char*, void*) { return 0; }

    static void SetProgress(RIRHostRecord*, int32_t, int32_t) {}

    // With no context it answers 1 and counts nothing. Both fields are atomics, so a test thread
    // may request an abort while a filter polls on another thread.
    static uint8_t CheckAbort(const RIRHostRecord* r)
    {
        TestHost* host = TestHost::Of(r);
        if (!host)
        {
            return 1;
        }
        ++host->abortChecks_;
        return host->abort_ ? 1 : 0;
    }

    // The memory, file and profile entries never touch a host: they answer null or 0.
    static void* Allocate(RIRHostRecord*, int64_t) { return nullptr; }
    static int32_t Free(RIRHostRecord*, void*) { return 0; }
    static int32_t FileOpen(RIRHostRecord*, const char*, int32_t) { return 0; }
    static int32_t FileClose(RIRHostRecord*, int32_t) { return 0; }
    static int32_t FileRead(RIRHostRecord*, int32_t, void*, int32_t) { return 0; }
    static int32_t FileWrite(RIRHostRecord*, int32_t, const void*, int32_t) { return 0; }
    static int32_t FileSeek(RIRHostRecord*, int32_t, int64_t, int32_t) { return 0; }
    static int64_t FileTell(RIRHostRecord*, int32_t) { return 0; }
    static int32_t FreeSpace(RIRHostRecord*, const char*, int64_t*) { return 0; }
    static int32_t TempDir(RIRHostRecord*, char*, int32_t) { return 0; }
    static int32_t Profile(RIRHostRecord*, void*) { return 0; }

    static int32_t Stub() { return 0; }

    static _qorImage* CreateImage(int32_t width, int32_t height, int32_t colourType, int32_t bits,
                                  const qorRect* area)
    {
        // Registering the image lets LiveImages and CreatedImages see it until Release takes it
        // out.
        return Registered(CreateImageWithBuffer(width, height, colourType, bits, area));
    }

    static _qorImage* CreateLike(const _qorImage* model, const qorRect* area)
    {
        return Registered(CreateImageLike(model, area));
    }

    // The pointer is taken out of live under the lock and only then freed outside it. If two
    // releases of one image race, only the one whose erase succeeds frees it, and the other is
    // counted as foreign. A second release of a freed image is counted the same way and never
    // frees again.
    static void Release(_qorImage* image)
    {
        if (!image)
        {
            return;
        }
        {
            std::lock_guard lock(Images().mutex);
            if (Images().live.erase(image) == 0)
            {
                // Never ours, or freed before: counted, not touched.
                ++Images().foreignFrees;
                return;
            }
        }
        FreeImage(image);
    }

    // Every counted parameter entry goes through here. With no context or with the store switched
    // off, the body never runs, so such calls answer RIR_NO_PARAMETER_STORE and do not appear in
    // Calls.
    template <typename Body> static int32_t On(RIRHostRecord* record, Body body)
    {
        TestHost* host = TestHost::Of(record);
        if (!host || !host->storeAvailable_)
        {
            return RIR_NO_PARAMETER_STORE;
        }
        return body(*host);
    }

    // One instance of each table serves all hosts; only the record's context tells hosts apart.
    static ParameterSuite parameters;
    static MemorySuite memory;
    static FileSuite files;
    static ProcessingSuite processing;
    static ProfileSuite profiles;
};

// Entries are placed by position, so their order must follow ParameterSuite's fields. Unsupported
// and Accepted each fill several of its slots.
ParameterSuite TestHostSuites::parameters = {
    1,
    TestHostSuites::GetInt,
    TestHostSuites::SetInt,
    TestHostSuites::GetDouble,
    TestHostSuites::SetDouble,
    TestHostSuites::GetBool,
    TestHostSuites::SetBool,
    TestHostSuites::GetColor,
    TestHostSuites::SetColor,
    TestHostSuites::GetPoint,
    TestHostSuites::SetPoint,
    TestHostSuites::Unsupported,
    TestHostSuites::Accepted,
    TestHostSuites::Unsupported,
    TestHostSuites::SetHistogram,
    TestHostSuites::GetLut,
    TestHostSuites::SetLut,
    TestHostSuites::GetBitmap,
    TestHostSuites::SetBitmap,
    TestHostSuites::Unsupported,
    TestHostSuites::SetString,
    TestHostSuites::GetHandle,
    TestHostSuites::SetHandle,
    TestHostSuites::GetBinary,
    TestHostSuites::SetBinary,
    TestHostSuites::GetImageInfo,
    TestHostSuites::Unsupported,
    TestHostSuites::Accepted,
};

MemorySuite TestHostSuites::memory = {1, TestHostSuites::Allocate, TestHostSuites::Free};

FileSuite TestHostSuites::files = {
    1,
    TestHostSuites::FileOpen,
    TestHostSuites::FileClose,
    TestHostSuites::FileRead,
    TestHostSuites::FileWrite,
    TestHostSuites::FileSeek,
    TestHostSuites::FileTell,
    TestHostSuites::FreeSpace,
    TestHostSuites::TempDir,
};

// Only CreateImage, CreateLike, the mean-colour and copy adapters, ComputeHistogram and Release do
// work here; every other slot gets Stub, which answers 0.
ProcessingSuite TestHostSuites::processing = {
    1,
    TestHostSuites::CreateImage,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    TestHostSuites::CreateLike,
    SampleMeanColourEntry,
    TestHostSuites::Stub,
    ComputeHistogram,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    TestHostSuites::Stub,
    CopyRectEntry,
    TestHostSuites::Release,
    TestHostSuites::Stub,
};

ProfileSuite TestHostSuites::profiles = {TestHostSuites::Profile, TestHostSuites::Profile};

// The record stores this as its context, which Of later reads back. That is why a host cannot be
// copied: a copy's record would still point at the original.
TestHost::TestHost(std::string entryName)
    : entryName_(std::move(entryName)), record_{1,
                                                this,
                                                "QOR.RIR.IN.PS",
                                                TestHostSuites::SetProgress,
                                                TestHostSuites::CheckAbort,
                                                &TestHostSuites::parameters,
                                                &TestHostSuites::memory,
                                                &TestHostSuites::files,
                                                &TestHostSuites::processing,
                                                &TestHostSuites::profiles}
{
}

TestHost::~TestHost() = default;

TestHost* TestHost::Of(const RIRHostRecord* record)
{
    // The record must be non-null. The result is null after SetContext(false), which On and
    // CheckAbort both treat as having no host.
    return static_cast<TestHost*>(record->context);
}

std::string TestHost::Key(const std::string& name) const
{
    // With the default entry name, "radius" becomes "qor::Pinx.radius"; with an empty entry name
    // the name is used as it is.
    return entryName_.empty() ? name : entryName_ + "." + name;
}

void TestHost::Count(const char* entry, const char* name) const
{
    // A null name is counted as "". calls_ is mutable so the const Read can still count.
    ++calls_[{entry, name ? name : ""}];
}

template <typename T> const T* TestHost::Find(const char* name) const
{
    // get_if yields null when the key holds another alternative, so an int32_t stored under a name
    // reads as not found through Find<double>.
    const auto found = values_.find(Key(name ? name : ""));
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

template <typename T> int32_t TestHost::Read(const char* entry, const char* name, T* out) const
{
    // Every read is counted, including those that then find nothing.
    Count(entry, name);
    const T* value = Find<T>(name);
    if (!value)
    {
        return RIR_PARAMETER_NOT_FOUND;
    }
    // A null out lets a caller test for presence alone: it still gets RIR_OK when the value
    // exists.
    if (out)
    {
        *out = *value;
    }
    return RIR_OK;
}

// Like the product's store: a name that holds another type keeps its value.
template <typename T> int32_t TestHost::Write(const char* entry, const char* name, const T& value)
{
    Count(entry, name);
    const std::string key = Key(name ? name : "");
    const auto found = values_.find(key);
    if (found == values_.end())
    {
        values_.emplace(key, value);
    }
    else if (std::holds_alternative<T>(found->second))
    {
        found->second = value;
    }
    return RIR_OK;
}

int32_t TestHost::Unsupported(const char* entry, const char* name)
{
    Count(entry, name);
    return RIR_PARAMETER_NOT_FOUND;
}

int32_t TestHost::Accepted(const char* entry, const char* name)
{
    Count(entry, name);
    return RIR_OK;
}

// Unlike Write, these test-side setters replace a value of any type and are not counted in Calls.
void TestHost::SetInt(const std::string& name, int32_t value)
{
    values_[Key(name)] = value;
}

void TestHost::SetBool(const std::string& name, bool value)
{
    values_[Key(name)] = value;
}

void TestHost::SetDouble(const std::string& name, double value)
{
    values_[Key(name)] = value;
}

void TestHost::SetHandle(const std::string& name, const PinxHandle& value)
{
    values_[Key(name)] = value;
}

void TestHost::Remove(const std::string& name)
{
    values_.erase(Key(name));
}

bool TestHost::Has(const std::string& name) const
{
    return values_.count(Key(name)) != 0;
}

namespace
{

// Copies the found value out, so the optional stays valid after the map changes.
template <typename T> std::optional<T> Optional(const T* value)
{
    return value ? std::optional<T>(*value) : std::nullopt;
}

} // namespace

// Find applies Key, so callers pass the filter's own name without the entry name.
std::optional<int32_t> TestHost::Int(const std::string& name) const
{
    return Optional(Find<int32_t>(name.c_str()));
}

std::optional<double> TestHost::Double(const std::string& name) const
{
    return Optional(Find<double>(name.c_str()));
}

// Returns the raw 8-bit channels, not the 0..1 doubles that getcolorpar hands the filter.
std::optional<std::array<uint8_t, 3>> TestHost::Colour(const std::string& name) const
{
    return Optional(Find<Colour3>(name.c_str()));
}

std::optional<PinxHandle> TestHost::Handle(const std::string& name) const
{
    return Optional(Find<PinxHandle>(name.c_str()));
}

std::optional<StoredHistogram> TestHost::Histogram(const std::string& name) const
{
    return Optional(Find<StoredHistogram>(name.c_str()));
}

int TestHost::Calls(const std::string& entry, const std::string& name) const
{
    // Looks up the entry and name exactly as they were counted, before the prefix; a pair never
    // called gives 0.
    const auto found = calls_.find({entry, name});
    return found == calls_.end() ? 0 : found->second;
}

// These static counters read the shared book under its lock, so they may be called while filters
// run on other threads.
int TestHost::LiveImages()
{
    std::lock_guard lock(Images().mutex);
    return static_cast<int>(Images().live.size());
}

int TestHost::ForeignFrees()
{
    std::lock_guard lock(Images().mutex);
    return Images().foreignFrees;
}

int TestHost::CreatedImages()
{
    std::lock_guard lock(Images().mutex);
    return Images().created;
}

} // namespace enginetest
