// Moving about the house: the back button through the back graph and its special views, the door
// passages, the hotspot table's conditions, pairs, sounds and area closures, the peek under the
// shelf, and the start-up check of the tables' view names. Tests (tests/views).
#include <gtest/gtest.h>

#include <algorithm>

#include "state/move_manager.h"
#include "game/register.h"
#include "state/item_manager.h"
#include "state/button_pass_manager.h"
#include "support/test_support.h"
#include "views/navigation.h"
#include "views/view_atlas.h"

namespace {

using game::ItemManager;
using game::MoveManager;
using Strings = std::vector<std::string>;

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine->loadScene("GameScene");
        h.sound->take();
    }
    MoveManager& moves() { return h.component<MoveManager>("MoveManager"); }
    ItemManager& items() { return h.component<ItemManager>("ItemManager"); }
    void call(const std::string& handler) {
        const engine::MethodInfo* m = moves().classInfo().handler(handler);
        ASSERT_NE(m, nullptr) << handler;
        h.engine->call(moves(), *m);
    }
    // Shows `view` as the game would, then presses back.
    std::string backFrom(const std::string& view) {
        moves().wallNo = view;
        moves().Display();
        call("PushButtonBack");
        return moves().wallNo;
    }
    // Sets the game's facts by the field names the scene and console use.
    void set(const std::map<std::string, int>& fields) {
        for (const auto& [name, value] : fields) {
            auto* c = name.rfind("MoveManager.", 0) == 0 ? static_cast<engine::Component*>(&moves()) : &items();
            std::string field = name.substr(name.find('.') + 1);
            const engine::FieldInfo* f = c->classInfo().field(field);
            ASSERT_NE(f, nullptr) << name;
            f->of<int>(*c) = value;
        }
    }
    engine::Vec3 panel() { return moves().move->localPosition(); }

    testing_support::Harness h = testing_support::gameHarness();
};

TEST_F(NavigationTest, BackLeadsEveryViewOfTheGraphToItsParent) {
    // The house's parents as the back button must find them, before the ladder is mended.
    for (const auto& group : game::backGraph())
        for (const auto& child : group.children) {
            if (child.only && !holds(child.only->condition(), moves(), items())) continue;
            EXPECT_EQ(backFrom(std::string(child.view)), group.parent) << child.view;
            EXPECT_EQ(panel(), game::panelPositionFor(game::findView(group.parent)->row, game::findView(group.parent)->column))
                << child.view;
        }
}

TEST_F(NavigationTest, BackOnTheSpecialViews) {
    struct Case {
        std::map<std::string, int> facts;
        std::string from, to;
        bool lightsRun = false;  // the lamp's lights start again (their first step schedules the next)
    };
    const Case cases[] = {
        {{}, "MAE", "USIRO"},
        {{}, "USIRO", "MAE"},
        {{}, "HASIGO3", "HASIGO"},
        {{{"ItemManager.tama18_In", 1}}, "HASIGO3", "HIDARI"},
        {{}, "LIGHT3", "LIGHT"},
        {{{"ItemManager.tama8_In", 1}}, "LIGHT3", "LIGHT", true},
        {{{"ItemManager.tama8_In", 1}}, "LIGHT2", "LIGHT"},
        {{}, "TUKUE", "OKU"},
    };
    for (const Case& c : cases) {
        set({{"ItemManager.tama18_In", 0}, {"ItemManager.tama8_In", 0}});
        set(c.facts);
        const std::size_t pending = h.engine->pendingCalls();
        EXPECT_EQ(backFrom(c.from), c.to) << c.from;
        EXPECT_EQ(h.engine->pendingCalls() - pending, c.lightsRun ? 1u : 0u) << c.from;
    }
}

TEST_F(NavigationTest, BackClearsHalfDonePuzzleInputOnEveryViewEvenWithoutAParent) {
    auto& buttons = h.component<game::ButtonPassManager>("ButtonPassManager");
    for (const char* view : {"CFPASS", "MAE", "1_2", "HURO", "NOWHERE"}) {
        buttons.buttonNo = 3;
        moves().Make_In = 4;
        backFrom(view);
        EXPECT_EQ(buttons.buttonNo, 0) << view;
        EXPECT_EQ(moves().Make_In, 0) << view;
    }
}

TEST_F(NavigationTest, BackOnTheBonusStageAndLeftAndRightChangeNothingOnScreen) {
    const engine::Vec3 before = panel();  // "MAE"
    for (const char* view : {"1_2", "1_3"}) {
        EXPECT_EQ(backFrom(view), view);
        EXPECT_EQ(panel(), before);
    }
    moves().wallNo = "SOFA1";
    moves().Display();
    const engine::Vec3 sofa = panel();
    for (const char* handler : {"PushButtonLeft", "PushButtonRight"}) {
        call(handler);
        EXPECT_EQ(moves().wallNo, "SOFA1");
        EXPECT_EQ(panel(), sofa);
    }
}

TEST_F(NavigationTest, BackOnADoorViewPlaysItsDoorAndLeavesTheViewToTheFade) {
    const std::pair<const char*, const char*> doors[] = {{"GORAKU", "MoveManager.door_Oto"},
                                                         {"HURO", "MoveManager.door_Oto"},
                                                         {"SAUNA", "MoveManager.door_Oto"},
                                                         {"BIRIPASSOPEN", "MoveManager.Kisimi_Oto"},
                                                         {"HASIGOUE", "MoveManager.Kisimi_Oto"}};
    for (const auto& [view, sound] : doors) {
        EXPECT_EQ(backFrom(view), view) << "the view changes at the fade's darkest step";
        EXPECT_EQ(h.sound->take(), Strings{sound}) << view;
    }
}

TEST_F(NavigationTest, TheDarkestStepOfADoorPassageCrossesToTheOtherSide) {
    const std::pair<const char*, const char*> passages[] = {
        {"SDOOR", "SAUNA"}, {"SAUNA", "SDOOR"},  {"HIDARI", "HURO"},       {"HURO", "HIDARI"},  {"GORAKU", "MIGI2"},
        {"MIGI2", "GORAKU"}, {"HASIGOUE", "HIDARI"}, {"BIRIPASSOPEN", "HIDARI"}, {"OKU", "OKU"}, {"1_2", "1_2"},
    };
    for (const auto& [from, to] : passages) {
        moves().wallNo = from;
        game::passDoor(moves());
        EXPECT_EQ(moves().wallNo, to) << from;
        if (auto cell = game::findView(to)) {
            EXPECT_EQ(panel(), game::panelPositionFor(cell->row, cell->column)) << from;
        }
    }
}

TEST_F(NavigationTest, TheClimbIsArmedUntilTheNextPassageFromTheLeftWall) {
    call("AAABack2");
    EXPECT_EQ(moves().Back2_In, 1);
    EXPECT_EQ(moves().wallNo, "MAE") << "arming changes nothing else";
    // It stays armed through other passages and views.
    moves().wallNo = "SDOOR";
    game::passDoor(moves());
    EXPECT_EQ(moves().Back2_In, 1);
    moves().wallNo = "HIDARI";
    game::passDoor(moves());
    EXPECT_EQ(moves().wallNo, "HASIGOUE");
    EXPECT_EQ(moves().Back2_In, 0);
    moves().wallNo = "HIDARI";
    game::passDoor(moves());
    EXPECT_EQ(moves().wallNo, "HURO");
}

// --- hotspots ---

struct HotspotCase {
    const char* handler;
    std::map<std::string, int> facts;
    const char* view;  // the view after the tap; "MAE" where nothing happens (the game starts there)
    Strings sounds;
};

TEST_F(NavigationTest, HotspotsPickTheirViewByTheirFlagsAndPlayTheirSound) {
    const HotspotCase cases[] = {
        {"AAMigi", {}, "MIGI", {}},
        {"AACfpass", {}, "CFPASS", {}},
        {"AACfpass", {{"MoveManager.t1open", 1}}, "CFPASSOPEN", {}},
        {"AACfpass", {{"MoveManager.t1open", 1}, {"MoveManager.t7open", 1}}, "MAE", {}},
        {"AAASita", {}, "SITA", {}},
        {"AAASita", {{"ItemManager.tama3_In", 1}}, "SITAOPEN", {"MoveManager.Husuma_Oto"}},
        {"AAARoku3", {}, "ROKU3", {"MoveManager.Husuma_Oto"}},
        {"AAAWinepass", {{"MoveManager.t3open", 1}}, "UEOPEN", {"MoveManager.Husuma_Oto"}},
        {"AAAASdooropen", {}, "MAE", {}},
        {"AAAASdooropen", {{"ItemManager.key_In", 1}}, "SDOOROPEN", {"MoveManager.Ki_Oto"}},
        {"AAAAPlana", {}, "PLANA", {}},
        {"AAAAPlana", {{"ItemManager.haveItem11", 1}}, "MAE", {}},
        {"AAAAAGe2", {}, "GE2", {"MoveManager.Ki_Oto"}},
        {"AAAAAGe2", {{"ItemManager.haveItem25", 1}}, "MAE", {}},
        {"AAAALight2", {{"ItemManager.tama8_In", 1}}, "MAE", {}},
        {"AAAALight3", {}, "LIGHT3", {"MoveManager.push1"}},
        {"AAAAALastpass", {{"MoveManager.t20open", 1}}, "MAE", {}},
        {"AAAAABookopen", {}, "MAE", {}},
        {"AAAAABookopen", {{"ItemManager.haveItem30", 1}}, "BOOKOPEN", {"MoveManager.Kami_Oto"}},
        {"AAAAAKibakoopen2", {}, "KIBAKOOPEN2", {"MoveManager.Zabuton_Oto"}},
        // The ladder needs the rung found and held in slot 5.
        {"AAAAAHasigo3", {{"ItemManager.haveItem25", 1}, {"ItemManager.item_Flame_Set", 4}}, "MAE", {}},
        {"AAAAAHasigo3", {{"ItemManager.item_Flame_Set", 5}}, "MAE", {}},
        {"AAAAAHasigo3", {{"ItemManager.haveItem25", 1}, {"ItemManager.item_Flame_Set", 5}}, "HASIGO3", {}},
        // Doors: a closed one does nothing at all; an open one plays and leaves the view to the fade.
        {"AAAAAGoraku", {}, "MAE", {}},
        {"AAAAAGoraku", {{"ItemManager.key2_In", 1}}, "MAE", {"MoveManager.door_Oto"}},
        {"AAACoinpass", {}, "COINPASS", {}},
        {"AAACoinpass", {{"MoveManager.t7open", 1}}, "MAE", {"MoveManager.door_Oto"}},
        {"AAAASdoorpass", {}, "SDOORPASS", {}},
        {"AAAASdoorpass", {{"MoveManager.t9open", 1}}, "MAE", {"MoveManager.door_Oto"}},
        {"AAAAAHasigoue", {}, "MAE", {"MoveManager.Kisimi_Oto"}},
    };
    for (const HotspotCase& c : cases) {
        SetUp();
        set(c.facts);
        const engine::Vec3 before = panel();
        call(c.handler);
        EXPECT_EQ(moves().wallNo, c.view) << c.handler;
        EXPECT_EQ(h.sound->take(), c.sounds) << c.handler;
        if (std::string(c.view) == "MAE") {
            EXPECT_EQ(panel(), before) << c.handler;
        }
    }
}

TEST_F(NavigationTest, TheBonusStageHotspotsNameViewsWithoutACell) {
    const engine::Vec3 before = panel();
    for (const char* handler : {"AAAT", "AAAT2"}) call(handler);
    EXPECT_EQ(moves().wallNo, "1_3");
    EXPECT_EQ(panel(), before);
}

TEST_F(NavigationTest, TheTwoAreasCloseForGood) {
    // The first area once lock 7 opens the bath door; the second once the games-room key is used.
    const std::pair<std::map<std::string, int>, Strings> areas[] = {
        {{{"MoveManager.t7open", 1}},
         {"AAOku", "AASofa2", "AAARoku1", "AAARoku2", "AAARoku3", "AAARoku4", "AAARoku5", "AAARoku6", "AACfpass", "AAAPlant",
          "AAASita", "AAAWinepass", "AAAKusipass", "AAABookpass"}},
        {{{"ItemManager.key2_In", 1}},
         {"AAASandan", "AAAASw", "AAAAHtana", "AAAAStaoru", "AAAASe", "AAAAStaorupass", "AAAAMakipass", "AAAALight",
          "AAAALightpass", "AAAAYazipass", "AAAAOrbpass", "AAAAAYukae"}},
    };
    for (const auto& [flag, handlers] : areas) {
        for (const std::string& handler : handlers) {
            SetUp();
            call(handler);
            EXPECT_NE(moves().wallNo, "MAE") << handler << " works while its area is open";
            SetUp();
            set(flag);
            call(handler);
            EXPECT_EQ(moves().wallNo, "MAE") << handler;
            EXPECT_TRUE(h.sound->take().empty()) << handler;
        }
    }
    // The doors of the two areas open at the same moments.
    set({{"MoveManager.t7open", 1}, {"ItemManager.key2_In", 1}});
    call("AAACoinpass");
    call("AAAAAGoraku");
    EXPECT_EQ(h.sound->take(), (Strings{"MoveManager.door_Oto", "MoveManager.door_Oto"}));
}

TEST_F(NavigationTest, ThePeekUnderTheShelfHidesAFifthOfASecondAfterEachTap) {
    engine::Object& peek = *moves().Sitatana_Go;
    moves().wallNo = "SITA";
    call("AAASitaopen");
    EXPECT_TRUE(peek.activeSelf());
    h.frames(6);  // 0.1 s
    call("AAASitaopen");
    EXPECT_TRUE(peek.activeSelf());
    h.frames(6);  // 0.2 s after the first tap
    EXPECT_FALSE(peek.activeSelf()) << "the first tap's step hides it";
    h.frames(7);
    EXPECT_FALSE(peek.activeSelf());
    EXPECT_EQ(moves().wallNo, "SITA");
    EXPECT_EQ(h.sound->take(), (Strings{"MoveManager.Ki_Oto", "MoveManager.Ki_Oto"}));
}

TEST(NavigationTables, AViewTheAtlasLacksIsNamedWithItsTable) {
    const game::Hotspot hotspots[] = {{"AAKusi1", "KUSI1"}, {"AAKusi9", "KUSI9"}, {"AAAT", "1_2"}};
    const std::vector<game::BackGroup> graph = {{"MAE", {"USIRO", "USlRO"}}};
    const game::DoorPassage doors[] = {{"SDOOR", "SAUNNA"}};
    EXPECT_EQ(game::viewsMissingFromAtlas(hotspots, graph, doors),
              (Strings{"hotspot AAKusi9: KUSI9", "back graph: USlRO", "door passage: SAUNNA"}));
    EXPECT_TRUE(game::viewsMissingFromAtlas(game::hotspots(), game::backGraph(), game::doorPassages()).empty());
    EXPECT_EQ(game::hotspots().size() + 1, 116u) << "with AAASitaopen, every hotspot of the house";
}

}  // namespace

// Every control on screen, tapped through the hit test in a fresh game at each of a few views,
// leaves the game on the view it was on or on one of the views listed as one tap away (front
// ends prepare those views' pictures ahead, so a view missing from the list costs a frame).
TEST(ViewsOneTapAway, EveryTapOnScreenLeadsToAListedView) {
    auto shownControls = [](const engine::Scene& scene) {
        Strings out;
        const engine::Vec2 c = scene.canvas();
        const engine::Rect screen{-c.x / 2, -c.y / 2, c.x / 2, c.y / 2};
        scene.forEachPlaced([&](const engine::Object& o, const engine::Scene::Placement& at) {
            const engine::Button* b = o.button();
            if (b && b->pressable && !b->calls.empty() && !at.world().intersect(at.clip).intersect(screen).empty())
                out.push_back(o.name());
        });
        return out;
    };
    // A fresh game scene showing `view`, for each tap to start from.
    auto showing = [](const char* view) {
        testing_support::Harness h = testing_support::gameHarness();
        h.engine->loadScene("GameScene");
        auto& move = h.component<MoveManager>("MoveManager");
        move.wallNo = view;
        move.Display();
        h.frames(1);
        return h;
    };
    for (const char* view : {"MAE", "USIRO", "SANDAN"}) {
        const Strings controls = shownControls(showing(view).scene());
        ASSERT_FALSE(controls.empty()) << view;
        for (const std::string& control : controls) {
            testing_support::Harness h = showing(view);
            auto& move = h.component<MoveManager>("MoveManager");
            std::vector<std::string_view> listed = game::viewsOneTapAway(move);
            EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string_view(view)), 0) << view;
            Strings names(listed.begin(), listed.end());
            h.tap(control);
            h.frames(120);  // doors fade through their darkest step
            if (move.wallNo != view) {
                EXPECT_NE(std::find(names.begin(), names.end(), move.wallNo), names.end())
                    << "from " << view << ", " << control << " led to " << move.wallNo;
            }
        }
    }
}

// The doors start the view-change fade through a step handle: a MoveManager whose class table
// lacked that step (the fade renamed) is named by the start-up check instead of leaving the doors
// playing their sound and never moving.
TEST(DoorFadeCheck, AMoveManagerWithoutTheDoorFadeIsRefusedAtStartUp) {
    engine::ComponentRegistry withoutFades;
    withoutFades.add<MoveManager>("MoveManager", [](engine::Describe<MoveManager>& d) { game::describeNavigation(d); });
    auto unknown = engine::StepName::unknownIn(withoutFades);
    EXPECT_NE(std::find(unknown.begin(), unknown.end(), "MoveManager.AAAFADE_0"), unknown.end());
    EXPECT_TRUE(engine::StepName::unknownIn(game::gameRegistry()).empty()) << "the game has every step it names";
}
