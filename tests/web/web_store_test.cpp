// The web game's progress store against an in-memory storage area: the stored format and its
// check, recovery from damaged values, refused writes and the write-out policy.
// Tests of the web front end (tests/web), native.
#include "frontends/web/web_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using web::LocalStorageStore;

// Storage held in a map, which tests fill and inspect directly through items. Doing so is not
// counted as a write.
class FakeArea final : public web::StorageArea {
public:
    std::optional<std::string> read(const std::string& key) const override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool write(const std::string& key, const std::string& value) override {
        // Counted before the refusal, so writes is the number of attempts, not of stored values.
        // The retry test relies on that.
        ++writes;
        if (refuse) return false;
        items[key] = value;
        return true;
    }
    std::map<std::string, std::string> items;
    bool refuse = false;
    int writes = 0;
};

// The log function holds this fixture's address, so the fixture must stay in place and outlive the
// store that logs through it.
struct Fixture {
    FakeArea area;
    std::vector<std::string> log;
    LocalStorageStore::LogFn logFn() {
        return [this](const std::string& line) { log.push_back(line); };
    }
};

// Includes a zero and a negative value: a key set to 0 must come back as an entry, not vanish as
// if it had not been set.
const engine::StoreValues kSample{{"KEY_DATE2", 1}, {"KEY_T1OPEN", 0}, {"KEY_HAVEITEM45", -7}};

TEST(WebStoreFormat, EncodedValuesDecodeToTheSameValues) {
    // Covers the empty set and both ends of the 32-bit range. The minimum is written as a
    // subtraction because 2147483648 alone does not fit an int.
    for (const engine::StoreValues& values :
         {engine::StoreValues{}, kSample, engine::StoreValues{{"KEY_MAX", 2147483647}, {"KEY_MIN", -2147483647 - 1}}}) {
        // The stale entry shows that a successful decode replaces what the output held instead of
        // adding to it.
        engine::StoreValues out{{"stale", 3}};
        ASSERT_TRUE(LocalStorageStore::decode(LocalStorageStore::encode(values), out));
        EXPECT_EQ(out, values);
    }
}

TEST(WebStoreFormat, ASaveWrittenByEarlierBuildsReadsAndIsWrittenTheSame) {
    // As the page wrote it before the reader changed: its bytes stay what encode writes.
    const std::string saved =
        R"({"format":1,"values":{"KEY_A":1,"KEY_DATE2":-7,"KEY_MAX":2147483647},"crc32":3527003080})";
    const engine::StoreValues values{{"KEY_A", 1}, {"KEY_DATE2", -7}, {"KEY_MAX", 2147483647}};
    engine::StoreValues out;
    ASSERT_TRUE(LocalStorageStore::decode(saved, out));
    EXPECT_EQ(out, values);
    // Equal values would not be enough here: the checksum is taken over the text of the values, so
    // other spacing or key order would change the stored bytes.
    EXPECT_EQ(LocalStorageStore::encode(values), saved);
}

TEST(WebStoreFormat, ChecksumIsTheCommonCrc32) {
    EXPECT_EQ(LocalStorageStore::checksum("123456789"), 0xCBF43926u);  // the standard check value
}

TEST(WebStoreFormat, RejectsAnythingThatFailsTheCheck) {
    const std::string good = LocalStorageStore::encode({{"KEY_A", 1}});
    // A stored text whose checksum matches, so that only the values themselves are at fault.
    auto checked = [](const std::string& values) {
        // The checksum covers the text of the values alone, brackets included, and not the format
        // number. For "[1]" it is the CRC of those three characters.
        return R"({"format":1,"values":)" + values + R"(,"crc32":)" +
               std::to_string(LocalStorageStore::checksum(values)) + "}";
    };
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        // Changes the first match and leaves the old checksum in place. The text searched for must
        // occur in good, or replace throws std::out_of_range.
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text should fail for the reason named. With format 2 the checksum still matches, so the
    // number itself must refuse it. 2147483648 is one past the largest int, and
    // 18446744073709551615 would turn into -1 if forced into a signed 64-bit number and so slip
    // through a range check. The NUL is added by count because a literal would end there.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not JSON", "KEY_A=1"},
        {"cut short", good.substr(0, good.size() - 3)},
        {"a list", "[1,2]"},
        {"value changed, checksum not", replaced("\"KEY_A\":1", "\"KEY_A\":0")},
        {"key renamed", replaced("KEY_A", "KEY_B")},
        {"checksum missing", R"({"format":1,"values":{"KEY_A":1}})"},
        {"checksum negative", R"({"format":1,"values":{},"crc32":-1})"},
        {"unknown format", replaced("\"format\":1", "\"format\":2")},
        {"values not an object", checked("[1]")},
        {"value not an integer", checked(R"({"KEY_A":1.5})")},
        {"value a text", checked(R"({"KEY_A":"1"})")},
        {"value out of range", checked(R"({"KEY_A":2147483648})")},
        {"empty key", checked(R"({"":1})")},
        {"a key the store refuses", checked(R"({"K-1":1})")},
        {"a key of other letters", checked("{\"K\u00c9Y\":1}")},
        {"value beyond the widest signed number", checked(R"({"KEY_A":18446744073709551615})")},
        {"a key twice", checked(R"({"KEY_A":1,"KEY_A":1})")},
        {"a number past any double", checked(R"({"KEY_A":1e400})")},
        {"text after the value", good + "{}"},
        {"a NUL byte after the value", good + std::string(1, '\0') + "x"},
        {"nested past the reader's depth", checked("{\"KEY_A\":" + std::string(500, '[') + std::string(500, ']') + "}")},
    };
    // Without this control, a mistake in the checked helper would make its cases fail on the
    // checksum, and they would pass the test without trying the values.
    engine::StoreValues control;
    ASSERT_TRUE(LocalStorageStore::decode(checked(R"({"KEY_A":1})"), control)) << "the cases' own texts are sound";
    for (const Case& c : cases) {
        // A refused text must leave the output as it was, so a caller can try one copy after
        // another into the same values.
        engine::StoreValues out{{"kept", 1}};
        EXPECT_FALSE(LocalStorageStore::decode(c.text, out)) << c.what << ": " << c.text;
        EXPECT_EQ(out, (engine::StoreValues{{"kept", 1}})) << c.what;
    }
}

TEST(WebStoreLoad, ReadsTheSavedProgressAtStart) {
    Fixture f;
    f.area.items[LocalStorageStore::kKey] = LocalStorageStore::encode(kSample);
    LocalStorageStore store(f.area, f.logFn());
    EXPECT_EQ(store.values(), kSample);
    store.advance(1.0);
    // A whole second has passed with nothing changed, and the value was planted directly in items,
    // so any write counted here would come from the store itself.
    EXPECT_EQ(f.area.writes, 0) << "reading writes nothing";
    EXPECT_TRUE(f.log.empty());
}

TEST(WebStoreLoad, DamagedValueIsKeptAsideAndTheBestTrustedCopyUsed) {
    const std::string previous = LocalStorageStore::encode({{"KEY_DATE2", 1}});
    struct Case {
        const char* what;
        // No value means that the key is absent, which is treated differently from damaged text: a
        // missing main value falls back to the previous copy without a log line.
        std::optional<std::string> main, previous;
        engine::StoreValues expected;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"nothing saved", std::nullopt, std::nullopt, {}, false},
        {"main damaged, previous good", "{garbage", previous, {{"KEY_DATE2", 1}}, true},
        {"both damaged", "{garbage", "also garbage", {}, true},
        {"main damaged, no previous", "{garbage", std::nullopt, {}, true},
        {"main missing, previous good", std::nullopt, previous, {{"KEY_DATE2", 1}}, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.main) f.area.items[LocalStorageStore::kKey] = *c.main;
        if (c.previous) f.area.items[LocalStorageStore::kPreviousKey] = *c.previous;
        LocalStorageStore store(f.area, f.logFn());
        EXPECT_EQ(store.values(), c.expected) << c.what;
        EXPECT_EQ(!f.log.empty(), c.logged) << c.what;
        // Every main value in the table is damaged, so a copy is expected whenever there is one.
        if (c.main) {
            EXPECT_EQ(f.area.items[LocalStorageStore::kDamagedKey], *c.main) << c.what;
            // A good value goes back under the main key at the next write-out.
            store.advance(0.0);
            // A step of zero seconds is enough for the repair, so it does not wait for the
            // interval. With both copies damaged, an empty set is written and the key still
            // decodes.
            engine::StoreValues back;
            ASSERT_TRUE(LocalStorageStore::decode(f.area.items[LocalStorageStore::kKey], back)) << c.what;
            EXPECT_EQ(back, c.expected) << c.what;
        }
    }
}

TEST(WebStoreWrites, FirstChangeAtOnceLaterOnesAtMostEveryInterval) {
    Fixture f;
    LocalStorageStore store(f.area, f.logFn(), 0.25);
    // There has been no write-out yet, so this change goes out in the very next frame, long before
    // 0.25 s have passed.
    store.set("KEY_T1OPEN", 1);
    store.advance(1.0 / 60);
    EXPECT_EQ(store.writeOuts(), 1);

    store.set("KEY_T2OPEN", 1);
    store.advance(0.1);
    EXPECT_EQ(store.writeOuts(), 1) << "too soon after the last write-out";
    // The time adds up across frames: 0.1 + 0.2 = 0.3 s since the last write-out, which is past
    // the 0.25 s interval.
    store.advance(0.2);
    EXPECT_EQ(store.writeOuts(), 2);

    for (int i = 0; i < 60; ++i) {  // a steady game sets every key every frame
        // Setting a key to the value it already has is no change. The loop lasts a second, four
        // intervals, and yet the count stays at 2.
        store.set("KEY_T1OPEN", 1);
        store.advance(1.0 / 60);
    }
    EXPECT_EQ(store.writeOuts(), 2);

    engine::StoreValues saved;
    ASSERT_TRUE(LocalStorageStore::decode(f.area.items[LocalStorageStore::kKey], saved));
    EXPECT_EQ(saved, (engine::StoreValues{{"KEY_T1OPEN", 1}, {"KEY_T2OPEN", 1}}));
    // The second write-out moved the first one's text to this key before replacing it, so
    // KEY_T2OPEN is missing here.
    ASSERT_TRUE(LocalStorageStore::decode(f.area.items[LocalStorageStore::kPreviousKey], saved));
    EXPECT_EQ(saved, (engine::StoreValues{{"KEY_T1OPEN", 1}})) << "the copy before the last write-out";
}

TEST(WebStoreWrites, FlushWritesPendingChangesOnlyAndEraseIsWritten) {
    Fixture f;
    f.area.items[LocalStorageStore::kKey] = LocalStorageStore::encode(kSample);
    // The area was filled with the sample beforehand, so the store starts out matching what is
    // stored and the first flush has nothing to do.
    LocalStorageStore store(f.area, f.logFn(), 10.0);
    store.flush();
    EXPECT_EQ(f.area.writes, 0);
    store.set("KEY_DATE2", 0);
    // What counts is the difference from the stored values, not the number of set calls: 1 to 0
    // and back to 1 leaves none.
    store.set("KEY_DATE2", 1);  // changed and changed back: nothing new to write
    store.flush();
    EXPECT_EQ(store.writeOuts(), 0);

    store.eraseAll();  // a new game
    store.flush();
    EXPECT_EQ(store.writeOuts(), 1);
    // A copy of the area, read by a new store, shows what the next start of the game would find.
    // Had the erase stayed in memory, the sample's three keys would be back.
    FakeArea reread = f.area;
    LocalStorageStore again(reread, f.logFn());
    EXPECT_TRUE(again.values().empty());
}

TEST(WebStoreWrites, RefusedWriteIsReportedOnceAndRetried) {
    Fixture f;
    LocalStorageStore store(f.area, f.logFn(), 0.25);
    f.area.refuse = true;
    store.set("KEY_T1OPEN", 1);
    for (int i = 0; i < 3; ++i) store.advance(0.3);
    // writeOuts counts saves that reached the storage, so it stays at 0 here, while the area's own
    // counter includes refused attempts.
    EXPECT_EQ(store.writeOuts(), 0);
    EXPECT_EQ(f.log.size(), 1u);

    f.area.refuse = false;
    // The change made while the storage refused is still pending, so flush can save it without
    // another set.
    store.flush();
    EXPECT_EQ(store.writeOuts(), 1);
    EXPECT_EQ(f.log.size(), 2u) << "saving again is reported";
    engine::StoreValues saved;
    ASSERT_TRUE(LocalStorageStore::decode(f.area.items[LocalStorageStore::kKey], saved));
    EXPECT_EQ(saved, (engine::StoreValues{{"KEY_T1OPEN", 1}}));
}

// A key that the reader would refuse never gets in, so the stored value always reads back.
TEST(WebStoreLoad, AKeyTheReaderRefusesIsRefusedOnTheWayIn) {
    Fixture f;
    LocalStorageStore store(f.area, f.logFn());
    store.set("KEY_A", 1);
    // Tries a character outside the allowed set, a letter beyond ASCII, a byte that is not valid
    // UTF-8, the empty key and a key of 257 characters. The longest allowed is 256, which is set
    // just below.
    for (const std::string& key : std::vector<std::string>{"K-1", "A=B", "KEY.X", "K\xc3\x89Y", "K\xff", "", std::string(257, 'K')})
        EXPECT_THROW(store.set(key, 1), std::invalid_argument) << key;
    store.set(std::string(256, 'K'), 2);
    store.flush();
    engine::StoreValues back;
    ASSERT_TRUE(LocalStorageStore::decode(f.area.items[LocalStorageStore::kKey], back));
    // The refused keys left nothing behind: the two accepted ones are all that was stored.
    EXPECT_EQ(back, (engine::StoreValues{{"KEY_A", 1}, {std::string(256, 'K'), 2}}));
}

TEST(WebStoreWrites, RefusedWritesAreRetriedLessAndLessOftenAndFlushStillTries) {
    Fixture f;
    LocalStorageStore store(f.area, f.logFn(), 0.25);
    f.area.refuse = true;
    store.set("KEY_T1OPEN", 1);
    // A minute of frames with the storage refusing: tries at 0, 1, 3, 7, 15, 31 s, not 240 times.
    for (int i = 0; i < 60 * 60; ++i) store.advance(1.0 / 60);
    // The waits grow 1, 2, 4, 8, 16 s, which adds up to the try at 31 s, and the next falls
    // outside the minute. Trying every 0.25 s would make 240 attempts.
    EXPECT_EQ(f.area.writes, 6);
    EXPECT_TRUE(store.refused());
    EXPECT_EQ(f.log.size(), 1u) << "reported once";

    // The page hiding is the last chance before a phone kills it: flush tries whatever the wait.
    store.flush();
    EXPECT_EQ(f.area.writes, 7);

    // Storage frees up: the next try, at most kLongestRetry later, saves and says so.
    f.area.refuse = false;
    // Runs frame by frame for the longest wait plus one frame for rounding, and stops at the first
    // save.
    for (int i = 0; i < int(LocalStorageStore::kLongestRetry * 60) + 1 && store.writeOuts() == 0; ++i)
        store.advance(1.0 / 60);
    EXPECT_EQ(store.writeOuts(), 1);
    EXPECT_FALSE(store.refused());
    EXPECT_EQ(f.log.back(), "progress saved again");

    // Back to the usual pace: the next change goes out after minInterval, not after a long wait.
    store.set("KEY_T1OPEN", 2);
    // 20 frames are about 0.33 s, just over the 0.25 s interval but well short of the retry waits
    // reached above. A wait left over from the refusals would make the count below fail.
    for (int i = 0; i < 20; ++i) store.advance(1.0 / 60);
    EXPECT_EQ(store.writeOuts(), 2);
}

}  // namespace

namespace {

// A storage area with a quota: a write that would take the stored text past it is refused, as a
// browser's full localStorage refuses it.
class QuotaArea final : public web::StorageArea {
public:
    explicit QuotaArea(std::size_t quota) : quota_(quota) {}
    std::optional<std::string> read(const std::string& key) const override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool write(const std::string& key, const std::string& value) override {
        std::size_t used = 0;
        // The text being replaced is not counted, since overwriting gives its room back. Keys
        // count towards the quota as well as values.
        for (const auto& [k, v] : items) used += k == key ? 0 : k.size() + v.size();
        if (used + key.size() + value.size() > quota_) return false;
        items[key] = value;
        return true;
    }
    std::map<std::string, std::string> items;

private:
    std::size_t quota_;
};

}  // namespace

TEST(WebStoreLoad, EachDamagedValueGetsACopyOfItsOwnOrStaysWhereItIs) {
    const std::string previous = LocalStorageStore::encode({{"KEY_DATE2", 1}});
    const std::string damaged = LocalStorageStore::kDamagedKey, second = damaged + "-2", third = damaged + "-3";
    // The length is given because the text starts with a NUL; made from the pointer alone, the
    // string would be empty. The 8 is that NUL plus the seven letters.
    const std::string nul = std::string("\0garbage", 8);
    struct Case {
        const char* what;
        // In the last case 3000 holds the main value of 2000 characters but not a second copy of
        // it, while small writes would still fit.
        std::size_t quota;
        std::string main;
        std::map<std::string, std::string> before;  // damaged copies already kept
        std::string keptUnder;                      // empty: no copy could be kept
    };
    const std::vector<Case> cases = {
        {"a second damage", 1 << 20, "{again", {{damaged, "{first"}}, second},
        {"a third, with a gap before it", 1 << 20, "{third", {{damaged, "{1"}, {second, "{2"}}, third},
        {"a value starting with NUL, kept whole", 1 << 20, nul, {}, damaged},
        {"a copy the quota refuses", 3000, std::string(2000, 'x'), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QuotaArea area(c.quota);
        area.items = c.before;
        area.items[LocalStorageStore::kKey] = c.main;
        area.items[LocalStorageStore::kPreviousKey] = previous;
        std::vector<std::string> log;
        // An interval of 0 takes the pace out of the test: a write-out that does not happen was
        // held back for another reason.
        LocalStorageStore store(area, [&](const std::string& l) { log.push_back(l); }, 0);
        // Loading falls back to the previous copy even when the damaged text could not be kept
        // aside. That failure blocks saving, not reading.
        EXPECT_EQ(store.values(), (engine::StoreValues{{"KEY_DATE2", 1}}));
        for (const auto& [key, text] : c.before) EXPECT_EQ(area.items[key], text) << "an earlier copy stays: " << key;
        std::string said;
        // The lines are joined so that the checks don't depend on which line says it or on how
        // many there are.
        for (const auto& l : log) said += l + " | ";
        store.set("KEY_MORE", 1);
        // Both the frame's route and the flush are tried with a change pending, since neither may
        // overwrite a damaged value that has no copy.
        store.advance(1);
        store.flush();
        if (c.keptUnder.empty()) {
            EXPECT_EQ(said.find("kept aside under"), std::string::npos) << said;
            EXPECT_NE(said.find("could not be kept aside"), std::string::npos) << said;
            EXPECT_EQ(store.saving(), LocalStorageStore::Saving::DamagedNotKept);
            EXPECT_EQ(area.items[LocalStorageStore::kKey], c.main) << "without its copy, the main key is left alone";
            EXPECT_EQ(store.writeOuts(), 0);
        } else {
            EXPECT_NE(said.find("kept aside under " + c.keptUnder), std::string::npos) << said;
            // The log check alone could not tell the names apart, as the first name is the
            // beginning of the others, so the stored text is compared too.
            EXPECT_EQ(area.items[c.keptUnder], c.main);
            EXPECT_EQ(store.saving(), LocalStorageStore::Saving::Yes);
            engine::StoreValues back;
            ASSERT_TRUE(LocalStorageStore::decode(area.items[LocalStorageStore::kKey], back));
            // Once the damaged text has its copy, the main key may be overwritten, and the new key
            // shows that it was.
            EXPECT_EQ(back.count("KEY_MORE"), 1u);
        }
    }
}

TEST(WebStoreLoad, AValueOfANewerVersionIsLeftAsItIsAndNothingIsSaved) {
    // Neither text follows the format known here: one has no crc32, the other no values at all.
    // The format number has to be recognised before the rest is checked, or both would be taken
    // for damage and moved aside.
    for (const std::string& newer : {std::string(R"({"format":2,"values":{"KEY_A":1},"sum":"abc"})"),
                                     std::string("{ \"format\" : 17, \"anything\": [1, 2] }")}) {
        SCOPED_TRACE(newer);
        Fixture f;
        f.area.items[LocalStorageStore::kKey] = newer;
        f.area.items[LocalStorageStore::kPreviousKey] = LocalStorageStore::encode({{"KEY_OLD", 1}});
        const auto before = f.area.items;
        LocalStorageStore store(f.area, f.logFn(), 0);
        EXPECT_EQ(store.saving(), LocalStorageStore::Saving::Newer);
        // The previous copy is good but is not used: going on from it would mean playing on from
        // older progress than the newer version saved.
        EXPECT_EQ(store.values(), engine::StoreValues{});
        ASSERT_EQ(f.log.size(), 1u);
        EXPECT_NE(f.log[0].find("saved by a newer version of the game"), std::string::npos) << f.log[0];
        store.set("KEY_NEW", 1);
        store.advance(1);
        store.flush();
        EXPECT_EQ(f.area.writes, 0);
        EXPECT_EQ(f.area.items, before);
        // Asking to take over does not lift the block, so the newer value stays protected for the
        // life of this store.
        EXPECT_FALSE(store.takeOver());
    }
    EXPECT_EQ(LocalStorageStore::formatOf(LocalStorageStore::encode({})), LocalStorageStore::kFormat);
    // The text contains a format number, but it is not inside a JSON object, so the answer is 0.
    EXPECT_EQ(LocalStorageStore::formatOf("garbage \"format\":9"), 0) << "no object";
}

// Two tabs: the one without the page's lock reads and never writes; when the lock comes to it, it
// saves from then on only if the stored progress is still what it read.
TEST(WebStoreTabs, TheTabWithoutTheLockNeverWritesAndTakesOverOnlyWhatItRead) {
    struct Case {
        const char* what;
        bool firstSaves;  // the owning tab saves progress before it closes
        std::optional<std::string> stored;
        bool takesOver;
    };
    const std::vector<Case> cases = {
        {"the first tab saved nothing meanwhile", false, LocalStorageStore::encode({{"KEY_A", 1}}), true},
        {"the first tab saved meanwhile", true, LocalStorageStore::encode({{"KEY_A", 1}}), false},
        {"nothing stored at all", false, std::nullopt, true},
        {"a damaged value, kept aside by the tab that takes over", false, std::string("{garbage"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (c.stored) f.area.items[LocalStorageStore::kKey] = *c.stored;
        // The last argument says whether this store holds the lock. Both stores work on the same
        // area, as two tabs of one site share localStorage.
        auto first = std::make_unique<LocalStorageStore>(f.area, [](const std::string&) {}, 0, true);
        std::vector<std::string> log;
        LocalStorageStore second(f.area, [&](const std::string& l) { log.push_back(l); }, 0, false);
        EXPECT_EQ(second.saving(), LocalStorageStore::Saving::OtherTab);
        // Taken after both stores are open, so anything the first one writes while starting is not
        // blamed on the second.
        const int writesBefore = f.area.writes;
        second.set("KEY_SECOND", 1);
        second.advance(1);
        second.flush();
        EXPECT_EQ(f.area.writes, writesBefore) << "the second tab wrote";
        // The comma joins both calls under the one condition. The write changes the stored text
        // after the second store has read it, which is what makes the takeover fail.
        if (c.firstSaves) first->set("KEY_FIRST", 1), first->advance(1);
        const auto firstLeft = f.area.read(LocalStorageStore::kKey);
        first.reset();  // the tab closes; the lock comes to the second
        EXPECT_EQ(second.takeOver(), c.takesOver);
        // KEY_SECOND was set while the store could not write. It stays pending, so after a
        // successful takeover this frame saves it with no further set.
        second.advance(1);
        engine::StoreValues back;
        if (c.takesOver) {
            EXPECT_EQ(second.saving(), LocalStorageStore::Saving::Yes);
            ASSERT_TRUE(LocalStorageStore::decode(f.area.items[LocalStorageStore::kKey], back));
            EXPECT_EQ(back.count("KEY_SECOND"), 1u);
        } else {
            EXPECT_EQ(second.saving(), LocalStorageStore::Saving::ChangedElsewhere);
            // The second store's change is not merged in: writing its older view would drop
            // KEY_FIRST, so the stored text must stay the same to the byte.
            EXPECT_EQ(f.area.read(LocalStorageStore::kKey), firstLeft) << "the first tab's progress stays";
            ASSERT_FALSE(log.empty());
            EXPECT_NE(log.back().find("another tab saved"), std::string::npos) << log.back();
        }
        if (c.stored && *c.stored == "{garbage") {
            EXPECT_EQ(f.area.read(LocalStorageStore::kDamagedKey), "{garbage") << "kept aside by the owner";
        }
    }
}
