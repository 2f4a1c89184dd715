/*
 * Reads and writes a size parameter as the text "(width,height)" and as an 8-byte record value.
 * The record holds two little-endian 32-bit integers, width first.
 */
#include "params/SizeParam.h"

#include <wx/config.h>

#include "params/LittleEndian.h"
#include "params/ValueText.h"

namespace ParamObjects
{
int SizeParam::SetFromText(const wxString& text, bool notify)
{
    std::int32_t size[2];
    // Needs exactly two integer tokens, negatives included, so "(0,-5)" is taken as it stands. A
    // refused text leaves the size unchanged.
    if (!ParseIntTokens(text, size))
        return ResultRefused;
    value = wxSize(size[0], size[1]);
    // Controls take a size's components under the point's keys.
    NotifyComponentsFromText(notify, {{"x", size[0]}, {"y", size[1]}});
    return ResultOk;
}

void SizeParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config != nullptr)
        config->Write(key, wxString::Format("(%d,%d)", value.x, value.y));
}

void SizeParam::WriteRecordValue(std::uint8_t* out) const
{
    LittleEndian::StoreInt32(out, value.x);
    LittleEndian::StoreInt32(out + 4, value.y);
}

bool SizeParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    value = wxSize(LittleEndian::LoadInt32(in.data()), LittleEndian::LoadInt32(in.data() + 4));
    return true;
}
} // namespace ParamObjects
