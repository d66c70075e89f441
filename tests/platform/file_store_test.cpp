// The progress file: its format and checksum, damage recovery, write-outs only after a change,
// and a process killed at any instant leaving a file that loads. Tests (tests/platform).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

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

}  // namespace
