/*
 * Builds the host record handed to the engine: a context pointer to the RIRHost, the progress and
 * abort procedures, and tables of function pointers the engine calls. Parameter entries recover
 * the host from the record's context, widen the name and forward to the host's typed getters and
 * setters. Memory, file and profile entries and several processing entries only trace the call and
 * return zero or null. Image processing entries call the image helpers without a record. The
 * suites are file-scope tables, so every record made here points at the same ones.
 */
#include "host/HostSuites.h"

#include <wx/string.h>

#include "host/RIRHost.h"
#include "image/HistogramValue.h"
#include "image/MeanColour.h"
#include "image/RegionCopy.h"
#include "image/TiledImage.h"

namespace
{

// Names are 8-bit texts taken byte by byte: each byte is the character of that code.
wxString WidenBytes(const char* name)
{
    // A null name widens to an empty string rather than being read. A two-byte UTF-8 character
    // becomes two characters.
    wxString wide;
    if (name == nullptr)
        return wide;
    for (const char* byte = name; *byte != '\0'; ++byte)
        wide += wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(*byte)));
    return wide;
}

RIRHost* HostOf(const RIRHostRecord* record)
{
    // The context holds the RIRHost the record was made for. A null record gives null without
    // reading it.
    return record != nullptr ? static_cast<RIRHost*>(record->context) : nullptr;
}

// Every parameter entry: 2 without a host, else the host's member on the widened name.
template <typename Call> int32_t WithHost(RIRHostRecord* record, const char* name, Call call)
{
    // With no host the typed member is never called. The caller's value pointer reaches it
    // unchanged through the reference capture.
    RIRHost* host = HostOf(record);
    if (host == nullptr)
        return RIR_NO_PARAMETER_STORE;
    return call(*host, WidenBytes(name));
}

int32_t Stub(const char* name)
{
    // Traces the entry's name and reports 0 without doing any work.
    TraceHostCall(name);
    return 0;
}

void SetProgress(RIRHostRecord* record, int32_t done, int32_t total)
{
    TraceHostCall("setprogress");
    // Progress is traced even with no host, and is then dropped.
    if (RIRHost* host = HostOf(record))
        host->SetProgress(done, total);
}

uint8_t CheckAbort(const RIRHostRecord* record)
{
    TraceHostCall("checkabort");
    const RIRHost* host = HostOf(record);
    // No host counts as an abort: the engine is told to stop (1) rather than run without a host.
    return host == nullptr || host->CheckAbort() ? 1 : 0;
}

// Fields are filled by position after the leading 1, so each lambda must match the field it lands
// in. Entries without a typed member answer with the host's Unsupported or Ignored result for any
// name.
ParameterSuite parameterSuite = {
    1,
    [](RIRHostRecord* r, const char* n, int32_t* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.GetIntPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, int32_t v)
    {
        // This is the only parameter entry that is traced.
        TraceHostCall("setintpar");
        return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetIntPar(name, v); });
    },
    [](RIRHostRecord* r, const char* n, double* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.GetDoublePar(name, v); }); },
    [](RIRHostRecord* r, const char* n, double v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetDoublePar(name, v); }); },
    [](RIRHostRecord* r, const char* n, int32_t* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.GetBoolPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, int32_t v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetBoolPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, double* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.GetColorPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, const double* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetColorPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, int32_t* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.GetPointPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, const int32_t* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetPointPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, void*)
    { return WithHost(r, n, [](RIRHost& h, const wxString&) { return h.Unsupported(); }); },
    [](RIRHostRecord* r, const char* n, void*)
    { return WithHost(r, n, [](RIRHost& h, const wxString&) { return h.Ignored(); }); },
    [](RIRHostRecord* r, const char* n, void*)
    { return WithHost(r, n, [](RIRHost& h, const wxString&) { return h.Unsupported(); }); },
    [](RIRHostRecord* r, const char* n, const HistogramValue* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetHistogramPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, void* v)
    {
        // The untyped pointer is taken to be a LookupTable, so the engine must pass one for this
        // entry.
        return WithHost(r, n,
                        [&](RIRHost& h, const wxString& name)
                        { return h.GetLUTPar(name, static_cast<LookupTable*>(v)); });
    },
    [](RIRHostRecord* r, const char* n, const void* v)
    {
        return WithHost(r, n,
                        [&](RIRHost& h, const wxString& name)
                        { return h.SetLUTPar(name, static_cast<const LookupTable*>(v)); });
    },
    [](RIRHostRecord* r, const char* n, int32_t* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.GetBitmapPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, int32_t v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetBitmapPar(name, v); }); },
    [](RIRHostRecord* r, const char* n, void*)
    { return WithHost(r, n, [](RIRHost& h, const wxString&) { return h.Unsupported(); }); },
    [](RIRHostRecord* r, const char* n, const char* text)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetStringPar(name, text); }); },
    [](RIRHostRecord* r, const char* n, PinxHandle* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.GetHandlePar(name, v); }); },
    [](RIRHostRecord* r, const char* n, const PinxHandle* v)
    { return WithHost(r, n, [&](RIRHost& h, const wxString& name) { return h.SetHandlePar(name, v); }); },
    [](RIRHostRecord* r, const char* n, void** data, int32_t* size)
    {
        // data and size are passed on as pointers for the host to fill.
        return WithHost(r, n,
                        [&](RIRHost& h, const wxString& name) { return h.GetBinaryPar(name, data, size); });
    },
    [](RIRHostRecord* r, const char* n, const void* data, int32_t size)
    {
        return WithHost(r, n,
                        [&](RIRHost& h, const wxString& name) { return h.SetBinaryPar(name, data, size); });
    },
    [](RIRHostRecord*, const char*, void*) { return Stub("getimageinfodata"); },
    [](RIRHostRecord* r, const char* n, void*)
    { return WithHost(r, n, [](RIRHost& h, const wxString&) { return h.Unsupported(); }); },
    [](RIRHostRecord* r, const char* n, void*)
    { return WithHost(r, n, [](RIRHost& h, const wxString&) { return h.Ignored(); }); },
};

// Allocation traces and returns null, and free only traces, so the engine gets no memory from the
// host through this suite.
MemorySuite memorySuite = {
    1,
    [](RIRHostRecord*, int64_t) -> void*
    {
        TraceHostCall("allocate");
        return nullptr;
    },
    [](RIRHostRecord*, void*) { return Stub("free"); },
};

// Every file entry traces its own name and returns 0. For tell, that 0 is widened to int64_t.
FileSuite fileSuite = {
    1,
    [](RIRHostRecord*, const char*, int32_t) { return Stub("open"); },
    [](RIRHostRecord*, int32_t) { return Stub("close"); },
    [](RIRHostRecord*, int32_t, void*, int32_t) { return Stub("read"); },
    [](RIRHostRecord*, int32_t, const void*, int32_t) { return Stub("write"); },
    [](RIRHostRecord*, int32_t, int64_t, int32_t) { return Stub("seek"); },
    [](RIRHostRecord*, int32_t) -> int64_t { return Stub("tell"); },
    [](RIRHostRecord*, const char*, int64_t*) { return Stub("getfreespace"); },
    [](RIRHostRecord*, char*, int32_t) { return Stub("gettempdir"); },
};

// Fields are filled by position. The two entries returning 0 right after image creation are not
// traced, unlike the stubs.
ProcessingSuite processingSuite = {
    1,
    [](int32_t width, int32_t height, int32_t colourType, int32_t bitsPerPixel, const qorRect* area)
    { return CreateImageWithBuffer(width, height, colourType, bitsPerPixel, area); },
    []() { return int32_t{0}; },
    []() { return int32_t{0}; },
    []() { return Stub("highpass"); },
    []() { return Stub("median"); },
    [](const _qorImage* model, const qorRect* area) { return CreateImageLike(model, area); },
    [](const _qorImage* image, const int32_t* centre, double radius, double* colour)
    {
        // The centre arrives as two ints, x then y, and is packed into a qorPoint for the helper.
        const qorPoint point{centre[0], centre[1]};
        return SampleMeanColour(image, &point, radius, colour);
    },
    []() { return Stub("mixer"); },
    [](const _qorImage* image) { return ComputeHistogram(image); },
    []() { return Stub("rotate"); },
    []() { return Stub("scale"); },
    []() { return Stub("flip"); },
    []() { return Stub("rotationfilterbnds"); },
    []() { return Stub("scalingfilterbnds"); },
    []() { return Stub("flippingfilterbnds"); },
    [](const _qorImage* source, _qorImage* destination, const qorRect* area, const int32_t* at, int32_t mask)
    {
        const qorPoint point{at[0], at[1]};
        // The mask arrives signed and is reinterpreted bit for bit as unsigned: -1 becomes
        // 0xFFFFFFFF.
        return CopyImageRect(source, destination, area, &point, static_cast<uint32_t>(mask));
    },
    [](_qorImage* image) { FreeImage(image); },
    []() { return Stub("lchhistogram"); },
};

// Both profile entries trace and return 0. Unlike the other suites, this table starts with no
// leading integer.
ProfileSuite profileSuite = {
    [](RIRHostRecord*, void*) { return Stub("origprofile"); },
    [](RIRHostRecord*, void*) { return Stub("workingprofile"); },
};

} // namespace

RIRHostRecord MakeHostRecord(RIRHost* host)
{
    // The fields go in order: the leading 1, the host as context (what HostOf reads back), the
    // identifying text, the progress and abort procedures, then the five suites. The suites live
    // for the whole program, but the host pointer must stay valid for as long as the engine may
    // call through the record.
    return RIRHostRecord{1,
                         host,
                         "QOR.RIR.IN.PS",
                         SetProgress,
                         CheckAbort,
                         &parameterSuite,
                         &memorySuite,
                         &fileSuite,
                         &processingSuite,
                         &profileSuite};
}
