/*
 * Pins down how shared variables announce writes, how numbers become text in a given locale, how a
 * wrapper maps a variable onto a range, and how a list guards its indexes. The variable tests
 * store a starting value first and subscribe to ValueChangedEvent afterwards, so their recorders
 * see only the write under test. LC_ALL is shared by the whole process and two tests set it, so a
 * test whose result depends on the environment's locale sets it before anything else.
 */
#include <cstdlib>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/animation_curve_variable.h"
#include "foundation/culture_number_format.h"
#include "foundation/numeric_variable_wrapper.h"
#include "foundation/scriptable_list.h"
#include "foundation/shared_variables.h"
#include "platform/log.h"

using ::testing::ElementsAre;

namespace {

TEST(SharedVariable, WriteNotifiesEverySubscriberWithTheNewValueBeforeStoringIt) {
    IntVariable variable;
    variable.SetValue(5);
    std::vector<int> notified;
    std::vector<int> readDuringNotification;
    variable.ValueChangedEvent.Add([&](int v) {
        notified.push_back(v);
        // SetValue raises the event before it stores, so a subscriber that reads the variable
        // still gets the old 5 while its argument is already 6.
        readDuringNotification.push_back(variable.Value());
    });
    variable.ValueChangedEvent.Add([&](int v) { notified.push_back(v); });

    variable.SetValue(5);
    EXPECT_TRUE(notified.empty()) << "an equal value notifies nobody";

    variable.SetValue(6);
    EXPECT_THAT(notified, ElementsAre(6, 6));
    EXPECT_THAT(readDuringNotification, ElementsAre(5));
    EXPECT_EQ(variable.Value(), 6);
}

TEST(SharedVariable, WriteFromInsideANotificationIsOverwrittenByTheOuterWrite) {
    IntVariable variable;
    variable.SetValue(5);
    std::vector<std::string> calls;
    variable.ValueChangedEvent.Add([&](int v) {
        calls.push_back("first:" + std::to_string(v));
        // The check for 6 ends the recursion: the nested write calls this lambda again with 7, and
        // that call writes nothing.
        if (v == 6) variable.SetValue(7);
    });
    variable.ValueChangedEvent.Add([&](int v) { calls.push_back("second:" + std::to_string(v)); });

    variable.SetValue(6);
    // The outer write of 6 reaches the first subscriber, which writes 7. The variable still holds
    // 5, so 7 counts as a change, both subscribers hear it and 7 is stored. Only then does the
    // outer write go on to the second subscriber with 6 and store 6 over the 7.
    EXPECT_THAT(calls, ElementsAre("first:6", "first:7", "second:7", "second:6"));
    EXPECT_EQ(variable.Value(), 6);
}

// Tells whether writing one value over another notifies, by counting calls. It reports the
// notification only and says nothing about what is stored afterwards.
template <class Variable>
bool AssignmentRaises(typename Variable::ValueType stored, typename Variable::ValueType assigned) {
    Variable variable;
    variable.SetValue(stored);
    int calls = 0;
    // The generic parameter lets one lambda subscribe to variables of every value type the tests
    // use.
    variable.ValueChangedEvent.Add([&](const auto&) { ++calls; });
    variable.SetValue(assigned);
    return calls > 0;
}

TEST(SharedVariable, EachValueTypeDecidesWhatCountsAsAChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(AssignmentRaises<FloatVariable>(0.0f, -0.0f));
    // NaN compares unequal to itself, so a plain == would notify on each repeated write of NaN.
    // The variable has to treat the two as the same value.
    EXPECT_FALSE(AssignmentRaises<FloatVariable>(nan, nan));
    // The smallest possible step up from 1 must notify, so the comparison of floats has no
    // tolerance.
    EXPECT_TRUE(AssignmentRaises<FloatVariable>(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_TRUE(AssignmentRaises<FloatVariable>(1.0f, nan));

    EXPECT_TRUE(AssignmentRaises<VectorVariable>({1, 2, 3}, {1, 2, 3.001f}));
    EXPECT_FALSE(AssignmentRaises<VectorVariable>({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(AssignmentRaises<VectorVariable>({0, 0, 0}, {-0.0f, 0, 0}));

    EXPECT_TRUE(AssignmentRaises<BoolVariable>(true, false));
    EXPECT_FALSE(AssignmentRaises<BoolVariable>(true, true));

    EXPECT_TRUE(AssignmentRaises<StringVariable>("level", "Level"));
    EXPECT_FALSE(AssignmentRaises<StringVariable>("level", "level"));

    // The two curves are built separately, so they can only count as equal by their content, not
    // by being the same object.
    EXPECT_FALSE(AssignmentRaises<AnimationCurveVariable>(engine::Curve::Linear(0, 0, 1, 1),
                                                          engine::Curve::Linear(0, 0, 1, 1)));
    EXPECT_TRUE(AssignmentRaises<AnimationCurveVariable>(engine::Curve::Linear(0, 0, 1, 1),
                                                         engine::Curve::Linear(0, 0, 1, 2)));
}

TEST(AnimationCurveVariable, AddValueLogsInTheDeviceFormatAndEditsTheCurveSilently) {
    // The logged text carries a decimal separator from the environment's locale. Without this line
    // the expected "0.5" could read "0,5" on a machine set to a comma culture.
    setenv("LC_ALL", "C", 1);
    AnimationCurveVariable variable;
    variable.SetValue(engine::Curve::Linear(0, 0, 1, 1));
    int calls = 0;
    variable.ValueChangedEvent.Add([&](const engine::Curve&) { ++calls; });
    engine::Log::Capture log;

    variable.AddValue(0.5f, 2);
    EXPECT_THAT(log.texts(), ElementsAre("Adding key: 0.5, 2"));
    EXPECT_EQ(variable.Value().length(), 3u);
    EXPECT_FLOAT_EQ(variable.Evaluate(0.5f), 2);

    variable.AddValue(0.5f, 7);  // a key already stands at 0.5
    // The second call is logged like the first, yet the key at 0.5 stays as it was: the length
    // remains 3 and the curve still gives 2, not 7.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(variable.Value().length(), 3u);
    EXPECT_FLOAT_EQ(variable.Evaluate(0.5f), 2);
    // AddValue changes the curve in place without going through a notifying write, so subscribers
    // hear of neither call.
    EXPECT_EQ(calls, 0);
}

// A culture that writes "1.234,5": the decimal comma is taken, the grouping is not.
struct CommaCulture : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // A single group size of three, which repeats. Output that honoured it would show 1234.25 as
    // "1.234,25", so the expected "-1234,25" proves that grouping is left out.
    std::string do_grouping() const override { return "\3"; }
};

TEST(CultureNumberFormat, UsesTheCulturesDecimalSeparatorWithoutGrouping) {
    // The locale takes ownership of the facet and deletes it with its last copy, so the bare new
    // needs no matching delete.
    const std::locale comma(std::locale::classic(), new CommaCulture);
    EXPECT_EQ(FormatGeneralNumber(0.5f, comma), "0,5");
    EXPECT_EQ(FormatGeneralNumber(2, comma), "2");
    EXPECT_EQ(FormatGeneralNumber(-1234.25f, comma), "-1234,25");
    EXPECT_EQ(FormatGeneralNumber(0.1f, std::locale::classic()), "0.1");
}

TEST(CultureNumberFormat, AFloatShowsAtMostSevenSignificantDigitsAndACapitalExponent) {
    // Plain notation holds for exponents from -4 to 6, so 1234567 and 0.0001 are written out while
    // 12345678 and 0.00001 turn to exponent form. Leading zeros are not significant digits, which
    // is why 0.000123456 keeps all its decimals. Negative zero loses its sign.
    struct Case {
        float number;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {0.01f * 80,            "0.8"},   // a slider snapped to 0.01 at 0.8: one float below 0.8
        {0.1f + 0.2f,           "0.3"},
        {1234567.0f,            "1234567"},
        {12345678.0f,           "1.234568E+07"},
        {1e20f,                 "1E+20"},
        {-2.5e-20f,             "-2.5E-20"},
        {0.0001f,               "0.0001"},
        {0.00001f,              "1E-05"},
        {0.000123456f,          "0.000123456"},
        {9999999.0f,            "9999999"},
        {99999999.0f,           "1E+08"},  // rounding to seven digits carries into the exponent
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {-0.0f,                 "0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(),  "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(FormatGeneralNumber(c.number, std::locale::classic()), c.expected);
    const std::locale comma(std::locale::classic(), new CommaCulture);
    EXPECT_EQ(FormatGeneralNumber(-2.5e-20f, comma), "-2,5E-20");
}

TEST(CultureNumberFormat, AnUnknownEnvironmentLocaleFallsBackToTheClassicOne) {
    // Building a std::locale from a name the system does not know throws, so the culture has to
    // fall back instead of passing the failure on.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(CurrentCulture().name(), "C");
}

// Int rows are cast from these floats, so they must hold whole numbers. Remapping is the distance
// from the start over the width, held to 0..1: 4 in [0, 10] gives 0.4 and -1 in [-2, 2] gives
// 0.25. A range of no width remaps to 0 instead of dividing by zero, and clamps to its start.
struct WrapperCase {
    VariableType type;
    float value;
    float rangeStart, rangeEnd;
    float raw, remapped, clamped;
};

TEST(NumericVariableWrapper, ReadsTheSelectedVariableRawRemappedAndClamped) {
    const WrapperCase cases[] = {
        {VariableType::Int, 15, 0, 10, 15, 1, 10},
        {VariableType::Int, -5, 0, 10, -5, 0, 0},
        {VariableType::Int, 4, 0, 10, 4, 0.4f, 4},
        {VariableType::Int, 3, 3, 3, 3, 0, 3},
        {VariableType::Int, 7, 3, 3, 7, 0, 3},
        {VariableType::Float, 0.25f, 0, 0.5f, 0.25f, 0.5f, 0.25f},
        {VariableType::Float, 2, 0, 1, 2, 1, 1},
        {VariableType::Float, -1, -2, 2, -1, 0.25f, -1},
        {VariableType::Float, 9, 1.5f, 1.5f, 9, 0, 1.5f},
    };
    for (const WrapperCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.type == VariableType::Int ? "int " : "float ") << c.value
                                        << " in [" << c.rangeStart << ", " << c.rangeEnd << "]");
        NumericVariableWrapper wrapper;
        wrapper.type = c.type;
        // Only the selected side is filled in: the other one must never be touched.
        if (c.type == VariableType::Int) {
            wrapper.intVariable = std::make_shared<IntVariable>();
            wrapper.intVariable->SetValue(static_cast<int>(c.value));
            wrapper.rangeStartInt = static_cast<int>(c.rangeStart);
            wrapper.rangeEndInt = static_cast<int>(c.rangeEnd);
            // The range of the other side lies far from every expected result, so mixing the two
            // up shows: 15 clamped to 100..200 would give 100 instead of 10.
            wrapper.rangeStartFloat = 100;
            wrapper.rangeEndFloat = 200;
        } else {
            wrapper.floatVariable = std::make_shared<FloatVariable>();
            wrapper.floatVariable->SetValue(c.value);
            wrapper.rangeStartFloat = c.rangeStart;
            wrapper.rangeEndFloat = c.rangeEnd;
            wrapper.rangeStartInt = 100;
            wrapper.rangeEndInt = 200;
        }
        EXPECT_EQ(wrapper.IsInt(), c.type == VariableType::Int);
        EXPECT_FLOAT_EQ(wrapper.Value_Raw(), c.raw);
        EXPECT_FLOAT_EQ(wrapper.Value_Remapped(), c.remapped);
        EXPECT_FLOAT_EQ(wrapper.Value_Clamped(), c.clamped);
    }
}

TEST(ScriptableList, IndexingOutsideTheListThrowsAndLeavesItUnchanged) {
    ListOfString names;
    names.list = {"a", "b"};
    names[1] = "c";
    EXPECT_EQ(names[1], "c");
    EXPECT_EQ(names.Count(), 2);

    // 2 is the first index past the end and -1 lies before the start, so both edges are covered.
    for (int index : {2, -1}) {
        SCOPED_TRACE(index);
        // The throw comes from the index operator itself, before there is an element to assign to,
        // which is why the list stays as it was.
        EXPECT_THROW(names[index] = "x", std::out_of_range);
        const ListOfString& readOnly = names;
        EXPECT_THROW((void)readOnly[index], std::out_of_range);
        EXPECT_THAT(names.list, ElementsAre("a", "c"));
    }
}

}  // namespace
