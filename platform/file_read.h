// Reading a file that must be a regular file of a bounded size, so that a link to a device, a
// FIFO or a folder where a file belongs is refused at once instead of hanging or filling memory.
// Used by the progress file and by the content folder. Engine layer (platform/).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileRead {
    enum Status { Ok, Missing, NotRegular, TooLarge, Failed };
    Status status = Failed;
    int error = 0;     // errno of a Failed read
    std::string text;  // the contents when Ok

    bool ok() const { return status == Ok; }
    // Why the read did not succeed, for a log line or an error ("is not a regular file").
    std::string why(std::size_t maxBytes) const;
};

// Reads all of `path` (following links) when it is a regular file of at most `maxBytes`.
// A path that does not exist, or whose folder does not, is Missing.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
