// The progress store of the web game: its contents live in the browser's storage as one JSON
// value under one key, checked on every read. Front end (frontends/web), portable C++ so that the
// native tests can run it against an in-memory storage area.
//
// Supports:
//   [x] one JSON value under one key, with a CRC-32 checked on every read
//   [x] a damaged value kept aside (numbered copies, each write checked) and logged; the copy
//       before the last save used instead
//   [x] written out after a change (at most every minInterval) and on flush
//   [x] refused writes (quota, storage switched off) reported once and retried, less and less often
//   [x] one tab at a time saves (the page holds a Web Lock); another reads and never writes, and
//       takes over when the lock comes to it only if the saved progress is still what it read
//   [x] a value in a newer version's format left as it is, and nothing saved
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/progress_store.h"

namespace web {

// A key-value text area such as the page's localStorage. Reads return nothing for a missing key;
// a write returns false when the browser refused it (quota, storage switched off).
class StorageArea {
public:
    virtual ~StorageArea() = default;
    virtual std::optional<std::string> read(const std::string& key) const = 0;
    virtual bool write(const std::string& key, const std::string& value) = 0;
};

// The store. Under `kKey` it keeps {"format":1,"values":{...},"crc32":N}, the checksum taken over
// the values as written; under `kPreviousKey` the copy before the last write-out. A value that
// fails the check is copied to the first free one of `kDamagedKey`, `kDamagedKey`-2, ..., logged,
// and the previous copy is used if it passes, otherwise an empty store; either way a good value
// replaces the damaged one at the next write-out, unless its copy could not be written: then the
// damaged value stays where it is and nothing is saved. A value whose format number is above
// kFormat was saved by a newer version of the game: it is left as it is and nothing is saved.
//
// Write-outs: after a change, at the first `advance` at least `minInterval` seconds of game time
// after the last write-out (so the first change goes out at once), and on `flush` (page hidden).
// After a refused write-out the next try waits kFirstRetry seconds, then twice as long each time
// it is refused again, up to kLongestRetry; `flush` always tries at once.
class LocalStorageStore final : public engine::ProgressStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    static constexpr const char* kKey = "escape.progress";
    static constexpr const char* kPreviousKey = "escape.progress.previous";
    static constexpr const char* kDamagedKey = "escape.progress.damaged";
    static constexpr int kDamagedCopies = 100;  // .damaged, .damaged-2, ... before we give up
    static constexpr int kFormat = 1;
    static constexpr double kFirstRetry = 1.0;
    static constexpr double kLongestRetry = 30.0;

    // Whether the progress reaches the storage, and if not, why (the page says so).
    enum class Saving {
        Yes,
        Refused,           // the browser refuses the writes (full, switched off); retried
        OtherTab,          // another tab of the game holds the progress
        ChangedElsewhere,  // the lock came to this tab after another one saved over what it read
        Newer,             // saved by a newer version of the game
        DamagedNotKept,    // a damaged value that could not be copied aside, left in place
    };

    // Reads the saved progress at once. `area` must outlive the store. A store that is not the
    // `owner` (another tab holds the progress) reads and never writes, until takeOver().
    LocalStorageStore(StorageArea& area, LogFn log, double minInterval = 0.25, bool owner = true);

    void advance(double seconds) override;
    void flush() override;

    // How many times the contents were written out (a steady game writes nothing).
    int writeOuts() const { return writeOuts_; }
    // True from a refused write-out until one succeeds: the page tells the player.
    bool refused() const { return failing_; }
    Saving saving() const { return stopped_ != Saving::Yes ? stopped_ : failing_ ? Saving::Refused : Saving::Yes; }
    // The other tab let go of the progress: this one saves from now on if the stored value is
    // still the one it read (it then holds everything that was saved); otherwise it keeps out of
    // the way (ChangedElsewhere) and returns false, and the page lets the lock go.
    bool takeOver();

    // The stored text for `values`, and its check: false (leaving `out` untouched) unless the text
    // is the format above with a matching checksum and every value a 32-bit integer.
    static std::string encode(const engine::StoreValues& values);
    static bool decode(const std::string& text, engine::StoreValues& out);
    // The CRC-32 that "crc32" holds, of the "values" object as written (keys sorted, no spaces).
    static std::uint32_t checksum(const std::string& valuesText);
    // The format number a stored value names ("format" of its object), or 0 when none is found.
    static long formatOf(const std::string& text);

private:
    void report(const std::string& line) override {
        if (log_) log_(line);
    }
    void load();
    void keepDamagedAside(const std::string& text);
    void stop(Saving why, const std::string& line);
    void writeOut();

    StorageArea& area_;
    LogFn log_;
    double minInterval_;
    double sinceWrite_;
    std::string written_;  // the text last written (or read) under kKey
    std::optional<std::string> read_;  // what kKey held when the store read it
    Saving stopped_ = Saving::Yes;     // not Yes: nothing is written, for that reason
    int writeOuts_ = 0;
    bool failing_ = false;  // the last write-out was refused; reported once until one succeeds
    bool previousFailing_ = false;  // likewise for the copy before it
    double retryWait_ = 0;  // how long after the last write-out the next try waits (0: minInterval)
};

}  // namespace web
