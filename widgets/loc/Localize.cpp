/*
 * Keeps one process-wide Localization behind free functions that take and return wxString.
 * CreateLocalization must run before any loading. Until it does, loads do nothing, and Localize
 * falls back to the key's last dotted part. Files are read with a bounded read and cut at their
 * first "<" before going to Localization::Load. Every failure is written to the standard error
 * stream.
 */
#include "widgets/loc/Localize.h"

#include "widgets/loc/Localization.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace
{
// Null until CreateLocalization runs, and null again after DestroyLocalization.
std::unique_ptr<Localization> table;
// Set only by the first CreateLocalization call; DestroyLocalization leaves it as it is.
wxString variantCode;

std::string FirstTwoBytes(const wxString& code)
{
    // The cut counts UTF-8 bytes, not characters: "en_US" gives "en", and a code shorter than two
    // bytes is kept whole.
    return code.utf8_string().substr(0, 2);
}

// Stops reading once more than limit bytes are in: enough to tell that a file is too large
// without holding all of it.
std::optional<std::string> ReadAtMost(const wxString& path, std::size_t limit)
{
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    // Reading stops once the size passes limit, so at most limit plus one 64 KiB buffer is held.
    // The final short read still counts, through gcount. A file of exactly limit bytes is read
    // whole and passes the later size check.
    while (bytes.size() <= limit && in.read(buffer, sizeof buffer).gcount() > 0)
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    // End of file sets only failbit, so only a real read error gives nothing here.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

void ReportFile(const wxString& path, const std::string& problem)
{
    std::cerr << "LoadLocalizationFile - " << path.utf8_string() << ": " << problem << std::endl;
}
} // namespace

void CreateLocalization(const wxString& language, const wxString& region, const wxString& variant,
                        bool metric)
{
    // A second call is ignored entirely, including its variant and its metric flag.
    if (table)
        return;
    variantCode = variant.empty() ? language : variant;
    table = std::make_unique<Localization>(FirstTwoBytes(language), FirstTwoBytes(region), metric);
}

void DestroyLocalization()
{
    table.reset();
}

void LoadLocalizationText(const char* text, const char* prefix)
{
    // A null text or prefix is ignored.
    if (table && text && prefix)
        table->Load(text, prefix);
}

void LoadLocalizationText(const char* text, const wxString& prefix)
{
    // The temporary UTF-8 string lives until the call returns, so its c_str stays valid for Load.
    LoadLocalizationText(text, prefix.utf8_string().c_str());
}

void LoadLocalizationFile(const wxString& path, const wxString& prefix)
{
    if (!table)
        return;
    const std::optional<std::string> bytes = ReadAtMost(path, Localization::kMaxDocumentBytes);
    if (!bytes)
    {
        ReportFile(path, "cannot be read");
        return;
    }
    // A size over the limit means the file really is larger, since ReadAtMost stops just past the
    // limit.
    if (bytes->size() > Localization::kMaxDocumentBytes)
    {
        ReportFile(path,
                   "larger than " + std::to_string(Localization::kMaxDocumentBytes) + " bytes; not loaded");
        return;
    }
    // Whatever comes before the first "<" (a byte-order mark, for instance) is not parsed.
    const std::size_t start = bytes->find('<');
    if (start == std::string::npos)
    {
        ReportFile(path, "holds no XML; not loaded");
        return;
    }
    if (!table->Load(std::string_view(*bytes).substr(start), prefix.utf8_string()))
        ReportFile(path, "not loaded");
}

wxString Localize(const char* key)
{
    if (!key)
        return {};
    if (!table)
        return wxString::FromUTF8(key).AfterLast('.');
    return wxString::FromUTF8(table->Translate(key));
}

wxString Localize(const wxString& key)
{
    // This overload has no null case, but the fallback is the same.
    if (!table)
        return key.AfterLast('.');
    return wxString::FromUTF8(table->Translate(key.utf8_string()));
}

wxString GetLocalizationLanguage()
{
    return table ? wxString::FromUTF8(table->GetLanguage()) : wxString("en");
}

wxString GetLocalizationVariant()
{
    // Empty until CreateLocalization has run.
    return variantCode;
}
