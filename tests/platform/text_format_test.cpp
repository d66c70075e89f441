// Numbers written for the logs: the shortest text of a double that reads back as it. Tests
// (tests/platform).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "platform/text_format.h"

namespace {

// The fewest %g digits that the C library reads back as `value`.
std::string shortestByTrying(double value) {
    char text[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

TEST(FormatDecimal, WritesTheFewestDigitsThatReadBackAsTheSameDouble) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {10, "1e+01"},  // as %.1g writes it
        {2.5, "2.5"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {2.0 / 3, "0.6666666666666666"},
        {1e21, "1e+21"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {5e-324, "5e-324"},  // the smallest double
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::formatDecimal(c.value), c.text) << c.text;
}

// Over many doubles of every size: each text reads back as its double, and most are the shortest
// (where Grisu2 finds no shortest digits it may give up to 17).
TEST(FormatDecimal, EveryTextReadsBackAsItsDouble) {
    std::mt19937_64 random(38);
    std::uniform_real_distribution<double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
        const std::string text = engine::formatDecimal(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        ASSERT_LE(text.size(), shortestByTrying(value).size() + 3) << text;
    }
}

}  // namespace
