// The save format: all 117 keys, their owners, and that each key saves the very field that the
// class table names. Tests (tests/game).
#include <gtest/gtest.h>

#include <set>

#include "state/move_manager.h"
#include "game/progress_keys.h"
#include "state/item_manager.h"
#include "support/test_support.h"

namespace {

// A repeated key would make two fields overwrite each other in the store, so insert() must report
// each one as new. The owners' shares add up to the total: 1 + 26 + 90 = 117.
TEST(ProgressKeys, EveryKeyOnceWithItsOwner) {
    auto keys = game::progressKeys();
    EXPECT_EQ(keys.size(), 117u);
    std::set<std::string> unique;
    std::map<std::string, int> perOwner;
    for (const auto& k : keys) {
        EXPECT_TRUE(unique.insert(k.key).second) << k.key << " twice";
        ++perOwner[k.owner];
    }
    EXPECT_EQ(perOwner, (std::map<std::string, int>{{"TitleManager", 1}, {"MoveManager", 26}, {"ItemManager", 90}}));
}

TEST(ProgressKeys, KeysWhoseNamesDoNotFollowTheirFields) {
    // The irregular corners of the save format, where a copy-and-paste slip would hide.
    const std::map<std::string, std::string> expected = {
        {"KEY_T1OPEN", "t1open"},       {"KEY_T25OPEN", "t25open"},       {"KEY_KAKURE", "kakure_In"},
        {"KEY_HAVEITEM1", "haveItem1"}, {"KEY_HAVEITEM45", "haveItem45"}, {"KEY_TAMA", "tama_In"},
        {"KEY_TAMA2", "tama2_In"},      {"KEY_TAMA20", "tama20_In"},      {"KEY_KEY", "key_In"},
        {"KEY_KEY2", "key2_In"},        {"KEY_PANEL1A", "Panel1_In[0]"},  {"KEY_PANEL1C", "Panel1_In[2]"},
        {"KEY_PANEL2B", "Panel2_In[1]"}, {"KEY_PANEL2C", "Panel2_In[2]"}, {"KEY_OMK", "omk_In"},
        {"KEY_TANAOPEN2", "tanaopen2_In"}, {"KEY_CANDLE", "candle_In"},   {"KEY_KAMI", "kami_In"},
    };
    // Built from the whole table, so an expected key that is missing from it fails the comparison
    // as well.
    std::map<std::string, std::string> actual;
    for (const auto& k : game::progressKeys()) actual[k.key] = k.field;
    for (const auto& [key, field] : expected) EXPECT_EQ(actual[key], field) << key;
}

// The positions checked mark where groups begin: 45 items at 0 to 44, the 20 KEY_TAMA keys at 57
// to 76, the six panel cells at 77 to 82, and KEY_OMK last at 89. A key added or moved inside a
// group shifts the marks after it.
TEST(ProgressKeys, ItemStorageOrderRunsFromTheItemsToTheBonusFlag) {
    game::ItemManager items;
    const auto& f = items.saved().fields();
    ASSERT_EQ(f.size(), 90u);
    EXPECT_EQ(f[0].key, "KEY_HAVEITEM1");
    EXPECT_EQ(f[44].key, "KEY_HAVEITEM45");
    EXPECT_EQ(f[45].key, "KEY_TANAOPEN");
    EXPECT_EQ(f[57].key, "KEY_TAMA");
    EXPECT_EQ(f[77].key, "KEY_PANEL1A");
    EXPECT_EQ(f[83].key, "KEY_RAKUGAKI");
    EXPECT_EQ(f[89].key, "KEY_OMK");
}

// Each saved field must be the field the class table exposes under the same name: the scene, the
// console and later code read it by that name.
TEST(ProgressKeys, EachKeySavesTheFieldItsNameSays) {
    auto h = testing_support::gameHarness();
    h.engine->loadScene("GameScene");
    for (const char* owner : {"MoveManager", "ItemManager"}) {
        engine::Component& c = *h.object(owner).componentOfType(owner);
        const auto& saved = std::string(owner) == "MoveManager"
                                ? static_cast<game::MoveManager&>(c).saved().fields()
                                : static_cast<game::ItemManager&>(c).saved().fields();
        for (const auto& f : saved) {
            std::string name = f.name;
            // -1 stands for a name without an index. "Panel2_In[1]" becomes the name "Panel2_In"
            // and index 1; stoi stops at the closing bracket.
            int index = -1;
            if (auto open = name.find('['); open != std::string::npos) {
                index = std::stoi(name.substr(open + 1));
                name.resize(open);
            }
            const engine::FieldInfo* info = c.classInfo().field(name);
            ASSERT_NE(info, nullptr) << owner << " has no field " << name;
            // The kind of field must match the form of the name: a plain int takes no index and a
            // list needs one. A mismatch, or a field of another type, gives null and fails the
            // comparison below.
            int* address = engine::visitField(*info, c, engine::Overloaded{
                [&](int& v) { return index < 0 ? &v : nullptr; },
                [&](std::span<int>& cells) { return index >= 0 ? &cells[std::size_t(index)] : nullptr; },
                [](auto&) -> int* { return nullptr; },
            });
            // Addresses are compared, not values: in a new game the saved fields are 0, so a key
            // tied to the wrong field would pass a comparison of values.
            EXPECT_EQ(address, f.field) << f.key;
        }
    }
}

}  // namespace
