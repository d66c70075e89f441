// In-memory part of the progress store shared by every backend. Engine layer (platform/).
#include "platform/progress_store.h"

#include <stdexcept>

#include "platform/text_format.h"

namespace engine {

// Entries sit in a vector and an index maps each name to its position there; a Key is such a
// position, so access through it needs no name lookup. The entries never shrink or move to another
// position, only a slot nobody holds can be given to a new name. New names from key(), put() and
// replaceAll() all get their slot in entryFor, which applies the key rules and the size limit.
bool ProgressStore::validKey(std::string_view name) {
    if (name.empty() || name.size() > kMaxKeyLength) return false;
    for (char ch : name) {
        bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) return false;
    }
    return true;
}

// Marking the entry held makes entryFor skip it when it looks for a slot to reuse. Without that,
// another name could take the slot and this Key would then read and write the other name's value.
ProgressStore::Key ProgressStore::key(std::string_view name) {
    std::uint32_t at = entryFor(name, true);
    entries_[at].held = true;
    return Key(at);
}

// The Key made here is used at once and leaves the entry unheld, so the slot can be taken over
// later.
void ProgressStore::put(std::string_view name, std::int32_t value) { set(Key(entryFor(name, false)), value); }

std::uint32_t ProgressStore::entryFor(std::string_view name, bool forGame) {
    if (auto it = index_.find(std::string(name)); it != index_.end()) return it->second;
    if (!validKey(name))
        throw std::invalid_argument("\"" + shortText(name) + "\" is not a progress key: a key is 1 to " +
                                    std::to_string(kMaxKeyLength) + " letters, digits or _");
    if (entries_.size() < kMaxKeys) {
        // The size before the push is the new entry's position: with 3 entries the name maps to 3,
        // and the return gives 4 - 1.
        index_.emplace(std::string(name), std::uint32_t(entries_.size()));
        entries_.push_back({std::string(name), 0, false, false});
        return std::uint32_t(entries_.size() - 1);
    }
    // A full table: first an entry no one holds and without a value (an erased key: nothing is
    // lost), and for the game only, else one no one holds (a value the game does not use).
    const std::string full = "the progress store holds at most " + std::to_string(kMaxKeys) + " keys";
    // The size stands for "nothing found yet".
    std::size_t at = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].held) continue;
        if (!entries_[i].present) {
            at = i;
            break;
        }
        // Remembers the first candidate but keeps scanning, since a later entry without a value is
        // preferred. If 2 is unheld with a value and 5 unheld without one, 5 is chosen.
        if (at == entries_.size() && forGame) at = i;
    }
    if (at == entries_.size()) throw std::invalid_argument(forGame ? full + ", all of them the game's own" : full);
    Entry& e = entries_[at];
    if (e.present) {
        // Losing a value changes the contents even if the new key is never written.
        dirty_ = true;
        if (dropped_++ == 0)
            report("progress: the save holds more keys than fit beside the game's own; keys the game does not use "
                   "are dropped to make room (the first: " + e.name + ")");
    }
    // Must come before the entry is overwritten, while it still has the old name.
    index_.erase(e.name);
    e = {std::string(name), 0, false, false};
    index_.emplace(e.name, std::uint32_t(at));
    return std::uint32_t(at);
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

void ProgressStore::eraseAll() {
    for (Entry& e : entries_) {
        // Erasing a store without values leaves it as clean or dirty as it was.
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
    // Names and held marks stay, so Keys handed out earlier still reach their entries.
    for (Entry& e : entries_) e.present = false;
    int left = 0;  // a full store (the game's keys taken first) keeps what fits
    for (const auto& [name, value] : values) {
        // Names already in the table need no new slot and are loaded even when it is full.
        if (!index_.count(name) && entries_.size() >= kMaxKeys) {
            ++left;
            continue;
        }
        Entry& e = entries_[entryFor(name, false)];
        e.present = true;
        e.value = value;
    }
    dirty_ = false;
    if (left > 0) report("progress: " + std::to_string(left) + " saved keys did not fit beside the game's own and were dropped");
}

}  // namespace engine
