/*
 * Holds what every parameter class shares: the record framing, the control link and notification
 * after a text is taken. Serialize and GetSerializedSize wrap the subclass hooks RecordValueSize
 * and WriteRecordValue in the common framing, and Deserialize hands the value bytes to
 * ReadRecordValue. The control state is three fields: a handle shared with the control, the
 * attached flag carried in records, and whether a detach clears that flag. AttachControl and
 * SetControlFlag take a snapshot with SaveBackup, and DetachControl can roll back to it with
 * RestoreBackup. So the attach must come before the edits that a detach may undo.
 */
#include "params/ParamObject.h"

#include <stdexcept>

#include <wx/config.h>

#include "params/LittleEndian.h"

namespace ParamObjects
{
int ParamObject::GetSerializedSize(const wxString& name) const
{
    // Example: a 4-byte UTF-8 name and an 8-byte value give 14 + 4 + 8 = 26. A non-ASCII name
    // counts its UTF-8 bytes, not its characters.
    return static_cast<int>(ParameterRecordLayout::FramingSize + name.utf8_str().length() +
                            RecordValueSize());
}

int ParamObject::Serialize(std::uint8_t* record, const wxString& name) const
{
    if (record == nullptr)
        return ResultNullRecord;
    // The buffer must outlive WriteRecordFraming, because the name view passed to it points into
    // this buffer.
    const wxScopedCharBuffer utf8Name = name.utf8_str();
    std::uint8_t* value = WriteRecordFraming(record, {utf8Name.data(), utf8Name.length()}, GetType(),
                                             controlAttached_, RecordValueSize());
    WriteRecordValue(value);
    return ResultOk;
}

int ParamObject::Deserialize(const ParameterRecord& record)
{
    // The flag first: a reader that tells its control (the histogram's) goes by the new flag.
    const bool previous = controlAttached_;
    controlAttached_ = record.ControlFlag();
    if (ReadRecordValue(record.Value()))
        return ResultOk;
    // Putting the old flag back makes a refused record leave the parameter unchanged.
    controlAttached_ = previous;
    return ResultRefused;
}

bool ParamObject::IsEqual(const ParamObject&) const
{
    ThrowNoEquality();
}

void ParamObject::WriteConfig(wxConfigBase*, const wxString&) const {}

void ParamObject::ReadConfig(wxConfigBase*, const wxString&) {}

void ParamObject::AttachControl(ControlHandle handle, bool clearOnDetach)
{
    control_ = std::move(handle);
    controlAttached_ = true;
    clearAttachedOnDetach_ = clearOnDetach;
    SaveBackup();
}

void ParamObject::SetControlFlag(DynamicControlInterface* noControl, bool clearOnDetach)
{
    if (noControl != nullptr)
        throw std::runtime_error("got setctrl without null");
    controlAttached_ = true;
    clearAttachedOnDetach_ = clearOnDetach;
    SaveBackup();
}

void ParamObject::DetachControl(bool restore)
{
    control_.reset();
    if (restore)
        RestoreBackup();
    // Only a parameter attached with clearOnDetach loses its flag. The others stay marked and keep
    // writing 1 in their records.
    if (clearAttachedOnDetach_)
        controlAttached_ = false;
}

DynamicControlInterface* ParamObject::GetControl() const
{
    return control_ ? control_->control : nullptr;
}

DynamicControlInterface* ParamObject::ControlToTell(bool notify) const
{
    // A parameter flagged by SetControlFlag without a held handle yields null here, so nothing is
    // told.
    return notify && controlAttached_ ? GetControl() : nullptr;
}

void ParamObject::NotifyComponentsFromText(bool notify,
                                           std::initializer_list<KeyedComponent> components) const
{
    DynamicControlInterface* target = ControlToTell(notify);
    if (target == nullptr)
        return;
    for (const KeyedComponent& component : components)
        target->SetValue(component.key, ControlValueType::Int, &component.value);
}

bool ParamObject::HasSameControlLink(const ParamObject& other) const
{
    // The handles must compare equal, as they do for a clone and its original, and both flags must
    // match.
    return control_ == other.control_ && controlAttached_ == other.controlAttached_ &&
           clearAttachedOnDetach_ == other.clearAttachedOnDetach_;
}

void ParamObject::ThrowNoEquality()
{
    throw std::runtime_error("is this the equal you meen?");
}

void ParamObject::ReadConfigText(wxConfigBase* config, const wxString& key)
{
    if (config == nullptr)
        return;
    // A missing entry is read as empty text. How empty text is taken is up to the class's
    // SetFromText.
    SetFromText(config->Read(key, wxString()), true);
}
} // namespace ParamObjects
