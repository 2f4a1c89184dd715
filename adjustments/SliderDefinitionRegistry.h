#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "adjustments/SliderDefinition.h"

// The adjustments of one filter in a fixed index order, found by index or by name. Index -1 and
// the name "size" give the built-in size definition, which lives outside the list.
class SliderDefinitionRegistry
{
public:
    SliderDefinitionRegistry(const wxString& name, const wxString& caption);
    SliderDefinitionRegistry(const SliderDefinitionRegistry&) = delete;
    SliderDefinitionRegistry& operator=(const SliderDefinitionRegistry&) = delete;

    // Appends a definition and returns its index. Texts beginning with "@" are stored translated.
    // A name added twice keeps both definitions; the name then finds the later one.
    int Add(const wxString& name, const wxString& abbreviation, const wxString& label, double minimum,
            double maximum, const wxString& unit, const wxString& minimumText, const wxString& maximumText,
            bool integerValues, double step, int scaleDivisions);
    // The same with a highlighted display range apart from the value range.
    int Add(const wxString& name, const wxString& abbreviation, const wxString& label, double minimum,
            double maximum, double displayMinimum, double displayMaximum, const wxString& unit,
            const wxString& minimumText, const wxString& maximumText, bool integerValues, double step,
            int scaleDivisions);
    // The same with an icon in place of the abbreviation.
    int Add(const wxString& name, const wxBitmap& icon, const wxString& label, double minimum, double maximum,
            const wxString& unit, const wxString& minimumText, const wxString& maximumText,
            bool integerValues, double step, int scaleDivisions);
    int Add(const wxString& name, const wxBitmap& icon, const wxString& label, double minimum, double maximum,
            double displayMinimum, double displayMaximum, const wxString& unit, const wxString& minimumText,
            const wxString& maximumText, bool integerValues, double step, int scaleDivisions);

    // Null outside 0..count-1 and -1.
    SliderDefinition* GetByIndex(int index) const;
    // Null for a name that is not in the registry.
    SliderDefinition* GetByName(const wxString& name) const;

    int GetCount() const { return static_cast<int>(definitions_.size()); }
    // The first this many definitions form the short set of a compact control point.
    int GetShortSetCount() const { return shortSetCount_; }
    void SetShortSetCount(int count) { shortSetCount_ = count; }
    const wxString& GetName() const { return name_; }
    const wxString& GetCaption() const { return caption_; }

private:
    int AddDefinition(const wxString& name, const wxString& abbreviation, const wxBitmap& icon,
                      const wxString& label, double minimum, double maximum,
                      std::optional<std::pair<double, double>> displayRange, const wxString& unit,
                      const wxString& minimumText, const wxString& maximumText, bool integerValues,
                      double step, int scaleDivisions);

    wxString name_;
    wxString caption_;
    std::unordered_map<wxString, int> indexByName_;
    std::vector<std::unique_ptr<SliderDefinition>> definitions_;
    int shortSetCount_ = 0;
};

// The radius of a control point: index -1 or the name "size" of every registry. It lives for the
// whole run; its maximum follows the current image.
SliderDefinition& GetSizeSliderDefinition();
// Sets the size definition's maximum and display maximum.
void SetSizeDefinitionMaximum(double value);
