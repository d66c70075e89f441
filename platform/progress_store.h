// The progress store: integer values under text keys, kept across runs. Reads and writes are
// cheap in-memory operations; the store itself decides when its contents reach durable storage.
// Engine layer (platform/).
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

using StoreValues = std::map<std::string, std::int32_t, std::less<>>;

class ProgressStore {
public:
    // A key looked up once; reading and writing through it costs no string work, which matters to
    // managers that write all their keys every frame. Stays valid across eraseAll.
    class Key {
    public:
        Key() = default;

    private:
        friend class ProgressStore;
        explicit Key(std::uint32_t index) : index_(index) {}
        std::uint32_t index_ = 0;
    };

    // A key is 1 to kMaxKeyLength ASCII letters, digits and underscores: what every backend's file
    // format can hold. A store holds at most kMaxKeys keys, which bounds the size of a save.
    static constexpr std::size_t kMaxKeyLength = 256;
    static constexpr std::size_t kMaxKeys = 4096;
    static bool validKey(std::string_view name);

    virtual ~ProgressStore() = default;

    // Throws std::invalid_argument for a name that is not a valid key, or for a new key beyond
    // kMaxKeys: a key that could not be read back is never taken in.
    Key key(std::string_view name);

    // The value under the key, or `fallback` when the key was never written (or was erased).
    std::int32_t get(Key key, std::int32_t fallback) const;
    std::int32_t get(std::string_view key, std::int32_t fallback) const;
    std::optional<std::int32_t> find(std::string_view key) const;
    // Inline: the game writes every saved field through its key every frame, and only a real
    // change makes the store dirty.
    void set(Key key, std::int32_t value) {
        const std::uint32_t i = key.index_;
        if (present_[i] && values_[i] == value) return;
        present_[i] = 1;
        values_[i] = value;
        dirty_ = true;
    }
    void set(std::string_view key, std::int32_t value) { set(this->key(key), value); }
    void eraseAll();
    // Every key that holds a value, sorted by key.
    StoreValues values() const;

    // Called by the engine after every frame with the frame's elapsed time: a durable backend
    // writes out here when something changed, at most a few times a second.
    virtual void advance(double /*seconds*/) {}
    // Write out now if anything changed (orderly shutdown, page hidden).
    virtual void flush() {}
    // Seconds of frames until advance() would write out what changed; infinity when nothing waits
    // (a front end at rest lets frames wait no longer than this).
    virtual double secondsToWriteOut() const { return std::numeric_limits<double>::infinity(); }

protected:
    // True when the contents changed since the last write-out.
    bool dirty() const { return dirty_; }
    void markClean() { dirty_ = false; }
    void markDirty() { dirty_ = true; }
    // Replaces the whole contents (a backend reading its saved copy); leaves the store clean.
    void replaceAll(const StoreValues& values);

private:
    // One entry per key, index by index: the values and their present flags sit packed apart
    // from the names, which only reading and writing out look at.
    std::vector<std::string> names_;
    std::vector<std::int32_t> values_;
    std::vector<std::uint8_t> present_;
    std::unordered_map<std::string, std::uint32_t> index_;
    bool dirty_ = false;
};

// Keeps everything in memory only (tests, and players whose storage is unavailable).
class MemoryStore final : public ProgressStore {};

}  // namespace engine
