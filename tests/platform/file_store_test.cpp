// The progress file: its format and checksum, damage recovery, write-outs only after a change,
// and a process killed at any instant leaving a file that loads. Tests (tests/platform).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/checksum.h"
#include "platform/file_store.h"
#include "support/test_support.h"

namespace {

using engine::FileStore;
using engine::StoreValues;
using testing_support::TempDir;

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> logged;
FileStore::LogFn logger() {
    logged.clear();
    return [](const std::string& line) { logged.push_back(line); };
}

TEST(ProgressFile, RoundTripsEveryValue) {
    StoreValues values{{"KEY_DATE2", 1}, {"KEY_T1OPEN", 0}, {"KEY_NEG", -2147483647 - 1}, {"KEY_BIG", 2147483647}};
    StoreValues back;
    ASSERT_TRUE(FileStore::decode(FileStore::encode(values), back));
    EXPECT_EQ(back, values);
    ASSERT_TRUE(FileStore::decode(FileStore::encode({}), back));
    EXPECT_TRUE(back.empty());
}

TEST(ProgressFile, RefusesEveryDamagedCopy) {
    const std::string good = FileStore::encode({{"KEY_A", 1}, {"KEY_B", 0}, {"KEY_C", 1}});
    std::vector<std::pair<std::string, std::string>> damaged = {
        {"empty", ""},
        {"a byte flipped in a value", [&] { auto s = good; s[s.find("KEY_B=0") + 6] = '1'; return s; }()},
        {"a key renamed", [&] { auto s = good; s[s.find("KEY_C") + 4] = 'D'; return s; }()},
        {"the footer gone", good.substr(0, good.find("end "))},
        {"the last newline gone", good.substr(0, good.size() - 1)},
        {"garbage after the footer", good + "x"},
        {"another header", "escape-progress 2" + good.substr(good.find('\n'))},
    };
    for (std::size_t cut = 1; cut < good.size(); cut += 7) damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    for (const auto& [what, text] : damaged) {
        StoreValues out{{"KEPT", 5}};
        EXPECT_FALSE(FileStore::decode(text, out)) << what;
        EXPECT_EQ(out, (StoreValues{{"KEPT", 5}})) << what << ": a refused file must leave the values alone";
    }
}

TEST(FileStore, KeepsValuesAcrossRunsAndWritesOnlyAfterAChange) {
    TempDir dir;
    const auto path = dir / "progress.sav";
    {
        FileStore store(path, logger());
        store.set("KEY_DATE2", 1);
        store.advance(1.0 / 60);
        EXPECT_EQ(store.writeOuts(), 1);
        // A game writes its keys every frame; unchanged values must not reach the disk.
        for (int frame = 0; frame < 600; ++frame) {
            store.set("KEY_DATE2", 1);
            store.advance(1.0 / 60);
        }
        EXPECT_EQ(store.writeOuts(), 1);
        // Changes within a quarter second are written together.
        for (int frame = 0; frame < 10; ++frame) {
            store.set("KEY_T" + std::to_string(frame), 1);
            store.advance(1.0 / 60);
        }
        EXPECT_LE(store.writeOuts(), 3);
        store.set("KEY_LAST", 1);
    }  // closing flushes what the rate limit held back
    FileStore again(path, logger());
    EXPECT_EQ(again.get("KEY_DATE2", 0), 1);
    EXPECT_EQ(again.get("KEY_T9", 0), 1);
    EXPECT_EQ(again.get("KEY_LAST", 0), 1);
    EXPECT_TRUE(logged.empty());
}

TEST(FileStore, EraseReachesTheDiskToo) {
    TempDir dir;
    {
        FileStore store(dir / "p.sav", logger());
        store.set("KEY_A", 1);
        store.flush();
        store.eraseAll();
        store.advance(1);
    }
    FileStore again(dir / "p.sav", logger());
    EXPECT_EQ(again.find("KEY_A"), std::nullopt);
}

TEST(FileStore, ADamagedFileIsKeptAsideAndTheLastGoodCopyLoads) {
    TempDir dir;
    const auto path = dir / "progress.sav";
    {
        FileStore store(path, logger(), 0);
        store.set("KEY_A", 1);
        store.advance(0);
        store.set("KEY_B", 1);
        store.advance(0);  // the copy holding only KEY_A is now progress.sav.prev
    }
    std::string text = readAll(path);
    std::ofstream(path, std::ios::binary) << text.substr(0, text.size() / 2);  // torn by a bad disk

    FileStore store(path, logger());
    EXPECT_EQ(store.get("KEY_A", 0), 1);
    EXPECT_EQ(store.find("KEY_B"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(dir / "progress.sav.damaged"));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("damaged"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("last good copy"), std::string::npos) << logged[1];
    // The restored state goes back into the main file.
    store.advance(1);
    StoreValues back;
    EXPECT_TRUE(FileStore::decode(readAll(path), back));
    EXPECT_EQ(back, (StoreValues{{"KEY_A", 1}}));
}

TEST(FileStore, NothingTrustworthyStartsEmptyWithoutCrashing) {
    TempDir dir;
    std::ofstream(dir / "progress.sav") << "\x01\x02 not a save file";
    FileStore store(dir / "progress.sav", logger());
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(logged.size(), 1u);
}

TEST(FileStore, AnUnwritablePlaceIsReportedOnceAndTheGameGoesOn) {
    TempDir dir;
    dir.write("not-a-folder", "x");  // the store's folder is a file: nothing can be written there
    FileStore store(dir / "not-a-folder" / "progress.sav", logger(), 0);
    for (int i = 0; i < 5; ++i) store.set("KEY_A", i), store.advance(1);
    EXPECT_EQ(store.get("KEY_A", 0), 4);
    EXPECT_EQ(logged.size(), 1u);
}

// A child process changes ten keys together as fast as it can and reports each write-out; we
// kill it with SIGKILL at a random instant. The file must always load, hold ten equal values,
// and be at least as new as the last write-out the child finished.
TEST(FileStore, AProcessKilledAtAnyInstantLeavesAConsistentRecentFile) {
    TempDir dir;
    const auto path = dir / "progress.sav";
    std::mt19937 random(12345);
    for (int round = 0; round < 25; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            FileStore store(path, nullptr, 0);
            for (int i = store.get("K0", 0) + 1;; ++i) {
                for (int k = 0; k < 10; ++k) store.set("K" + std::to_string(k), i);
                store.advance(0.001);
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(500, 20000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int confirmed = 0;
        for (int i; read(pipeFds[0], &i, sizeof i) == sizeof i;) confirmed = i;
        close(pipeFds[0]);

        FileStore store(path, logger(), 0);
        EXPECT_TRUE(logged.empty()) << "round " << round << ": " << (logged.empty() ? "" : logged[0]);
        int first = store.get("K0", -1);
        for (int k = 1; k < 10; ++k) EXPECT_EQ(store.get("K" + std::to_string(k), -1), first) << "round " << round;
        if (confirmed > 0) {
            EXPECT_GE(first, confirmed) << "round " << round;
        }
    }
}

bool loggedMentions(const std::string& text) {
    for (const auto& line : logged)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string joinedLog() {
    std::string out;
    for (const auto& line : logged) out += line + " | ";
    return out;
}

// Every file in `dir` whose name starts with `prefix`, with its contents ("" for what is no file).
std::map<std::string, std::string> filesIn(const TempDir& dir, const std::string& prefix = "progress.sav") {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name != prefix + ".lock")
            out[name] = std::filesystem::is_regular_file(entry.path()) ? readAll(entry.path()) : "";
    }
    return out;
}

// Saves that are damaged, odd or out of reach. Whatever lies at the save's place, the game starts
// (no crash, no hang), says what it found, uses the previous copy when it is good, and keeps the
// player's save: after two write-outs of a lesser state, every copy it could not use is still
// there, untouched, under its own name.
TEST(FileStore, OddOrDamagedSavesAreReportedAndNeverLost) {
    const std::string good = FileStore::encode({{"KEY_A", 1}, {"KEY_B", 1}});
    const std::string older = FileStore::encode({{"KEY_A", 1}});
    // A file that passes its check but holds a key the store never writes.
    auto withKey = [](const std::string& line) {
        std::string body = "escape-progress 1\n" + line + "\n";
        char footer[64];
        std::snprintf(footer, sizeof footer, "end 1 %08x\n", unsigned(engine::crc32(body)));
        return body + footer;
    };
    std::string manyKeys = "escape-progress 1\n";
    for (int i = 0; i <= 4096; ++i) manyKeys += "K" + std::to_string(i) + "=1\n";
    char footer[64];
    std::snprintf(footer, sizeof footer, "end 4097 %08x\n", unsigned(engine::crc32(manyKeys)));
    manyKeys += footer;

    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
        StoreValues loads;
        const char* says;       // in the log; null: nothing logged
        bool saves;             // later write-outs reach the disk
        std::vector<std::string> kept;  // files that must keep their contents as made
    };
    auto file = [](const char* name, std::string text) {
        return [name, text](const TempDir& d) { d.write(name, text); };
    };
    auto both = [](std::function<void(const TempDir&)> a, std::function<void(const TempDir&)> b) {
        return [a, b](const TempDir& d) { a(d), b(d); };
    };
    auto link = [](const char* name, const char* target) {
        return [name, target](const TempDir& d) { std::filesystem::create_symlink(target, d / name); };
    };
    const auto prevOlder = file("progress.sav.prev", older);
    const std::vector<Case> cases = {
        {"main torn, previous good", both(file("progress.sav", good.substr(0, 20)), prevOlder), {{"KEY_A", 1}},
         "damaged", true, {"progress.sav.damaged"}},
        {"main a link to /dev/zero", both(link("progress.sav", "/dev/zero"), prevOlder), {{"KEY_A", 1}},
         "not a regular file", true, {}},
        {"main a FIFO", both([](const TempDir& d) { ASSERT_EQ(mkfifo((d / "progress.sav").c_str(), 0600), 0); }, prevOlder),
         {{"KEY_A", 1}}, "not a regular file", true, {}},
        {"main a folder", both([](const TempDir& d) { d.write("progress.sav/inside", "x"); }, prevOlder), {{"KEY_A", 1}},
         "a folder", false, {"progress.sav/inside", "progress.sav.prev"}},
        {"main larger than any save", both(file("progress.sav", std::string(5 << 20, 'x')), prevOlder), {{"KEY_A", 1}},
         "larger than", true, {"progress.sav.damaged"}},
        {"main a key the store never writes", both(file("progress.sav", withKey("K-1=1")), prevOlder), {{"KEY_A", 1}},
         "damaged", true, {"progress.sav.damaged"}},
        {"main more keys than a save holds", both(file("progress.sav", manyKeys), prevOlder), {{"KEY_A", 1}}, "damaged",
         true, {"progress.sav.damaged"}},
        {"main cannot be read", both(link("progress.sav", "/proc/self/mem"), prevOlder), {{"KEY_A", 1}},
         "cannot be read", false, {"progress.sav.prev"}},
        {"previous cannot be read, main gone", link("progress.sav.prev", "/proc/self/mem"), {}, "cannot be read", false, {}},
        {"previous a folder", both(file("progress.sav", good), [](const TempDir& d) { d.write("progress.sav.prev/x", "x"); }),
         {{"KEY_A", 1}, {"KEY_B", 1}}, "not a regular file", true, {"progress.sav.prev.damaged/x"}},
        {"a second damage", both(file("progress.sav", "garbage"), file("progress.sav.damaged", "first damage")), {},
         "damaged-2", true, {"progress.sav.damaged", "progress.sav.damaged-2"}},
        {"both damaged", both(file("progress.sav", "one"), file("progress.sav.prev", "two")), {}, "damaged", true,
         {"progress.sav.damaged", "progress.sav.prev.damaged"}},
        {"main saved by a newer version", both(file("progress.sav", "escape-progress 2\nKEY_A=1\nnew things\n"), prevOlder),
         {}, "saved by a newer version of the game", false, {"progress.sav", "progress.sav.prev"}},
        {"previous saved by a newer version, main gone", file("progress.sav.prev", "escape-progress 13\nKEY_A=1\n"), {},
         "saved by a newer version of the game", false, {"progress.sav.prev"}},
        {"main gone, previous good (a write-out cut short)", prevOlder, {{"KEY_A", 1}}, nullptr, true, {}},
        {"a temporary file left by a killed game", both(file("progress.sav", good), file("progress.sav.tmp.Ab12Cd", "half")),
         {{"KEY_A", 1}, {"KEY_B", 1}}, nullptr, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir);
        std::map<std::string, std::string> made;
        for (const auto& name : c.kept) made[name] = std::filesystem::is_regular_file(dir / name) ? readAll(dir / name) : "?";
        {
            FileStore store(dir / "progress.sav", logger(), 0);
            EXPECT_EQ(store.values(), c.loads);
            if (c.says) {
                EXPECT_TRUE(loggedMentions(c.says)) << joinedLog();
            } else {
                EXPECT_TRUE(logged.empty()) << joinedLog();
            }
            EXPECT_EQ(store.notSaving().empty(), c.saves) << store.notSaving();
            for (int round = 0; round < 2; ++round) store.set("KEY_Z", round), store.advance(1);
            EXPECT_EQ(store.writeOuts() > 0, c.saves);
        }
        for (const auto& [name, text] : made) {
            ASSERT_TRUE(std::filesystem::exists(dir / name)) << name << " is gone";
            if (text != "?") {
                EXPECT_EQ(readAll(dir / name), text) << name;
            }
        }
        if (c.saves) {
            StoreValues back;
            EXPECT_TRUE(FileStore::decode(readAll(dir / "progress.sav"), back));
            EXPECT_EQ(back.count("KEY_Z"), 1u);
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "progress.sav.tmp.Ab12Cd"));
    }
}

// The reader refuses some keys; the writer must never be handed one, or one bad key would make
// both copies unreadable after two write-outs.
TEST(FileStore, AKeyTheReaderRefusesIsRefusedOnTheWayIn) {
    TempDir dir;
    {
        FileStore store(dir / "progress.sav", logger(), 0);
        store.set("KEY_A", 1);
        store.advance(1);
        for (const std::string& key : std::vector<std::string>{"K-1", "A=B", "KEY.X", "K\xc3\x89Y", "", "K Y",
                                                                std::string(257, 'K')}) {
            EXPECT_THROW(store.set(key, 1), std::invalid_argument) << key;
            store.advance(1);
        }
        store.set(std::string(256, 'K'), 2);  // the longest key there is
        store.advance(1);
    }
    FileStore again(dir / "progress.sav", logger());
    EXPECT_EQ(again.values(), (StoreValues{{"KEY_A", 1}, {std::string(256, 'K'), 2}}));
    EXPECT_TRUE(logged.empty()) << joinedLog();
}

// A second game started on the same store reads it, says that it will not save, and never
// writes: the first one's save stays whole, and so does every read of the file meanwhile.
TEST(FileStore, ASecondGameOnTheSameStoreReadsButNeverWrites) {
    TempDir dir;
    const auto path = dir / "progress.sav";
    FileStore first(path, logger(), 0);
    first.set("KEY_A", 1);
    first.advance(1);
    {
        std::vector<std::string> secondLog;
        FileStore second(path, [&](const std::string& l) { secondLog.push_back(l); }, 0);
        EXPECT_EQ(second.get("KEY_A", 0), 1);
        ASSERT_FALSE(second.notSaving().empty());
        EXPECT_NE(second.notSaving().find("another copy of the game"), std::string::npos) << second.notSaving();
        ASSERT_EQ(secondLog.size(), 1u);
        EXPECT_NE(secondLog[0].find("will not be saved"), std::string::npos) << secondLog[0];
        second.set("KEY_A", 0);
        second.set("KEY_SECOND", 1);
        second.advance(1);
        second.flush();
        EXPECT_EQ(second.writeOuts(), 0);
    }
    first.set("KEY_B", 1);
    first.advance(1);
    StoreValues back;
    ASSERT_TRUE(FileStore::decode(readAll(path), back));
    EXPECT_EQ(back, (StoreValues{{"KEY_A", 1}, {"KEY_B", 1}}));
    EXPECT_TRUE(logged.empty()) << joinedLog();
}

TEST(FileStore, TwoProcessesWritingAtOnceNeverLeaveABrokenFile) {
    TempDir dir;
    const auto path = dir / "progress.sav";
    { FileStore(path, nullptr, 0).set("K", 0); }
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileStore store(path, nullptr, 0);
            for (int i = 1;; ++i) store.set("K", i), store.advance(0.001);
        }
        children.push_back(child);
    }
    int reads = 0, broken = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;  // between the two renames of a write-out
        std::ostringstream ss;
        ss << in.rdbuf();
        StoreValues values;
        ++reads;
        if (!FileStore::decode(ss.str(), values)) ++broken;
    }
    for (pid_t child : children) kill(child, SIGKILL), waitpid(child, nullptr, 0);
    EXPECT_GT(reads, 100);
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    FileStore after(path, logger(), 0);
    EXPECT_TRUE(logged.empty()) << joinedLog();
}

// Which file a failed write-out names, and a line when writing works again. The file size limit
// makes writing the temporary file fail while everything else works.
TEST(FileStore, AFailedWriteNamesTheFileAtFaultAndRecoveryIsLogged) {
    TempDir dir;
    FileStore store(dir / "progress.sav", logger(), 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    for (int i = 0; i < 3; ++i) store.set("KEY_A", i), store.advance(1);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(logged.size(), 1u) << joinedLog();
    EXPECT_NE(logged[0].find("progress.sav.tmp."), std::string::npos) << logged[0];
    EXPECT_EQ(store.writeOuts(), 0);
    store.set("KEY_A", 7);
    store.advance(1);
    ASSERT_EQ(logged.size(), 2u) << joinedLog();
    EXPECT_NE(logged[1].find("works again"), std::string::npos) << logged[1];
    EXPECT_EQ(filesIn(dir, "progress.sav.tmp").size(), 0u) << "no temporary file is left behind";
}

}  // namespace
