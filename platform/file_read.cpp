// Bounded reads of regular files. Engine layer (platform/).
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string FileRead::why(std::size_t maxBytes) const {
    switch (status) {
        case Ok: return "was read";
        case Missing: return "does not exist";
        case NotRegular: return "is not a regular file";
        case TooLarge: return "is larger than " + std::to_string(maxBytes) + " bytes";
        case Failed: break;
    }
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead result;
    // Non-blocking, so that opening a FIFO returns at once; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        // A loop of links, or a socket, is something other than a file; anything else (no read
        // permission, an I/O error) is a file we could not read.
        result.status = (errno == ENOENT || errno == ENOTDIR) ? FileRead::Missing
                        : (errno == ELOOP || errno == ENXIO)  ? FileRead::NotRegular
                                                              : FileRead::Failed;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = FileRead::NotRegular;
    } else if (std::uintmax_t(info.st_size) > maxBytes) {
        result.status = FileRead::TooLarge;
    } else {
        // The size can change while we read: read at most one byte more than allowed.
        std::string text(std::size_t(info.st_size), '\0');
        std::size_t have = 0;
        char more[4096];
        for (;;) {
            char* into = have < text.size() ? text.data() + have : more;
            std::size_t room = have < text.size() ? text.size() - have : sizeof more;
            ssize_t n = ::read(fd, into, room);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = errno;
                break;
            }
            if (n == 0) {
                text.resize(have);
                result.text = std::move(text);
                result.status = FileRead::Ok;
                break;
            }
            if (into == more) text.append(more, std::size_t(n));
            have += std::size_t(n);
            if (have > maxBytes) {
                result.status = FileRead::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

}  // namespace engine
