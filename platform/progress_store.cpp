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
    if (entries_.size() >= kMaxKeys)
        throw std::invalid_argument("the progress store holds at most " + std::to_string(kMaxKeys) + " keys");
    index_.emplace(std::string(name), std::uint32_t(entries_.size()));
    entries_.push_back({std::string(name), 0, false});
    return Key(std::uint32_t(entries_.size() - 1));
}

std::int32_t ProgressStore::get(Key key, std::int32_t fallback) const {
    const Entry& e = entries_[key.index_];
    return e.present ? e.value : fallback;
}

std::int32_t ProgressStore::get(std::string_view key, std::int32_t fallback) const {
    return find(key).value_or(fallback);
}

std::optional<std::int32_t> ProgressStore::find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    if (it == index_.end() || !entries_[it->second].present) return std::nullopt;
    return entries_[it->second].value;
}

void ProgressStore::set(Key key, std::int32_t value) {
    // The game writes every key every frame; only a real change makes the store dirty.
    Entry& e = entries_[key.index_];
    if (e.present && e.value == value) return;
    e.present = true;
    e.value = value;
    dirty_ = true;
}

void ProgressStore::eraseAll() {
    for (Entry& e : entries_) {
        if (e.present) dirty_ = true;
        e.present = false;
        e.value = 0;
    }
}

StoreValues ProgressStore::values() const {
    StoreValues out;
    for (const Entry& e : entries_)
        if (e.present) out.emplace(e.name, e.value);
    return out;
}

void ProgressStore::replaceAll(const StoreValues& values) {
    for (Entry& e : entries_) e.present = false;
    for (const auto& [name, value] : values) {
        Entry& e = entries_[key(name).index_];
        e.present = true;
        e.value = value;
    }
    dirty_ = false;
}

}  // namespace engine
