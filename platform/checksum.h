// The CRC-32 (zlib's polynomial) that the saved-progress backends put beside their data to notice
// damage. Engine layer (platform/).
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

std::uint32_t crc32(std::string_view data);

}  // namespace engine
