/*
 * Reads and writes a rectangle parameter as text and as a 16-byte record value. It holds x, y,
 * width and height as little-endian 32-bit integers at offsets 0, 4, 8 and 12.
 */
#include "params/RectParam.h"

#include <wx/config.h>

#include "params/LittleEndian.h"
#include "params/ValueText.h"

namespace ParamObjects
{
int RectParam::SetFromText(const wxString& text, bool notify)
{
    // Needs exactly four integer tokens, such as "(1,2,30,40)". Nothing here checks the numbers,
    // so a negative width or height is taken as given.
    std::int32_t rect[4];
    if (!ParseIntTokens(text, rect))
        return ResultRefused;
    value = wxRect(rect[0], rect[1], rect[2], rect[3]);
    NotifyComponentsFromText(notify, {{"x", rect[0]}, {"y", rect[1]}, {"w", rect[2]}, {"h", rect[3]}});
    return ResultOk;
}

void RectParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config != nullptr)
        config->Write(key, wxString::Format("(%d,%d,%d,%d)", value.x, value.y, value.width, value.height));
}

void RectParam::WriteRecordValue(std::uint8_t* out) const
{
    LittleEndian::StoreInt32(out, value.x);
    LittleEndian::StoreInt32(out + 4, value.y);
    LittleEndian::StoreInt32(out + 8, value.width);
    LittleEndian::StoreInt32(out + 12, value.height);
}

bool RectParam::ReadRecordValue(RecordValue in)
{
    // Refuses any value that is not exactly 16 bytes, before the rectangle is touched.
    if (!RecordValueFits(in))
        return false;
    value = wxRect(LittleEndian::LoadInt32(in.data()), LittleEndian::LoadInt32(in.data() + 4),
                   LittleEndian::LoadInt32(in.data() + 8), LittleEndian::LoadInt32(in.data() + 12));
    return true;
}
} // namespace ParamObjects
