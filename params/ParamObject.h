#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include <boost/shared_ptr.hpp>
#include <wx/string.h>

#include "params/ParameterRecord.h"
#include "widgets/DynamicControlInterface.h"

class wxConfigBase;

namespace ParamObjects
{
// Results of the parameter operations that can fail in an ordinary way.
inline constexpr int ResultOk = 0;
inline constexpr int ResultRefused = -1; // a text or value that the class does not accept
inline constexpr int ResultNullRecord = -50;

// One named value of the parameter store. The name is not part of the object: the store passes
// it to every operation that needs it.
//
// Control link: `control` is the handle record shared with the control and every other
// parameter attached to it; `controlAttached` says that the parameter has a control or is marked
// as having one, and travels in every record.
class ParamObject
{
public:
    virtual ~ParamObject() = default;
    ParamObject& operator=(const ParamObject&) = delete;

    virtual int GetType() const = 0;

    // Size of the whole record that Serialize writes under the name; 0 for the classes that are
    // kept in memory only.
    virtual int GetSerializedSize(const wxString& name) const;
    // Writes a complete record; a class without a record form writes only a record size of 0.
    virtual int Serialize(std::uint8_t* record, const wxString& name) const;
    // Takes the control flag and the value from a record whose type matched this class;
    // ResultRefused, with nothing changed, when the value is not one of this class.
    virtual int Deserialize(const ParameterRecord& record);

    // 0, or ResultRefused with value and control untouched. With notify, a parameter that
    // holds a control tells it with an empty key.
    virtual int SetFromText(const wxString& text, bool notify) = 0;

    // Tells the control the whole value under the key; nothing for a null control.
    virtual void NotifyControl(const wxString& key, DynamicControlInterface* control) const = 0;

    virtual void SaveBackup() = 0;
    virtual void RestoreBackup() = 0;

    // Copies sharing the control link, with value, backup and flags.
    virtual ParamObject* Clone() const = 0;
    boost::shared_ptr<ParamObject> CloneShared() const { return boost::shared_ptr<ParamObject>(Clone()); }

    // Only integer, double, point and control-point parameters can be compared; the others
    // throw std::runtime_error("is this the equal you meen?").
    virtual bool IsEqual(const ParamObject& other) const;

    // The configuration form, for the classes that have one; the others do nothing.
    virtual void WriteConfig(wxConfigBase* config, const wxString& key) const;
    virtual void ReadConfig(wxConfigBase* config, const wxString& key);

    void AttachControl(ControlHandle handle, bool clearOnDetach);
    // Marks the parameter as control-bearing without a control; the control must be null, else
    // std::runtime_error("got setctrl without null") and nothing changes.
    void SetControlFlag(DynamicControlInterface* noControl, bool clearOnDetach);
    void DetachControl(bool restore);
    DynamicControlInterface* GetControl() const;
    // The holder shared with the control, kept also after the control is gone.
    const ControlHandle& GetControlHandle() const { return control_; }
    bool IsControlAttached() const { return controlAttached_; }
    void SetControlAttached(bool attached) { controlAttached_ = attached; }

protected:
    ParamObject() = default;
    ParamObject(const ParamObject&) = default;

    // Record value of the serialised classes.
    virtual std::size_t RecordValueSize() const = 0;
    virtual void WriteRecordValue(std::uint8_t* value) const = 0;
    // False, with nothing read, when the bytes are not a record value of this class.
    virtual bool ReadRecordValue(RecordValue value) = 0;

    // The control to tell after a text was taken: with notify, the flag set and a control held.
    DynamicControlInterface* ControlToTell(bool notify) const;
    // Tells that control each component in turn, keyed by its name, as an integer.
    struct KeyedComponent
    {
        const char* key;
        std::int32_t value;
    };
    void NotifyComponentsFromText(bool notify, std::initializer_list<KeyedComponent> components) const;
    bool HasSameControlLink(const ParamObject& other) const;
    [[noreturn]] static void ThrowNoEquality();
    // Reads the entry as text (empty when missing) and takes it with notification.
    void ReadConfigText(wxConfigBase* config, const wxString& key);

private:
    ControlHandle control_;
    bool controlAttached_ = false;
    bool clearAttachedOnDetach_ = false;
};

// A new parameter built from text: the class's zero value, then the text without notification.
template <class Param> Param* MakeFromText(const wxString& text)
{
    auto* param = new Param();
    param->SetFromText(text, false);
    return param;
}
} // namespace ParamObjects
