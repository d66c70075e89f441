// In-memory part of the progress store shared by every backend. Engine layer (platform/).
#include "platform/progress_store.h"

#include <stdexcept>

namespace engine {
namespace {
// The name as an error message can show it: printable ASCII only, and not too long.
std::string shown(std::string_view name) {
    std::string out;
    for (char ch : name.substr(0, 40)) out += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
    return name.size() > 40 ? out + "..." : out;
}
}  // namespace

bool ProgressStore::validKey(std::string_view name) {
    if (name.empty() || name.size() > kMaxKeyLength) return false;
    for (char ch : name) {
        bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) return false;
    }
    return true;
}

ProgressStore::Key ProgressStore::key(std::string_view name) {
    if (auto it = index_.find(std::string(name)); it != index_.end()) return Key(it->second);
    if (!validKey(name))
        throw std::invalid_argument("\"" + shown(name) + "\" is not a progress key: a key is 1 to " +
                                    std::to_string(kMaxKeyLength) + " letters, digits or _");
    if (names_.size() >= kMaxKeys)
        throw std::invalid_argument("the progress store holds at most " + std::to_string(kMaxKeys) + " keys");
    index_.emplace(std::string(name), std::uint32_t(names_.size()));
    names_.emplace_back(name);
    values_.push_back(0);
    present_.push_back(0);
    return Key(std::uint32_t(names_.size() - 1));
}

std::int32_t ProgressStore::get(Key key, std::int32_t fallback) const {
    return present_[key.index_] ? values_[key.index_] : fallback;
}

std::int32_t ProgressStore::get(std::string_view key, std::int32_t fallback) const {
    return find(key).value_or(fallback);
}

std::optional<std::int32_t> ProgressStore::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    if (it == index_.end() || !present_[it->second]) return std::nullopt;
    return values_[it->second];
}

void ProgressStore::eraseAll() {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (present_[i]) dirty_ = true;
        present_[i] = 0;
        values_[i] = 0;
    }
}

StoreValues ProgressStore::values() const {
    StoreValues out;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (present_[i]) out.emplace(names_[i], values_[i]);
    return out;
}

void ProgressStore::replaceAll(const StoreValues& values) {
    for (auto& p : present_) p = 0;
    for (const auto& [name, value] : values) {
        const std::uint32_t i = key(name).index_;
        present_[i] = 1;
        values_[i] = value;
    }
    dirty_ = false;
}

}  // namespace engine
