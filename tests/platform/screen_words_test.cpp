// The screen in words: descriptions, controls in reading order, the point a press lands on, state
// words, panels over a view, the Escape key's control, news between two reads and keyboard focus,
// on a small fixture scene. Tests (tests/platform).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/screen_words.h"
#include "support/counter_component.h"
#include "support/test_support.h"

namespace {

using testing_support::TempDir;

using testing_support::Counter;
// The fixture and both loading tests build their engines from this one registry. Its Counter sits
// on the scene's "Game" object, so Game.door, Game.Door and Game.Lamp in the scene text are looked
// up in it.
const engine::ComponentRegistry& registry() { return testing_support::counterRegistry(); }

// A room (the view) with a door half hidden by a shade, a lamp whose flame (drawn above it) tells
// its state, a note and an unnamed secret; a slot and a back button below it, and a frame that
// marks the one it lies over; a panel that can open over the room.
constexpr const char* kScene = R"({"scene": "S", "canvas": [720, 1280],
  "pictures": {"p": {"placeholder": ""}, "pencil": {"placeholder": "", "words": "pencil",
    "words_when": [{"if": {"field": "Game.door", "is": 2}, "text": "pencil, worn down"}]}},
  "objects": [
    {"name": "Game", "components": [{"type": "Counter"}]},
    {"name": "Room", "describe": "A room.", "pos": [0, 200], "size": [600, 600], "picture": "p", "touch": false,
     "children": [
       {"name": "Lamp", "label": "lamp 1", "pos": [100, 100], "size": [100, 100], "alpha": 0,
        "button": ["Game.Lamp"], "status": ["Flame"]},
       {"name": "Flame", "label": "lit", "pos": [100, 180], "size": [40, 40], "picture": "p", "touch": false,
        "active": false},
       {"name": "Door", "label": "the door", "pos": [-150, 0], "size": [200, 400], "alpha": 0, "button": ["Game.Door"]},
       {"name": "Shade", "pos": [-150, 0], "size": [200, 100], "picture": "p"},
       {"name": "Note", "label": "a note saying 3", "pos": [150, -150], "size": [80, 80], "picture": "p", "touch": false},
       {"name": "Secret", "pos": [0, -250], "size": [50, 50], "alpha": 0, "button": ["Game.Door"]}
     ]},
    {"name": "Slot", "label": "slot 1", "pos": [100, -400], "size": [100, 100], "picture": "pencil", "button": [],
     "status": [{"over": "Frame"}]},
    {"name": "Back", "label": "back", "back": true, "pos": [-200, -400], "size": [160, 80], "picture": "p", "button": [],
     "status": [{"over": "Frame"}]},
    {"name": "Frame", "label": "held", "pos": [100, -400], "size": [100, 100], "picture": "p", "touch": false,
     "active": false},
    {"name": "Panel", "describe": "A panel.", "active": false, "pos": [0, 200], "size": [400, 300], "picture": "p",
     "children": [{"name": "Close", "label": "close", "back": true, "pos": [0, -100], "size": [200, 60],
                   "picture": "p", "button": []}]}
  ]})";

struct ScreenWordsTest : ::testing::Test {
    TempDir dir;
    testing_support::Harness h;
    void SetUp() override {
        dir.write("scenes/S.json", kScene);
        h = testing_support::makeHarness(registry(), dir.path().string());
        h.engine->loadScene("S");
    }
    // Gives a snapshot. Tests keep one from before a change and compare it with a later one
    // through newsBetween, so a change to the scene shows only after another read().
    engine::ScreenWords read() const { return engine::readScreen(*h.engine); }
    static std::vector<std::string> names(const engine::ScreenWords& s) {
        std::vector<std::string> out;
        for (const auto& c : s.controls) out.push_back(c.name);
        return out;
    }
};

// Canvas y grows downwards from the top, scene y upwards from the centre. The middles on the
// canvas are Lamp (460, 340), Door (210, 440), Back (160, 1040) and Slot (460, 1040). Back and
// Slot share a row, so the smaller x is read first.
TEST_F(ScreenWordsTest, ReadsTheViewItsNamedControlsInReadingOrderAndWhatIsSeen) {
    engine::ScreenWords s = read();
    EXPECT_EQ(s.description, "A room.");
    // The room's controls first, top to bottom (by their middles), left to right along a row; then
    // the rest of the screen. The secret has no name and is no control a player can be told of.
    EXPECT_EQ(names(s), (std::vector<std::string>{"Lamp", "Door", "Back", "Slot"}));
    // Flame, Frame and Close have labels but are not active, and Lamp, Door, Slot and Back are
    // controls, which leaves the Note. The Shade is drawn but has no label to read.
    EXPECT_EQ(s.seen, std::vector<std::string>{"a note saying 3"});
    ASSERT_NE(s.find("slot 1"), nullptr);
    EXPECT_EQ(s.find("slot 1")->words, "slot 1, pencil") << "the words of the picture it shows";
    // The pointers are compared, so both spellings must reach the same control. The null check
    // above keeps two failed lookups from passing as equal.
    EXPECT_EQ(s.find("SLOT 1, pen"), s.find("slot 1")) << "a label in any case, or the start of the words";
    EXPECT_EQ(s.find("the window"), nullptr);
    EXPECT_EQ(s.text(), "shows: A room.\nseen: a note saying 3\npress: lamp 1\npress: the door\npress: back\n"
                        "press: slot 1, pencil\n");
}

TEST_F(ScreenWordsTest, APressLandsWhereAFingerReachesTheControl) {
    engine::ScreenWords s = read();
    const engine::SpokenControl* door = s.find("the door");
    ASSERT_NE(door, nullptr);
    // The Shade has the Door's centre and width but a quarter of its height, so the Door's own
    // centre is covered. A press point simply taken from the middle would hit the Shade.
    engine::Vec2 centre = h.scene().worldToCanvas(h.object("Door").worldCentre());
    EXPECT_EQ(h.scene().hitTest(h.scene().canvasToWorld(centre)), &h.object("Shade")) << "the fixture's point";
    EXPECT_EQ(h.scene().hitTest(h.scene().canvasToWorld(door->press)), &h.object("Door"));
    // Room at (0, 200) plus Door at (-150, 0) gives the scene point (-150, 200), which is (360 -
    // 150, 640 - 200) = (210, 440) on the canvas. Taking off half of 200 by 400 gives the corner
    // (110, 240). The bounds are those of the whole Door, covered part included.
    EXPECT_EQ(door->bounds, (engine::CanvasRect{110, 240, 200, 400}));
    h.engine->touch(door->press);
    h.engine->deliverTouch();
    EXPECT_EQ(h.component<Counter>("Game").door, 1);

    // Wholly covered, it is no control of this screen.
    h.object("Shade").setSize({200, 400});
    EXPECT_EQ(read().find("the door"), nullptr);
}

TEST_F(ScreenWordsTest, WhatIsShownOverAControlTellsItsStateAndTheNewsSaysSo) {
    // The Flame does not overlap the Lamp: its canvas rows are 240 to 280, the Lamp's 290 to 390.
    // Overlap could not tie the two, so the Lamp names the Flame in its "status".
    engine::ScreenWords before = read();
    EXPECT_EQ(before.find("lamp 1")->words, "lamp 1");
    h.engine->touch(before.find("lamp 1")->press);
    h.engine->deliverTouch();
    EXPECT_EQ(h.component<Counter>("Game").lamp, 1);
    h.object("Flame").setActive(true);
    engine::ScreenWords after = read();
    EXPECT_EQ(after.find("lamp 1")->words, "lamp 1, lit");
    EXPECT_EQ(after.seen, before.seen) << "the flame is read with its lamp, not on its own";
    // One changed control gives one line with its full new words; unchanged controls give none.
    EXPECT_EQ(engine::newsBetween(before, after), std::vector<std::string>{"lamp 1, lit"});
    EXPECT_TRUE(engine::newsBetween(after, after).empty());

    // A moving frame tells only the control it lies over.
    h.object("Frame").setActive(true);
    EXPECT_EQ(read().find("slot 1")->words, "slot 1, pencil, held");
    EXPECT_EQ(read().find("back")->words, "back");
    // Frame has no parent in the scene text, so this puts it exactly on Back's centre. Slot and
    // Back both list the same Frame under "over", and where it lies decides which of them says
    // "held".
    h.object("Frame").setLocalPosition({-200, -400, 0});
    EXPECT_EQ(read().find("slot 1")->words, "slot 1, pencil");
    EXPECT_EQ(read().find("back")->words, "back, held");
}

TEST_F(ScreenWordsTest, APictureIsReadInTheWordsTrueNow) {
    // The slot keeps its picture while the game changes the thing it shows.
    engine::ScreenWords before = read();
    // Written straight into the component, with no press and no change to the Slot. The value
    // meets the variant's "is": 2, so the variant's text replaces "pencil" whole and is not added
    // after it.
    h.component<Counter>("Game").door = 2;
    engine::ScreenWords after = read();
    EXPECT_EQ(after.find("slot 1")->words, "slot 1, pencil, worn down");
    EXPECT_EQ(engine::newsBetween(before, after), std::vector<std::string>{"slot 1, pencil, worn down"});
    h.component<Counter>("Game").door = 3;
    EXPECT_EQ(read().find("slot 1")->words, "slot 1, pencil") << "no variant holds: the words as first written";
}

TEST_F(ScreenWordsTest, APanelOverTheViewIsWhatTheScreenShowsAndEscapeClosesIt) {
    engine::ScreenWords room = read();
    EXPECT_EQ(room.back()->name, "Back");
    // The Panel covers canvas x 160 to 560 and y 290 to 590. The Lamp, x 410 to 510 and y 290 to
    // 390, lies wholly inside; the Door, x 110 to 310 and y 240 to 640, sticks out on the left,
    // above and below.
    h.object("Panel").setActive(true);
    engine::ScreenWords s = read();
    EXPECT_EQ(s.description, "A panel.") << "the room beneath is covered";
    EXPECT_EQ(s.find("lamp 1"), nullptr) << "under the panel";
    EXPECT_NE(s.find("the door"), nullptr) << "beside the panel a finger still reaches it";
    EXPECT_EQ(names(s).front(), "Close") << "the panel's controls are read first";
    // Back lies clear of the Panel and is marked as a way back too, so there are two candidates
    // and the one on top has to win.
    EXPECT_EQ(s.back()->name, "Close") << "the topmost way back";
    EXPECT_EQ(engine::newsBetween(room, s).front(), "A panel.");
}

TEST_F(ScreenWordsTest, KeyboardFocusMovesRoundAndStaysOnItsControl) {
    engine::ScreenWords s = read();
    engine::FocusCursor focus;
    EXPECT_EQ(focus.current(s), nullptr);
    struct Step {
        int by;
        const char* then;
    };
    // The order is Lamp, Door, Back, Slot, and each step goes on from the last: the fourth wraps
    // back from Lamp to Slot, the fifth wraps on from Slot to Lamp. That leaves the focus on the
    // Lamp, which the Panel check below needs.
    for (const Step& step : {Step{1, "Lamp"}, Step{1, "Door"}, Step{-1, "Lamp"}, Step{-1, "Slot"}, Step{1, "Lamp"}}) {
        focus.move(s, step.by);
        EXPECT_EQ(focus.name(), step.then) << "after a move by " << step.by;
    }
    h.object("Panel").setActive(true);
    engine::ScreenWords panel = read();
    EXPECT_EQ(focus.current(panel), nullptr) << "the lamp went under the panel";
    engine::FocusCursor fresh;
    fresh.move(panel, -1);
    EXPECT_EQ(fresh.name(), "Slot") << "Shift-Tab from nothing: the last control";
}

TEST(ScreenWordsLoading, APictureWhoseWordsReadNoFieldOfTheSceneIsAnError) {
    struct Case {
        const char* variants;
        const char* named;  // what the error must name besides the picture
    };
    // In turn: a field Counter lacks, an object the scene lacks, a condition that reads no field,
    // a variant without "if", and a lone variant where the other cases give a list.
    const Case cases[] = {
        {R"([{"if": {"field": "Game.window", "is": 1}, "text": "x"}])", "window"},
        {R"([{"if": {"field": "Nobody.door", "is": 1}, "text": "x"}])", "Nobody"},
        {R"([{"if": {"slot": 1, "shows": 3}, "text": "x"}])", "slot"},
        {R"([{"text": "x"}])", "words_when"},
        {R"({"if": {"all": []}, "text": "x"})", "words_when"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("scenes/S.json", std::string(R"({"scene": "S", "pictures": {"worn": {"placeholder": "", "words": "w",
            "words_when": )") + c.variants + R"(}}, "objects": [{"name": "Game", "components": [{"type": "Counter"}]}]})");
        auto h = testing_support::makeHarness(registry(), dir.path().string());
        try {
            h.engine->loadScene("S");
            // Not FAIL, which would return from the test and leave the later cases unrun.
            ADD_FAILURE() << c.variants << ": loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("worn"), std::string::npos) << c.variants << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.variants << ": " << e.what();
        }
    }
}

TEST(ScreenWordsLoading, AStatusNamingNoObjectIsAnError) {
    TempDir dir;
    dir.write("scenes/S.json", R"({"scene": "S", "objects": [{"name": "A", "label": "a", "status": ["Nobody"]}]})");
    auto h = testing_support::makeHarness(registry(), dir.path().string());
    try {
        h.engine->loadScene("S");
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        // Searched for with its quotes, since a bare A could turn up elsewhere in the message.
        EXPECT_NE(std::string(e.what()).find("\"A\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Nobody"), std::string::npos) << e.what();
    }
}

}  // namespace
