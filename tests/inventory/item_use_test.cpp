// Using items on the room: every use handler's success and each way it refuses, the two-case
// handlers, the hole and the coin screw's 4 s. Tests (tests/inventory).
#include <functional>

#include "inventory_fixture.h"
#include "inventory/item_rules.h"

namespace {

using inventory_test::InventoryTest;
using ItemUseTest = InventoryTest;
using Strings = std::vector<std::string>;
using game::ItemManager;

struct Use {
    const char* handler;
    int slot;
    std::function<void(ItemManager&)> need;  // makes the further condition hold; null: none
    game::FlagOf flag;                       // the guard, which success sets
    const char* sound;
};

const Use kUses[] = {
    {"AMilk_ari", 1, nullptr, &game::tamaFlag<1>, "water_Oto"},
    {"AKey_ari", 1, [](ItemManager& m) { m.tama[6] = 1; }, &game::keyFlag, "unlock"},
    {"AWine_ari", 2, [](ItemManager& m) { m.tama[12] = 1; }, &game::tamaFlag<4>, "wine_Oto"},
    {"AKesi_ari", 3, nullptr, &game::tamaFlag<2>, "yogore_Oto"},
    {"AAKami_ari", 3, [](ItemManager& m) { m.tama[16] = 1; }, &game::tamaFlag<17>, "Enpitu_Oto"},
    {"AALast_ari", 3, [](ItemManager& m) { m.haveItem[13] = 1; }, &game::panel1Flag<0>, "push1"},
    {"AALast_ari", 6, [](ItemManager& m) { m.haveItem[16] = 1; }, &game::panel1Flag<1>, "push1"},
    {"AAKey2_ari", 4, [](ItemManager& m) { m.haveItem[24] = 1; }, &game::key2Flag, "unlock"},
    {"ANezi_ari", 4, [](ItemManager& m) { m.tama[7] = 1; }, &game::neziFlag, "Hineri_Oto"},
    {"AATonkati", 6, nullptr, &game::tamaFlag<18>, "tonkati_Oto"},
    {"AADen_ari", 7, [](ItemManager& m) { m.haveItem[27] = 1; }, &game::tamaFlag<14>, "push1"},
    {"AADen_ari", 8, [](ItemManager& m) { m.haveItem[28] = 1; }, &game::tamaFlag<15>, "push1"},
    {"AADenti_ari", 8, [](ItemManager& m) { m.haveItem[18] = 1; }, &game::tamaFlag<8>, "push1"},
    {"AAKumi_ari", 9, [](ItemManager& m) { m.haveItem[19] = 1; }, &game::tamaFlag<9>, "water_Oto"},
    {"AAHana_ari", 9, [](ItemManager& m) { m.tama[9] = 1; }, &game::tamaFlag<10>, "water_Oto"},
    {"AATubo_ari", 9, [](ItemManager& m) { m.tama[9] = 1; }, &game::tamaFlag<19>, "wine_Oto"},
    {"AHimo_ari", 9, [](ItemManager& m) { m.haveItem[29] = 1; }, &game::tamaFlag<13>, "push1"},
};

class EachUse : public ItemUseTest {
protected:
    // A fresh inventory: nothing found, no flag, nothing selected, the close-up closed.
    void reset() {
        items().haveItem.fill(0);
        items().tama.fill(0);
        items().key_In = items().key2_In = items().nezi_In = 0;
        std::fill(items().Panel1_In.begin(), items().Panel1_In.end(), 0);
        select(0);
        call("Push_About_Item_End");
        sounds();
    }
    // Nothing changed: the flag as it was, no sound, the selection as it was.
    void expectRefused(const Use& u, int selected, const char* why) {
        SCOPED_TRACE(why);
        int flag = u.flag(items());
        call(u.handler);
        EXPECT_EQ(u.flag(items()), flag);
        EXPECT_EQ(sounds(), Strings{});
        EXPECT_EQ(items().item_Flame_Set, selected);
    }
};

TEST_F(EachUse, SucceedsWithItsSlotConditionAndGuardAndRefusesOtherwise) {
    for (const Use& u : kUses) {
        SCOPED_TRACE(std::string(u.handler) + " with slot " + std::to_string(u.slot));
        // Nothing selected, or a wrong slot, with the condition met.
        reset();
        if (u.need) u.need(items());
        expectRefused(u, 0, "nothing selected");
        int wrong = u.slot == 10 ? 1 : u.slot + 1;
        select(wrong);
        expectRefused(u, wrong, "a wrong slot");
        // The slot without the further condition.
        if (u.need) {
            reset();
            select(u.slot);
            expectRefused(u, u.slot, "the further condition missing");
        }
        // Success.
        reset();
        if (u.need) u.need(items());
        select(u.slot);
        call(u.handler);
        EXPECT_EQ(u.flag(items()), 1);
        EXPECT_EQ(sounds(), Strings{"ItemManager." + std::string(u.sound)});
        EXPECT_EQ(items().item_Flame_Set, 0);
        // The guard now set: the same use again does nothing.
        select(u.slot);
        expectRefused(u, u.slot, "the guard already set");
    }
}

TEST_F(ItemUseTest, TheTwoCaseHandlersTryTheSecondOnlyWithItsOwnSlot) {
    // The first bulb in: slot 7 again, with the second bulb's item found, does nothing.
    found({27, 28});
    select(7);
    call("AADen_ari");
    EXPECT_EQ(items().tama[14], 1);
    select(7);
    call("AADen_ari");
    EXPECT_EQ(items().tama[15], 0);
    EXPECT_EQ(items().item_Flame_Set, 7);
    select(8);
    call("AADen_ari");
    EXPECT_EQ(items().tama[15], 1);
    // Tile A set: slot 3 again does nothing, tile B with slot 6 still goes in.
    found({13, 16});
    select(3);
    call("AALast_ari");
    ASSERT_EQ(items().Panel1_In[0], 1);
    sounds();
    select(3);
    call("AALast_ari");
    EXPECT_EQ(items().Panel1_In[1], 0);
    EXPECT_EQ(sounds(), Strings{});
    // The found item is what counts, not what the slot shows: tile A's slot shows card A.
    items().Panel1_In[0] = 0;
    found({23});
    select(3);
    call("AALast_ari");
    EXPECT_EQ(items().Panel1_In[0], 1);
}

TEST_F(ItemUseTest, TheFilledCanCanWaterTheFlowerAndFillTheJarInEitherOrder) {
    found({19});
    select(9);
    call("AAKumi_ari");
    EXPECT_TRUE(closeUpOpen());
    EXPECT_EQ(picture(), 57);
    select(9);
    call("AATubo_ari");
    select(9);
    call("AAHana_ari");
    EXPECT_EQ(items().tama[19], 1);
    EXPECT_EQ(items().tama[10], 1);
    EXPECT_EQ(sounds(), (Strings{"ItemManager.water_Oto", "ItemManager.wine_Oto", "ItemManager.water_Oto"}));
}

TEST_F(ItemUseTest, ThePencilInTheDrainPushesTheBladeUpAndHidesTheWayBackUntilTheBladeIsTaken) {
    ASSERT_FALSE(shown("Tama5_Go"));
    select(3);
    call("AAna_ari");
    EXPECT_EQ(h.object("Tama5_Go").activeSelf(), true);
    EXPECT_FALSE(h.object("LeftRightBack").activeSelf());
    EXPECT_EQ(sounds(), (Strings{"ItemManager.Ki_Oto", "ItemManager.kin_Oto"}));
    EXPECT_EQ(items().item_Flame_Set, 0);
    EXPECT_EQ(items().tama[5], 0) << "nothing sets tama5_In";
    h.frames(1);
    EXPECT_FALSE(h.object("LeftRightBack").activeSelf()) << "the frame loop only moves the bar";
    // Another slot does nothing; the pencil again finds the drain spent while the blade stands up.
    select(4);
    call("AAna_ari");
    EXPECT_EQ(sounds(), Strings{});
    select(3);
    call("AAna_ari");
    EXPECT_EQ(sounds(), Strings{});
    EXPECT_EQ(items().item_Flame_Set, 3) << "a spent drain leaves the pencil held";
}

TEST_F(ItemUseTest, TheDrainOnceItsBladeIsTakenHidesTheWayBackNoMore) {
    // Taken in this scene, or in an earlier game (the blade's state is saved, the raised blade is not).
    for (bool earlierGame : {false, true}) {
        SCOPED_TRACE(earlierGame ? "taken in an earlier game" : "taken just now");
        items().haveItem[11] = 0;
        h.object("Tama5_Go").setActive(false);
        if (earlierGame) {
            items().haveItem[11] = 1;
        } else {
            select(3);
            call("AAna_ari");
            call("Push_Item11Get");
        }
        sounds();
        ASSERT_TRUE(h.object("LeftRightBack").activeSelf());
        select(3);
        call("AAna_ari");
        EXPECT_TRUE(h.object("LeftRightBack").activeSelf()) << "nothing could show the bar again";
        EXPECT_EQ(sounds(), Strings{});
    }
}

TEST_F(ItemUseTest, TheCoinScrewTakesFourSecondsAndHoldsTheBackMeanwhile) {
    select(9);
    call("ACoinnezi_ari");
    EXPECT_EQ(sounds(), Strings{});
    select(10);
    call("ACoinnezi_ari");
    EXPECT_TRUE(h.object("Coinnezi_Go[0]").activeSelf());
    EXPECT_FALSE(h.object("Coinnezi_Go[1]").activeSelf());
    EXPECT_EQ(items().NoBack_In, 1);
    EXPECT_EQ(items().item_Flame_Set, 0);
    EXPECT_EQ(sounds(), Strings{"ItemManager.push1"});
    h.frames(1);
    EXPECT_TRUE(shown("No_Back"));
    wait(1.9);
    EXPECT_FALSE(h.object("Coinnezi_Go[1]").activeSelf());
    wait(0.1);
    EXPECT_TRUE(h.object("Coinnezi_Go[1]").activeSelf());
    EXPECT_EQ(sounds(), Strings{"ItemManager.Hineri_Oto"});
    wait(1.9);
    EXPECT_EQ(items().tama[3], 0);
    EXPECT_EQ(items().NoBack_In, 1);
    wait(0.1);
    EXPECT_EQ(items().tama[3], 1);
    EXPECT_EQ(items().NoBack_In, 0);
    h.frames(1);
    EXPECT_FALSE(shown("No_Back"));
    EXPECT_EQ(h.store->get("KEY_TAMA3", 0), 1);
    // The screw once open: the coin does nothing more.
    select(10);
    call("ACoinnezi_ari");
    EXPECT_EQ(items().item_Flame_Set, 10);
    EXPECT_EQ(sounds(), Strings{});
}

TEST_F(ItemUseTest, UsesWorkByTouchOnTheirViews) {
    found({3});
    moves().wallNo = "MAKE";
    moves().Display();
    select(3);
    h.tap("CatTag");
    EXPECT_EQ(items().tama[2], 1);
    EXPECT_EQ(items().item_Flame_Set, 0);
}

}  // namespace
