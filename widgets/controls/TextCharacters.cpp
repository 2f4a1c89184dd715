#include "widgets/controls/TextCharacters.h"

#include <locale.h>
#include <wctype.h>

#include <wx/defs.h>

namespace
{
bool IsControlCharacter(wxUniChar character)
{
    return character.GetValue() < 32 || character.GetValue() == 127;
}

// Keys of the keypad that type a character when Num Lock is on.
bool IsKeypadCharacterKey(int keyCode)
{
    return (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_DIVIDE) || keyCode == WXK_NUMPAD_SPACE ||
           (keyCode >= WXK_NUMPAD_EQUAL && keyCode <= WXK_NUMPAD_DIVIDE);
}

// Letters and digits by Unicode, whatever locale the user runs in: the C locale knows ASCII only.
locale_t UnicodeLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return locale;
}
} // namespace

bool IsInsertableKey(int keyCode, wxUniChar character)
{
    if (character.GetValue() == WXK_NONE || IsControlCharacter(character))
        return false;
    // Ctrl with a letter gives its control code as the key code.
    if (keyCode > WXK_NONE && keyCode < 32)
        return false;
    return keyCode < WXK_START || IsKeypadCharacterKey(keyCode);
}

bool IsPastableChar(wxUniChar character)
{
    return character.GetValue() >= 32;
}

bool IsWordSeparator(wxUniChar character)
{
    const wint_t value = static_cast<wint_t>(character.GetValue());
    const locale_t locale = UnicodeLocale();
    return locale ? !iswalnum_l(value, locale) : !iswalnum(value);
}
