/*
 * Converts the extended colour between its text, configuration and 20-byte record forms. A table
 * ties each model code to its word and component count. Parsing looks up the word to learn how
 * many numbers follow it, and writing looks up the code to learn how many to print. The record
 * holds four 16-bit RGB slots, four 16-bit components and a 32-bit model, all little-endian.
 */
#include "params/ColorExtParam.h"

#include <wx/config.h>

#include "params/LittleEndian.h"
#include "params/ValueText.h"

namespace ParamObjects
{
namespace
{
struct ModelForm
{
    std::int32_t model;
    const char* word;
    std::size_t components;
};

constexpr ModelForm ModelForms[] = {
    {ColourModel::Rgb, "RGB", 3},
    {ColourModel::Cmyk, "CMYK", 4},
    {ColourModel::Grey, "Gray", 1},
    {ColourModel::Lab, "LAB", 3},
};

const ModelForm* FormOfWord(const wxString& word)
{
    for (const ModelForm& form : ModelForms)
        if (word == form.word)
            return &form;
    return nullptr;
}

const ModelForm* FormOfModel(std::int32_t model)
{
    for (const ModelForm& form : ModelForms)
        if (model == form.model)
            return &form;
    return nullptr;
}

// Every number of the configuration text is printed as an unsigned 16-bit value.
wxString Unsigned(std::int16_t number)
{
    // Casting through uint16_t prints -1 as 65535, so the text never holds a minus sign.
    return wxString::Format("%u", unsigned(std::uint16_t(number)));
}
} // namespace

int ColorExtParam::SetValue(const ColourValue* newValue)
{
    value = newValue != nullptr ? *newValue : ColourValue{};
    return ResultOk;
}

int ColorExtParam::SetFromText(const wxString& text, bool notify)
{
    // For example, "255,0,0,CMYK,0,1,2,3" reads three channels, the word CMYK and then exactly
    // four components. A fifth number, or a missing one, refuses the text.
    ValueTokens tokens(text);
    std::int32_t rgb[3];
    for (std::int32_t& channel : rgb)
        if (!tokens.ReadInt(&channel))
            return ResultRefused;
    wxString word;
    if (!tokens.ReadWord(&word))
        return ResultRefused;
    const ModelForm* form = FormOfWord(word);
    if (form == nullptr)
        return ResultRefused;
    // Slots past the model's count stay 0, for example the last three for Gray.
    std::int32_t components[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < form->components; ++i)
        if (!tokens.ReadInt(&components[i]))
            return ResultRefused;
    // Trailing tokens refuse the whole text. Any refusal leaves the held value as it was, because
    // value is assigned only at the end.
    if (!tokens.AtEnd())
        return ResultRefused;

    // Every number keeps its low 16 bits.
    ColourValue parsed{};
    for (std::size_t i = 0; i < 3; ++i)
        parsed.rgb[i] = std::int16_t(rgb[i]);
    for (std::size_t i = 0; i < 4; ++i)
        parsed.components[i] = std::int16_t(components[i]);
    parsed.model = form->model;
    value = parsed;
    NotifyFromText(notify);
    return ResultOk;
}

void ColorExtParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config == nullptr)
        return;
    // Text carries only three RGB slots while the record keeps four. Reading text sets the fourth
    // slot to 0.
    wxString text =
        Unsigned(value.rgb[0]) + "," + Unsigned(value.rgb[1]) + "," + Unsigned(value.rgb[2]) + ",";
    // A model outside the four leaves the text ending in a comma, which does not read back.
    if (const ModelForm* form = FormOfModel(value.model))
    {
        text += form->word;
        for (std::size_t i = 0; i < form->components; ++i)
            text += "," + Unsigned(value.components[i]);
    }
    config->Write(key, text);
}

void ColorExtParam::WriteRecordValue(std::uint8_t* out) const
{
    // The layout puts RGB at bytes 0 to 7, components at 8 to 15 and the model at 16 to 19,
    // filling all 20 bytes.
    for (std::size_t i = 0; i < 4; ++i)
        LittleEndian::StoreInt16(out + 2 * i, value.rgb[i]);
    for (std::size_t i = 0; i < 4; ++i)
        LittleEndian::StoreInt16(out + 8 + 2 * i, value.components[i]);
    LittleEndian::StoreInt32(out + 16, value.model);
}

bool ColorExtParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        value.rgb[i] = LittleEndian::LoadInt16(in.data() + 2 * i);
    for (std::size_t i = 0; i < 4; ++i)
        value.components[i] = LittleEndian::LoadInt16(in.data() + 8 + 2 * i);
    value.model = LittleEndian::LoadInt32(in.data() + 16);
    return true;
}
} // namespace ParamObjects
