// The item strip and the room's item objects: slot pictures through their chains and changed
// forms, the bonus stage's slots, spent marks for each slot row, the selection frame, pick-ups
// and flag objects. Tests (tests/inventory).
#include <gtest/gtest.h>

#include "state/move_manager.h"
#include "state/item_manager.h"
#include "inventory/strip.h"
#include "support/test_support.h"

namespace {

using game::ItemManager;
using game::MoveManager;
using Facts = std::map<std::string, int>;
using Strings = std::vector<std::string>;

// Fixture for checks on the strip and the room's objects. Each test first calls start, or
// frameWith, which loads a scene over saved values; items(), moves() and the helpers built on them
// reach into that scene. Facts are then written straight into the managers' fields, and a frame is
// run before the pictures, marks and objects are read back. The selection handlers are checked
// without a frame in between, since they act at once.
class StripTest : public ::testing::Test {
protected:
    // Replaces the whole harness, so rows of a table can each begin with no trace of the row
    // before. The saved values are stored before the scene loads, so that they are there when its
    // components start. Sounds from loading are dropped. No frame is run, so a caller that reads
    // the strip must run one first.
    void start(const Facts& saved = {}) {
        h = testing_support::gameHarness();
        for (const auto& [key, value] : saved) h.store->set(key, value);
        h.engine->loadScene("GameScene");
        h.sound->take();
    }
    MoveManager& moves() { return h.component<MoveManager>("MoveManager"); }
    ItemManager& items() { return h.component<ItemManager>("ItemManager"); }
    // Sets facts by field name: "t7open" on MoveManager, anything else on ItemManager,
    // "Coin_In[2]" for one cell of a list.
    void set(const Facts& facts) {
        for (const auto& [name, value] : facts) {
            // Both conditions are needed: "tama_In" also begins with t but belongs to ItemManager,
            // while "t7open" goes to MoveManager.
            engine::Component* c = name.find("open") != std::string::npos && name[0] == 't'
                                       ? static_cast<engine::Component*>(&moves())
                                       : &items();
            auto bracket = name.find('[');
            // Without a bracket the position is npos, and substr then returns the whole name.
            const engine::FieldInfo* f = c->classInfo().field(name.substr(0, bracket));
            // A failed assertion leaves only this helper; the test goes on with the remaining
            // facts unset.
            ASSERT_NE(f, nullptr) << name;
            if (bracket == std::string::npos) {
                f->of<int>(*c) = value;
            } else {
                // stoul stops at the closing bracket, so "Coin_In[2]" gives 2.
                std::size_t i = std::stoul(name.substr(bracket + 1));
                // A fixed array arrives as a span and a list as a vector. Only the vector's index
                // is checked, by at(), so an index into a fixed array must be within its size.
                engine::visitField(*f, *c, engine::Overloaded{
                    [&](std::span<int>& cells) { cells[i] = value; },
                    [&](std::vector<int>& cells) { cells.at(i) = value; },
                    [&](auto&) { FAIL() << name << " is no array of ints"; },
                });
            }
        }
    }
    void call(const std::string& handler) {
        const engine::MethodInfo* m = items().classInfo().handler(handler);
        ASSERT_NE(m, nullptr) << handler;
        h.engine->call(items(), *m);
    }
    // Returns the position of the displayed picture in the slot's own list, not an item number:
    // slot 1 showing item 11 gives 2. A picture that is not in the list gives the list's size,
    // which no table row expects, and one listed twice gives its first position.
    int slotPicture(int k) {
        const engine::Image* image = items().Item_Icon[std::size_t(k)]->image();
        const auto& list = items().item[std::size_t(k)].entries;
        return int(std::find(list.begin(), list.end(), image->picture) - list.begin());
    }
    // A game started over `saved`, with `facts` set, one frame later.
    void frameWith(const Facts& facts, const Facts& saved = {}) {
        // Has to come before set, because it discards the scene that set writes into.
        start(saved);
        set(facts);
        h.frames(1);
    }
    // The marks are stored from index 0, so slot 1 is cell 0, whereas Item_Icon is indexed by the
    // slot number itself.
    bool mark(int k) { return items().Item_Kesi[std::size_t(k - 1)]->activeSelf(); }
    engine::Vec3 frame() { return items().Item_Flame->localPosition(); }

    testing_support::Harness h = testing_support::gameHarness();
};

TEST_F(StripTest, ANewGameShowsAnEmptyStripEveryPickUpAndNoFlagObject) {
    start();
    h.frames(1);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(slotPicture(k), 0) << k;
        EXPECT_FALSE(mark(k)) << k;
    }
    // The place where the frame is parked while no slot is selected.
    EXPECT_EQ(frame(), (engine::Vec3{300, -252, 0}));
    // Some numbers have no object in the room; their cells are null and are skipped.
    for (int n = 1; n <= 45; ++n)
        if (engine::Object* o = items().Item_Ari[std::size_t(n)]) {
            EXPECT_TRUE(o->activeSelf()) << n;
        }
    for (engine::Object* o : items().flagObject)
        if (o) {
            EXPECT_FALSE(o->activeSelf()) << o->name();
        }
    // These three lists are read without a null test, so each of their cells must be filled.
    for (auto* list : {&items().Panel1_Go, &items().Panel1Hiki_Go, &items().Nezi_Go})
        for (engine::Object* o : *list) EXPECT_FALSE(o->activeSelf()) << o->name();
}

TEST_F(StripTest, SlotPicturesFollowTheirChainsAndChangedForms) {
    struct Case {
        int slot;
        Facts facts;
        int picture;
    };
    // Positions 1 to 3 stand for items k, k+10 and k+20, and 4 for the changed form. In slot 1,
    // items 1 and 11 with tama6_In give 4; without item 11 the flag has no effect and the picture
    // stays 1; adding item 21 gives 3. A flag counts only when it is exactly 1, as the row with
    // tama9_In at 2 shows.
    const Case cases[] = {
        {1, {{"haveItem1", 1}}, 1},
        {1, {{"haveItem1", 1}, {"haveItem11", 1}}, 2},
        {1, {{"haveItem11", 1}}, 2},
        {1, {{"haveItem1", 1}, {"haveItem11", 1}, {"tama6_In", 1}}, 4},
        {1, {{"haveItem1", 1}, {"tama6_In", 1}}, 1},
        {1, {{"haveItem1", 1}, {"haveItem11", 1}, {"haveItem21", 1}, {"tama6_In", 1}}, 3},
        {1, {{"haveItem21", 1}}, 3},
        {2, {{"haveItem12", 1}, {"tama6_In", 1}}, 2},
        {3, {{"haveItem3", 1}, {"tama16_In", 1}}, 4},
        {3, {{"haveItem3", 1}, {"haveItem13", 1}, {"tama16_In", 1}}, 2},
        {4, {{"haveItem14", 1}, {"tama7_In", 1}}, 4},
        {9, {{"haveItem19", 1}, {"tama9_In", 1}}, 4},
        {9, {{"haveItem19", 1}, {"tama9_In", 2}}, 2},
        {10, {{"haveItem30", 1}}, 3},
        {6, {{"haveItem36", 1}}, 0},  // a bonus item shows nowhere in the main game
    };
    for (const Case& c : cases) {
        frameWith(c.facts);
        // The subtraction gives the row's index for the failure message; it works only because c
        // is a reference into the array, not a copy.
        EXPECT_EQ(slotPicture(c.slot), c.picture) << "slot " << c.slot << " case " << &c - cases;
    }
}

TEST_F(StripTest, TheBonusStageShowsItsOwnItemsAndNoMarks) {
    struct Case {
        int slot;
        Facts facts;
        // The picture put up before the frame tells a slot left alone from one that was emptied:
        // with 3 before, slot 1 holding only item 41 stays at 3, while slot 3 holding only item 43
        // goes to 0.
        int before, picture;
    };
    const Case cases[] = {
        {1, {{"haveItem31", 1}}, 0, 5},
        {1, {{"haveItem31", 1}, {"haveItem41", 1}}, 0, 6},
        {1, {{"haveItem41", 1}}, 3, 3},  // slots 1 and 2 keep their picture
        {2, {{"haveItem42", 1}}, 0, 0},
        {3, {{"haveItem43", 1}}, 3, 0},  // slots 3 to 5 empty whatever item k+40 is
        {6, {{"haveItem36", 1}}, 0, 5},
        {6, {{"haveItem6", 1}, {"haveItem26", 1}}, 3, 0},
    };
    for (const Case& c : cases) {
        // The saved flag and item 9 would mark slots 1 and 2 in the main game, so the check for no
        // marks is a real one here.
        start({{"KEY_OMK", 1}, {"KEY_TAMA", 1}, {"KEY_HAVEITEM9", 1}});
        // Done after start, which builds new icons, and before the frame whose effect is measured.
        items().Item_Icon[std::size_t(c.slot)]->image()->show(items().item[std::size_t(c.slot)], c.before);
        set(c.facts);
        h.frames(1);
        EXPECT_EQ(slotPicture(c.slot), c.picture) << "slot " << c.slot << " case " << &c - cases;
        for (int k = 1; k <= 10; ++k) EXPECT_FALSE(mark(k)) << "the marks of slot 1 and 2's conditions hold";
    }
}

TEST_F(StripTest, EachSlotRowMarksItsSpentItems) {
    struct Case {
        int slot;
        Facts facts;
        bool shown;
    };
    // The highest item found in a slot decides which condition counts. Slot 1 is marked by
    // tama_In, loses the mark when item 11 is found, regains it through key_In, and with item 21
    // ignores key_In again. For the coins, the value and not the cell picks the slot: 1 to 4 mark
    // slots 7 to 10, so a 2 in cell 3 leaves slot 7 unmarked. Item 19 serves two uses and is
    // marked only once both tama10_In and tama19_In are set.
    const Case cases[] = {
        {1, {{"tama_In", 1}}, true},
        {1, {{"tama_In", 1}, {"haveItem11", 1}}, false},
        {1, {{"haveItem11", 1}, {"key_In", 1}}, true},
        {1, {{"haveItem21", 1}, {"key_In", 1}}, false},
        {1, {{"haveItem21", 1}, {"Set_In[4]", 2}}, true},
        {1, {{"haveItem21", 1}, {"t14open", 1}}, true},
        {2, {{"haveItem9", 1}}, true},
        {2, {{"haveItem12", 1}, {"tama6_In", 1}}, true},
        {2, {{"haveItem22", 1}, {"Set_In[0]", 3}}, true},
        {3, {{"tama17_In", 1}}, true},
        {3, {{"haveItem13", 1}, {"Panel1_In[0]", 1}}, true},
        {3, {{"haveItem13", 1}, {"haveItem23", 1}, {"Panel1_In[0]", 1}, {"tama17_In", 1}}, false},  // never for item 23
        {4, {{"tama12_In", 1}}, true},
        {4, {{"haveItem14", 1}, {"nezi_In", 1}}, false},
        {4, {{"haveItem14", 1}, {"nezi_In", 1}, {"haveItem18", 1}}, true},
        {4, {{"haveItem24", 1}, {"key2_In", 1}}, true},
        {5, {{"haveItem18", 1}}, true},
        {5, {{"haveItem15", 1}, {"haveItem18", 1}}, true},  // items 5 and 15 share one test
        {5, {{"haveItem25", 1}, {"haveItem18", 1}}, false},
        {5, {{"haveItem25", 1}, {"tama18_In", 1}}, true},
        {6, {{"tama18_In", 1}}, true},
        {6, {{"haveItem16", 1}, {"Panel1_In[1]", 1}}, true},
        {6, {{"haveItem26", 1}, {"Panel1_In[1]", 1}}, false},
        {7, {{"Coin_In[3]", 1}}, true},
        {7, {{"t7open", 1}}, true},
        {7, {{"Coin_In[3]", 2}}, false},
        {7, {{"haveItem17", 1}, {"tama7_In", 1}}, true},
        {7, {{"haveItem27", 1}, {"tama14_In", 1}}, true},
        {8, {{"Coin_In[0]", 2}}, true},
        {8, {{"haveItem18", 1}, {"tama8_In", 1}}, true},
        {8, {{"haveItem28", 1}, {"tama15_In", 1}}, true},
        {9, {{"Coin_In[1]", 3}}, true},
        {9, {{"haveItem19", 1}, {"tama10_In", 1}}, false},
        {9, {{"haveItem19", 1}, {"tama10_In", 1}, {"tama19_In", 1}}, true},
        {9, {{"haveItem29", 1}, {"tama16_In", 1}, {"tama13_In", 1}}, true},
        {10, {{"Coin_In[2]", 4}}, true},
        {10, {{"haveItem20", 1}, {"Set_In[5]", 1}}, true},
        {10, {{"haveItem20", 1}, {"t14open", 1}}, true},
        {10, {{"haveItem30", 1}, {"t20open", 1}}, true},
        {10, {{"haveItem30", 1}, {"t14open", 1}}, false},
    };
    for (const Case& c : cases) {
        frameWith(c.facts);
        EXPECT_EQ(mark(c.slot), c.shown) << "slot " << c.slot << " case " << &c - cases;
    }
}

TEST_F(StripTest, LockSevenAloneKeepsTheCoinMarksAfterARestart) {
    start({{"KEY_T7OPEN", 1}});
    h.frames(1);
    for (int k : {7, 8, 9, 10}) EXPECT_TRUE(mark(k)) << k;
    // With every coin cell at 0, the four marks can only come from the open lock.
    EXPECT_EQ(items().Coin_In, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(StripTest, SelectionKeepsItsSlotOnAnEmptySlotAndMovesTheFrame) {
    // Slot 2 is left without an item so that the tap on it below is refused.
    start({{"KEY_HAVEITEM4", 1}, {"KEY_HAVEITEM6", 1}});
    h.frames(1);
    call("PushItem4sentaku");
    EXPECT_EQ(items().item_Flame_Set, 4);
    // No frame runs between the tap and this check, so the handler itself must have moved the
    // frame.
    EXPECT_EQ(frame(), (engine::Vec3{72, -264, 0}));
    call("PushItem2sentaku");  // empty
    EXPECT_EQ(items().item_Flame_Set, 4);
    EXPECT_EQ(frame(), (engine::Vec3{72, -264, 0}));
    call("PushItem4sentaku");  // no deselect
    EXPECT_EQ(items().item_Flame_Set, 4);
    call("PushItem6sentaku");
    EXPECT_EQ(frame(), (engine::Vec3{-143, -339, 0}));
    // A view change keeps it; All empties every slot but leaves the selection where it was.
    call("All");
    h.frames(1);
    EXPECT_EQ(slotPicture(6), 0);
    // An empty slot refuses a new selection but does not drop one already made.
    EXPECT_EQ(items().item_Flame_Set, 6);
    EXPECT_EQ(frame(), (engine::Vec3{-143, -339, 0}));
}

TEST_F(StripTest, TheFramePositionsAndOnlyTheOperationsPlaceItInTheBonusStage) {
    // Item 33 fills slot 3 in the bonus stage, so its tap is accepted further down.
    start({{"KEY_OMK", 1}, {"KEY_HAVEITEM33", 1}});
    h.frames(1);
    // A position that belongs to no slot, so that any placing of the frame would show. The
    // selection is then written directly, bypassing the handler that would move the frame.
    items().Item_Flame->setLocalPosition({1, 2, 0});
    items().item_Flame_Set = 9;
    h.frames(1);
    EXPECT_EQ(frame(), (engine::Vec3{1, 2, 0})) << "the bonus stage's frame update leaves the frame be";
    call("PushItem3sentaku");
    EXPECT_EQ(frame(), (engine::Vec3{0, -264, 0}));
    items().item_Flame_Set = 11;
    call("Flame_Display");
    EXPECT_EQ(frame(), (engine::Vec3{0, -264, 0})) << "a value outside 0..10 leaves it where it is";
}

TEST_F(StripTest, APickUpFindsItsItemOnceWithItsSound) {
    start();
    moves().wallNo = "WINEUE";  // the top of the wine rack
    // The view must be displayed before the tap, or the touch would not reach the item.
    moves().Display();
    h.frames(1);
    EXPECT_TRUE(h.tap("Item2_Ari"));
    EXPECT_EQ(items().haveItem[2], 1);
    EXPECT_EQ(h.sound->take(), Strings{"ItemManager.ItemGet"});
    call("Push_Item2Get");  // still shown until the next frame
    // The second call finds the item already held and stays silent, although its object can still
    // be seen.
    EXPECT_TRUE(h.sound->take().empty());
    h.frames(1);
    EXPECT_FALSE(items().Item_Ari[2]->activeSelf());
    EXPECT_EQ(slotPicture(2), 1);
    // Items 3, 7, 19 and 21 lie in two places; both go at once.
    call("Push_Item3Get");
    h.frames(1);
    EXPECT_FALSE(items().Item_Ari[3]->activeSelf());
    EXPECT_FALSE(items().Item_Ari2[3]->activeSelf());
    EXPECT_EQ(items().item_Flame_Set, 0) << "no pick-up selects";
}

TEST_F(StripTest, TheRungIsTakenOnlyWithSlotSixSelectedAndTheBladeGivesTheWayBack) {
    start({{"KEY_HAVEITEM6", 1}, {"KEY_HAVEITEM4", 1}});
    h.frames(1);
    // Refused twice: first with nothing selected, then with slot 4 selected although that slot
    // holds an item.
    call("Push_Item25Get");
    call("PushItem4sentaku");
    call("Push_Item25Get");
    EXPECT_EQ(items().haveItem[25], 0);
    EXPECT_TRUE(h.sound->take().empty());
    // A stand-in close-up on objects of the scene: the panel, its close button and its picture.
    items().Item_Panel = &h.object("PMove_Go");
    items().About_Item_Modori = &h.object("No_Back");
    items().About_Item = &h.object("Kouryaku_Go");
    // Sixty empty entries cover the picture numbers up to 59. Only entry 25 gets a real picture,
    // borrowed from slot 5's list, so showing any other entry would not match.
    items().about_Item.entries.assign(60, engine::kNoPicture);
    items().about_Item.entries[25] = items().item[5].entries[3];
    call("PushItem6sentaku");
    call("Push_Item25Get");
    EXPECT_EQ(items().haveItem[25], 1);
    // Slot 6 stays selected, unlike a use on the room, which resets the selection to 0.
    EXPECT_EQ(items().item_Flame_Set, 6);
    EXPECT_EQ(h.sound->take(), Strings{"ItemManager.ItemGet"});
    EXPECT_EQ(items().Item_Panel->localPosition(), (engine::Vec3{0, 40, 0})) << "the close-up opens again";
    EXPECT_TRUE(items().About_Item_Modori->activeSelf());
    EXPECT_TRUE(items().About_Item->image()->shows(items().about_Item, 25)) << "on the rung";

    moves().LeftRightBack->setActive(false);  // as the drain hides it
    call("Push_Item11Get");
    // Checked without a frame, so the pick-up handler itself must bring the way back into view.
    EXPECT_TRUE(moves().LeftRightBack->activeSelf());
}

TEST_F(StripTest, FlagObjectsFollowTheirFlagsAndOnlyAOneShowsThem) {
    struct Case {
        Facts facts;
        const char* object;
        bool shown;
    };
    // Looks the object up afresh each time, since every row loads a new scene and older pointers
    // would no longer hold. A missing name gives null, which the assertion in the loop reports.
    auto object = [&](const std::string& name) { return h.engine->scene()->find(name); };
    // Two objects need a pair of flags: Tama15Hiki_Go2 waits for tama14_In as well as tama15_In,
    // and Panel1_Go[2] for both Panel1_In cells. Brackets in the object column are part of the
    // scene object's name, while in the facts they pick a cell.
    const Case cases[] = {
        {{{"tama4_In", 1}}, "Tama4Hiki_Go2", true},
        {{{"tama4_In", 2}}, "Tama4Hiki_Go2", false},
        {{{"tama15_In", 1}}, "Tama15Hiki_Go", true},
        {{{"tama15_In", 1}}, "Tama15Hiki_Go2", false},
        {{{"tama15_In", 1}, {"tama14_In", 1}}, "Tama15Hiki_Go2", true},
        {{{"Panel1_In[0]", 1}}, "Panel1_Go[0]", true},
        {{{"Panel1_In[0]", 1}}, "Panel1_Go[2]", false},
        {{{"Panel1_In[0]", 1}, {"Panel1_In[1]", 1}}, "Panel1_Go[2]", true},
        {{{"Panel1_In[1]", 1}}, "Panel1Hiki_Go[1]", true},
        {{{"nezi_In", 1}}, "Nezi_Go[0]", true},
        {{{"nezi_In", 1}}, "Nezi_Go[1]", true},
        {{{"tama18_In", 1}}, "Tama18Hiki_Go2", true},
    };
    for (const Case& c : cases) {
        frameWith(c.facts);
        ASSERT_NE(object(c.object), nullptr) << c.object;
        EXPECT_EQ(object(c.object)->activeSelf(), c.shown) << c.object << " case " << &c - cases;
    }
}

}  // namespace
