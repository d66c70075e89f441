// Coin trays and placement boards: the codes each lays by slot, taking an item back, one item in
// two cells, the guards, the boards' Miss controls and what the cells show. Tests (tests/inventory).
#include "inventory_fixture.h"
#include "state/button_pass_manager.h"

namespace {

using inventory_test::InventoryTest;
using TraysTest = InventoryTest;
using Strings = std::vector<std::string>;

// One row is one tap on an emptied puzzle: haveItem is rebuilt from itemsFound, slot is selected,
// the handler runs, and the first cell must then hold code.
struct Lay {
    const char* handler;  // a tap on the puzzle's first cell
    std::vector<int> itemsFound;
    int slot;
    int code;  // laid in the cell; 0: nothing happens
    const char* cells;
};

// Hands back a reference to the manager's own vector, so the zeroing before a tap and the check
// after it act on live state. A name not matched above the last return ends at Set_In4, so another
// puzzle needs its own line before it.
std::vector<int>& cellsOf(game::ItemManager& m, const std::string& name) {
    if (name == "Coin_In") return m.Coin_In;
    if (name == "Coin_In2") return m.Coin_In2;
    if (name == "Coin_In3") return m.Coin_In3;
    if (name == "Coin_In4") return m.Coin_In4;
    if (name == "Set_In") return m.Set_In;
    if (name == "Set_In2") return m.Set_In2;
    if (name == "Set_In3") return m.Set_In3;
    return m.Set_In4;
}

TEST_F(TraysTest, EachPuzzleLaysTheCodeOfTheSelectedSlot) {
    // Codes are not slot numbers: on Push_Coin2_1 slot 4 lays 3 while slot 3 lays nothing. ASet_1
    // also looks at the items found: slot 10 lays 1 with item 20 but nothing without it, and slot
    // 1 lays 2 with item 21 but nothing with items 1 and 11.
    const Lay cases[] = {
        {"APush_Coin_1", {}, 7, 1, "Coin_In"},   {"APush_Coin_1", {}, 8, 2, "Coin_In"},
        {"APush_Coin_1", {}, 9, 3, "Coin_In"},   {"APush_Coin_1", {}, 10, 4, "Coin_In"},
        {"APush_Coin_1", {}, 1, 0, "Coin_In"},   {"APush_Coin_1", {}, 0, 0, "Coin_In"},
        {"Push_Coin2_1", {}, 1, 1, "Coin_In2"},  {"Push_Coin2_1", {}, 2, 2, "Coin_In2"},
        {"Push_Coin2_1", {}, 4, 3, "Coin_In2"},  {"Push_Coin2_1", {}, 3, 0, "Coin_In2"},
        {"Push_Coin3_1", {}, 4, 3, "Coin_In3"},  {"Push_Coin4_1", {}, 2, 2, "Coin_In4"},
        {"ASet_1", {20}, 10, 1, "Set_In"},       {"ASet_1", {}, 10, 0, "Set_In"},
        {"ASet_1", {21}, 1, 2, "Set_In"},        {"ASet_1", {1, 11}, 1, 0, "Set_In"},
        {"ASet_1", {22}, 2, 3, "Set_In"},        {"ASet_1", {20, 21, 22}, 3, 0, "Set_In"},
        {"ASet2_1", {}, 1, 1, "Set_In2"},        {"ASet2_1", {}, 2, 2, "Set_In2"},
        {"ASet2_1", {}, 3, 3, "Set_In2"},        {"ASet2_1", {}, 4, 0, "Set_In2"},
        {"ASet3_1", {}, 3, 3, "Set_In3"},        {"ASet4_1", {}, 1, 1, "Set_In4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " with slot " + std::to_string(c.slot));
        // All rows share one scene, so items and cells start from zero each time. Item 20 left
        // over from one row would let the next, slot 10 with nothing found, lay 1, and a filled
        // cell would give back instead of taking.
        items().haveItem.fill(0);
        for (int n : c.itemsFound) items().haveItem[std::size_t(n)] = 1;
        auto& cells = cellsOf(items(), c.cells);
        std::fill(cells.begin(), cells.end(), 0);
        select(c.slot);
        call(c.handler);
        EXPECT_EQ(cells[0], c.code);
        EXPECT_EQ(sounds(), c.code ? Strings{"ItemManager.push1"} : Strings{});
        // A refused tap keeps the selection, so the slot itself is expected back; a row that lays
        // expects 0.
        EXPECT_EQ(items().item_Flame_Set, c.code ? 0 : c.slot) << "laying uses up the selection";
    }
}

TEST_F(TraysTest, ACoinTrayGivesBackWithoutChangingTheSelectionABoardLetsGoOfIt) {
    select(8);
    call("APush_Coin_2");
    ASSERT_EQ(items().Coin_In[1], 2);
    // The cell already holds 2, so this tap takes it back although slot 8 is selected. As 8 stays
    // selected, the tap after it lays 2 again without a new select.
    select(8);
    call("APush_Coin_2");
    EXPECT_EQ(items().Coin_In[1], 0);
    EXPECT_EQ(items().item_Flame_Set, 8);
    call("APush_Coin_2");
    EXPECT_EQ(items().Coin_In[1], 2);
    EXPECT_EQ(items().item_Flame_Set, 0);
    // Nothing selected: a filled cell still gives back, an empty one does nothing.
    call("APush_Coin_2");
    EXPECT_EQ(items().Coin_In[1], 0);
    call("APush_Coin_2");
    EXPECT_EQ(items().Coin_In[1], 0);
    // Five taps make four sounds: lay, back, lay, back. The fifth meets an empty cell with nothing
    // selected and is silent.
    EXPECT_EQ(sounds(), (Strings{"ItemManager.push1", "ItemManager.push1", "ItemManager.push1", "ItemManager.push1"}));

    // The board lets go of the selection when it gives back too.
    select(2);
    call("ASet2_1");
    // Slot 4 lays nothing on board 2 and a refused tap would keep it selected, so a selection of 0
    // afterwards can only come from the giving back.
    select(4);
    call("ASet2_1");
    EXPECT_EQ(items().Set_In2[0], 0);
    EXPECT_EQ(items().item_Flame_Set, 0);
}

TEST_F(TraysTest, ACoinTrayParksTheFrameAtOnceABoardLeavesItToTheNextFrame) {
    found({1, 7});
    h.frames(1);  // the slots show what was found
    const engine::Vec3 parked{300, -252, 0};
    h.tap("Item7_Icon");
    call("APush_Coin_1");
    EXPECT_EQ(h.object("Item_Flame").localPosition(), parked);
    h.tap("Item1_Icon");
    const engine::Vec3 overSlot1 = h.object("Item_Flame").localPosition();
    // Without this check the comparison after the board's tap could hold with a frame that never
    // left its parked place.
    ASSERT_NE(overSlot1, parked);
    call("ASet2_1");
    EXPECT_EQ(items().item_Flame_Set, 0);
    // The selection is already 0 here while the frame still lies over slot 1; it is parked when
    // the next frame runs.
    EXPECT_EQ(h.object("Item_Flame").localPosition(), overSlot1);
    h.frames(1);
    EXPECT_EQ(h.object("Item_Flame").localPosition(), parked);
}

TEST_F(TraysTest, OneItemLiesInTwoCells) {
    found({20});
    // Each laying sets the selection to 0, so the slot is selected again before every tap. The
    // found item is not used up: slot 10 lays 1 twice on the board and 4 twice in the tray.
    select(10);
    call("ASet_1");
    select(10);
    call("ASet_3");
    EXPECT_EQ(items().Set_In, (std::vector<int>{1, 0, 1, 0, 0, 0}));
    select(10);
    call("APush_Coin_1");
    select(10);
    call("APush_Coin_4");
    EXPECT_EQ(items().Coin_In, (std::vector<int>{4, 0, 0, 4}));
}

TEST_F(TraysTest, TraysFreezeOnceTheirLockIsOpenAndBoardsNever) {
    select(7);
    call("APush_Coin_1");
    select(1);
    call("Push_Coin2_1");
    moves().topen[7] = 1;
    sounds();
    // Slot 0 tries to take the coin back out of cell 1, and slot 9 tries to lay 3 in the empty
    // cell 2; an open lock 7 must refuse both.
    for (int slot : {0, 9}) {
        select(slot);
        call("APush_Coin_1");
        call("APush_Coin_2");
    }
    EXPECT_EQ(items().Coin_In, (std::vector<int>{1, 0, 0, 0}));
    select(2);
    call("Push_Coin2_2");
    EXPECT_EQ(items().Coin_In2, (std::vector<int>{1, 2, 0})) << "lock 7 freezes only tray 1";
    moves().topen[5] = 1;
    sounds();
    // Lock 5 alone freezes trays 2, 3 and 4. The taps cover a filled cell and empty ones, and
    // since none is accepted, slot 1 is still selected afterwards.
    for (const char* handler : {"Push_Coin2_1", "Push_Coin2_3", "Push_Coin3_1", "Push_Coin4_2"}) {
        select(1);
        call(handler);
    }
    EXPECT_EQ(items().Coin_In2, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(items().Coin_In3, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(items().Coin_In4, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(items().item_Flame_Set, 1);
    EXPECT_EQ(sounds(), Strings{});
    // Board 1 still takes and gives back after lock 14 is open.
    moves().topen[14] = 1;
    found({21});
    // Slot 1 is still selected from the refused taps, and with item 21 found it lays 2 in the
    // fifth cell.
    call("ASet_5");
    EXPECT_EQ(items().Set_In[4], 2);
}

TEST_F(TraysTest, AMissControlEmptiesItsBoardSilentlyAndKeepsTheSelection) {
    found({20, 21});
    for (const char* handler : {"ASet_1", "ASet_2", "ASet_6"}) {
        select(10);
        call(handler);
    }
    select(1);
    call("ASet2_1");
    // Laying used up the earlier selection, so a new one is made for the control to leave alone.
    select(2);
    sounds();
    call("ASet_Miss");
    EXPECT_EQ(items().Set_In, (std::vector<int>(6, 0)));
    EXPECT_EQ(items().Set_In2[0], 1) << "each board's control empties its own board";
    EXPECT_EQ(items().item_Flame_Set, 2);
    EXPECT_EQ(sounds(), Strings{});
    call("ASet2_Miss");
    EXPECT_EQ(items().Set_In2[0], 0);
}

TEST_F(TraysTest, EveryFrameTheCellsShowWhatLiesInThem) {
    auto& m = items();
    m.Coin_In = {3, 2, 1, 4};
    m.Set_In = {1, 0, 2, 0, 3, 0};
    h.frames(1);
    for (int j = 0; j < 4; ++j) {
        SCOPED_TRACE(j);
        // Each coin cell has a picture list of its own, indexed by the code: Coin_In[1] = 2 must
        // show entry 2 of Coin_Sp2.
        const engine::PictureList& list = j == 0 ? m.Coin_Sp1 : j == 1 ? m.Coin_Sp2 : j == 2 ? m.Coin_Sp3 : m.Coin_Sp4;
        EXPECT_TRUE(h.object("Coin_Go[" + std::to_string(j) + "]").image()->shows(list, m.Coin_In[std::size_t(j)]));
    }
    for (int j = 0; j < 6; ++j) EXPECT_EQ(h.object("Set_Go[" + std::to_string(j) + "]").activeSelf(), j % 2 == 0) << j;
    // A code the pictures do not have leaves the picture as it was.
    m.Coin_In[0] = 9;
    h.frames(1);
    EXPECT_TRUE(h.object("Coin_Go[0]").image()->shows(m.Coin_Sp1, 3));
    m.Coin_In = {0, 0, 0, 0};
    m.Set_In = std::vector<int>(6, 0);
    h.frames(1);
    // An empty coin cell shows entry 0 of its list, whereas an empty board cell hides its object.
    EXPECT_TRUE(h.object("Coin_Go[0]").image()->shows(m.Coin_Sp1, 0));
    EXPECT_FALSE(h.object("Set_Go[0]").activeSelf());
}

TEST_F(TraysTest, TheTrayBesideTheCandlesFreesTheHandsByTouch) {
    found({3});
    moves().wallNo = "CFPASS";
    moves().Display();
    select(3);
    auto& passes = h.component<game::ButtonPassManager>("ButtonPassManager");
    h.tap("Candle1");
    EXPECT_EQ(passes.buttonNo, 0) << "the candles ignore a press while the pencil is held";
    h.tap("CandleTray");
    EXPECT_EQ(items().item_Flame_Set, 0);
    // The tray's piece is checked after a frame has run, because cells are drawn from their codes
    // once per frame.
    h.frames(1);
    EXPECT_TRUE(shown("Set_Go2[0]"));
    h.tap("Candle1");
    EXPECT_EQ(passes.buttonNo, 1) << "hands free, the first candle lights";
    // Tapping the tray again gives the pencil back, still with nothing held.
    h.tap("CandleTray");
    h.frames(1);
    EXPECT_FALSE(shown("Set_Go2[0]"));
    EXPECT_EQ(items().item_Flame_Set, 0);
}

}  // namespace
