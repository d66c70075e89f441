// Numbers as the console and the logs print them: the shortest text that reads back exactly
// (-700, 0.5, 3116); nan, inf and -inf as such; and texts cut short for messages. Engine layer
// (platform/).
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string formatNumber(float value);
std::string formatNumber(int value);

// A text as an error line can show it: printable ASCII only (others as '?'), and cut after 40
// characters with "...", so that a key or an argument of any size gives a short message.
std::string shortText(std::string_view text);

}  // namespace engine
