// File backend of the progress store: the lock, atomic write-outs and damage recovery.
// Engine layer (platform/).
#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/checksum.h"
#include "platform/file_read.h"

namespace engine {
namespace {

constexpr std::string_view kHeaderName = "escape-progress ";
constexpr int kFormat = 1;
constexpr std::string_view kHeader = "escape-progress 1";
constexpr int kAsideNames = 100;  // progress.sav.damaged, .damaged-2, ... before we give up

// Writes all of `data` to `fd`, retrying short writes.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(std::size_t(n));
    }
    return true;
}

// 0, or the errno of the folder's fsync. A file system that cannot flush folders (EINVAL) has
// nothing to flush.
int syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL ? 0 : error;
}

bool present(const std::filesystem::path& p) {
    struct stat info {};
    return ::lstat(p.c_str(), &info) == 0;
}

// Where `path` leads when it is a link (or a chain of them) to a regular file, else `path`
// itself: two names of one save must meet at one lock.
std::filesystem::path savedFileOf(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat entry {};
        if (::lstat(at.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) break;
        std::error_code ec;
        std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    struct stat info {};
    if (at == path || ::lstat(at.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return path;
    return at.lexically_normal();
}

template <class T>
bool parseWhole(std::string_view text, T& value, int base = 10) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty() && text[0] != '-' && text[0] != '+';
}

}  // namespace

int FileStore::formatOf(std::string_view text) {
    if (text.substr(0, kHeaderName.size()) != kHeaderName) return 0;
    text.remove_prefix(kHeaderName.size());
    std::size_t end = text.find('\n');
    int format = 0;
    return end != std::string_view::npos && parseWhole(text.substr(0, end), format) ? format : 0;
}

std::string FileStore::encode(const StoreValues& values) {
    std::string body(kHeader);
    body += '\n';
    for (const auto& [key, value] : values) {
        body += key;
        body += '=';
        body += std::to_string(value);
        body += '\n';
    }
    char footer[64];
    std::snprintf(footer, sizeof footer, "end %zu %08x\n", values.size(), unsigned(engine::crc32(body)));
    return body + footer;
}

bool FileStore::decode(const std::string& text, StoreValues& out) {
    std::size_t footerAt = text.rfind("end ");
    if (footerAt == std::string::npos || text.empty() || text.back() != '\n') return false;
    std::string_view body(text.data(), footerAt);
    std::string_view footer(text.data() + footerAt + 4, text.size() - footerAt - 5);  // "COUNT CRC"

    std::size_t space = footer.find(' ');
    std::size_t count = 0;
    std::uint32_t crc = 0;
    if (space == std::string_view::npos || footer.size() - space - 1 != 8) return false;
    if (!parseWhole(footer.substr(0, space), count) || !parseWhole(footer.substr(space + 1), crc, 16)) return false;
    if (count > kMaxKeys || crc != engine::crc32(body)) return false;

    StoreValues values;
    std::size_t lineStart = 0;
    bool header = true;
    while (lineStart < body.size()) {
        std::size_t end = body.find('\n', lineStart);
        if (end == std::string_view::npos) return false;
        std::string_view line = body.substr(lineStart, end - lineStart);
        lineStart = end + 1;
        if (header) {
            if (line != kHeader) return false;
            header = false;
            continue;
        }
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view key = line.substr(0, eq), number = line.substr(eq + 1);
        std::int32_t value = 0;
        auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec != std::errc() || ptr != number.data() + number.size() || !validKey(key)) return false;
        if (!values.emplace(std::string(key), value).second) return false;
    }
    if (header || values.size() != count) return false;
    out = std::move(values);
    return true;
}

FileStore::FileStore(std::filesystem::path path, LogFn log, double minInterval)
    : path_(std::move(path)), log_(std::move(log)), minInterval_(minInterval), sinceWrite_(minInterval) {
    lockPath_ = savedFileOf(path_);
    lockPath_ += ".lock";
    // A folder, a device or a socket given as the save (`--store /tmp`, `--store /dev/null`) is
    // not ours to rename or to put a lock file beside: it stays, and nothing is saved.
    struct stat entry {};
    if (::lstat(path_.c_str(), &entry) == 0 && (S_ISDIR(entry.st_mode) || S_ISCHR(entry.st_mode) ||
                                                S_ISBLK(entry.st_mode) || S_ISSOCK(entry.st_mode))) {
        stopSaving(path_.string() + " is " +
                   (S_ISDIR(entry.st_mode) ? "a folder" : S_ISSOCK(entry.st_mode) ? "a socket" : "a device") +
                   ", not a save file");
    } else if (struct stat info {}; ::stat(path_.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1) {
        // Another name of the same file (a hard link) is another lock: a game started on it would
        // write over this one's progress. Neither may save while the file has other names.
        stopSaving(path_.string() + " has " + std::to_string(info.st_nlink) +
                   " names (hard links), so another game could write over it");
    } else {
        lock();
        if (owner_) removeStaleTemporaries();
    }
    load();
}

FileStore::~FileStore() {
    flush();
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

std::filesystem::path FileStore::previousPath() const {
    auto p = path_;
    p += ".prev";
    return p;
}

int FileStore::openLockFile() {
    // Never through a link: its target could be anywhere, and is no lock of ours. A link found
    // there is replaced by a lock file of our own.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(lockPath_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat info {};
            if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
            ::close(fd);
            stopSaving(lockPath_.filename().string() + " is not a lock file");
            return -1;
        }
        const int error = errno;
        struct stat entry {};
        if (error != ELOOP || ::lstat(lockPath_.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
            // A folder there would leave every game unlocked: none of them saves. Without a lock
            // file at all (a folder that cannot be written) write-outs fail and say so.
            if (error == EISDIR) stopSaving(lockPath_.filename().string() + " is not a lock file");
            return -1;
        }
        if (::unlink(lockPath_.c_str()) == 0)
            report("progress: " + lockPath_.filename().string() + " was a link; replaced it with a lock file");
    }
    stopSaving(lockPath_.filename().string() + " keeps turning into a link");
    return -1;
}

void FileStore::lock() {
    std::error_code ec;
    if (lockPath_.has_parent_path()) std::filesystem::create_directories(lockPath_.parent_path(), ec);
    owner_ = true;
    lockFd_ = openLockFile();
    if (lockFd_ < 0) return;
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            owner_ = false;
            stopSaving("another copy of the game is using " + path_.string());
        }
        return;  // a file system without locks: go on as the only game
    }
}

bool FileStore::stillOwner() {
    // The folder deleted under a running game takes our lock file with it: a game started since
    // would find none and take the save too. Before writing into a rebuilt folder, lock anew.
    if (lockFd_ < 0) return true;
    struct stat held {}, there {};
    if (::fstat(lockFd_, &held) == 0 && ::lstat(lockPath_.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
        held.st_ino == there.st_ino)
        return true;
    ::close(lockFd_);
    lockFd_ = -1;
    lock();
    if (!notSaving_.empty()) return false;
    if (lockFd_ >= 0) report("progress: the lock file " + lockPath_.string() + " was gone; took it again");
    return true;
}

void FileStore::removeStaleTemporaries() const {
    // Temporary files of a game killed while writing; no one else writes while we hold the lock.
    const std::string prefix = path_.filename().string() + ".tmp";
    std::error_code ec;
    std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

void FileStore::stopSaving(const std::string& why) {
    if (!notSaving_.empty()) return;
    notSaving_ = why;
    if (log_) log_("progress: " + why + "; this game's progress will not be saved");
}

void FileStore::keepAside(const std::filesystem::path& file, const std::string& what) {
    const std::string name = file.filename().string();
    // Only what a game could have left at its own names moves: a file, a link (the link itself,
    // never its target), a FIFO, or a folder where the previous copy belongs.
    struct stat entry {};
    bool movable = ::lstat(file.c_str(), &entry) == 0 &&
                   (S_ISREG(entry.st_mode) || S_ISLNK(entry.st_mode) || S_ISFIFO(entry.st_mode) ||
                    (S_ISDIR(entry.st_mode) && file != path_));
    if (!movable) {
        stopSaving(name + " " + what + "; it is left as it is");
        return;
    }
    int error = EEXIST;  // every name taken
    for (int n = 1; n <= kAsideNames; ++n) {
        auto aside = file;
        aside += n == 1 ? ".damaged" : ".damaged-" + std::to_string(n);
        if (present(aside)) continue;  // an earlier damage is kept too
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            error = errno;
            break;
        }
        if (log_) log_("progress: " + name + " " + what + "; kept as " + aside.filename().string());
        return;
    }
    // Left in place, it would be replaced by the next write-out.
    stopSaving(name + " " + what + " and cannot be moved aside (" + std::strerror(error) + ")");
}

void FileStore::load() {
    // The main file holds the newest state; `.prev` the one before it. A write-out cut short
    // between its two renames leaves only `.prev`, which then is the newest complete state.
    bool mainUnusable = false;
    // A previous copy that is no file at all (a folder, say) would quietly stop every backup.
    const auto previous = previousPath();
    struct stat info {};
    if (owner_ && notSaving_.empty() && present(previous) &&
        (::stat(previous.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
        keepAside(previous, "is not a regular file");
    }
    for (const auto& candidate : {path_, previousPath()}) {
        const std::string name = candidate.filename().string();
        FileRead file = readRegularFile(candidate, kMaxFileSize);
        if (file.status == FileRead::Missing) continue;
        StoreValues values;
        if (file.ok() && formatOf(file.text) > kFormat) {
            // Its format is one only a later game knows: what it holds is the player's latest
            // progress, which this game can neither read nor replace.
            stopSaving(name + " was saved by a newer version of the game; it is left as it is");
            return;
        }
        if (file.ok() && decode(file.text, values)) {
            replaceAll(values);
            if (candidate != path_) {
                markDirty();  // put it back in the main file at the next write-out
                if (mainUnusable && log_) log_("progress: restored the last good copy " + name);
            }
            return;
        }
        if (candidate == path_) mainUnusable = true;
        if (file.status == FileRead::Failed) {
            // Maybe the player's whole game: keep it exactly where it is, and write nothing that
            // would push it out of both copies.
            stopSaving(name + " " + file.why(kMaxFileSize) + "; it is left as it is");
            continue;
        }
        const std::string what = file.ok() ? "is damaged" : file.why(kMaxFileSize);
        if (!owner_ || !notSaving_.empty()) {  // not ours to move: another game's, or kept as found
            if (log_) log_("progress: " + name + " " + what + "; left as it is");
            continue;
        }
        keepAside(candidate, what);
    }
}

bool FileStore::failed(const std::string& what, const std::filesystem::path& file, int error) {
    const std::string line = "could not " + what + " " + file.string() + ": " + std::strerror(error);
    if (!failing_ && log_) log_("progress: " + line);
    failing_ = true;
    failure_ = line;
    return false;
}

bool FileStore::writeOut() {
    if (!notSaving_.empty()) return false;
    std::string data = encode(values());
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (!stillOwner()) return false;

    // A name of our own: no other writer can truncate or replace the file we are writing.
    std::string tmpName = path_.string() + ".tmp.XXXXXX";
    int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) return failed("create a file beside", path_, errno);
    const std::filesystem::path tmp = tmpName;
    int error = writeAll(fd, data) && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(tmp.c_str());
        return failed("write", tmp, error);
    }
    // Keep the state we are replacing as the last good copy, then put the new one in place.
    if (std::filesystem::exists(path_, ec)) {
        bool kept = ::rename(path_.c_str(), previousPath().c_str()) == 0;
        if (!kept && !backupFailing_ && log_)
            log_("progress: could not keep the previous copy as " + previousPath().string() + ": " +
                 std::strerror(errno));
        backupFailing_ = !kept;
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        error = errno;
        ::unlink(tmp.c_str());
        return failed("rename " + tmp.string() + " to", path_, error);
    }
    if (int folderError = syncFolder(path_.parent_path()); folderError != 0)
        return failed("flush the folder of", path_, folderError);

    if (failing_ && log_) log_("progress: writing works again; saved to " + path_.string());
    failing_ = false;
    failure_.clear();
    ++writeOuts_;
    markClean();
    return true;
}

void FileStore::advance(double seconds) {
    sinceWrite_ += seconds;
    if (dirty() && notSaving_.empty() && sinceWrite_ >= minInterval_) {
        writeOut();
        sinceWrite_ = 0;
    }
}

double FileStore::secondsToWriteOut() const {
    if (!dirty() || !notSaving_.empty()) return std::numeric_limits<double>::infinity();
    return std::max(0.0, minInterval_ - sinceWrite_);
}

void FileStore::flush() {
    if (dirty()) writeOut();
}

}  // namespace engine
