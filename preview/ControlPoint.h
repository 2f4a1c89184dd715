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
    int GetCount() const { return static_cast<int>(values_.size()); }

    double GetSize() const { return size_; }
    void SetSize(int size) { size_ = size; }
    double GetScale() const { return scale_; }
    double GetRelativeSize() const { return size_ / scale_; }
    // Whole image pixels: the stored size of a point is always a whole number after this.
    void SetRelativeSize(double fraction);

    wxPoint GetPosition() const { return position_; }
    void SetPosition(const wxPoint& position) { position_ = position; }
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }

    // The colour sampled under the point; it stays valid until the point moves.
    void SetColourInfo(const ColourValue& colour);
    bool HasColour() const { return hasColour_; }
    const wxColour& GetColour() const { return colour_; }
    const ColourValue& GetColourInfo() const { return colourInfo_; }

protected:
    // Gives the point `count` zero values and the largest size `scale`.
    void ResetValues(int count, double scale);

    wxPoint position_;
    double size_ = 0.0;
    double scale_ = 200.0;
    std::vector<double> values_;
    int id_ = -1;
    bool hasColour_ = false;
    wxColour colour_;
    ColourValue colourInfo_{};
};
