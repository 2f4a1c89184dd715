/*
 * Keeps named parameter objects in a map that owns them, and moves values between them, attached
 * controls and serialized blocks. Typed getters find a name and check the type code before copying
 * out. Every setter goes through Store, which creates a missing name silently or updates a
 * matching one, and then tells that parameter's control. Names use "." to form groups, so a value
 * with no control of its own may be shown by a parent's control. Serialize writes the parameters
 * under a prefix into a new block, and ApplyBlock validates a block before Deserialize reads its
 * records into matching parameters.
 */
#include "params/DynamicParameters.h"

#include <cstring>

#include "params/BmpHandleParam.h"
#include "params/BoolParam.h"
#include "params/ColorParam.h"
#include "params/DoubleParam.h"
#include "params/HistogramParam.h"
#include "params/IntParam.h"
#include "params/LUTParam.h"
#include "params/MyBinaryParam.h"
#include "params/ParamTypes.h"
#include "params/PinxHandleParam.h"
#include "params/PointParam.h"
#include "params/StringParam.h"

using namespace ParamObjects;

wxIMPLEMENT_ABSTRACT_CLASS(DynamicParameters, wxObject);

namespace
{
constexpr std::size_t InitialBuckets = 100;

bool HasParent(const wxString& name)
{
    // A name with any dot has a parent: "a.b.c" has "a.b", then "a".
    return name.Find('.') != wxNOT_FOUND;
}

// Copies out the value of a found parameter; false when none of that name and class was found.
template <class Param, class Value> bool CopyValueOut(const Param* param, Value* value)
{
    // A miss leaves the output as it was, which lets the Get...Value helpers return their zero
    // defaults.
    if (param != nullptr)
        *value = param->GetValue();
    return param != nullptr;
}
} // namespace

ParameterIterator::ParameterIterator(ParameterMap::const_iterator current, ParameterMap::const_iterator end,
                                     const wxString& prefix)
    : current_(current), end_(end), prefix_(prefix)
{
    // Moves to the first entry whose name starts with the prefix. A prefix "a." matches "a.b" and
    // "a.c" but not "a".
    SkipToMatch();
}

ParameterIterator& ParameterIterator::operator++()
{
    ++current_;
    SkipToMatch();
    return *this;
}

void ParameterIterator::SkipToMatch()
{
    while (current_ != end_ && !current_->first.StartsWith(prefix_))
        ++current_;
}

DynamicParameters::DynamicParameters() : parameters_(InitialBuckets) {}

DynamicParameters::~DynamicParameters()
{
    // Every held parameter belongs to the map, so each one is deleted here.
    for (auto& entry : parameters_)
        delete entry.second;
}

ParamObject* DynamicParameters::Find(const wxString& name) const
{
    const auto found = parameters_.find(name);
    return found == parameters_.end() ? nullptr : found->second;
}

template <class Param> Param* DynamicParameters::FindTyped(const wxString& name) const
{
    ParamObject* param = Find(name);
    // A name held by another class answers null as if it were absent. GetInt on a double parameter
    // returns false and leaves the output unchanged.
    return param != nullptr && param->GetType() == Param::TypeCode ? static_cast<Param*>(param) : nullptr;
}

bool DynamicParameters::GetInt(const wxString& name, std::int32_t* value) const
{
    return CopyValueOut(FindTyped<IntParam>(name), value);
}

bool DynamicParameters::GetBool(const wxString& name, bool* value) const
{
    return CopyValueOut(FindTyped<BoolParam>(name), value);
}

bool DynamicParameters::GetDouble(const wxString& name, double* value) const
{
    return CopyValueOut(FindTyped<DoubleParam>(name), value);
}

bool DynamicParameters::GetPoint(const wxString& name, wxPoint* value) const
{
    return CopyValueOut(FindTyped<PointParam>(name), value);
}

bool DynamicParameters::GetColor(const wxString& name, wxColour* value) const
{
    return CopyValueOut(FindTyped<ColorParam>(name), value);
}

bool DynamicParameters::GetString(const wxString& name, wxString* value) const
{
    return CopyValueOut(FindTyped<StringParam>(name), value);
}

bool DynamicParameters::GetBinary(const wxString& name, const std::uint8_t** data, std::int32_t* length) const
{
    const auto* param = FindTyped<MyBinaryParam>(name);
    if (param != nullptr)
        param->GetValue(data, length);
    return param != nullptr;
}

bool DynamicParameters::GetBitmapHandle(const wxString& name, std::int32_t* handle) const
{
    return CopyValueOut(FindTyped<BmpHandleParam>(name), handle);
}

bool DynamicParameters::GetHistogram(const wxString& name, HistogramValue* value) const
{
    const auto* param = FindTyped<HistogramParam>(name);
    if (param != nullptr)
        param->GetValue(value);
    return param != nullptr;
}

bool DynamicParameters::GetLUT(const wxString& name, LookupTable* value) const
{
    const auto* param = FindTyped<LUTParam>(name);
    if (param != nullptr)
        param->GetValue(value);
    return param != nullptr;
}

bool DynamicParameters::GetHandle(const wxString& name, PinxHandle* value) const
{
    const auto* param = FindTyped<PinxHandleParam>(name);
    if (param != nullptr)
        param->GetValueCopy(value);
    return param != nullptr;
}

// A missing or mistyped name gives 0.
std::int32_t DynamicParameters::GetIntValue(const wxString& name) const
{
    std::int32_t value = 0;
    GetInt(name, &value);
    return value;
}

double DynamicParameters::GetDoubleValue(const wxString& name) const
{
    double value = 0.0;
    GetDouble(name, &value);
    return value;
}

wxString DynamicParameters::GetStringValue(const wxString& name) const
{
    wxString value;
    GetString(name, &value);
    return value;
}

PinxHandle* DynamicParameters::GetHandleRef(const wxString& name)
{
    auto* param = FindTyped<PinxHandleParam>(name);
    // Gives the pointer that the parameter's GetValue returns, whereas GetHandle copies into the
    // caller's handle. Null when the name is absent or mistyped.
    return param != nullptr ? param->GetValue() : nullptr;
}

void DynamicParameters::Insert(const wxString& name, ParamObject* param)
{
    // operator[] makes an empty slot for a new name. Any parameter already under the name is
    // deleted before the new one takes its place.
    ParamObject*& slot = parameters_[name];
    delete slot;
    slot = param;
}

// The common road of every setter: create a missing name (telling nobody), or attach the given
// control to the existing parameter and, when its type matches, assign the value. Answers the
// parameter that took a new value in place, the one that may tell its control.
template <class Param, class Make, class Assign>
Param* DynamicParameters::Store(const wxString& name, const ControlHandle& control,
                                bool clearAttachedOnDetach, Make make, Assign assign)
{
    ParamObject* existing = Find(name);
    if (existing == nullptr)
    {
        Param* created = make();
        // The control is attached before insertion, so later setters on this name can tell it.
        if (control)
            created->AttachControl(control, clearAttachedOnDetach);
        Insert(name, created);
        return nullptr;
    }
    if (control)
        existing->AttachControl(control, clearAttachedOnDetach);
    // On a type mismatch the new control is still attached but the old value stays. The caller
    // gets null and tells nobody.
    if (existing->GetType() != Param::TypeCode)
        return nullptr;
    auto* typed = static_cast<Param*>(existing);
    assign(*typed);
    return typed;
}

bool DynamicParameters::TellOwnControl(const ParamObject& param, const wxString& name, bool notify,
                                       std::int32_t type, const void* value)
{
    // Answers whether a control heard the value. SetPoint uses the answer to stop at the first
    // parent that was told.
    if (!notify || !param.IsControlAttached())
        return false;
    DynamicControlInterface* control = param.GetControl();
    // A parameter flagged as attached may hold no control. Then nothing is told, and false lets a
    // caller keep looking.
    if (control == nullptr)
        return false;
    control->SetValue(name, type, value);
    return true;
}

void DynamicParameters::SetInt(const wxString& name, std::int32_t value, bool notify, ControlHandle control,
                               bool clearAttachedOnDetach)
{
    const IntParam* param = Store<IntParam>(
        name, control, clearAttachedOnDetach, [&] { return new IntParam(value); },
        [&](IntParam& p) { p.SetValue(value); });
    if (param != nullptr)
        TellOwnControl(*param, name, notify, ControlValueType::Int, &value);
}

void DynamicParameters::SetBool(const wxString& name, bool value, bool notify, ControlHandle control,
                                bool clearAttachedOnDetach)
{
    const BoolParam* param = Store<BoolParam>(
        name, control, clearAttachedOnDetach, [&] { return new BoolParam(value); },
        [&](BoolParam& p) { p.SetValue(value); });
    if (param != nullptr)
        TellOwnControl(*param, name, notify, ControlValueType::Bool, &value);
}

void DynamicParameters::SetDouble(const wxString& name, double value, bool notify, ControlHandle control,
                                  bool clearAttachedOnDetach)
{
    const DoubleParam* param = Store<DoubleParam>(
        name, control, clearAttachedOnDetach, [&] { return new DoubleParam(value); },
        [&](DoubleParam& p) { p.SetValue(value); });
    if (param != nullptr)
        TellOwnControl(*param, name, notify, ControlValueType::Double, &value);
}

void DynamicParameters::SetPoint(const wxString& name, const wxPoint& value, bool notify,
                                 ControlHandle control, bool clearAttachedOnDetach)
{
    const PointParam* param = Store<PointParam>(
        name, control, clearAttachedOnDetach, [&] { return new PointParam(value); },
        [&](PointParam& p) { p.SetValue(value); });
    if (param == nullptr)
        return;
    // A point with its own control is told only there; without one, the parents are tried.
    if (param->IsControlAttached())
    {
        TellOwnControl(*param, name, notify, ControlValueType::Point, &value);
        return;
    }
    if (!notify)
        return;
    // A group's control listens for the points of its children: the nearest parent with one.
    for (wxString parent = name; HasParent(parent);)
    {
        parent = parent.BeforeLast('.');
        const ParamObject* listener = Find(parent);
        if (listener != nullptr && TellOwnControl(*listener, name, true, ControlValueType::Point, &value))
            return;
    }
}

void DynamicParameters::SetColor(const wxString& name, const wxColour& value, bool notify,
                                 ControlHandle control, bool clearAttachedOnDetach)
{
    const ColorParam* param = Store<ColorParam>(
        name, control, clearAttachedOnDetach, [&] { return new ColorParam(value); },
        [&](ColorParam& p) { p.SetValue(value); });
    if (param != nullptr)
        TellOwnControl(*param, name, notify, ControlValueType::Colour, &value);
}

void DynamicParameters::SetString(const wxString& name, const wxString& value, bool notify,
                                  ControlHandle control, bool clearAttachedOnDetach)
{
    const StringParam* param = Store<StringParam>(
        name, control, clearAttachedOnDetach, [&] { return new StringParam(value); },
        [&](StringParam& p) { p.SetFromText(value, false); });
    if (param != nullptr)
        TellOwnControl(*param, name, notify, ControlValueType::Utf8Text, value.utf8_str().data());
}

void DynamicParameters::SetHandle(const wxString& name, const PinxHandle& value, bool notify,
                                  ControlHandle control, bool clearAttachedOnDetach)
{
    const PinxHandleParam* param = Store<PinxHandleParam>(
        name, control, clearAttachedOnDetach, [&] { return new PinxHandleParam(value); },
        [&](PinxHandleParam& p) { p.SetValue(&value); });
    if (param != nullptr)
        TellOwnControl(*param, name, notify, ControlValueType::ControlPoint, &value);
}

void DynamicParameters::SetBinary(const wxString& name, const void* data, std::int32_t length)
{
    // The binary, bitmap, LUT and histogram setters pass no control and never notify.
    Store<MyBinaryParam>(
        name, {}, false, [&] { return new MyBinaryParam(data, length); },
        [&](MyBinaryParam& p) { p.SetValue(data, length); });
}

void DynamicParameters::SetBitmapHandle(const wxString& name, std::int32_t handle)
{
    Store<BmpHandleParam>(
        name, {}, false, [&] { return new BmpHandleParam(handle); },
        [&](BmpHandleParam& p) { p.SetValue(handle); });
}

void DynamicParameters::SetLUT(const wxString& name, const LookupTable* value)
{
    Store<LUTParam>(
        name, {}, false, [&] { return new LUTParam(value); }, [&](LUTParam& p) { p.SetValue(value); });
}

void DynamicParameters::SetHistogram(const wxString& name, const HistogramValue* value)
{
    Store<HistogramParam>(
        name, {}, false, [&] { return new HistogramParam(value); },
        [&](HistogramParam& p) { p.SetValue(value); });
}

bool DynamicParameters::SetControl(const wxString& name, ControlHandle control, bool clearAttachedOnDetach)
{
    ParamObject* param = Find(name);
    if (param == nullptr)
        return false;
    // The control is attached whatever the parameter's type.
    param->AttachControl(std::move(control), clearAttachedOnDetach);
    return true;
}

bool DynamicParameters::SetControlFlag(const wxString& name, DynamicControlInterface* noControl,
                                       bool clearAttachedOnDetach)
{
    ParamObject* param = Find(name);
    if (param == nullptr)
        return false;
    param->SetControlFlag(noControl, clearAttachedOnDetach);
    return true;
}

DynamicControlInterface* DynamicParameters::GetControl(const wxString& name) const
{
    const ParamObject* param = Find(name);
    return param != nullptr ? param->GetControl() : nullptr;
}

bool DynamicParameters::Remove(const wxString& name)
{
    const auto found = parameters_.find(name);
    if (found == parameters_.end())
        return false;
    delete found->second;
    parameters_.erase(found);
    return true;
}

bool DynamicParameters::Rename(const wxString& oldName, const wxString& newName)
{
    const auto found = parameters_.find(oldName);
    if (found == parameters_.end())
        return false;
    // Renaming a name onto itself succeeds without touching the map.
    if (oldName == newName)
        return true;
    ParamObject* moved = found->second;
    parameters_.erase(found);
    // Insert deletes any parameter already under the new name, so renaming onto a taken name drops
    // that parameter.
    Insert(newName, moved);
    return true;
}

void DynamicParameters::ReplaceParameter(const wxString& name, const boost::shared_ptr<ParamObject>& value,
                                         bool notify)
{
    // The old parameter goes first, so a null value simply removes the name.
    Remove(name);
    if (!value)
        return;
    // The map keeps its own clone, and the shared object stays with the caller.
    ParamObject* copy = value->Clone();
    Insert(name, copy);
    if (!notify || !copy->IsControlAttached())
        return;
    const ParamType* type = FindParamType(copy->GetType());
    // Only types whose ParamType entry asks for it tell the control on replacement. An unknown
    // type code tells nobody.
    if (type != nullptr && type->toldOnReplacement)
        copy->NotifyControl(name, copy->GetControl());
}

boost::shared_ptr<ParamObject> DynamicParameters::CloneParameter(const wxString& name) const
{
    const ParamObject* param = Find(name);
    // A missing name gives an empty shared pointer.
    return param != nullptr ? param->CloneShared() : boost::shared_ptr<ParamObject>();
}

void DynamicParameters::SaveAllBackups()
{
    // Backups cover every parameter, whatever its name.
    for (auto& entry : parameters_)
        entry.second->SaveBackup();
}

void DynamicParameters::RestoreAllBackups()
{
    for (auto& entry : parameters_)
        entry.second->RestoreBackup();
}

ParameterIterator DynamicParameters::BeginWithPrefix(const wxString& prefix) const
{
    return ParameterIterator(parameters_.begin(), parameters_.end(), prefix);
}

ParameterIterator DynamicParameters::End() const
{
    return ParameterIterator(parameters_.end(), parameters_.end(), wxString());
}

void DynamicParameters::Serialize(const wxString& prefix, ParameterBlock** holder) const
{
    if (holder == nullptr)
        return;
    // The first pass sums the sizes so the block is allocated once. The second pass writes records
    // at running offsets.
    std::size_t size = ParameterBlockLayout::EmptyBlockSize;
    for (auto it = BeginWithPrefix(prefix); it != End(); ++it)
        size += std::size_t(it.GetParameter().GetSerializedSize(it.GetName()));

    ParameterBlock* block = AllocateParameterBlock(size);
    std::size_t position = ParameterBlockLayout::FirstRecordOffset;
    std::int32_t count = 0;
    for (auto it = BeginWithPrefix(prefix); it != End(); ++it)
    {
        // A class without a record form writes a record size of 0, which the next overwrites.
        it.GetParameter().Serialize(block + position, it.GetName());
        const std::int32_t recordSize = ParameterRecord(block + position).RecordSize();
        // Only records with a size are counted, so count is the number of records actually
        // written.
        if (recordSize > 0)
            ++count;
        position += std::size_t(recordSize);
    }
    // The framing is written last, once the end position and the record count are known.
    WriteBlockFraming(block, position, count);
    // The holder's old block is freed only after the new one is complete, and is then replaced.
    FreeParameterBlock(*holder);
    *holder = block;
}

BlockStatus DynamicParameters::ApplyBlock(const ParameterBlock* block, bool notify)
{
    if (block == nullptr)
        return BlockStatus::NullBlock;
    const std::int32_t totalSize = ParameterBlockTotalSize(block);
    // A negative total size becomes 0, which the validator then judges.
    return ApplyBlock(block, totalSize < 0 ? 0 : std::size_t(totalSize), notify);
}

BlockStatus DynamicParameters::ApplyBlock(const ParameterBlock* block, std::size_t length, bool notify)
{
    std::vector<ParameterRecord> records;
    // The whole block is validated first, so on any failure no parameter changes.
    const BlockStatus status = ValidateParameterBlock(block, length, &records);
    if (status == BlockStatus::Ok)
        Deserialize(records, notify);
    return status;
}

void DynamicParameters::Deserialize(const std::vector<ParameterRecord>& records, bool notify)
{
    // Records apply in block order, so when a name repeats, the later record wins.
    for (const ParameterRecord& record : records)
    {
        const wxString name = record.Name();
        ParamObject* param = Find(name);
        if (param == nullptr)
        {
            // New parameters tell nobody.
            if (ParamObject* created = CreateParameter(record))
                Insert(name, created);
            continue;
        }
        // A record whose type differs from the held parameter is skipped, leaving the value as it
        // was.
        if (record.ParamType() != param->GetType())
            continue;
        // A parameter marked as having a control that holds none is shown by no one yet, and a
        // record's clear flag must not make it speak through a parent's control.
        const bool awaitsControl = param->IsControlAttached() && param->GetControl() == nullptr;
        param->Deserialize(record);
        if (!notify || awaitsControl)
            continue;
        // A parameter with its own control tells that control; otherwise the name's parents are
        // searched.
        if (param->IsControlAttached())
            param->NotifyControl(name, param->GetControl());
        else
            NotifyNearestListener(name, *param);
    }
}

// The block reader's walk: the name itself, then its parents while they still hold a "."; the
// first with a control hears the value just read under the full name.
void DynamicParameters::NotifyNearestListener(const wxString& name, const ParamObject& param) const
{
    // For "a.b.c" the walk checks "a.b.c", then "a.b", and stops before "a". A name with no dot
    // checks only itself.
    wxString candidate = name;
    for (;;)
    {
        const ParamObject* listener = Find(candidate);
        if (listener != nullptr && listener->IsControlAttached() && listener->GetControl() != nullptr)
        {
            // The reading parameter speaks through the listener's control, using the full child
            // name.
            param.NotifyControl(name, listener->GetControl());
            return;
        }
        candidate = candidate.BeforeLast('.');
        if (!HasParent(candidate))
            return;
    }
}

ParamObject* DynamicParameters::CreateParameter(const ParameterRecord&) const
{
    // Records for names not held create nothing here, so applying a block only updates existing
    // parameters.
    return nullptr;
}
