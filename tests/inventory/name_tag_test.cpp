// The strip's name tags: an item that comes into the strip is named over its slot for a moment;
// what a saved game already holds is not. Tests (tests/inventory).
#include "inventory/name_tag.h"

#include "inventory_fixture.h"

namespace {

using inventory_test::InventoryTest;
using NameTagTest = InventoryTest;

TEST_F(NameTagTest, AnItemFoundIsNamedOverItsSlotForAMomentAndALaterOneTakesItsPlace) {
    game::ItemNameTag& tags = h.component<game::ItemNameTag>("ItemNameTag");
    engine::Object& tag = h.object("ItemNameTag_Go");
    struct Case {
        const char* what;
        int item, slot;
        float x;  // where the tag stands along the strip: over its slot, kept on the strip at the ends
    };
    const Case cases[] = {
        {"the pencil, slot 3 in the middle", 3, 3, 0},
        {"the claw hammer, slot 6 at the left end", 6, 6, -tags.reach},
        {"the key head, slot 2", 12, 2, h.object("Item2_Icon").localPosition().x},
        {"the little key, slot 10 at the right end", 30, 10, tags.reach},
        {"a bonus keepsake, slot 5 at the right end", 45, 5, tags.reach},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(shown("ItemNameTag_Go"));
        found({c.item});
        h.frames(1);
        ASSERT_TRUE(shown("ItemNameTag_Go"));
        EXPECT_TRUE(tag.image()->shows(tags.Name_Sp, c.item));
        const engine::Vec3 slot = h.object("Item" + std::to_string(c.slot) + "_Icon").localPosition();
        EXPECT_FLOAT_EQ(tag.localPosition().x, c.x);
        EXPECT_FLOAT_EQ(tag.localPosition().y, slot.y + tags.lift);
        wait(tags.showFor - 0.1);
        EXPECT_TRUE(shown("ItemNameTag_Go")) << "still there just before its time";
        wait(0.2);
    }
    // A second find while a tag shows takes its place and its time.
    found({4});
    wait(1.0);
    found({5});
    h.frames(1);
    EXPECT_TRUE(tag.image()->shows(tags.Name_Sp, 5));
    wait(tags.showFor - 0.1);
    EXPECT_TRUE(shown("ItemNameTag_Go"));
    wait(0.2);
    EXPECT_FALSE(shown("ItemNameTag_Go"));
    EXPECT_TRUE(sounds().empty()) << "a tag is only a look";
}

TEST_F(NameTagTest, WhatASavedGameHoldsIsNotNamedWhenItContinues) {
    h.store->set("KEY_HAVEITEM3", 1);
    h.store->set("KEY_HAVEITEM15", 1);
    h.engine->loadScene("GameScene");
    h.frames(3);
    EXPECT_FALSE(shown("ItemNameTag_Go"));
}

}  // namespace
