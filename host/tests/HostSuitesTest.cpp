/*
 * Exercises the C-style suites an RIRHost hands out through its record: parameter getters and
 * setters that map names onto keys of a DynamicParametersHostRIR store under the host's prefix,
 * plus memory, file, processing, abort and progress entries. Every entry takes the record back as
 * its first argument and reaches the host through the record's context. The tests pin down return
 * codes for each case: found, wrong type, missing name, and no store or no context. They also fix
 * how values are converted on the way in, such as colour bytes, bool flags, lookup tables and
 * histograms.
 */
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/interface/FilterRecord.h"
#include "engine/interface/PinxHandle.h"
#include "host/RIRHost.h"
#include "image/HistogramValue.h"
#include "image/TiledImage.h"
#include "params/DynamicParametersHostRIR.h"

namespace
{

// Members are built in declaration order, so store and filterRecord exist before host takes their
// addresses.
class HostSuitesTest : public ::testing::Test
{
protected:
    ParameterSuite& Suite() { return *host.GetRecord()->parameterSuite; }
    RIRHostRecord* Record() { return host.GetRecord(); }

    DynamicParametersHostRIR store;
    // Value-initialised, so progressProc stays null until the progress test sets it.
    FilterRecord filterRecord{};
    RIRHost host{&filterRecord, "qor::Pinx", &store};
};

TEST_F(HostSuitesTest, RecordIdentifiesTheHostAndItsSuites)
{
    const RIRHostRecord* record = Record();
    EXPECT_EQ(record->version, 1);
    EXPECT_EQ(record->context, &host);
    EXPECT_STREQ(record->hostId, "QOR.RIR.IN.PS");
    EXPECT_EQ(record->parameterSuite->version, 1);
    EXPECT_EQ(record->memorySuite->version, 1);
    EXPECT_EQ(record->fileSuite->version, 1);
    EXPECT_EQ(record->processingSuite->version, 1);
    EXPECT_EQ(record->checkabort(record), 0);
    // The suites are shared by every host; only the context differs.
    RIRHost other(nullptr, "", nullptr);
    EXPECT_EQ(other.GetRecord()->parameterSuite, record->parameterSuite);
}

TEST_F(HostSuitesTest, KeysJoinThePrefixAndTheNameUnexamined)
{
    EXPECT_EQ(host.MakeKey("HandleCount"), "qor::Pinx.HandleCount");
    EXPECT_EQ(host.MakeKey("Handle[3].Structure"), "qor::Pinx.Handle[3].Structure");
    RIRHost unprefixed(nullptr, "", &store);
    // With an empty prefix no dot is added; the name alone is the key.
    EXPECT_EQ(unprefixed.MakeKey("SelectedFilter"), "SelectedFilter");
    ASSERT_EQ(unprefixed.GetRecord()->parameterSuite->setintpar(unprefixed.GetRecord(), "Plain", 4), 0);
    EXPECT_EQ(store.GetIntValue("Plain"), 4);
    // Each byte of a name is one character; no multibyte decoding.
    ASSERT_EQ(Suite().setintpar(Record(), "caf\xe9", 1), 0);
    EXPECT_EQ(store.GetIntValue(wxString("qor::Pinx.caf") + wxUniChar(0xe9)), 1);
}

TEST_F(HostSuitesTest, EachGetterFindsOnlyItsOwnType)
{
    ASSERT_EQ(Suite().setintpar(Record(), "HandleCount", 3), 0);
    int32_t count = 0;
    EXPECT_EQ(Suite().getintpar(Record(), "HandleCount", &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(store.GetIntValue("qor::Pinx.HandleCount"), 3);
    // A null output is accepted; the lookup still answers 0 when the name exists.
    EXPECT_EQ(Suite().getintpar(Record(), "HandleCount", nullptr), 0);

    // Another type under the name: not found, output untouched; the setter changes nothing.
    double d = 7.5;
    // The double getter skips an int entry: not found, and d keeps 7.5.
    EXPECT_EQ(Suite().getdoublepar(Record(), "HandleCount", &d), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(d, 7.5);
    // The setter still answers 0 but leaves the int entry at 3.
    EXPECT_EQ(Suite().setdoublepar(Record(), "HandleCount", 2.0), 0);
    EXPECT_EQ(store.GetIntValue("qor::Pinx.HandleCount"), 3);

    ASSERT_EQ(Suite().setdoublepar(Record(), "Gamma", 1.25), 0);
    EXPECT_EQ(Suite().getdoublepar(Record(), "Gamma", &d), 0);
    EXPECT_EQ(d, 1.25);

    ASSERT_EQ(Suite().setboolpar(Record(), "Mute", 5), 0);
    int32_t flag = 9;
    EXPECT_EQ(Suite().getboolpar(Record(), "Mute", &flag), 0);
    // Any nonzero stored flag reads back as exactly 1, overwriting the 9.
    EXPECT_EQ(flag, 1);

    ASSERT_EQ(Suite().setbitmappar(Record(), "Bitmap", 42), 0);
    int32_t handle = 0;
    EXPECT_EQ(Suite().getbitmappar(Record(), "Bitmap", &handle), 0);
    EXPECT_EQ(handle, 42);

    const int32_t at[2] = {12, -4};
    ASSERT_EQ(Suite().setpointpar(Record(), "Where", at), 0);
    int32_t point[2] = {};
    EXPECT_EQ(Suite().getpointpar(Record(), "Where", point), 0);
    EXPECT_EQ(point[0], 12);
    EXPECT_EQ(point[1], -4);

    ASSERT_EQ(Suite().setstringpar(Record(), "Label", "text"), 0);
    EXPECT_EQ(store.GetStringValue("qor::Pinx.Label"), "text");
}

TEST_F(HostSuitesTest, MissingNamesAnswerNotFound)
{
    // Unlike the double getter, a failed point lookup zeroes its output: {5, 6} becomes {0, 0}.
    int32_t point[2] = {5, 6};
    EXPECT_EQ(Suite().getpointpar(Record(), "Nothing", point), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(point[0], 0);
    EXPECT_EQ(point[1], 0);

    LookupTable table{0, 1, nullptr};
    void* data = nullptr;
    int32_t size = 0;
    PinxHandle handle{};
    int32_t bitmap = 0;
    // Each of these getters answers not found for a name never set.
    const std::array<std::function<int32_t()>, 4> lookups = {
        [&] { return Suite().getlutpar(Record(), "Nothing", &table); },
        [&] { return Suite().getbinarypar(Record(), "Nothing", &data, &size); },
        [&] { return Suite().gethandlepar(Record(), "Nothing", &handle); },
        [&] { return Suite().getbitmappar(Record(), "Nothing", &bitmap); },
    };
    for (const auto& lookup : lookups)
        EXPECT_EQ(lookup(), RIR_PARAMETER_NOT_FOUND);
}

TEST_F(HostSuitesTest, ValuesKeepTheirBytes)
{
    // Colours are stored as 8-bit channels, truncated and not clamped.
    const double in[3] = {1.0, 0.5, 0.0};
    ASSERT_EQ(Suite().setcolorpar(Record(), "Tint", in), 0);
    wxColour colour;
    ASSERT_TRUE(store.GetColor("qor::Pinx.Tint", &colour));
    // 0.5 scales to 127.5 and is stored as 127; alpha is always written as 255.
    EXPECT_EQ(colour, wxColour(255, 127, 0, 255));
    double out[3] = {};
    EXPECT_EQ(Suite().getcolorpar(Record(), "Tint", out), 0);
    // Reading back divides by 255, so 0.5 returns as 127/255, not 0.5.
    EXPECT_DOUBLE_EQ(out[1], 127 / 255.0);
    const double wild[3] = {2.0, -1.0 / 255.0, 1e300};
    ASSERT_EQ(Suite().setcolorpar(Record(), "Wild", wild), 0);
    ASSERT_TRUE(store.GetColor("qor::Pinx.Wild", &colour));
    // 2.0 scales to 510 and lands on 254, and -1/255 scales to -1 and lands on 255, so only the
    // low byte is kept.
    EXPECT_EQ(colour, wxColour(254, 255, 0, 255));

    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(Suite().setbinarypar(Record(), "Blob", bytes, 10), 0);
    void* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(Suite().getbinarypar(Record(), "Blob", &data, &size), 0);
    ASSERT_EQ(size, 10);
    EXPECT_EQ(std::memcmp(data, bytes, 10), 0);

    PinxHandle point{1, 1, 300, 200, 25.0f, 0, 0, 40.0f, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Suite().sethandlepar(Record(), "Handle[0]", &point), 0);
    PinxHandle back{};
    ASSERT_EQ(Suite().gethandlepar(Record(), "Handle[0]", &back), 0);
    // The handle round-trips byte for byte, padding included.
    EXPECT_EQ(std::memcmp(&back, &point, sizeof point), 0);

    uint8_t entries[4] = {9, 8, 7, 6};
    const LookupTable lut{4, 1, entries};
    ASSERT_EQ(Suite().setlutpar(Record(), "Curve", &lut), 0);
    LookupTable copy{0, 1, nullptr};
    // The copy's entries are allocated for the caller, who frees them with delete[] below.
    ASSERT_EQ(Suite().getlutpar(Record(), "Curve", &copy), 0);
    ASSERT_EQ(copy.count, 4);
    EXPECT_EQ(std::memcmp(copy.entries, entries, 4), 0);
    delete[] copy.entries;

    // Three channels, as the engine sends them; the store keeps their shape.
    double counts[3][2] = {{0.5, 0.5}, {1, 0}, {0.25, 0.75}};
    // The fourth counts slot stays null; channels says only three are used.
    const HistogramValue histogram{3, 2, {counts[0], counts[1], counts[2], nullptr}, nullptr};
    ASSERT_EQ(Suite().sethistogrampar(Record(), "LevelsAndCurves.histogram", &histogram), 0);
    HistogramValue stored{0, 0, {}, nullptr};
    ASSERT_TRUE(store.GetHistogram("qor::Pinx.LevelsAndCurves.histogram", &stored));
    EXPECT_EQ(stored.channels, 3);
    EXPECT_EQ(stored.bins, 2);
    EXPECT_EQ(stored.counts[2][1], 0.75);
    // GetHistogram allocates each channel for the caller; the null fourth slot is deleted
    // harmlessly.
    for (double* channel : stored.counts)
        delete[] channel;
}

TEST_F(HostSuitesTest, EntriesWithoutAHostOrStore)
{
    for (const bool withContext : {false, true})
    {
        SCOPED_TRACE(withContext ? "host without a store" : "record without a context");
        RIRHost storeless(nullptr, "qor::Pinx", nullptr);
        // A copy, so clearing its context leaves the host's own record intact.
        RIRHostRecord record = *storeless.GetRecord();
        if (!withContext)
            record.context = nullptr;
        ParameterSuite& suite = *record.parameterSuite;
        int32_t value = 0;
        double colour[3] = {};
        EXPECT_EQ(suite.getintpar(&record, "A", &value), RIR_NO_PARAMETER_STORE);
        EXPECT_EQ(suite.setintpar(&record, "A", 1), RIR_NO_PARAMETER_STORE);
        EXPECT_EQ(suite.setcolorpar(&record, "A", colour), RIR_NO_PARAMETER_STORE);
        EXPECT_EQ(suite.entry11(&record, "A", nullptr), RIR_NO_PARAMETER_STORE);
        EXPECT_EQ(suite.entry12(&record, "A", nullptr), RIR_NO_PARAMETER_STORE);
        // This entry answers 0 even without a store.
        EXPECT_EQ(suite.getimageinfodata(&record, "A", nullptr), 0);
        // checkabort reports abort only when the record has no context.
        EXPECT_EQ(record.checkabort(&record), withContext ? 0 : 1);
    }
    // With a store the unnamed entries answer as they are.
    EXPECT_EQ(Suite().entry11(Record(), "A", nullptr), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(Suite().entry12(Record(), "A", nullptr), 0);
    EXPECT_EQ(Suite().gethistogrampar(Record(), "A", nullptr), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(Suite().getstringpar(Record(), "A", nullptr), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(Suite().entry26(Record(), "A", nullptr), RIR_PARAMETER_NOT_FOUND);
    EXPECT_EQ(Suite().entry27(Record(), "A", nullptr), 0);
}

TEST_F(HostSuitesTest, ProcessingEntriesWorkOnImages)
{
    const ProcessingSuite& processing = *Record()->processingSuite;
    EXPECT_EQ(Record()->memorySuite->allocate(Record(), 64), nullptr);
    EXPECT_EQ(Record()->fileSuite->gettempdir(Record(), nullptr, 0), 0);
    EXPECT_EQ(processing.rotate(), 0);

    const qorRect area{0, 0, 8, 8};
    _qorImage* source = processing.createimage(8, 8, 1, 24, &area);
    ASSERT_NE(source, nullptr);
    _qorImage* copy = processing.createimagelike(source, &area);
    ASSERT_NE(copy, nullptr);
    // The same call with 72 in place of 24 is refused with null.
    EXPECT_EQ(processing.createimage(8, 8, 1, 72, &area), nullptr);

    const qorRect outside{4, 4, 8, 8};
    const int32_t at[2] = {0, 0};
    // The rectangle named outside is refused with 80; the one named inside copies and answers 0.
    EXPECT_EQ(processing.copyrect(source, copy, &outside, at, 7), 80);
    const qorRect inside{0, 0, 4, 4};
    EXPECT_EQ(processing.copyrect(source, copy, &inside, at, 7), 0);

    const int32_t centre[2] = {3, 3};
    double colour[3] = {-1, -1, -1};
    // Writing over the -1 sentinel shows meancolor filled the output.
    EXPECT_EQ(processing.meancolor(source, centre, 1.0, colour), 0);
    EXPECT_GE(colour[0], 0.0);
    // The histogram is heap-allocated for the caller and must go back through
    // ReleaseHistogramValue.
    HistogramValue* histogram = processing.histogram(source);
    ASSERT_NE(histogram, nullptr);
    EXPECT_EQ(histogram->bins, 256);
    ReleaseHistogramValue(histogram);
    processing.freeimage(copy);
    processing.freeimage(source);
}

// The image record's progress procedure, as the host calls it.
int32_t lastDone = -1;
int32_t lastTotal = -1;

TEST_F(HostSuitesTest, ProgressMapsOntoTheRange)
{
    // A lambda without captures converts to a plain function pointer, which is why the results go
    // through the globals above.
    filterRecord.progressProc = [](int32_t done, int32_t total)
    {
        lastDone = done;
        lastTotal = total;
    };
    // A filter's done/total maps into [100, 300] of 1000: 1 of 4 gives 100 + 200 / 4 = 150.
    host.SetProgressRange(100, 300, 1000);
    Record()->setprogress(Record(), 1, 4);
    EXPECT_EQ(lastDone, 150);
    EXPECT_EQ(lastTotal, 1000);
    lastDone = -1;
    // A filter reporting a total of 0 is not divided by.
    Record()->setprogress(Record(), 1, 0);
    EXPECT_EQ(lastDone, 100);
}

} // namespace
