#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/string.h>

#include "engine/interface/RirInterface.h"
#include "params/LookupTable.h"

class DynamicParameters;
struct FilterRecord;

// The host behind one filter's RIRHostRecord. The filter's parameter names are kept in the store
// under the filter entry's name and ".". The store has no lock and belongs to the thread that made
// the host (the GUI thread): calls from any other thread, the preview's worker, read a snapshot of
// the entry's values taken on the GUI thread, and their writes wait in a queue until the GUI
// thread applies them.
class RIRHost
{
public:
    RIRHost(FilterRecord* filterRecord, const wxString& keyPrefix, DynamicParameters* store);
    virtual ~RIRHost();

    RIRHost(const RIRHost&) = delete;
    RIRHost& operator=(const RIRHost&) = delete;

    RIRHostRecord* GetRecord() { return &record_; }
    wxString MakeKey(const wxString& name) const;

    void SetProgressRange(int32_t low, int32_t high, int32_t total);
    // Maps the filter's done / total onto the range and tells the image record.
    void SetProgress(int32_t done, int32_t total);
    bool CheckAbort() const { return false; }

    // GUI thread: copies the entry's values for the calls of other threads, after applying what
    // they queued since the last snapshot.
    void RefreshSnapshot();
    // GUI thread: the writes other threads made since the last call reach the store.
    void ApplyQueuedWrites();

    // The parameter entries: 0, 2 without a store, 16 when the name holds no value of the kind.
    int32_t GetIntPar(const wxString& name, int32_t* value);
    int32_t SetIntPar(const wxString& name, int32_t value);
    int32_t GetDoublePar(const wxString& name, double* value);
    int32_t SetDoublePar(const wxString& name, double value);
    int32_t GetBoolPar(const wxString& name, int32_t* value);
    int32_t SetBoolPar(const wxString& name, int32_t value);
    int32_t GetColorPar(const wxString& name, double* colour);
    int32_t SetColorPar(const wxString& name, const double* colour);
    int32_t GetPointPar(const wxString& name, int32_t* point);
    int32_t SetPointPar(const wxString& name, const int32_t* point);
    int32_t SetHistogramPar(const wxString& name, const HistogramValue* value);
    int32_t GetLUTPar(const wxString& name, LookupTable* table);
    int32_t SetLUTPar(const wxString& name, const LookupTable* table);
    int32_t GetBitmapPar(const wxString& name, int32_t* handle);
    int32_t SetBitmapPar(const wxString& name, int32_t handle);
    int32_t SetStringPar(const wxString& name, const char* text);
    int32_t GetHandlePar(const wxString& name, PinxHandle* value);
    int32_t SetHandlePar(const wxString& name, const PinxHandle* value);
    int32_t GetBinaryPar(const wxString& name, void** data, int32_t* size);
    int32_t SetBinaryPar(const wxString& name, const void* data, int32_t size);
    // The entries that only answer: 16 (not supported) or 0 (ignored), 2 without a store.
    int32_t Unsupported() const;
    int32_t Ignored() const;

private:
    using Write = std::function<void(DynamicParameters& store, bool notify)>;

    bool OnOwnerThread() const { return std::this_thread::get_id() == ownerThread_; }
    // found → 0, not found → 16; read from the store or, off the owner thread, the snapshot.
    int32_t Read(const std::function<bool(const DynamicParameters&)>& read);
    int32_t WriteValue(Write write);

    RIRHostRecord record_;
    int32_t progressTotal_ = 100;
    int32_t progressLow_ = 0;
    int32_t progressHigh_ = 100;
    wxString keyPrefix_;
    DynamicParameters* store_;
    FilterRecord* filterRecord_;

    std::thread::id ownerThread_;
    std::mutex snapshotMutex_;
    std::unique_ptr<DynamicParameters> snapshot_;
    std::vector<Write> queuedWrites_;
};

// The trace hook of the host's entries; it records nothing.
void TraceHostCall(const char* name);
