/*
 * Keeps the filters of the built-in engine module by name, limited by an allow-list read from
 * filter list files. LoadFilters empties the registry, registers the built-in filters and, when
 * asked, makes one entry per module descriptor. An entry's host record, engine instance and filter
 * object are each made by the first call that needs them. Unload tears them down through each
 * entry's Clear. GetFilterObject goes through GetFilterInstance, which needs the module interface
 * that LoadFilters sets.
 */
#include "host/FilterRegistry.h"

#include <filesystem>
#include <system_error>

#include "adjustments/SliderDefinitions.h"
#include "host/FilterList.h"
#include "host/RIRFilterObject.h"
#include "host/RIRHost.h"
#include "params/DynamicParametersHostRIR.h"
#include "widgets/loc/Localize.h"

namespace
{

wxString WidenBytes(const char* text)
{
    wxString wide;
    // Each byte becomes the character with the same code, 0 to 255, so a multi-byte UTF-8 name
    // widens into several characters. A null text gives an empty string.
    for (const char* byte = text; byte != nullptr && *byte != '\0'; ++byte)
        wide += wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(*byte)));
    return wide;
}

} // namespace

FilterRegistry::FilterRegistry(FilterRecord* filterRecord, DynamicParametersHostRIR* store, qorSize imageSize,
                               qorRect filterRect, int32_t imageMode)
    : store_(store), imageSize_(imageSize), filterRect_(filterRect), imageMode_(imageMode),
      filterRecord_(filterRecord)
{
}

FilterRegistry::~FilterRegistry()
{
    Unload();
    DestroySliderDefinitions();
}

bool FilterRegistry::ReadFilterList(const wxString& path)
{
    return ReadFilterListNames(path, GetLocalizationLanguage(), allowList_);
}

int32_t FilterRegistry::LoadFilters(const wxString&, bool createEntries)
{
    // Unloading first drops every entry and the module interface, so loading a second time starts
    // from nothing.
    Unload();
    RegisterBuiltInFilters();
    // Without createEntries the built-in filters are registered, but the registry stays empty and
    // moduleInterface_ stays null, so no instance can be made.
    if (!createEntries)
        return 0;
    moduleInterface_ = GetBuiltInPluginInterface();
    if (moduleInterface_ == nullptr)
        return 2;
    for (const rirFilterDescriptor* descriptor = moduleInterface_->getModuleInfo()->filters;
         descriptor != nullptr; descriptor = descriptor->next)
    {
        const wxString name = WidenBytes(descriptor->name);
        // An empty allow-list admits every descriptor. A non-empty one must hold the name,
        // compared case-sensitively. When a name repeats, its first descriptor keeps the entry.
        if ((!allowList_.empty() && allowList_.Index(name, true) == wxNOT_FOUND) || entries_.count(name) != 0)
            continue;
        // The display name is the localized kind of the descriptor, not its name.
        entries_[name] = new FilterEntry(name, Localize(descriptor->kind));
    }
    return 0;
}

void FilterRegistry::Unload()
{
    for (auto& [name, entry] : entries_)
    {
        // Clear comes before delete because the entry's destructor releases nothing.
        entry->Clear();
        delete entry;
    }
    entries_.clear();
    moduleInterface_ = nullptr;
    FreeBuiltInFilters();
}

void FilterRegistry::GetFilterNames(wxArrayString* out) const
{
    if (out == nullptr)
        return;
    out->Clear();
    for (const auto& [name, entry] : entries_)
        out->Add(name);
}

wxString FilterRegistry::GetDisplayName(const wxString& name) const
{
    const FilterEntry* entry = Find(name);
    return entry != nullptr ? entry->GetDisplayName() : wxString();
}

bool FilterRegistry::HasFilter(const wxString& name) const
{
    return Find(name) != nullptr;
}

rirFilterTable* FilterRegistry::GetFilterInstance(const wxString& name)
{
    FilterEntry* entry = Find(name);
    if (entry == nullptr || moduleInterface_ == nullptr)
        return nullptr;
    // An existing instance is returned as it is. The host record is made once and kept for any
    // later instance.
    if (entry->GetInstance() != nullptr)
        return entry->GetInstance();
    if (entry->GetHost() == nullptr)
        entry->SetHost(new RIRHost(filterRecord_, entry->GetName(), store_));
    // The filter writes its defaults while it is made; the stored values win over them.
    if (store_ != nullptr)
        store_->SaveAllBackups();
    rirFilterTable* instance =
        moduleInterface_->createFilter(entry->GetHost()->GetRecord(), entry->GetNarrowName().c_str());
    if (store_ != nullptr)
        store_->RestoreAllBackups();
    // A null result is stored as well, so the next call sees no instance and tries createFilter
    // again.
    entry->SetInstance(instance);
    return instance;
}

RIRFilterObject* FilterRegistry::GetFilterObject(const wxString& name)
{
    FilterEntry* entry = Find(name);
    if (entry == nullptr)
        return nullptr;
    if (entry->GetFilterObject() == nullptr)
    {
        rirFilterTable* instance = GetFilterInstance(name);
        if (instance == nullptr)
            return nullptr;
        // The new object begins with the start-up image size, rectangle and mapped mode, and
        // shares the entry's host.
        entry->SetFilterObject(
            new RIRFilterObject(instance, 0, wxSize(imageSize_.width, imageSize_.height),
                                wxRect(filterRect_.x, filterRect_.y, filterRect_.width, filterRect_.height),
                                MapToFilterImageMode(imageMode_), name, entry->GetHost()));
    }
    return entry->GetFilterObject();
}

AttachedObjectMap* FilterRegistry::GetAttachedObjects(const wxString& name)
{
    FilterEntry* entry = Find(name);
    return entry != nullptr ? entry->GetAttachedObjects() : nullptr;
}

FilterEntry* FilterRegistry::Find(const wxString& name) const
{
    const auto found = entries_.find(name);
    return found != entries_.end() ? found->second : nullptr;
}

wxString FilterListPath()
{
    std::error_code error;
    // A failure is reported through error, not thrown. The path is then empty and the result is
    // just "/Lumora.config".
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return wxString::FromUTF8(executable.parent_path().string()) + "/Lumora.config";
}
