// Crash points of the progress file's write-out: every write, fsync, rename and folder sync it
// makes is recorded (the test links with --wrap for those calls), then replayed into fresh
// folders cut off at each point: before it, after it, with the write torn, and as a power loss
// that drops whatever was not yet flushed. Each folder must reopen to exactly the old or the new
// saved state; and a store that writes in place, or skips a flush, must be caught.
// Tests (tests/robustness).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/file_store.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// The recorder: pass-through wrappers that note what touches the watched folder.

struct Op {
    enum Kind { Create, Truncate, Write, Fsync, FolderSync, Rename, Unlink } kind;
    std::string name;   // a file of the folder (the new name, for a rename: `to`)
    std::string from;   // a rename's old name
    off_t offset = 0;   // a write's
    std::string data;   // a write's

    bool metadata() const { return kind == Create || kind == Rename || kind == Unlink; }
    std::string text() const {
        static const char* kinds[] = {"create", "truncate", "write", "fsync", "folder sync", "rename", "unlink"};
        std::string out = std::string(kinds[kind]) + " " + (kind == Rename ? from + " -> " : "") + name;
        return kind == Write ? out + " (" + std::to_string(data.size()) + " bytes at " + std::to_string(offset) + ")"
                             : out;
    }
};

namespace {
struct Recorder {
    bool on = false;
    fs::path folder;
    std::vector<Op> ops;
    std::map<int, std::string> files;  // open descriptors in the folder: their file's name, "" the folder
    int attempts = 0;                  // recordable calls so far
    int failAt = -1;                   // the attempt that fails with EIO (-1: none)

    // The name inside the watched folder, or nothing.
    std::optional<std::string> inFolder(const char* path) const {
        if (!on || !path) return std::nullopt;
        fs::path p = fs::path(path).lexically_normal();
        if (p == folder) return std::string();
        if (p.parent_path() == folder) return p.filename().string();
        return std::nullopt;
    }
    // True when this recordable call is the one to fail.
    bool failsNow() {
        if (!on) return false;
        if (attempts++ != failAt) return false;
        errno = EIO;
        return true;
    }
};
Recorder recorder;
}  // namespace

extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);
int __real_mkostemp(char* pattern, int flags);

int __wrap_open(const char* path, int flags, ...) {
    int mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, int);
        va_end(args);
    }
    auto name = recorder.inFolder(path);
    if (!name) return __real_open(path, flags, mode);
    struct stat info {};
    bool existed = ::lstat(path, &info) == 0;
    bool changes = !name->empty() && (((flags & O_CREAT) && !existed) || ((flags & O_TRUNC) && existed));
    if (changes && recorder.failsNow()) return -1;
    int fd = __real_open(path, flags, mode);
    if (fd < 0) return fd;
    recorder.files[fd] = *name;
    if (!name->empty() && (flags & O_CREAT) && !existed) recorder.ops.push_back({Op::Create, *name, "", 0, ""});
    else if (!name->empty() && (flags & O_TRUNC)) recorder.ops.push_back({Op::Truncate, *name, "", 0, ""});
    return fd;
}

int __wrap_mkostemp(char* pattern, int flags) {
    auto name = recorder.inFolder(pattern);
    if (name && recorder.failsNow()) return -1;
    int fd = __real_mkostemp(pattern, flags);
    if (name && fd >= 0) {
        std::string made = fs::path(pattern).filename().string();
        recorder.files[fd] = made;
        recorder.ops.push_back({Op::Create, made, "", 0, ""});
    }
    return fd;
}

ssize_t __wrap_write(int fd, const void* data, size_t size) {
    auto it = recorder.on ? recorder.files.find(fd) : recorder.files.end();
    if (it == recorder.files.end()) return __real_write(fd, data, size);
    if (recorder.failsNow()) return -1;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    ssize_t n = __real_write(fd, data, size);
    if (n > 0) recorder.ops.push_back({Op::Write, it->second, "", at, std::string(static_cast<const char*>(data), size_t(n))});
    return n;
}

int __wrap_fsync(int fd) {
    auto it = recorder.on ? recorder.files.find(fd) : recorder.files.end();
    if (it == recorder.files.end()) return __real_fsync(fd);
    if (recorder.failsNow()) return -1;
    int result = __real_fsync(fd);
    if (result == 0) recorder.ops.push_back({it->second.empty() ? Op::FolderSync : Op::Fsync, it->second, "", 0, ""});
    return result;
}

int __wrap_close(int fd) {
    recorder.files.erase(fd);
    return __real_close(fd);
}

int __wrap_rename(const char* from, const char* to) {
    auto a = recorder.inFolder(from), b = recorder.inFolder(to);
    if (!a || !b) return __real_rename(from, to);
    if (recorder.failsNow()) return -1;
    int result = __real_rename(from, to);
    if (result == 0) {
        recorder.ops.push_back({Op::Rename, *b, *a, 0, ""});
        for (auto& [fd, name] : recorder.files)
            if (name == *a) name = *b;
    }
    return result;
}

int __wrap_unlink(const char* path) {
    auto name = recorder.inFolder(path);
    if (!name) return __real_unlink(path);
    if (recorder.failsNow()) return -1;
    int result = __real_unlink(path);
    if (result == 0) recorder.ops.push_back({Op::Unlink, *name, "", 0, ""});
    return result;
}
}  // extern "C"

namespace {

using engine::FileStore;
using engine::StoreValues;
using testing_support::TempDir;
using Files = std::map<std::string, std::string>;  // name -> contents

Files snapshot(const fs::path& folder) {
    Files out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        out[entry.path().filename().string()] = ss.str();
    }
    return out;
}

void materialise(const Files& files, const fs::path& folder) {
    for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
}

// The folder as it stands after a crash at `point` (ops before it done). `torn`: op `point`, a
// write, got only that many bytes down. `keptMetadata`: a power loss, keeping file data only
// as far as it was flushed, and of the names only the changes before that op index.
Files crashState(const Files& before, const std::vector<Op>& ops, std::size_t point, std::optional<std::size_t> torn,
                 std::optional<std::size_t> keptMetadata) {
    struct Inode {
        std::string now, flushed;
    };
    std::vector<Inode> inodes;
    std::map<std::string, std::size_t> names, kept;  // every change / the changes that survive
    for (const auto& [name, text] : before) {
        names[name] = kept[name] = inodes.size();
        inodes.push_back({text, text});
    }
    auto apply = [&](const Op& op, std::map<std::string, std::size_t>& table) {
        if (op.kind == Op::Create) table[op.name] = inodes.size() - 1;
        if (op.kind == Op::Rename && table.count(op.from)) table[op.name] = table[op.from], table.erase(op.from);
        if (op.kind == Op::Unlink) table.erase(op.name);
    };
    auto writeInto = [](std::string& file, off_t at, const std::string& data) {
        if (file.size() < std::size_t(at) + data.size()) file.resize(std::size_t(at) + data.size(), '\0');
        file.replace(std::size_t(at), data.size(), data);
    };
    for (std::size_t i = 0; i < ops.size() && i <= point; ++i) {
        const Op& op = ops[i];
        if (i == point && !torn) break;
        if (op.kind == Op::Create) inodes.push_back({"", ""});
        if (op.metadata()) {
            apply(op, names);
            if (keptMetadata && i < *keptMetadata) apply(op, kept);
            continue;
        }
        if (!names.count(op.name)) continue;
        Inode& file = inodes[names.at(op.name)];
        if (op.kind == Op::Truncate) file.now.clear();
        if (op.kind == Op::Write) writeInto(file.now, op.offset, i == point ? op.data.substr(0, *torn) : op.data);
        if (op.kind == Op::Fsync) file.flushed = file.now;
    }
    Files out;
    for (const auto& [name, inode] : keptMetadata ? kept : names)
        out[name] = keptMetadata ? inodes[inode].flushed : inodes[inode].now;
    return out;
}

// What a game started on `folder` finds in its store, and whether it then saves as usual.
StoreValues reopen(const fs::path& folder, std::string& problem) {
    StoreValues found;
    {
        FileStore store(folder / "progress.sav", nullptr, 0);
        found = store.values();
        store.set("KEY_REOPENED", 1);
        store.flush();
        if (!store.notSaving().empty()) problem = "does not save after the crash: " + store.notSaving();
    }
    StoreValues expected = found;
    expected["KEY_REOPENED"] = 1;
    if (FileStore(folder / "progress.sav", nullptr, 0).values() != expected) problem = "the save after the crash is lost";
    return found;
}

struct Scenario {
    const char* what;
    std::function<void(const fs::path&)> prepare;  // leaves the old state in the folder
    std::function<void(engine::ProgressStore&)> change;
};

// One write-out, made by `writeOut(path, change)` while the recorder watches.
using WriteOut = std::function<void(const fs::path&, const std::function<void(engine::ProgressStore&)>&)>;

struct Outcome {
    int points = 0, states = 0, failureRuns = 0;
    std::vector<std::string> faults;
};

void crashPoints(const Scenario& s, const WriteOut& writeOut, Outcome& outcome, bool injectFailures) {
    TempDir dir;
    const fs::path path = dir / "progress.sav";
    s.prepare(path);
    StoreValues oldValues = FileStore(path, nullptr, 0).values();
    engine::MemoryStore changed;
    for (const auto& [k, v] : oldValues) changed.set(k, v);
    s.change(changed);
    const StoreValues newValues = changed.values();

    const Files before = snapshot(dir.path());
    recorder = Recorder{};
    recorder.folder = dir.path().lexically_normal();
    recorder.on = true;
    writeOut(path, s.change);
    recorder.on = false;
    const std::vector<Op> ops = recorder.ops;
    outcome.points += int(ops.size());
    if (ops.empty()) outcome.faults.push_back(std::string(s.what) + ": the write-out was not seen");

    auto check = [&](const Files& state, const std::string& how, bool mustBeNew) {
        ++outcome.states;
        TempDir after;
        materialise(state, after.path());
        std::string problem;
        StoreValues found = reopen(after.path(), problem);
        if (found != newValues && (mustBeNew || found != oldValues))
            problem = mustBeNew ? "the finished write-out is not durable" : "reopens to neither the old nor the new state";
        if (!problem.empty()) outcome.faults.push_back(std::string(s.what) + ", " + how + ": " + problem);
    };
    std::size_t lastSync = 0;  // the names changed before this op index are on the disk for good
    for (std::size_t point = 0; point <= ops.size(); ++point) {
        const std::string at = point < ops.size() ? "before " + ops[point].text() : "after the write-out";
        check(crashState(before, ops, point, std::nullopt, std::nullopt), "process killed " + at, false);
        if (point < ops.size() && ops[point].kind == Op::Write) {
            const std::size_t size = ops[point].data.size();
            for (std::size_t cut : {std::size_t(1), size / 2, size - 1})
                check(crashState(before, ops, point, cut, std::nullopt),
                      "torn at " + std::to_string(cut) + " bytes of " + ops[point].text(), false);
        }
        for (std::size_t keep = lastSync; keep <= point; ++keep)
            check(crashState(before, ops, point, std::nullopt, keep),
                  "power lost " + at + ", names changed before op " + std::to_string(keep) + " kept", false);
        if (point < ops.size() && ops[point].kind == Op::FolderSync) lastSync = point;
    }
    // Once the write-out has returned, nothing a power loss drops may take it back.
    check(crashState(before, ops, ops.size(), std::nullopt, lastSync), "power lost after the write-out returned", true);

    if (!injectFailures) return;
    for (int fail = 0; fail < int(ops.size()); ++fail) {
        ++outcome.failureRuns;
        TempDir again;
        const fs::path p = again / "progress.sav";
        s.prepare(p);
        engine::MemoryStore kept;
        {
            FileStore store(p, nullptr, 0);
            recorder = Recorder{};
            recorder.folder = again.path().lexically_normal();
            recorder.failAt = fail;
            recorder.on = true;
            s.change(store);
            store.flush();
            recorder.on = false;
            // The failed write-out left the disk as it was, or finished; a later one succeeds.
            TempDir copy;
            materialise(snapshot(again.path()), copy.path());
            std::string problem;
            StoreValues found = reopen(copy.path(), problem);
            if (found != oldValues && found != newValues) problem = "a failed write-out broke the save";
            store.set("KEY_LATER", 1);
            store.flush();
            if (!problem.empty())
                outcome.faults.push_back(std::string(s.what) + ", call " + std::to_string(fail) + " failing: " + problem);
        }
        StoreValues expected = newValues;
        expected["KEY_LATER"] = 1;
        if (FileStore(p, nullptr, 0).values() != expected)
            outcome.faults.push_back(std::string(s.what) + ", call " + std::to_string(fail) +
                                     " failing: the next write-out did not save");
    }
}

void save(const fs::path& path, const StoreValues& values) {
    FileStore store(path, nullptr, 0);
    for (const auto& [k, v] : values) store.set(k, v);
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = {
        {"the first save", [](const fs::path&) {}, [](engine::ProgressStore& s) { s.set("KEY_A", 1); }},
        {"a second save", [](const fs::path& p) { save(p, {{"KEY_A", 1}}); },
         [](engine::ProgressStore& s) { s.set("KEY_B", 1); }},
        {"a save with a previous copy",
         [](const fs::path& p) {
             save(p, {{"KEY_A", 1}});
             save(p, {{"KEY_A", 1}, {"KEY_B", 1}});
         },
         [](engine::ProgressStore& s) { s.set("KEY_C", 1); }},
        {"after a write-out cut between its renames",
         [](const fs::path& p) {
             save(p, {{"KEY_A", 1}});
             save(p, {{"KEY_A", 1}, {"KEY_B", 1}});
             fs::remove(p);
         },
         [](engine::ProgressStore& s) { s.set("KEY_C", 1); }},
        {"a new game's erase",
         [](const fs::path& p) {
             save(p, {{"KEY_A", 1}});
             save(p, {{"KEY_A", 1}, {"KEY_B", 0}});
         },
         [](engine::ProgressStore& s) { s.eraseAll(); }},
    };
    return all;
}

void theStore(const fs::path& path, const std::function<void(engine::ProgressStore&)>& change) {
    // The game's store, opened before the watch begins (as it is, long before a write-out).
    recorder.on = false;
    FileStore store(path, nullptr, 0);
    recorder.on = true;
    change(store);
    store.flush();
}

// Stand-ins for a store done wrong, which the crash points must catch.
void writeWith(const fs::path& path, const std::function<void(engine::ProgressStore&)>& change,
               const std::function<void(const fs::path&, const std::string&)>& put) {
    recorder.on = false;
    StoreValues old = FileStore(path, nullptr, 0).values();
    engine::MemoryStore values;
    for (const auto& [k, v] : old) values.set(k, v);
    change(values);
    recorder.on = true;
    put(path, FileStore::encode(values.values()));
}

void writeAll(int fd, const std::string& text) { ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size())); }

void inPlace(const fs::path& path, const std::function<void(engine::ProgressStore&)>& change) {
    writeWith(path, change, [](const fs::path& p, const std::string& text) {
        // Flushed, file and folder: only the writing in place is wrong.
        int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        writeAll(fd, text);
        ::fsync(fd);
        ::close(fd);
        int folder = ::open(p.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(folder);
        ::close(folder);
    });
}

void renamedWithoutFlush(const fs::path& path, const std::function<void(engine::ProgressStore&)>& change) {
    writeWith(path, change, [](const fs::path& p, const std::string& text) {
        const std::string tmp = p.string() + ".tmp.unflushed";
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        writeAll(fd, text);
        ::close(fd);
        ::rename(p.c_str(), (p.string() + ".prev").c_str());
        ::rename(tmp.c_str(), p.c_str());
    });
}

TEST(StoreCrashPoints, EveryCrashPointOfAWriteOutReopensToTheOldOrTheNewState) {
    Outcome outcome;
    for (const Scenario& s : scenarios()) crashPoints(s, theStore, outcome, true);
    std::cout << "store crash points: " << outcome.points << " points, " << outcome.states << " crash states, "
              << outcome.failureRuns << " runs with a failing call\n";
    for (const auto& fault : outcome.faults) ADD_FAILURE() << fault;
}

TEST(StoreCrashPoints, AStoreThatWritesInPlaceOrSkipsAFlushIsCaught) {
    struct Wrong {
        const char* what;
        WriteOut writeOut;
        const char* found;  // what the crash points must say of it
    };
    const Wrong wrong[] = {{"writes in place", inPlace, "reopens to neither the old nor the new state"},
                           {"renames without flushing", renamedWithoutFlush, "is not durable"}};
    for (const Wrong& w : wrong) {
        Outcome outcome;
        for (const Scenario& s : scenarios()) crashPoints(s, w.writeOut, outcome, false);
        auto it = std::find_if(outcome.faults.begin(), outcome.faults.end(),
                               [&](const std::string& f) { return f.find(w.found) != std::string::npos; });
        ASSERT_NE(it, outcome.faults.end()) << "a store that " << w.what << " passed " << outcome.states << " states";
        std::cout << "a store that " << w.what << ": " << outcome.faults.size() << " of " << outcome.states
                  << " crash states fail, such as: " << *it << "\n";
    }
}

}  // namespace
