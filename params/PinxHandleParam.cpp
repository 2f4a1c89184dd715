/*
 * Handles a control-point parameter in its text form and its record form. SetFromText reads the
 * type and effect flag, then the fields that type lists, into a copy and commits it only after the
 * whole text is used. The record carries the first two words of the handle's word form and then
 * only the words PinxCarriedWords lists for the type. RecordValueFits therefore ties the value
 * size to the type read from the first word, and ReadRecordValue relies on that check when it
 * walks the words.
 */
#include "params/PinxHandleParam.h"

#include "params/LittleEndian.h"
#include "params/ValueText.h"

namespace ParamObjects
{
namespace
{
// The text lists a handle's fields in this order, which is not the word order.
bool ReadFieldsOfType(ValueTokens& tokens, PinxHandle& handle)
{
    if (!tokens.ReadInt(&handle.x) || !tokens.ReadInt(&handle.y))
        return false;
    // Types 1 to 4 read nine floats and two integers, type 5 reads only size, and types 6 to 8
    // read four floats and two integers. Any other type is refused.
    switch (handle.type)
    {
    case 1:
    case 2:
    case 3:
    case 4:
        for (float* field : {&handle.size, &handle.brightness, &handle.contrast, &handle.saturation,
                             &handle.red, &handle.green, &handle.blue, &handle.hue, &handle.warmth})
            if (!tokens.ReadFloat(field))
                return false;
        return tokens.ReadInt(&handle.spare) && tokens.ReadInt(&handle.inking);
    case 5:
        return tokens.ReadFloat(&handle.size);
    case 6:
    case 7:
    case 8:
        for (float* field : {&handle.brightness, &handle.red, &handle.green, &handle.blue})
            if (!tokens.ReadFloat(field))
                return false;
        return tokens.ReadInt(&handle.spare) && tokens.ReadInt(&handle.inking);
    default:
        return false;
    }
}
} // namespace

int PinxHandleParam::SetFromText(const wxString& text, bool notify)
{
    ValueTokens tokens(text);
    // Starting from the current value keeps the fields that the type does not list.
    PinxHandle parsed = value_;
    // Text made of only the type and flag, such as "5 1", is refused here.
    if (!tokens.ReadInt(&parsed.type) || !tokens.ReadInt(&parsed.effectActive) || tokens.AtEnd())
        return ResultRefused;
    if (!ReadFieldsOfType(tokens, parsed) || !tokens.AtEnd())
        return ResultRefused;
    value_ = parsed;
    // The control is told with an empty key, and only with notify, the flag set and a control
    // held.
    NotifyControl(wxString(), ControlToTell(notify));
    return ResultOk;
}

void PinxHandleParam::NotifyControl(const wxString& key, DynamicControlInterface* control) const
{
    if (control != nullptr)
        control->SetValue(key, ControlValueType::ControlPoint, &value_);
}

bool PinxHandleParam::IsEqual(const ParamObject& other) const
{
    // The static_cast below is valid only because the type code was matched first.
    if (!HasSameControlLink(other) || other.GetType() != TypeCode)
        return false;
    const auto& same = static_cast<const PinxHandleParam&>(other);
    // The backups are compared too, so two handles with equal values but different backups are
    // unequal.
    return PinxHandlesEqual(value_, same.value_) && PinxHandlesEqual(backup_, same.backup_);
}

bool PinxHandleParam::RecordValueFits(RecordValue value)
{
    // The size is checked before the first word is loaded, so that 4-byte load stays within the
    // value.
    return value.size() >= 8 && value.size() == PinxRecordValueSize(LittleEndian::LoadInt32(value.data()));
}

void PinxHandleParam::WriteRecordValue(std::uint8_t* out) const
{
    const PinxHandleWords words = ToWords(value_);
    LittleEndian::StoreUInt32(out, words[0]);
    LittleEndian::StoreUInt32(out + 4, words[1]);
    out += 8;
    for (std::size_t word : PinxCarriedWords(value_.type))
    {
        LittleEndian::StoreUInt32(out, words[word]);
        out += 4;
    }
}

bool PinxHandleParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    // Starting from the current value's words keeps the words a type does not carry.
    PinxHandleWords words = ToWords(value_);
    words[0] = LittleEndian::LoadUInt32(in.data());
    words[1] = LittleEndian::LoadUInt32(in.data() + 4);
    in = in.subspan(8);
    // The fit check matched the number of carried words to the size, so each 4-byte load here
    // stays in range.
    for (std::size_t word : PinxCarriedWords(std::int32_t(words[0])))
    {
        words[word] = LittleEndian::LoadUInt32(in.data());
        in = in.subspan(4);
    }
    value_ = FromWords(words);
    return true;
}
} // namespace ParamObjects
