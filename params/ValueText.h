#pragma once

#include <cstdint>
#include <span>

#include <wx/arrstr.h>
#include <wx/string.h>

// Numbers in parameter texts: base-10 integers that fit in 32 bits and finite decimals with "."
// as the decimal point, read in the "C" locale whatever the user's locale is. Leading white space
// and a sign are accepted; anything after the number is not.
bool ParseInt32(const wxString& text, std::int32_t* value);
bool ParseFiniteDouble(const wxString& text, double* value);
// A finite decimal that also fits in a float.
bool ParseFiniteFloat(const wxString& text, float* value);

// The shortest text that reads back as the same double, with "." as the decimal point whatever
// the locale.
wxString FormatDouble(double value);

// Exactly values.size() integer tokens (see ValueTokens); values are written only on success.
bool ParseIntTokens(const wxString& text, std::span<std::int32_t> values);

// Reads the tokens of a composite value's text. Tokens are separated by "(", "," and ")", and
// empty tokens are skipped, so parentheses are optional and repeated separators count as one.
class ValueTokens
{
public:
    explicit ValueTokens(const wxString& text);

    bool ReadInt(std::int32_t* value);
    bool ReadFloat(float* value);
    bool ReadWord(wxString* word);
    bool AtEnd() const { return next_ == tokens_.size(); }

private:
    wxArrayString tokens_;
    std::size_t next_ = 0;
};
