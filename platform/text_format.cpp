// Shortest exact number formatting, written with the C library only so that every toolchain the
// game is built with (the web one has no floating-point to_chars) prints the same. Engine layer.
#include "platform/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <rapidjson/internal/dtoa.h>

namespace engine {

std::string formatNumber(float value) {
    if (value == 0) return "0";  // also for -0
    // A fade of no length divides by zero; these have no digits and no exponent to shorten.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back as the same float (9 always do) ...
    char sci[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(value));
    // ... written plainly or in exponent form, whichever is shorter (plainly on a tie).
    int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    char plain[64];
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), double(value));
    return std::string(std::strlen(plain) <= std::strlen(sci) ? plain : sci);
}

std::string formatNumber(int value) { return std::to_string(value); }

std::string formatDecimal(double value) {
    char text[40];
    if (!std::isfinite(value)) {
        std::snprintf(text, sizeof text, "%.17g", value);
        return text;
    }
    // Grisu2 finds digits that read back as the value, as few as there are in all but rare
    // cases; %g then writes the value rounded to that many, which lies nearer still. (A log line
    // of an advert's reward is all that reads it.)
    int digits = 1;
    if (value != 0) {
        char grisu[32];
        int k = 0;
        rapidjson::internal::Grisu2(std::fabs(value), grisu, &digits, &k);
    }
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

std::string shortText(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out;
    for (char ch : text.substr(0, kShown)) out += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
    return text.size() > kShown ? out + "..." : out;
}

}  // namespace engine
