// The progress store kept in a file: written out only after a change, at most a few times a
// second, atomically (temporary file, flushed, renamed, folder flushed), with a checksum so that a
// damaged file is noticed, kept aside and replaced by the last good copy. Engine layer (platform/).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/progress_store.h"

namespace engine {

class FileStore final : public ProgressStore {
public:
    using LogFn = std::function<void(const std::string&)>;

    // Reads `path` (or its last good copy) at once. `minInterval` is the least time, in seconds of
    // game time, between two write-outs.
    FileStore(std::filesystem::path path, LogFn log, double minInterval = 0.25);
    ~FileStore() override;

    void advance(double seconds) override;
    void flush() override;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path previousPath() const;
    // How many times the contents were written out (a steady game writes nothing).
    int writeOuts() const { return writeOuts_; }

    // The file format, exposed for tests: text lines "KEY=value" between a header and a footer
    // holding the line count and a CRC-32 of everything before it.
    static std::string encode(const StoreValues& values);
    static bool decode(const std::string& text, StoreValues& out);

private:
    void load();
    bool writeOut();

    std::filesystem::path path_;
    LogFn log_;
    double minInterval_;
    double sinceWrite_;
    int writeOuts_ = 0;
    bool failing_ = false;  // the last write-out failed; reported once until one succeeds
};

}  // namespace engine
