// The console's contract: one line per query, shortest numbers, errors that set the exit status
// without stopping the script. Tests (tests/frontends).
#include <gtest/gtest.h>

#include <sstream>

#include "frontends/console/console.h"
#include "platform/text_format.h"
#include "support/test_support.h"

namespace {

TEST(NumberText, ShortestExactForm) {
    const std::pair<float, const char*> cases[] = {{-700, "-700"}, {0.5f, "0.5"}, {3116, "3116"}, {-0.0f, "0"},
                                                   {0.1f, "0.1"},  {1e7f, "1e+07"}, {2.5f, "2.5"},
                                                   {-14000, "-14000"}, {0.18f, "0.18"}, {1.0f / 3, "0.33333334"},
                                                   {6.1653554e-07f, "6.1653554e-07"}, {123456789.0f, "123456792"}};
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
    EXPECT_EQ(out, "3 2 1 4\n1\n3 2 9 4\nmove\n-700 0 0\nMAE\nerror: set takes OBJECT.FIELD and a value\n- - - -\n0\n");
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

TEST(CommandTable, WhatACommandNeedsOfItsFrontEndGoesThroughTheHost) {
    auto h = testing_support::gameHarness();
    h.engine->loadScene("TitleScene");
    NotingHost host;
    console::Commands commands(*h.engine, host);
    std::ostringstream out;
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
        out.str("");
        commands.execute(c.line, out);
        console::Pause p = commands.takePause();
        EXPECT_EQ(out.str(), c.printed) << c.line;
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
