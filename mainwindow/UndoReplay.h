#pragma once

#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/interface/PinxHandle.h"
#include "mainwindow/ParameterHistory.h"
#include "params/DynamicParameters.h"

// The index n of "F.Handle[n]" and of its companions "F.Handle[n].<part>"; -1 for any other name.
std::int32_t ParseHandleIndex(const wxString& name);

// Everything needed to bring one control point back.
struct RecreatedControlPoint
{
    wxString filterEntry;
    PinxHandle handle{};
    double structure = 0.0;
    double shadow = 0.0;
    std::int32_t group = -1;
    wxPoint position{0, 0};
    wxPoint imageSize{0, 0};
    std::int32_t index = -1;
    ControlHandle control;
};

// What undo and redo ask of the window for whole control points.
class ControlPointReplayTarget
{
public:
    virtual ~ControlPointReplayTarget() = default;
    virtual void RecreateControlPoint(const RecreatedControlPoint& point, bool record) = 0;
    virtual void DeleteControlPoint(const wxString& filterEntry, std::int32_t index, bool record) = 0;
};

// Gathers a point's parts from its history entries and re-creates the point once all of them
// were seen, then starts over for the next point. The group is one of the parts, so a point
// comes back in the group it left. A record destroyed with parts missing re-creates nothing.
class DeferredApplyRecord
{
public:
    DeferredApplyRecord(ControlPointReplayTarget& target, bool record) : target_(target), record_(record) {}

    void SetFilterName(const wxString& name) { Take(point_.filterEntry, name, 0x01); }
    void SetHandle(const PinxHandle& handle) { Take(point_.handle, handle, 0x02); }
    void SetStructure(double structure) { Take(point_.structure, structure, 0x04); }
    void SetShadow(double shadow) { Take(point_.shadow, shadow, 0x08); }
    void SetIndex(std::int32_t index) { Take(point_.index, index, 0x10); }
    void SetPosition(const wxPoint& position) { Take(point_.position, position, 0x20); }
    void SetImageSize(const wxPoint& size) { Take(point_.imageSize, size, 0x40); }
    void SetControl(const ControlHandle& control) { Take(point_.control, control, 0x80); }
    void SetGroup(std::int32_t group) { Take(point_.group, group, 0x100); }

    // Gathers the parts one entry's value holds; values of other kinds are not parts.
    void Gather(const wxString& name, const ParamObjects::ParamObject& value);

private:
    static constexpr std::uint32_t AllParts = 0x1FF;

    template <class Part, class Value> void Take(Part& part, const Value& value, std::uint32_t bit)
    {
        part = value;
        parts_ |= bit;
        if (parts_ == AllParts)
            Apply();
    }
    void Apply();

    ControlPointReplayTarget& target_;
    bool record_;
    RecreatedControlPoint point_;
    std::uint32_t parts_ = 0;
};

// Takes one step back or forward in the store, deleting and re-creating the points the step
// added or removed; re-created points write no history.
void ApplyUndoStep(const HistoryStep& step, DynamicParameters& store, ControlPointReplayTarget& target);
void ApplyRedoStep(const HistoryStep& step, DynamicParameters& store, ControlPointReplayTarget& target);
