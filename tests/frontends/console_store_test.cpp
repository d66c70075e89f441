// The console on a crowded save (Continue must still run the game), and error lines that stay
// short and say what is wrong with a number. Tests (tests/frontends).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frontends/console/console.h"
#include "platform/file_store.h"
#include "support/test_support.h"

namespace {

using engine::FileStore;
using engine::StoreValues;

std::pair<std::string, int> run(const std::string& script, const std::string& storeFile = "") {
    console::Options options;
    options.content = ESCAPE_CONTENT_DIR;
    options.storeFile = storeFile;
    console::Console c(options);
    std::istringstream in(script);
    std::ostringstream out;
    int status = c.run(in, out);
    return {out.str(), status};
}

const char* kContinue =
    "tap Continue\nframe\nwait 6\ntap AdvertClose\nframe\nscene\nstore KEY_T1OPEN\nstore KEY_HAVEITEM45\n";

// A save that passes every check but is nearly all keys the game does not use, from a file or
// from the console's own `put`: Continue starts the game, which saves all of its own keys.
TEST(ConsoleStore, ContinueRunsOnASaveCrowdedWithKeysTheGameDoesNotUse) {
    testing_support::TempDir dir;
    const auto path = dir / "progress.sav";
    StoreValues crowded;
    for (int i = 0; i < 4000; ++i) crowded["OTHER_VERSION_" + std::to_string(i)] = 1;
    crowded["KEY_DATE2"] = 1;
    crowded["KEY_T1OPEN"] = 1;
    { std::ofstream(path, std::ios::binary) << FileStore::encode(crowded); }
    for (int round = 0; round < 2; ++round) {  // the second run continues the save the first wrote
        SCOPED_TRACE(round);
        auto [out, status] = run(std::string(kContinue) + "log\n", path.string());
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.rfind("GameScene\n1\n0\n", 0), 0u) << out;
        EXPECT_EQ(out.find("dropped") != std::string::npos, round == 0) << out;
        StoreValues back;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(FileStore::decode(text.str(), back));
        EXPECT_EQ(back.size(), engine::ProgressStore::kMaxKeys);
        EXPECT_EQ(back.count("KEY_HAVEITEM45"), 1u);
        EXPECT_EQ(back.at("KEY_T1OPEN"), 1);
    }

    std::string script = "put KEY_DATE2 1\n";
    for (int i = 0; i < 4095; ++i) script += "put SCRIPT_" + std::to_string(i) + " 1\n";
    auto [out, status] = run(script + "put ONE_TOO_MANY 1\nload TitleScene\n" + kContinue);
    EXPECT_EQ(out, "error: the progress store holds at most 4096 keys\nGameScene\n0\n0\n");
    EXPECT_EQ(status, 1);
}

TEST(ConsoleStore, ErrorLinesStayShortAndNameNumbersOutOfRange) {
    const std::string huge(1 << 20, 'x');
    struct Case {
        std::string line;
        std::string error;  // the whole line printed
    };
    const std::vector<Case> cases = {
        {"touch 1e308 -1e308", "error: \"1e308\" is out of range for a number"},
        {"touch 1 1e39", "error: \"1e39\" is out of range for a number"},
        {"touch inf 1", "error: \"inf\" is not a finite number"},
        {"frame 99999999999", "error: \"99999999999\" is out of range for a frame count"},
        {"put KEY_A 2147483648", "error: \"2147483648\" is out of range for an integer"},
        {"touch " + huge + " 1", "error: \"" + std::string(40, 'x') + "...\" is not a number"},
        {"tap " + huge, "error: no object \"" + std::string(40, 'x') + "...\""},
        {"get " + huge, "error: \"" + std::string(40, 'x') + "...\" is not OBJECT.FIELD"},
        {"put " + huge + " 1", "error: \"" + std::string(40, 'x') + "...\" is not a progress key: a key is 1 to 256 "
                                                                      "letters, digits or _"},
        {huge, "error: unknown command \"" + std::string(40, 'x') + "...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        auto [out, status] = run(c.line + "\n");
        EXPECT_EQ(out, c.error + "\n");
        EXPECT_EQ(status, 1);
    }
    // Whatever else a message would repeat, the line stays short.
    auto [out, status] = run("load GameScene\nget MoveManager.wallNo[" + std::string(1 << 20, '0') + "]\n");
    EXPECT_EQ(out.rfind("error: MoveManager.wallNo[000", 0), 0u) << out.substr(0, 400);
    EXPECT_LT(out.size(), 400u) << out.substr(0, 400);
}

}  // namespace
