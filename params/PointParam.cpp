/*
 * Reads and writes a point parameter as text and as an 8-byte record value. x sits in bytes 0 to 3
 * and y in bytes 4 to 7, each a little-endian 32-bit integer.
 */
#include "params/PointParam.h"

#include <wx/config.h>

#include "params/LittleEndian.h"
#include "params/ValueText.h"

namespace ParamObjects
{
int PointParam::SetFromText(const wxString& text, bool notify)
{
    std::int32_t xy[2];
    // Needs exactly two integer tokens. "(3,-4)" sets (3,-4), while "(3,4,5)" or "(3)" is refused
    // and leaves the value and controls untouched.
    if (!ParseIntTokens(text, xy))
        return ResultRefused;
    value = wxPoint(xy[0], xy[1]);
    NotifyComponentsFromText(notify, {{"x", xy[0]}, {"y", xy[1]}});
    return ResultOk;
}

void PointParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config != nullptr)
        config->Write(key, wxString::Format("(%d,%d)", value.x, value.y));
}

void PointParam::WriteRecordValue(std::uint8_t* out) const
{
    LittleEndian::StoreInt32(out, value.x);
    LittleEndian::StoreInt32(out + 4, value.y);
}

bool PointParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    value = wxPoint(LittleEndian::LoadInt32(in.data()), LittleEndian::LoadInt32(in.data() + 4));
    return true;
}
} // namespace ParamObjects
