// In-memory part of the progress store shared by every backend. Engine layer (platform/).
#include "platform/progress_store.h"

namespace engine {

ProgressStore::Key ProgressStore::key(std::string_view name) {
    auto [it, added] = index_.try_emplace(std::string(name), std::uint32_t(entries_.size()));
    if (added) entries_.push_back({std::string(name), 0, false});
    return Key(it->second);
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
