#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/hashmap.h>
#include <wx/object.h>
#include <wx/string.h>

#include "engine/interface/PinxHandle.h"
#include "image/HistogramValue.h"
#include "params/LookupTable.h"
#include "params/ParamObject.h"
#include "params/ParameterBlock.h"

WX_DECLARE_STRING_HASH_MAP(ParamObjects::ParamObject*, ParameterMap);

// A position in the store among the names that begin with a prefix.
class ParameterIterator
{
public:
    ParameterIterator(ParameterMap::const_iterator current, ParameterMap::const_iterator end,
                      const wxString& prefix);

    wxString GetName() const { return current_->first; }
    const ParamObjects::ParamObject& GetParameter() const { return *current_->second; }
    // The next entry, in map order, whose name begins with the prefix.
    ParameterIterator& operator++();
    bool operator==(const ParameterIterator& other) const { return current_ == other.current_; }
    bool operator!=(const ParameterIterator& other) const { return !(*this == other); }

private:
    void SkipToMatch();

    ParameterMap::const_iterator current_;
    ParameterMap::const_iterator end_;
    wxString prefix_;
};

// The program's container of named values: typed access that checks the type code, creation of
// a missing parameter on first set, and notification of the control attached to a parameter.
// Names are dotted paths ("qor::Pinx.Handle[3].Structure"); each "." separates a parent's name
// from a child's. The store owns its parameters. It has no lock: callers keep their calls apart.
class DynamicParameters : public wxObject
{
public:
    DynamicParameters();
    ~DynamicParameters() override;

    // Typed reading: false, and the target untouched, when the name is missing or of another type.
    bool GetInt(const wxString& name, std::int32_t* value) const;
    bool GetBool(const wxString& name, bool* value) const;
    bool GetDouble(const wxString& name, double* value) const;
    bool GetPoint(const wxString& name, wxPoint* value) const;
    bool GetColor(const wxString& name, wxColour* value) const;
    bool GetString(const wxString& name, wxString* value) const;
    // The parameter's own bytes, valid until it changes; either target may be null.
    bool GetBinary(const wxString& name, const std::uint8_t** data, std::int32_t* length) const;
    bool GetBitmapHandle(const wxString& name, std::int32_t* handle) const;
    // Copies the counts into the caller's record (arrays made with array new); true once the
    // type matched.
    bool GetHistogram(const wxString& name, HistogramValue* value) const;
    bool GetLUT(const wxString& name, LookupTable* value) const;
    bool GetHandle(const wxString& name, PinxHandle* value) const;

    // 0, 0.0 or an empty text when the name is missing or of another type.
    std::int32_t GetIntValue(const wxString& name) const;
    double GetDoubleValue(const wxString& name) const;
    wxString GetStringValue(const wxString& name) const;
    // The record inside the parameter, to read and write in place; null when the name is
    // missing or not a control point.
    PinxHandle* GetHandleRef(const wxString& name);

    // Setters that may notify. A given control handle is attached to an existing parameter of
    // any type; a parameter of another type then keeps its value. A missing name is created
    // and nobody is told. Otherwise, with notify, a parameter marked as having a control tells
    // the control it holds, under the full name.
    void SetInt(const wxString& name, std::int32_t value, bool notify = false, ControlHandle control = {},
                bool clearAttachedOnDetach = false);
    void SetBool(const wxString& name, bool value, bool notify = false, ControlHandle control = {},
                 bool clearAttachedOnDetach = false);
    void SetDouble(const wxString& name, double value, bool notify = false, ControlHandle control = {},
                   bool clearAttachedOnDetach = false);
    // A point whose parameter has no control of its own is told to the nearest dotted parent
    // that has one, under the full name.
    void SetPoint(const wxString& name, const wxPoint& value, bool notify = false, ControlHandle control = {},
                  bool clearAttachedOnDetach = false);
    void SetColor(const wxString& name, const wxColour& value, bool notify = false,
                  ControlHandle control = {}, bool clearAttachedOnDetach = false);
    void SetString(const wxString& name, const wxString& value, bool notify = false,
                   ControlHandle control = {}, bool clearAttachedOnDetach = false);
    void SetHandle(const wxString& name, const PinxHandle& value, bool notify = false,
                   ControlHandle control = {}, bool clearAttachedOnDetach = false);

    // Setters without notification; a parameter of another type is left alone.
    void SetBinary(const wxString& name, const void* data, std::int32_t length);
    void SetBitmapHandle(const wxString& name, std::int32_t handle);
    void SetLUT(const wxString& name, const LookupTable* value);
    // An existing histogram tells its own control, with an empty key.
    void SetHistogram(const wxString& name, const HistogramValue* value);

    // Attaches a control and saves a backup; false when the name is missing.
    bool SetControl(const wxString& name, ControlHandle control, bool clearAttachedOnDetach);
    // Marks the parameter as having a control without one (the control must be null) and saves
    // a backup; false when the name is missing.
    bool SetControlFlag(const wxString& name, DynamicControlInterface* noControl, bool clearAttachedOnDetach);
    DynamicControlInterface* GetControl(const wxString& name) const;

    bool Remove(const wxString& name);
    // Moves the parameter, value and control link unchanged, onto the new name, deleting a
    // parameter that held it; false when the old name is missing.
    bool Rename(const wxString& oldName, const wxString& newName);
    // Puts a copy of the value under the name in place of what was there (an empty value only
    // removes). With notify, the copy tells its control integers, doubles, points and control
    // points.
    void ReplaceParameter(const wxString& name, const boost::shared_ptr<ParamObjects::ParamObject>& value,
                          bool notify);
    // A copy for the undo history, sharing the control link; empty when the name is missing.
    boost::shared_ptr<ParamObjects::ParamObject> CloneParameter(const wxString& name) const;
    void SaveAllBackups();
    void RestoreAllBackups();

    ParameterIterator BeginWithPrefix(const wxString& prefix) const;
    ParameterIterator End() const;
    std::size_t GetCount() const { return parameters_.size(); }

    // Stores in *holder (freeing the block found there) a new block of every parameter whose
    // name begins with the prefix (all for an empty prefix). Nothing happens for a null holder.
    void Serialize(const wxString& prefix, ParameterBlock** holder) const;
    // Reads a block into the store after checking the whole of it against its length: a refused
    // block changes nothing. The first form trusts the block to be as long as its total size.
    BlockStatus ApplyBlock(const ParameterBlock* block, bool notify);
    BlockStatus ApplyBlock(const ParameterBlock* block, std::size_t length, bool notify);

    // A new parameter made from a block record for a name that the store lacks, or null for a
    // type that the store does not make. This store makes none.
    virtual ParamObjects::ParamObject* CreateParameter(const ParameterRecord& record) const;

protected:
    ParamObjects::ParamObject* Find(const wxString& name) const;

private:
    template <class Param> Param* FindTyped(const wxString& name) const;
    template <class Param, class Make, class Assign>
    Param* Store(const wxString& name, const ControlHandle& control, bool clearAttachedOnDetach, Make make,
                 Assign assign);
    // Tells the parameter's own control, when marked and held; whether one was told.
    static bool TellOwnControl(const ParamObjects::ParamObject& param, const wxString& name, bool notify,
                               std::int32_t type, const void* value);
    void Insert(const wxString& name, ParamObjects::ParamObject* param);
    void Deserialize(const std::vector<ParameterRecord>& records, bool notify);
    void NotifyNearestListener(const wxString& name, const ParamObjects::ParamObject& param) const;

    ParameterMap parameters_;

    wxDECLARE_ABSTRACT_CLASS(DynamicParameters);
    wxDECLARE_NO_COPY_CLASS(DynamicParameters);
};
