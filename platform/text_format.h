// Numbers as the console and the logs print them: the shortest text that reads back exactly
// (-700, 0.5, 3116); nan, inf and -inf as such. Engine layer (platform/).
#pragma once

#include <string>

namespace engine {

std::string formatNumber(float value);
std::string formatNumber(int value);

}  // namespace engine
