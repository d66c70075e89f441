// CRC-32 with a table made once. Engine layer (platform/).
#include "platform/checksum.h"

#include <array>

namespace engine {

// Folds each byte into a running remainder through a 256-entry table built on the first call.
std::uint32_t crc32(std::string_view data) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Bits leave at the low end, so the polynomial is bit-reversed.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : data) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
    // Empty data gives 0.
    return c ^ 0xFFFFFFFFu;
}

}  // namespace engine
