#include "core/conversions.h"
#include "core/exceptions.h"
#include "presentation/float_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FloatCase {
    long double value;
    const char* text;
};

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    const FloatCase cases[] = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {25.0L, "25"},
        {-2.5L, "-2.5"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {85.0L / 3, "28.3333333333333"},
        {(long double)0.1f, "0.100000001490116"},
        {(long double)std::sqrt(2.0f), "1.41421353816986"},
        {0.0001L, "0.0001"},
        {0.00012345L, "0.00012345"},
        {0.00001L, "1E-5"},
        {-1.5e-7L, "-1.5E-7"},
        {999999999999999.0L, "999999999999999"},
        {999999999999999.5L, "1E15"}, // rounds up into the exponent form
        {1e15L, "1E15"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {0.000099999999999999999L, "0.0001"},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << (double)c.value;
}

TEST(FloatToStr, UsesTheChosenDecimalSeparator)
{
    EXPECT_EQ(FloatToStr(28.5L, ','), "28,5");
    EXPECT_EQ(FloatToStr(2.5e-7L, ','), "2,5E-7");
    EXPECT_EQ(FloatToStr(28.5L), "28.5");
}

TEST(StrToInt, AcceptsOnlyASignAndDecimalDigitsWithin32Bits)
{
    const std::pair<const char*, int32_t> good[] = {
        {"0", 0}, {"3", 3}, {"+3", 3}, {"-1", -1}, {"007", 7}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : good) EXPECT_EQ(StrToInt(text), value) << text;

    const char* bad[] = {"", " 3", "3 ", "2.5", "1e3", "abc", "-", "+", "2147483648", "-2147483649",
                         "99999999999999999999", "\xEF\xBC\x93" /* full-width 3 */, "0x10"};
    for (const char* text : bad) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message().find(std::string("'") + text + "'"), std::string::npos) << e.Message();
        }
    }
}

} // namespace
