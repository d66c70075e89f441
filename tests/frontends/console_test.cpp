// The console's contract: one line per query, shortest numbers, errors that set the exit status
// without stopping the script. Tests (tests/frontends).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>

#include <sys/stat.h>

#include "frontends/console/console.h"
#include "platform/text_format.h"
#include "support/test_support.h"

namespace {

TEST(NumberText, ShortestExactForm) {
    const std::pair<float, const char*> cases[] = {{-700, "-700"}, {0.5f, "0.5"}, {3116, "3116"}, {-0.0f, "0"},
                                                   {0.1f, "0.1"},  {1e7f, "1e+07"}, {2.5f, "2.5"},
                                                   {-14000, "-14000"}, {0.18f, "0.18"}, {1.0f / 3, "0.33333334"},
                                                   {6.1653554e-07f, "6.1653554e-07"}, {123456789.0f, "123456792"},
                                                   // the ends of the range, and what a division by zero gives
                                                   {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"},
                                                   {INFINITY, "inf"}, {-INFINITY, "-inf"}, {NAN, "nan"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(engine::formatNumber(value), text) << text;
}

std::pair<std::string, int> run(const std::string& script) {
    console::Options options;
    options.content = ESCAPE_CONTENT_DIR;
    console::Console c(options);
    std::istringstream in(script);
    std::ostringstream out;
    int status = c.run(in, out);
    return {out.str(), status};
}

TEST(Console, ListsAndObjectFieldsReadAndWriteAsOneLine) {
    auto [out, status] = run(
        "load GameScene\n"
        "set ItemManager.Coin_In 3 2 1 4   # one value per entry\n"
        "get ItemManager.Coin_In\n"
        "get ItemManager.Coin_In[2]\n"
        "set ItemManager.Coin_In[2] 9\n"
        "get ItemManager.Coin_In\n"
        "get MoveManager.move\n"
        "pos MoveManager.move\n"
        "get MoveManager.wallNo\n"
        "set MoveManager.wallNo  \n"
        "get MoveManager.LIGHT_Go\n"
        "shown MoveManager.No_Back\n");
    EXPECT_EQ(out, "3 2 1 4\n1\n3 2 9 4\nmove\n-700 0 0\nMAE\nerror: set takes OBJECT.FIELD and a value\n"
              "LIGHT_Go[0] LIGHT_Go[1] LIGHT_Go[2] LIGHT_Go[3]\n0\n");
    EXPECT_EQ(status, 1);
}

TEST(Console, AFailingCommandReportsAndTheRestStillRuns) {
    auto [out, status] = run(
        "load NoSuchScene\n"
        "scene\n"
        "set ItemManager.Coin_In 1 2\n"
        "get Nobody.x\n"
        "frame -1\n"
        "wait soon\n"
        "tap Nobody\n"
        "store KEY_NEVER\n");
    std::istringstream lines(out);
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);) got.push_back(l);
    ASSERT_EQ(got.size(), 8u) << out;
    EXPECT_EQ(got[1], "TitleScene");
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_EQ(got[std::size_t(i)].rfind("error: ", 0), 0u) << got[std::size_t(i)];
    EXPECT_EQ(got[7], "none");
    EXPECT_EQ(status, 1);
}

// A front end that only notes what the command table asks of it.
class NotingHost final : public console::Host {
public:
    std::vector<engine::Vec2> touches;
    int touch(engine::Vec2 canvas) override {
        touches.push_back(canvas);
        return 1;  // like the window: the touch arrives with the next frame
    }
};

// Lines a hostile script might send. Each is refused with an error, quickly, and the game goes
// on: the next frame runs and the scene is still there.
TEST(Console, RefusesWhatTheGameCannotRunWith) {
    struct Case {
        const char* scene;
        std::string line;
    };
    testing_support::TempDir dir;
    ASSERT_EQ(mkfifo((dir / "shot.png").c_str(), 0600), 0);
    const std::vector<Case> cases = {
        // keys the progress file could not read back
        {"TitleScene", "put K-1 1"}, {"TitleScene", "put A=B 1"}, {"TitleScene", "put KEY.X 1"},
        {"TitleScene", "put K\xc3\x89Y 1"}, {"TitleScene", "put " + std::string(257, 'K') + " 1"},
        {"TitleScene", "put KEY_A 2147483648"},
        // numbers no time or position can be
        {"TitleScene", "set Fadewall.time nan"}, {"TitleScene", "set Fadewall.fadetime inf"},
        {"TitleScene", "touch nan 10"}, {"TitleScene", "wait inf"}, {"TitleScene", "wait nan"},
        // links the game follows every frame
        {"TitleScene", "set TitleManager.continuity_Go -"}, {"TitleScene", "set TitleManager.Fadewall -"},
        {"GameScene", "set MoveManager.PMove_Go -"}, {"GameScene", "set MoveManager.LeftRightBack -"},
        {"GameScene", "set MoveManager.BGM -"}, {"GameScene", "set MoveManager.No_Back -"},
        {"GameScene", "set MoveManager.Kouryaku_Go -"}, {"GameScene", "set MoveManager.move -"},
        {"GameScene", "set MoveManager.T13OPEN_Go -"},
        // entries of what is no list, or before the first entry
        {"GameScene", "get MoveManager.wallNo[0]"}, {"GameScene", "set MoveManager.t1open[0] 1"},
        {"GameScene", "shown MoveManager.move[0]"}, {"GameScene", "get ItemManager.Panel1_In[-1]"},
        {"GameScene", "set ItemManager.Panel1_In[-1] 1"}, {"GameScene", "picture MoveManager.Kouryaku_Go MoveManager.Kouryaku_Sp[0]"},
        // runs that would take minutes
        {"GameScene", "frame 2147483647"}, {"GameScene", "wait 1e9"}, {"GameScene", "frame 1000001"},
        // a picture written where it would wait for a reader for ever
        {"TitleScene", "screenshot " + (dir / "shot.png").string()},
    };
    for (const Case& c : cases) {
        auto started = std::chrono::steady_clock::now();
        auto [out, status] = run(std::string("load ") + c.scene + "\n" + c.line + "\nframe\nscene\n");
        EXPECT_EQ(out.rfind("error: ", 0), 0u) << c.line << " gave: " << out;
        EXPECT_EQ(out.find("no renderer"), std::string::npos) << c.line << " was refused for another reason";
        EXPECT_NE(out.find("\n" + std::string(c.scene) + "\n"), std::string::npos) << c.line << " gave: " << out;
        EXPECT_EQ(status, 1) << c.line;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.line;

        // The refusals are the command table's own: the window's --script and the web page,
        // whose hosts are not the console's, refuse the same lines.
        auto h = testing_support::gameHarness();
        h.engine->loadScene(c.scene);
        NotingHost host;
        console::Commands commands(*h.engine, host);
        std::string table;
        EXPECT_FALSE(commands.execute(c.line, table)) << c.line;
        EXPECT_EQ(table.rfind("error: ", 0), 0u) << c.line << " gave: " << table;
        EXPECT_EQ(commands.takePause().frames, 0) << c.line;
    }
}

// A fade of no length and then asking for its alpha: the number printed is what it is.
TEST(Console, PrintsNumbersThatAreNotFinite) {
    auto [out, status] = run(
        "set Fadewall.fadetime 0\n"
        "set Fadeinwall.fadetime 0\n"
        "set Fadeinwall.time 0\n"
        "set Fadewall.time 0\n"
        "set TitleManager.Fadewall Fadewall\n"
        "call TitleManager.PushNewGame\n"
        "frame 2\n"
        "alpha Fadewall\n"
        "alpha Fadeinwall\n");
    EXPECT_EQ(out, "inf\n-inf\n") << out;
    EXPECT_EQ(status, 0);
}

TEST(CommandTable, WhatACommandNeedsOfItsFrontEndGoesThroughTheHost) {
    auto h = testing_support::gameHarness();
    h.engine->loadScene("TitleScene");
    NotingHost host;
    console::Commands commands(*h.engine, host);
    std::string out;
    struct Case {
        const char* line;
        console::Pause pause;
        const char* printed;
    };
    const Case cases[] = {
        {"tap NewGame", {1, 0, false}, ""},
        {"touch 360 640", {1, 0, false}, ""},
        {"frame 3", {3, 0, false}, ""},
        {"wait 0.5", {0, 0.5, false}, ""},
        {"scene", {}, "TitleScene\n"},
        {"where NewGame", {}, "error: there is no window here\n"},
        {"sounds", {}, "error: this front end does not record sounds\n"},
        {"quit", {0, 0, true}, ""},
    };
    for (const Case& c : cases) {
        out.clear();
        commands.execute(c.line, out);
        console::Pause p = commands.takePause();
        EXPECT_EQ(out, c.printed) << c.line;
        EXPECT_EQ(p.frames, c.pause.frames) << c.line;
        EXPECT_EQ(p.seconds, c.pause.seconds) << c.line;
        EXPECT_EQ(p.quit, c.pause.quit) << c.line;
    }
    ASSERT_EQ(host.touches.size(), 2u);
    engine::Object& newGame = *h.engine->scene()->find("NewGame");
    EXPECT_EQ(host.touches[0], h.engine->scene()->worldToCanvas(newGame.worldCentre()));
    EXPECT_EQ(host.touches[1], (engine::Vec2{360, 640}));
    EXPECT_EQ(h.engine->time(), 0.0) << "the table runs no frames itself: the front end does";
    EXPECT_TRUE(commands.anyFailed());
}

}  // namespace
