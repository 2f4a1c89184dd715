#pragma once

#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "widgets/DynamicControlInterface.h"

// The values of one control point: where it sits (full-resolution image pixels), how far it reaches
// (a radius in image pixels, at most the largest size) and one value per adjustment, in the order
// of the slider definitions.
class ControlPoint
{
public:
    ControlPoint() = default;
    virtual ~ControlPoint() = default;

    // 0.0 outside the values.
    double GetValue(int index) const;
    // Ignored outside the values; stored as given, unlimited.
    void SetValue(int index, double value);
    int GetCount() const { return static_cast<int>(m_values.size()); }

    double GetSize() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    double GetScale() const { return m_scale; }
    double GetRelativeSize() const { return m_size / m_scale; }
    // Whole image pixels: the stored size of a point is always a whole number after this.
    void SetRelativeSize(double fraction);

    wxPoint GetPosition() const { return m_position; }
    void SetPosition(const wxPoint& position) { m_position = position; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }

    // The colour sampled under the point; it stays valid until the point moves.
    void SetColourInfo(const ColourValue& colour);
    bool HasColour() const { return m_hasColour; }
    const wxColour& GetColour() const { return m_colour; }
    const ColourValue& GetColourInfo() const { return m_colourInfo; }

protected:
    // Gives the point `count` zero values and the largest size `scale`.
    void ResetValues(int count, double scale);

    wxPoint m_position;
    double m_size = 0.0;
    double m_scale = 200.0;
    std::vector<double> m_values;
    int m_id = -1;
    bool m_hasColour = false;
    wxColour m_colour;
    ColourValue m_colourInfo{};
};
