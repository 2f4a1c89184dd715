/*
 * Table tests for the character predicates in TextCharacters: IsInsertableKey decides from a key
 * code and its character whether a key event types text, while IsPastableChar and IsWordSeparator
 * judge single characters. Each row holds the input and the expected answer, and a failing row
 * prints its values.
 */
#include <gtest/gtest.h>

#include <wx/defs.h>

#include "widgets/controls/TextCharacters.h"

namespace
{
TEST(TextCharactersTest, InsertableKeys)
{
    // A key event carries a key code and a character; the rows cover keys with both, characters
    // with no key code (WXK_NONE), and special keys with or without a character.
    struct Case
    {
        int keyCode;
        wxUniChar::value_type character;
        bool insertable;
    };
    const Case cases[] = {
        {'a', 'a', true},
        {'7', '7', true},
        {'-', '-', true},
        {' ', ' ', true},
        {0xFC, 0xFC, true},          // ü, still Latin-1
        {WXK_NONE, 0x0436, true},    // ж comes without a key code
        {WXK_NONE, 0x20AC, true},    // €
        {WXK_NONE, WXK_NONE, false}, // neither
        {WXK_ESCAPE, WXK_ESCAPE, false},
        {WXK_BACK, WXK_BACK, false},
        {WXK_TAB, WXK_TAB, false},
        {WXK_RETURN, WXK_RETURN, false},
        {WXK_DELETE, WXK_DELETE, false},
        {1, 'a', false}, // Ctrl+A
        {WXK_LEFT, WXK_NONE, false},
        {WXK_HOME, WXK_NONE, false},
        {WXK_F1, WXK_NONE, false},
        {WXK_INSERT, WXK_NONE, false},
        {WXK_NUMPAD_ENTER, '\r', false},
        {WXK_NUMPAD_DELETE, WXK_NONE, false},
        {WXK_NUMPAD_LEFT, WXK_NONE, false},
        {WXK_WINDOWS_LEFT, WXK_NONE, false},
        {WXK_BROWSER_BACK, WXK_NONE, false},
        {WXK_LAUNCH_APP2, WXK_NONE, false},
        {WXK_SPECIAL1, WXK_NONE, false},
        // A special key that claims a character is still refused.
        {WXK_F5, 'x', false},
        // The keypad types digits and operators.
        {WXK_NUMPAD5, '5', true},
        {WXK_NUMPAD_SUBTRACT, '-', true},
        {WXK_SUBTRACT, '-', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInsertableKey(c.keyCode, wxUniChar(c.character)), c.insertable)
            << "key " << c.keyCode << " character " << c.character;
}

TEST(TextCharactersTest, PastableCharactersAndWordSeparators)
{
    // A character may be pastable and a separator at once, as space and punctuation are; tab,
    // newline and NUL are separators that may not be pasted.
    struct Case
    {
        wxUniChar::value_type character;
        bool pastable, separator;
    };
    // clang-format off
    const Case cases[] = {
        {'a', true, false}, {'Z', true, false}, {'0', true, false},
        {' ', true, true}, {'-', true, true}, {'.', true, true}, {'_', true, true},
        {'\t', false, true}, {'\n', false, true}, {0, false, true},
        {0xE9, true, false},   // é
        {0x0436, true, false}, // ж
        {0x0661, true, false}, // Arabic-Indic one
        {0x2030, true, true},  // ‰: its low byte is "0"
        {0x0161, true, false}, // š: its low byte is "a"
        {0x00A0, true, true},  // no-break space
        {0x4E2D, true, false}, // 中
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // The rows for 0x2030 and 0x0161 show the whole code point is judged: their low bytes
        // alone would read as a digit and a letter.
        EXPECT_EQ(IsPastableChar(wxUniChar(c.character)), c.pastable) << "character " << c.character;
        EXPECT_EQ(IsWordSeparator(wxUniChar(c.character)), c.separator) << "character " << c.character;
    }
}
} // namespace
