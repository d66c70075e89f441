// Fuzz target: the progress readers (the file's and the web page's) on any text. A text either
// is refused or reads as values that write back to a text reading the same. Tests (tests/fuzz).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frontends/web/web_store.h"
#include "platform/file_store.h"

namespace {

template <class Format>
void roundTrip(const std::string& text) {
    engine::StoreValues values, again;
    if (!Format::decode(text, values)) return;
    if (values.size() > engine::ProgressStore::kMaxKeys) std::abort();
    for (const auto& [key, value] : values)
        if (!engine::ProgressStore::validKey(key)) std::abort();
    if (!Format::decode(Format::encode(values), again) || again != values) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    roundTrip<engine::FileStore>(text);
    roundTrip<web::LocalStorageStore>(text);
    return 0;
}
