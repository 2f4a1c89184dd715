// Each class's configuration form written and read back.
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/memconf.h>

#include "params/BoolParam.h"
#include "params/ColorExtParam.h"
#include "params/ColorParam.h"
#include "params/DoubleParam.h"
#include "params/IntParam.h"
#include "params/MyBinaryParam.h"
#include "params/PinxHandleParam.h"
#include "params/PointParam.h"
#include "params/RectParam.h"
#include "params/SizeParam.h"
#include "params/StringParam.h"
#include "params/tests/FakeControl.h"
#include "params/tests/RecordBytes.h"

using namespace ParamObjects;

namespace
{
// One class's round trip: make gives the value to write, and blank gives an empty parameter of the
// same class to read into. The test owns both through unique_ptr.
struct ConfigCase
{
    const char* label;
    std::function<ParamObject*()> make;  // the value to write
    std::function<ParamObject*()> blank; // a parameter of the same class to read into
    const char* text;                    // the configuration text, or null for no form
};

// The program reads its configuration as written: no "$NAME" is replaced from the environment.
class TestConfig : public wxMemoryConfig
{
public:
    // With expansion on, reading the "$HOME/x" case would hand back a changed text and the round
    // trip would fail.
    TestConfig() { SetExpandEnvVars(false); }
};

// The component -20 appears in the configuration text as 65516, its unsigned 16-bit form (65536 -
// 20). The fourth rgb word, 9, appears nowhere in the text.
const ColourValue NegativeLab{{10, 20, 30, 9}, {-20, 5, 6, 0}, ColourModel::Lab};

std::vector<ConfigCase> ConfigCases()
{
    return {
        {"int", [] { return new IntParam(-123456); }, [] { return new IntParam(); }, "-123456"},
        {"bool", [] { return new BoolParam(true); }, [] { return new BoolParam(); }, "1"},
        {"double", [] { return new DoubleParam(0.1); }, [] { return new DoubleParam(); }, "0.1"},
        {"double of every digit", [] { return new DoubleParam(0.1 + 0.2); }, [] { return new DoubleParam(); },
         "0.30000000000000004"},
        {"large double", [] { return new DoubleParam(-1e300 / 3); }, [] { return new DoubleParam(); },
         "-3.3333333333333335e+299"},
        {"point", [] { return new PointParam(wxPoint(-1, 2)); }, [] { return new PointParam(); }, "(-1,2)"},
        {"size", [] { return new SizeParam(wxSize(3, 4)); }, [] { return new SizeParam(); }, "(3,4)"},
        {"rect", [] { return new RectParam(wxRect(1, 2, 3, 4)); }, [] { return new RectParam(); },
         "(1,2,3,4)"},
        {"colour", [] { return new ColorParam(wxColour(5, 6, 7)); }, [] { return new ColorParam(); },
         "(5,6,7)"},
        {"text", [] { return new StringParam(wxString::FromUTF8("a=b \xc3\xa9")); },
         [] { return new StringParam(); }, "a=b \xc3\xa9"},
        {"text naming a variable", [] { return new StringParam("$HOME/x"); },
         [] { return new StringParam(); }, "$HOME/x"},
        {"extended colour", [] { return new ColorExtParam(&NegativeLab); },
         [] { return new ColorExtParam(); }, "10,20,30,LAB,65516,5,6"},
    };
}

// The record value of a parameter, which holds every class's whole value.
std::vector<std::uint8_t> ValueOf(const ParamObject& param)
{
    // A record with the name "n" has 12 bytes of words, 2 of name with its zero, and 1 flag byte,
    // so its value starts at offset 15.
    const auto record = RecordOf(param, "n");
    return {record.begin() + 15, record.end()};
}
} // namespace

TEST(ParamConfig, EachClassReadsBackWhatItWrote)
{
    TestConfig config;
    for (const ConfigCase& c : ConfigCases())
    {
        SCOPED_TRACE(c.label);
        std::unique_ptr<ParamObject> written(c.make());
        std::unique_ptr<ParamObject> read(c.blank());
        // Each case writes under its own key, so cases sharing the one config cannot overwrite
        // each other.
        const wxString key = wxString("Params/") + c.label;
        written->WriteConfig(&config, key);
        if (c.text != nullptr)
        {
            // Besides the round trip, this pins the exact text each class writes.
            EXPECT_EQ(config.Read(key, wxString()), wxString::FromUTF8(c.text));
        }
        read->ReadConfig(&config, key);
        auto expected = ValueOf(*written);
        // Bytes 6 and 7 of an extended colour's value hold the fourth rgb word, which the text
        // does not carry, so the read-back has zero there.
        if (read->GetType() == ColorExtParam::TypeCode)
            expected[6] = expected[7] = 0; // the spare display word is not part of the text
        EXPECT_EQ(ValueOf(*read), expected);
    }
}

// A missing entry reads as empty text. Bool takes it as false and text as empty, while the integer
// and the point keep their previous values.
TEST(ParamConfig, MissingEntryIsAnEmptyText)
{
    TestConfig config;
    BoolParam flag(true);
    flag.ReadConfig(&config, "missing");
    EXPECT_FALSE(flag.GetValue());
    StringParam text("x");
    text.ReadConfig(&config, "missing");
    EXPECT_EQ(text.GetValue(), "");
    IntParam number(5);
    number.ReadConfig(&config, "missing");
    EXPECT_EQ(number.GetValue(), 5);
    PointParam point(wxPoint(1, 1));
    point.ReadConfig(&config, "missing");
    EXPECT_EQ(point.GetValue(), wxPoint(1, 1));
}

TEST(ParamConfig, ReadingTellsTheAttachedControl)
{
    TestConfig config;
    config.Write("p", "(4,5)");
    FakeControl control;
    PointParam point;
    point.AttachControl(control.GetControlHandle(), false);
    point.ReadConfig(&config, "p");
    // Reading a point notifies each coordinate separately, as an Int under the keys x and y.
    const std::vector<FakeControl::Call> expected = {{"x", ControlValueType::Int, {4}, ""},
                                                     {"y", ControlValueType::Int, {5}, ""}};
    EXPECT_EQ(control.calls, expected);
}

// Binary data and control points neither write an entry nor take one: reading the text "text" into
// the binary parameter leaves its one byte in place.
TEST(ParamConfig, ClassesWithoutAFormLeaveTheConfigurationAlone)
{
    TestConfig config;
    const std::uint8_t bytes[] = {1};
    MyBinaryParam(bytes, 1).WriteConfig(&config, "bin");
    PinxHandleParam().WriteConfig(&config, "handle");
    EXPECT_FALSE(config.HasEntry("bin"));
    EXPECT_FALSE(config.HasEntry("handle"));
    config.Write("bin", "text");
    MyBinaryParam binary(bytes, 1);
    binary.ReadConfig(&config, "bin");
    std::int32_t length = 0;
    binary.GetValue(nullptr, &length);
    EXPECT_EQ(length, 1);
}

TEST(ParamConfig, ExtendedColourOfAnUnknownModelDoesNotReadBack)
{
    TestConfig config;
    const ColourValue odd{{1, 2, 3, 0}, {}, 7};
    ColorExtParam(&odd).WriteConfig(&config, "c");
    // Model 7 has no name in the text, so after the three rgb words come an empty model field and
    // no components.
    EXPECT_EQ(config.Read("c", wxString()), "1,2,3,");
    ColorExtParam read;
    read.ReadConfig(&config, "c");
    // The text with the empty model does not read back, so the blank parameter stays all zero.
    EXPECT_EQ(read.GetValue().model, 0);
    EXPECT_EQ(read.GetValue().rgb[0], 0);
}
