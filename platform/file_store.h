// The progress store kept in a file: written out only after a change, at most a few times a
// second, atomically (temporary file, flushed, renamed, folder flushed), with a checksum so that a
// damaged file is noticed, kept aside and replaced by the last good copy. One game at a time owns
// the file (an advisory lock on a file beside the one actually used, links followed); another one
// started on it reads it but never writes.
// Engine layer (platform/).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/progress_store.h"

namespace engine {

class FileStore final : public ProgressStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    // No save is ever larger: every key at its longest, every value at its widest.
    static constexpr std::size_t kMaxFileSize = 4u << 20;
    static_assert(kMaxKeys * (kMaxKeyLength + 13) + 64 < kMaxFileSize);

    // Takes the store's lock and reads `path` (or its last good copy) at once. `minInterval` is
    // the least time, in seconds of game time, between two write-outs.
    FileStore(std::filesystem::path path, LogFn log, double minInterval = 0.25);
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    void advance(double seconds) override;
    void flush() override;
    double secondsToWriteOut() const override;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path previousPath() const;
    // Beside the file the save name leads to: a link to another game's save shares its lock.
    const std::filesystem::path& lockPath() const { return lockPath_; }
    // How many times the contents were written out (a steady game writes nothing).
    int writeOuts() const { return writeOuts_; }
    // Empty while progress is saved; otherwise why this run keeps it in memory only (another
    // game holds the file, or a copy exists that cannot be read and must not be replaced).
    const std::string& notSaving() const { return notSaving_; }
    // notSaving(), else why the last write-out failed while it keeps failing.
    std::string savingProblem() const override { return !notSaving_.empty() ? notSaving_ : failing_ ? failure_ : ""; }

    // The file format, exposed for tests: text lines "KEY=value" between a header and a footer
    // holding the line count and a CRC-32 of everything before it.
    static std::string encode(const StoreValues& values);
    static bool decode(const std::string& text, StoreValues& out);
    // The format number the header names ("escape-progress N"), or 0 when there is none; a
    // number above this game's own is a save of a newer version of the game.
    static int formatOf(std::string_view text);

private:
    void report(const std::string& line) override {
        if (log_) log_(line);
    }
    void lock();
    int openLockFile();
    bool stillOwner();
    void removeStaleTemporaries() const;
    void load();
    void keepAside(const std::filesystem::path& file, const std::string& what);
    void stopSaving(const std::string& why);
    bool writeOut();
    bool failed(const std::string& what, const std::filesystem::path& file, int error);

    std::filesystem::path path_;
    std::filesystem::path lockPath_;
    LogFn log_;
    double minInterval_;
    double sinceWrite_;
    int writeOuts_ = 0;
    int lockFd_ = -1;
    bool owner_ = false;       // we hold the lock (or none can be had): copies may be moved aside
    std::string notSaving_;    // non-empty: nothing is written this run
    bool failing_ = false;     // the last write-out failed; reported once until one succeeds
    std::string failure_;      // what failed, while failing_
    bool backupFailing_ = false;  // likewise for keeping the previous copy
};

}  // namespace engine
