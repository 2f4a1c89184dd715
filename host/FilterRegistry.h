#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "host/FilterEntry.h"
#include "image/Rect.h"

class DynamicParametersHostRIR;
class RIRFilterObject;
struct FilterRecord;

WX_DECLARE_STRING_HASH_MAP(FilterEntry*, FilterEntryMap);

// The filters the engine module registers, restricted by the optional filter list, each with its
// host, instance and filter object made on first use. GUI thread only.
class FilterRegistry
{
public:
    // The image size, filter rectangle and mode are the record's at start-up; new filter objects
    // begin with them.
    FilterRegistry(FilterRecord* filterRecord, DynamicParametersHostRIR* store, qorSize imageSize,
                   qorRect filterRect, int32_t imageMode);
    ~FilterRegistry();

    FilterRegistry(const FilterRegistry&) = delete;
    FilterRegistry& operator=(const FilterRegistry&) = delete;

    // Appends the names of a filter list file to the allow-list; false, adding nothing, when the
    // file is missing, malformed or has no "twirler".
    bool ReadFilterList(const wxString& path);
    // 0, or 2 when the module offers no interface. Unloads first. The filters are built in, so
    // modulePath is not read.
    int32_t LoadFilters(const wxString& modulePath, bool createEntries);
    void Unload();

    void GetFilterNames(wxArrayString* out) const;
    wxString GetDisplayName(const wxString& name) const;
    bool HasFilter(const wxString& name) const;
    // Null for a name that is not registered, or when the module cannot create the filter.
    rirFilterTable* GetFilterInstance(const wxString& name);
    RIRFilterObject* GetFilterObject(const wxString& name);
    AttachedObjectMap* GetAttachedObjects(const wxString& name);
    // Every filter uses the first element of the main window's per-filter arrays.
    int32_t GetFilterIndex(const wxString&) const { return 0; }

private:
    FilterEntry* Find(const wxString& name) const;

    DynamicParametersHostRIR* store_;
    qorSize imageSize_;
    qorRect filterRect_;
    int32_t imageMode_;
    FilterRecord* filterRecord_;
    rirModuleInterface* moduleInterface_ = nullptr;
    FilterEntryMap entries_{100};
    wxArrayString allowList_;
};

// "/Lumora.config" in the executable's folder.
wxString FilterListPath();
