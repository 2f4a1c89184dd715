#pragma once

#include <memory>
#include <string>

#include <wx/hashmap.h>
#include <wx/string.h>

#include "engine/interface/RirInterface.h"

class RIRFilterObject;
class RIRHost;
class SliderDefinitionRegistry;

// Objects the main window keeps with a filter, by name. Those named "selection" or "bv...." belong
// to someone else; the entry deletes the others when it is cleared.
WX_DECLARE_STRING_HASH_MAP(SliderDefinitionRegistry*, AttachedObjectMap);

// One registered filter: its names, and, once first used, its host record, the engine's instance
// made on that record, and the preview's filter object driving the instance.
class FilterEntry
{
public:
    FilterEntry(const wxString& name, const wxString& displayName);
    // Deletes no object: Clear does.
    ~FilterEntry();

    FilterEntry(const FilterEntry&) = delete;
    FilterEntry& operator=(const FilterEntry&) = delete;

    // Releases the objects in dependency order: the filter object before the instance it drives,
    // the instance before the host record it points to.
    void Clear();

    const wxString& GetName() const { return name_; }
    // The name handed to the module; empty once cleared.
    const std::string& GetNarrowName() const { return narrowName_; }
    const wxString& GetDisplayName() const { return displayName_; }
    RIRFilterObject* GetFilterObject() const { return filterObject_; }
    rirFilterTable* GetInstance() const { return instance_; }
    RIRHost* GetHost() const { return host_; }
    AttachedObjectMap* GetAttachedObjects() { return &attachedObjects_; }

    void SetFilterObject(RIRFilterObject* object) { filterObject_ = object; }
    void SetInstance(rirFilterTable* table) { instance_ = table; }
    void SetHost(RIRHost* newHost) { host_ = newHost; }

private:
    wxString name_;
    std::string narrowName_;
    wxString displayName_;
    RIRFilterObject* filterObject_ = nullptr;
    rirFilterTable* instance_ = nullptr;
    RIRHost* host_ = nullptr;
    AttachedObjectMap attachedObjects_{100};
};

// Whether the entry leaves an attached object of this name to its owner.
bool IsAttachedObjectShared(const wxString& name);
