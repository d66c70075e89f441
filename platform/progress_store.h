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

    // The game's own keys: a handle for `name`, which the store keeps from then on. Throws
    // std::invalid_argument for a name that is not a valid key (one that could not be read back is
    // never taken in). A store full of keys nobody asked for (an old version's, a script's) makes
    // room by dropping one of those, said once in the log: the game's own keys always fit.
    Key key(std::string_view name);

    // The value under the key, or `fallback` when the key was never written (or was erased).
    std::int32_t get(Key key, std::int32_t fallback) const;
    std::int32_t get(std::string_view key, std::int32_t fallback) const;
    std::optional<std::int32_t> find(std::string_view key) const;
    // Inline: the game writes every saved field through its key every frame, and only a real
    // change makes the store dirty.
    void set(Key key, std::int32_t value) {
        Entry& e = entries_[key.index_];
        if (e.present && e.value == value) return;
        e.present = true;
        e.value = value;
        dirty_ = true;
    }
    void set(std::string_view key, std::int32_t value) { set(this->key(key), value); }
    // A write from outside the game (a test script): kept only while there is room, never at
    // the cost of a key the game holds. Throws std::invalid_argument when the store is full.
    void put(std::string_view key, std::int32_t value);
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
    // Why the progress is not reaching durable storage now (kept in memory only, or the last
    // write-out failed), for the front end to tell the player; empty while it is saved.
    virtual std::string savingProblem() const { return {}; }

protected:
    // True when the contents changed since the last write-out.
    bool dirty() const { return dirty_; }
    void markClean() { dirty_ = false; }
    void markDirty() { dirty_ = true; }
    // Replaces the whole contents (a backend reading its saved copy); leaves the store clean.
    void replaceAll(const StoreValues& values);
    // A line for the backend's log (the store dropped keys to make room); none by default.
    virtual void report(const std::string& /*line*/) {}

private:
    struct Entry {
        std::string name;
        std::int32_t value = 0;
        bool present = false;
        bool held = false;  // the game holds a Key for it: never dropped
    };
    // The entry for `name`, added if need be; `forGame` may drop a key no one holds to make room.
    std::uint32_t entryFor(std::string_view name, bool forGame);

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::uint32_t> index_;
    bool dirty_ = false;
    int dropped_ = 0;  // keys with a value dropped to make room for the game's own
};

// Keeps everything in memory only (tests, and players whose storage is unavailable).
class MemoryStore final : public ProgressStore {};

}  // namespace engine
