// A started game scene with handles on the item manager: call its handlers by name as a control
// would, prepare items and flags, and read what was played. Tests (tests/inventory).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/move_manager.h"
#include "inventory/closeup.h"
#include "state/item_manager.h"
#include "support/test_support.h"

namespace inventory_test {

class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine->loadScene("GameScene");
        h.frames(1);
        h.sound->take();
    }
    game::ItemManager& items() { return h.component<game::ItemManager>("ItemManager"); }
    game::MoveManager& moves() { return h.component<game::MoveManager>("MoveManager"); }
    // Runs a handler of the item manager by name; fails the test for an unknown name.
    void call(const std::string& handler) {
        const engine::MethodInfo* m = items().classInfo().handler(handler);
        ASSERT_NE(m, nullptr) << handler;
        m->run(items());
    }
    void select(int slot) { items().item_Flame_Set = slot; }
    void found(std::initializer_list<int> numbers) {
        for (int n : numbers) items().haveItem[std::size_t(n)] = 1;
    }
    std::vector<std::string> sounds() { return h.sound->take(); }
    bool shown(const std::string& name) { return h.object(name).shownInHierarchy(); }
    int picture() { return game::closeUpPicture(items()); }
    bool closeUpOpen() {
        return h.object("Item_Panel").localPosition() == engine::Vec3{0, 40, 0} && shown("About_Item_Modori");
    }
    void wait(double seconds) { h.frames(int(seconds * 60 + 0.5)); }

    testing_support::Harness h = testing_support::gameHarness();
};

}  // namespace inventory_test
