// File backend of the progress store: atomic write-outs and damage recovery. Engine layer.
#include "platform/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/checksum.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "escape-progress 1";

bool validKey(std::string_view key) {
    if (key.empty() || key.size() > 256) return false;
    for (char ch : key) {
        bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
        if (!ok) return false;
    }
    return true;
}

bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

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

bool syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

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
    std::string_view footer(text.data() + footerAt, text.size() - footerAt - 1);

    std::size_t count = 0;
    unsigned crc = 0;
    char tail = 0;
    if (std::sscanf(std::string(footer).c_str(), "end %zu %8x%c", &count, &crc, &tail) != 2) return false;
    if (crc != engine::crc32(body)) return false;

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
    load();
}

FileStore::~FileStore() { flush(); }

std::filesystem::path FileStore::previousPath() const {
    auto p = path_;
    p += ".prev";
    return p;
}

void FileStore::load() {
    // The main file holds the newest state; `.prev` the one before it. A write-out cut short
    // between its two renames leaves only `.prev`, which then is the newest complete state.
    bool mainDamaged = false;
    for (const auto& candidate : {path_, previousPath()}) {
        std::string text;
        if (!readFile(candidate, text)) continue;
        StoreValues values;
        if (decode(text, values)) {
            replaceAll(values);
            if (candidate != path_) {
                markDirty();  // put it back in the main file at the next write-out
                if (mainDamaged && log_) log_("progress: restored the last good copy " + candidate.filename().string());
            }
            return;
        }
        auto aside = candidate;
        aside += ".damaged";
        std::error_code ec;
        std::filesystem::rename(candidate, aside, ec);
        if (log_) log_("progress: " + candidate.filename().string() + " is damaged; kept as " + aside.filename().string());
        if (candidate == path_) mainDamaged = true;
    }
}

bool FileStore::writeOut() {
    auto tmp = path_;
    tmp += ".tmp";
    std::string data = encode(values());
    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = writeAll(fd, data) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
    }
    if (ok) {
        // Keep the state we are replacing as the last good copy, then put the new one in place.
        if (std::filesystem::exists(path_, ec)) std::filesystem::rename(path_, previousPath(), ec);
        ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    }
    if (ok) syncFolder(path_.parent_path());

    if (!ok) {
        if (!failing_ && log_) log_("progress: could not write " + path_.string() + ": " + std::strerror(errno));
        failing_ = true;
        return false;
    }
    failing_ = false;
    ++writeOuts_;
    markClean();
    return true;
}

void FileStore::advance(double seconds) {
    sinceWrite_ += seconds;
    if (dirty() && sinceWrite_ >= minInterval_) {
        writeOut();
        sinceWrite_ = 0;
    }
}

void FileStore::flush() {
    if (dirty()) writeOut();
}

}  // namespace engine
