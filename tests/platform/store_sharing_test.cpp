// Who owns a progress file when names and folders play tricks (links to the save or to its lock,
// the folder deleted under a running game), and room for the game's keys in a crowded save.
// Tests (tests/platform).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/file_store.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::FileStore;
using engine::StoreValues;
using testing_support::TempDir;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

StoreValues savedIn(const fs::path& p) {
    StoreValues values;
    EXPECT_TRUE(FileStore::decode(readAll(p), values)) << p;
    return values;
}

struct Log {
    std::vector<std::string> lines;
    FileStore::LogFn fn() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
    int mentioning(const std::string& text) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }
    std::string all() const {
        std::string out;
        for (const auto& l : lines) out += l + " | ";
        return out;
    }
};

// A save of `unknown` keys no game version uses, as another version or a script could leave.
StoreValues unknownKeys(int unknown) {
    StoreValues values;
    for (int i = 0; i < unknown; ++i) values["OTHER_" + std::to_string(i)] = 1;
    return values;
}

std::vector<std::string> gameKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 117; ++i) keys.push_back("KEY_GAME" + std::to_string(i));
    return keys;
}

TEST(ProgressStoreRoom, TheGamesKeysAlwaysFitBesideKeysItDoesNotUse) {
    struct Case {
        int unknown;    // keys in the save the game does not use
        int dropped;    // of those, dropped to make room
    };
    const int max = int(engine::ProgressStore::kMaxKeys);
    for (const Case& c : std::vector<Case>{{100, 0}, {max - 117, 0}, {4000, 4000 + 117 - max}, {max, 117}}) {
        SCOPED_TRACE(c.unknown);
        TempDir dir;
        const auto path = dir / "progress.sav";
        { std::ofstream(path, std::ios::binary) << FileStore::encode(unknownKeys(c.unknown)); }
        Log log;
        {
            FileStore store(path, log.fn(), 0);
            ASSERT_EQ(store.values().size(), std::size_t(c.unknown));
            for (const auto& k : gameKeys()) ASSERT_NO_THROW(store.set(store.key(k), 1)) << k;
            // What the game holds is never given up for another key, nor for a script's `put`.
            if (c.unknown + 117 >= max) {
                EXPECT_THROW(store.put("SCRIPT_KEY", 1), std::invalid_argument);
            }
            for (const auto& k : gameKeys()) store.set(store.key(k), 1);
            store.advance(1);
            EXPECT_EQ(log.mentioning("dropped"), c.dropped > 0 ? 1 : 0) << log.all();
            EXPECT_EQ(log.lines.size(), c.dropped > 0 ? 1u : 0u) << log.all();
        }
        StoreValues back = savedIn(path);
        for (const auto& k : gameKeys()) EXPECT_EQ(back.count(k), 1u) << k;
        EXPECT_EQ(back.size(), std::size_t(c.unknown - c.dropped + 117));
    }
}

// Keys a script put in this very run, and keys without a value (erased), make room the same way.
TEST(ProgressStoreRoom, ScriptKeysAndErasedKeysMakeRoomInMemoryToo) {
    engine::MemoryStore store;
    const int max = int(engine::ProgressStore::kMaxKeys);
    for (int i = 0; i < max; ++i) store.put("PUT_" + std::to_string(i), 1);
    EXPECT_THROW(store.put("ONE_MORE", 1), std::invalid_argument);
    auto first = store.key("KEY_FIRST");  // drops a script key
    store.set(first, 1);
    EXPECT_EQ(store.values().size(), std::size_t(max));
    store.eraseAll();
    store.put("AFTER_THE_ERASE", 1);  // an erased key leaves room
    for (const auto& k : gameKeys()) store.set(store.key(k), 1);
    EXPECT_EQ(store.get(first, 0), 0);
    store.set(first, 1);
    EXPECT_EQ(store.get("KEY_FIRST", 0), 1);
    EXPECT_EQ(store.values().size(), 119u);
}

// A lock file that is a link is never followed: nothing appears at its target, and a real lock
// file takes its place.
TEST(FileStoreLock, ALinkWhereTheLockBelongsIsReplacedNotFollowed) {
    struct Case {
        const char* what;
        bool targetExists;
    };
    for (const Case& c : std::vector<Case>{{"a link to nowhere", false}, {"a link to someone's file", true}}) {
        SCOPED_TRACE(c.what);
        TempDir dir, elsewhere;
        const auto target = elsewhere / "target";
        if (c.targetExists) elsewhere.write("target", "not yours");
        fs::create_symlink(target, dir / "progress.sav.lock");
        Log log;
        {
            FileStore store(dir / "progress.sav", log.fn(), 0);
            EXPECT_EQ(store.notSaving(), "");
            store.set("KEY_A", 1);
            store.advance(1);
            EXPECT_EQ(store.writeOuts(), 1);
            // The lock we hold is on the file now in the folder: a second game is refused.
            FileStore second(dir / "progress.sav", nullptr, 0);
            EXPECT_NE(second.notSaving().find("another copy"), std::string::npos) << second.notSaving();
        }
        EXPECT_EQ(fs::exists(target), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(readAll(target), "not yours");
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "progress.sav.lock")));
        EXPECT_EQ(log.mentioning("was a link"), 1) << log.all();
    }
}

// Something else where the lock belongs (a folder, a FIFO) could not lock any game out: none
// saves, and each says why. The save stays as it was.
TEST(FileStoreLock, NoLockFileThereMeansNoGameSaves) {
    const std::pair<const char*, std::function<void(const TempDir&)>> cases[] = {
        {"a folder", [](const TempDir& d) { fs::create_directory(d / "progress.sav.lock"); }},
        {"a FIFO", [](const TempDir& d) { ASSERT_EQ(mkfifo((d / "progress.sav.lock").c_str(), 0600), 0); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        { std::ofstream(dir / "progress.sav", std::ios::binary) << FileStore::encode({{"KEY_A", 1}}); }
        make(dir);
        FileStore store(dir / "progress.sav", nullptr, 0);
        EXPECT_EQ(store.get("KEY_A", 0), 1);
        EXPECT_NE(store.notSaving().find("progress.sav.lock is not a lock file"), std::string::npos) << store.notSaving();
        store.set("KEY_B", 1);
        store.advance(1);
        EXPECT_EQ(store.writeOuts(), 0);
        EXPECT_EQ(savedIn(dir / "progress.sav"), (StoreValues{{"KEY_A", 1}}));
    }
}

// The folder deleted while a game runs: the game rebuilds it and locks it again before it writes
// there; when another game got there first, it stops saving and says so, and never overwrites
// that game's progress.
TEST(FileStoreLock, AFolderDeletedUnderARunningGameIsLockedAgainWhenRebuilt) {
    for (bool secondFirst : {true, false}) {
        SCOPED_TRACE(secondFirst ? "a second game starts before the first writes" : "the first game writes first");
        TempDir dir;
        const auto folder = dir / "escape";
        const auto path = folder / "progress.sav";
        Log log;
        FileStore first(path, log.fn(), 0);
        first.set("KEY_FIRST", 1);
        first.advance(1);
        fs::remove_all(folder);

        std::unique_ptr<FileStore> second;
        if (secondFirst) second = std::make_unique<FileStore>(path, nullptr, 0);
        first.set("KEY_FIRST", 2);
        first.advance(1);
        if (!secondFirst) second = std::make_unique<FileStore>(path, nullptr, 0);
        second->set("KEY_SECOND", 1);
        second->advance(1);
        first.set("KEY_FIRST", 3);
        first.advance(1);

        FileStore& owner = secondFirst ? *second : first;
        FileStore& other = secondFirst ? first : *second;
        EXPECT_EQ(owner.notSaving(), "");
        EXPECT_NE(other.notSaving().find("another copy"), std::string::npos) << other.notSaving();
        if (secondFirst) {
            EXPECT_EQ(savedIn(path), (StoreValues{{"KEY_SECOND", 1}}));
            EXPECT_EQ(log.mentioning("will not be saved"), 1) << log.all();
        } else {
            EXPECT_EQ(savedIn(path), (StoreValues{{"KEY_FIRST", 3}}));
            EXPECT_EQ(log.mentioning("took it again"), 1) << log.all();
        }
    }
}

// `--store` naming another running game's save through a link (or a chain of links): both meet
// at the same lock, so the one started second reads the save and keeps its hands off it.
TEST(FileStoreLock, ALinkToASaveInUseSharesItsLock) {
    struct Case {
        const char* what;
        bool linkFirst;  // the game on the link starts first
        int hops;        // links between the name given and the save
    };
    for (const Case& c : std::vector<Case>{{"link started second", false, 1},
                                           {"link started first", true, 1},
                                           {"a chain of links", false, 3}}) {
        SCOPED_TRACE(c.what);
        TempDir dir, other;
        const auto real = dir / "progress.sav";
        { std::ofstream(real, std::ios::binary) << FileStore::encode({{"KEY_A", 1}}); }
        fs::path name = real;
        for (int hop = 0; hop < c.hops; ++hop) {
            fs::path link = other / ("link" + std::to_string(hop));
            fs::create_symlink(name, link);
            name = link;
        }
        auto direct = std::make_unique<FileStore>(c.linkFirst ? name : real, nullptr, 0);
        FileStore later(c.linkFirst ? real : name, nullptr, 0);
        EXPECT_EQ(later.get("KEY_A", 0), 1);
        EXPECT_NE(later.notSaving().find("another copy"), std::string::npos) << later.notSaving();
        later.set("KEY_LATER", 1);
        later.advance(1);
        direct->set("KEY_B", 1);
        direct->advance(1);
        EXPECT_EQ(later.writeOuts(), 0);
        direct.reset();
        EXPECT_EQ(savedIn(name), (StoreValues{{"KEY_A", 1}, {"KEY_B", 1}}));
    }
}

}  // namespace

// A hard link is a second name with no link to follow, so it would be a lock of its own: a save
// with more than one name is read by every game on it and written by none, which says why.
TEST(FileStoreLock, ASaveWithAHardLinkIsReadButWrittenByNoGame) {
    for (bool linkFirst : {false, true}) {
        SCOPED_TRACE(linkFirst ? "the game on the hard link started first" : "the hard link made under a running game");
        TempDir dir, other;
        const auto real = dir / "progress.sav", hard = other / "copy.sav";
        { std::ofstream(real, std::ios::binary) << FileStore::encode({{"KEY_A", 1}}); }
        std::unique_ptr<FileStore> running;
        if (!linkFirst) running = std::make_unique<FileStore>(real, nullptr, 0);
        fs::create_hard_link(real, hard);
        Log log;
        FileStore onLink(hard, log.fn(), 0);
        EXPECT_EQ(onLink.get("KEY_A", 0), 1);
        EXPECT_NE(onLink.notSaving().find("hard link"), std::string::npos) << onLink.notSaving();
        EXPECT_EQ(log.mentioning("will not be saved"), 1) << log.all();
        onLink.set("KEY_LINK", 1);
        onLink.advance(1);
        onLink.flush();
        EXPECT_EQ(onLink.writeOuts(), 0);
        if (linkFirst) running = std::make_unique<FileStore>(real, nullptr, 0);
        running->set("KEY_B", 1);
        running->advance(1);
        if (linkFirst) {
            // Started on a file with two names, it saves nothing either.
            EXPECT_NE(running->notSaving().find("hard link"), std::string::npos) << running->notSaving();
            EXPECT_EQ(running->writeOuts(), 0);
        } else {
            EXPECT_EQ(running->writeOuts(), 1) << "the first game keeps its save";
        }
        running.reset();
        EXPECT_EQ(savedIn(real), linkFirst ? (StoreValues{{"KEY_A", 1}}) : (StoreValues{{"KEY_A", 1}, {"KEY_B", 1}}));
        EXPECT_EQ(savedIn(hard), (StoreValues{{"KEY_A", 1}})) << "the other name's file is never written";
    }
}
