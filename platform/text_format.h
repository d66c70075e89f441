// Numbers as the console and the logs print them: the shortest text that reads back exactly
// (-700, 0.5, 3116); nan, inf and -inf as such; and texts cut short for messages. Engine layer
// (platform/).
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string formatNumber(float value);
std::string formatNumber(int value);
// A double as printf's %g writes it with the fewest significant digits that read back as the same
// double ("2.5", "0.1", "1e+21"), for about one double in a thousand up to 3 more (never more
// than 17); nan, inf and -inf as %g writes them. The digits are counted by RapidJSON's Grisu2 rather than by trying the C
// library's reader, whose long-double arithmetic is a tenth of the web engine's code.
std::string formatDecimal(double value);

// A text as an error line can show it: printable ASCII only (others as '?'), and cut after 40
// characters with "...", so that a key or an argument of any size gives a short message.
std::string shortText(std::string_view text);

}  // namespace engine
