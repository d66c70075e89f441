// Shortest exact number formatting. Engine layer (platform/).
#include "platform/text_format.h"

#include <charconv>

namespace engine {

std::string formatNumber(float value) {
    if (value == 0) return "0";  // also for -0
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

std::string formatNumber(int value) { return std::to_string(value); }

}  // namespace engine
