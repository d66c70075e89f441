// The close-up: the picture it opens on, closing and its refusal, the tap rules (steps, the four
// combinations, the bottle's delayed coin) and what a tap leaves alone. Tests (tests/inventory).
#include "inventory_fixture.h"

namespace {

using inventory_test::InventoryTest;
using CloseUpTest = InventoryTest;
using Strings = std::vector<std::string>;

struct Opening {
    const char* what;
    std::vector<int> items;
    std::vector<int> tamas;  // use flags set to 1
    int omk;
    int slot;
    int picture;
};

TEST_F(CloseUpTest, OpensOnThePictureOfTheSelectedSlotsItemOrItsChangedForm) {
    const Opening cases[] = {
        {"the bottle", {2}, {}, 0, 2, 2},
        {"uncorked", {2}, {12}, 0, 2, 52},
        {"uncorked and poured", {2}, {12, 4}, 0, 2, 51},
        {"poured but never uncorked", {2}, {4}, 0, 2, 2},
        {"sharpened pencil", {3}, {16}, 0, 3, 48},
        {"the key made whole, shown in slot 1", {1, 11}, {6}, 0, 1, 59},
        {"item 1 under item 11 is not examined", {1, 11}, {}, 0, 1, 11},
        {"the screwdriver", {4, 14}, {7}, 0, 4, 58},
        {"the filled can", {9, 19}, {9}, 0, 9, 57},
        {"the last of a slot's chain", {5, 15, 25}, {}, 0, 5, 25},
        {"a flag of another item changes nothing", {5}, {6, 7, 9, 16}, 0, 5, 5},
        {"bonus, slot 1 with item 41", {31, 41}, {}, 1, 1, 41},
        {"bonus, slot 1 without item 41", {31}, {}, 1, 1, 31},
        {"bonus, slot 3 with only item 43", {43}, {}, 1, 3, 43},
        {"bonus, slot 7", {37}, {}, 1, 7, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        items().haveItem.fill(0);
        items().tama.fill(0);
        for (int n : c.items) items().haveItem[std::size_t(n)] = 1;
        for (int n : c.tamas) items().tama[std::size_t(n)] = 1;
        items().omk_In = c.omk;
        select(c.slot);
        call("Push_About_Item");
        EXPECT_TRUE(closeUpOpen());
        EXPECT_EQ(picture(), c.picture);
        EXPECT_EQ(items().item_Flame_Set, c.slot) << "opening keeps the selection";
        EXPECT_EQ(sounds(), Strings{});
    }
}

TEST_F(CloseUpTest, WithNothingSelectedItReopensOnTheLastPicture) {
    found({30});
    select(10);
    call("Push_About_Item");
    call("Push_About_Item_Change");  // the tag turned over
    EXPECT_EQ(picture(), 47);
    call("Push_About_Item_End");
    EXPECT_FALSE(closeUpOpen());
    EXPECT_EQ(h.object("Item_Panel").localPosition(), (engine::Vec3{-500, 0, 0}));
    EXPECT_EQ(items().item_Flame_Set, 10) << "closing keeps the selection";
    select(0);
    call("Push_About_Item");
    EXPECT_TRUE(closeUpOpen());
    EXPECT_EQ(picture(), 47);
    // Reopening with the slot selected starts again from the opening rules.
    select(10);
    call("Push_About_Item");
    EXPECT_EQ(picture(), 30);

    // The filled watering can opens the close-up on its own picture; nothing selected keeps it.
    found({9, 19});
    call("Push_About_Item_End");
    select(9);
    call("AAKumi_ari");
    EXPECT_TRUE(closeUpOpen());
    EXPECT_EQ(picture(), 57);
    call("Push_About_Item_End");
    call("Push_About_Item");
    EXPECT_EQ(picture(), 57);
}

TEST_F(CloseUpTest, TheRemoteOpensInStepsToTheBatteryOnTheFirstVisitAndALaterOne) {
    found({5, 4, 14});
    select(5);
    call("Push_About_Item");
    ASSERT_EQ(picture(), 5);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 56);
    EXPECT_EQ(items().item_Flame_Set, 5) << "turning it over uses nothing";
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 55);
    // The screw needs the screwdriver made whole, with slot 4 selected.
    select(4);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 55);
    EXPECT_EQ(items().tama[11], 0);
    items().tama[7] = 1;
    select(3);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 55) << "the wrong slot";
    select(4);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 54);
    EXPECT_EQ(items().tama[11], 1);
    EXPECT_EQ(items().item_Flame_Set, 0);
    EXPECT_EQ(sounds(), Strings{"ItemManager.Hineri_Oto"});
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 53);
    EXPECT_EQ(sounds(), Strings{"ItemManager.push1"});
    select(8);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 18);
    EXPECT_EQ(items().haveItem[18], 1);
    EXPECT_EQ(items().item_Flame_Set, 0);
    EXPECT_EQ(sounds(), Strings{"ItemManager.ItemGet"});

    // A later visit skips the screw; the battery already found comes without a sound.
    select(5);
    call("Push_About_Item");
    for (int expected : {56, 54, 53}) {
        call("Push_About_Item_Change");
        EXPECT_EQ(picture(), expected);
    }
    sounds();
    select(5);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 18);
    EXPECT_EQ(items().item_Flame_Set, 0);
    EXPECT_EQ(sounds(), Strings{});
}

TEST_F(CloseUpTest, TheEmptyBottleBrokenWithTheHammerGivesTheSunCoinTwoSecondsLaterAndHoldsTheBackMeanwhile) {
    found({2, 4, 6});
    select(2);
    call("Push_About_Item");
    select(4);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 52);
    EXPECT_EQ(items().tama[12], 1);
    EXPECT_EQ(sounds(), Strings{"ItemManager.wine_Oto2"});
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 52) << "no rule for the full uncorked bottle";
    items().tama[4] = 1;  // poured into the glass
    select(2);
    call("Push_About_Item");
    EXPECT_EQ(picture(), 51);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 50);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 50) << "breaking it needs the hammer";
    select(6);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 49);
    EXPECT_EQ(items().NoBack_In, 1);
    EXPECT_EQ(items().item_Flame_Set, 0);
    EXPECT_EQ(sounds(), Strings{"ItemManager.wine_Oto3"});

    call("Push_About_Item_End");
    EXPECT_TRUE(closeUpOpen()) << "the close-up cannot close while the coin comes out";
    h.frames(1);
    EXPECT_TRUE(shown("No_Back"));
    wait(1.9);
    EXPECT_EQ(items().haveItem[9], 0);
    EXPECT_EQ(picture(), 49);
    wait(0.1);
    EXPECT_EQ(picture(), 9);
    EXPECT_EQ(items().haveItem[9], 1);
    EXPECT_EQ(items().NoBack_In, 0);
    EXPECT_EQ(sounds(), Strings{"ItemManager.ItemGet"});
    h.frames(1);
    EXPECT_FALSE(shown("No_Back"));
    call("Push_About_Item_End");
    EXPECT_FALSE(closeUpOpen());
}

struct Combination {
    int first;     // the item examined
    int partner;   // the slot selected for the tap
    int tama;      // the flag set
    int picture;   // the changed form shown
    int examinedSlot;
};

TEST_F(CloseUpTest, TheFourCombinationsSetTheirFlagsAndUseUpTheSelection) {
    const Combination cases[] = {
        {11, 2, 6, 59, 1}, {12, 1, 6, 59, 2}, {14, 7, 7, 58, 4}, {17, 4, 7, 58, 7}, {2, 4, 12, 52, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        items().haveItem.fill(0);
        items().tama.fill(0);
        found({c.first});
        select(c.examinedSlot);
        call("Push_About_Item");
        ASSERT_EQ(picture(), c.first);
        // Another slot than the partner's does nothing.
        select(c.partner == 9 ? 8 : 9);
        call("Push_About_Item_Change");
        EXPECT_EQ(picture(), c.first);
        EXPECT_EQ(items().tama[std::size_t(c.tama)], 0);
        // The partner's slot is tested, not the item it shows (none is found here).
        select(c.partner);
        call("Push_About_Item_Change");
        EXPECT_EQ(picture(), c.picture);
        EXPECT_EQ(items().tama[std::size_t(c.tama)], 1);
        EXPECT_EQ(items().item_Flame_Set, 0);
        sounds();
    }

    // The pencil and the knife: the knife's slot, and the knife itself found.
    items().haveItem.fill(0);
    found({3});
    select(3);
    call("Push_About_Item");
    select(9);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 3);
    EXPECT_EQ(sounds(), Strings{});
    found({29});
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 48);
    EXPECT_EQ(items().tama[16], 1);
    EXPECT_EQ(sounds(), Strings{"ItemManager.Enpitu_Oto"});

    // Joining the key again, once it is whole, sets the flag and plays the sound again.
    found({12});
    select(2);
    call("Push_About_Item");
    ASSERT_EQ(picture(), 12);
    select(1);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 59);
    EXPECT_EQ(sounds(), Strings{"ItemManager.ItemGet"});
    select(1);
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 59) << "no rule acts on the whole key";
}

TEST_F(CloseUpTest, ATapThatNoRuleNamesChangesNothing) {
    // The bonus stage's keepsakes, the tag once turned, an item that is only looked at.
    items().omk_In = 1;
    found({31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45});
    for (int slot = 1; slot <= 10; ++slot) {
        select(slot);
        call("Push_About_Item");
        int before = picture();
        for (int other = 0; other <= 10; ++other) {
            select(other);
            call("Push_About_Item_Change");
            EXPECT_EQ(picture(), before) << "slot " << slot << " tapped with slot " << other;
            EXPECT_EQ(items().item_Flame_Set, other);
        }
    }
    EXPECT_EQ(sounds(), Strings{});
    items().omk_In = 0;
    found({30});
    select(10);
    call("Push_About_Item");
    call("Push_About_Item_Change");
    EXPECT_EQ(sounds(), Strings{"ItemManager.Kami_Oto"});
    call("Push_About_Item_Change");
    EXPECT_EQ(picture(), 47);
    EXPECT_EQ(sounds(), Strings{});
}

TEST_F(CloseUpTest, SelectingAnotherSlotLeavesThePanelAndItsPicture) {
    found({2, 4});
    h.frames(1);  // the slots show what was found
    h.tap("Item2_Icon");
    h.tap("ExamineButton");
    h.tap("Item4_Icon");
    EXPECT_EQ(items().item_Flame_Set, 4);
    EXPECT_TRUE(closeUpOpen());
    EXPECT_EQ(picture(), 2);
    h.tap("About_Item");  // the corkscrew pulls the cork
    EXPECT_EQ(picture(), 52);
    EXPECT_EQ(h.object("Item_Flame").localPosition(), (engine::Vec3{300, -252, 0})) << "the frame parked at once";
}

TEST_F(CloseUpTest, TheCloseUpIsTappedAndClosedByTouch) {
    found({30});
    select(10);
    h.tap("ExamineButton");
    EXPECT_TRUE(closeUpOpen());
    EXPECT_EQ(h.tap("About_Item"), &h.object("About_Item"));
    EXPECT_EQ(picture(), 47);
    h.tap("About_Item_Modori");
    EXPECT_FALSE(closeUpOpen());
    // Closed, the panel lies outside its window: a touch where the picture was reaches the view.
    EXPECT_NE(h.touch(h.scene().worldToCanvas(engine::Vec2{0, 250})), &h.object("About_Item"));
}

}  // namespace
