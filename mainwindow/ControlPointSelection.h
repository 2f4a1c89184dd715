#pragma once

#include <cstdint>
#include <vector>

#include "mainwindow/ControlPointGroups.h"

// How the selection and the one active point follow the preview's gestures, decided over a
// picture of the current filter's objects in list order.

// An object as a rubber band meets it. group is -1 for a lone point and for objects that are no
// control points.
struct BandObject
{
    std::int32_t id = -1;
    std::int32_t group = -1;
    bool selected = false;
    bool inBand = false;
};

// The selection after a band: without modifiers it selects what it covers and deselects the rest,
// Shift adds, Alt and Shift take away, Alt alone changes nothing. A member is caught only while its
// head is selected, and a head newly caught brings its members.
std::vector<bool> SelectionAfterBand(const std::vector<BandObject>& objects, bool alt, bool shift);

// The id of the one point that should be active, -1 for none: the selected active point when it
// is the only active one and heads itself; a lone active member hands over to its selected head;
// otherwise the first selected point that is no member.
std::int32_t ChooseActivePoint(const GroupedPoints& points);
