#include "core/conversions.h"
#include "core/exceptions.h"
#include "core/number_text.h"
#include "presentation/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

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

// The figures' texts once came from printf: the fixed decimals must round
// as it does (the exact binary value, ties to even), "-" standing for no value.
TEST(FixedText, RoundsAsPrintfDoesAndWritesNoValueAsADash)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int decimals;
        double factor;
        const char* text;
    } cases[] = {
        {0.125, 2, 1, "0.12"}, {0.375, 2, 1, "0.38"}, {2.5, 0, 1, "2"},     {-0.0, 2, 1, "-0.00"},
        {-0.001, 2, 1, "-0.00"}, {0.2345, 1, 100, "23.4"}, {inf, 2, 1, "inf"}, {-inf, 3, 1, "-inf"},
        {std::nan(""), 2, 1, "-"}, {1e20, 1, 1, "100000000000000000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixedText(c.value, c.decimals, c.factor), c.text) << c.value;
    EXPECT_EQ(fixedText(std::optional<double>(), 2), "-");
    EXPECT_EQ(fixedText(31.416, 2, " dB"), "31.42 dB");
    EXPECT_EQ(fixedText(std::nan(""), 2, " dB"), "-");

    std::mt19937_64 random(28);
    for (int i = 0; i < 20000; ++i) {
        // Eighths are exact ties at two decimals; the others are anything.
        const double v = i % 2 ? double(int64_t(random() % 200001) - 100000) / 8 : double(random() % 100000000) / 4096;
        for (int decimals = 0; decimals <= 3; ++decimals) {
            char printed[64];
            std::snprintf(printed, sizeof printed, "%.*f", decimals, v);
            ASSERT_EQ(fixedText(v, decimals), printed) << v;
        }
    }
}

} // namespace
