// The content's conditions: read from their one small form and tested against the game scene's
// own fields, a misspelt one refused with its name. Tests (tests/platform).
#include <gtest/gtest.h>

#include "platform/condition.h"
#include "state/facts.h"
#include "state/item_manager.h"
#include "state/move_manager.h"
#include "support/json_view.h"
#include "support/test_support.h"

namespace {

// A condition read from its JSON text.
engine::Condition conditionOf(const std::string& text) {
    testing_support::JsonFile file(text);
    return engine::Condition::parse(file.document());
}

class ConditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine->loadScene("GameScene");
        h.frames(1);
    }
    game::ItemManager& items() { return *h.object("ItemManager").component<game::ItemManager>(); }
    game::MoveManager& moves() { return *h.object("MoveManager").component<game::MoveManager>(); }
    bool holds(const char* text) { return engine::holds(conditionOf(text), h.scene()); }

    testing_support::Harness h = testing_support::gameHarness();
};

TEST_F(ConditionTest, EachFormHoldsWhenItsFactsDo) {
    items().tama[18] = 1;
    items().Panel1_In[1] = 1;
    items().haveItem[3] = 1;  // the pencil, in slot 3
    moves().wallNo = "1_3";
    const std::pair<const char*, bool> cases[] = {
        {R"({"field": "ItemManager.tama18_In", "is": 1})", true},
        {R"({"field": "ItemManager.tama17_In", "is": 1})", false},
        {R"({"field": "ItemManager.tama17_In", "is": 0})", true},
        {R"({"field": "ItemManager.Panel1_In[1]", "is": 1})", true},   // a list's entry
        {R"({"field": "ItemManager.Panel1_In[0]", "is": 1})", false},
        {R"({"field": "MoveManager.t7open", "is": 0})", true},          // one entry of an array, under its own name
        {R"({"field": "MoveManager.wallNo", "is": "1_3"})", true},     // a text
        {R"({"field": "MoveManager.wallNo", "is": 13})", false},       // a number never equals a text
        {R"({"slot": 3, "shows": 3})", true},
        {R"({"slot": 3, "shows": 13})", false},
        {R"({"slot": 4, "shows": 0})", true},                           // an empty slot shows nothing
        {R"({"all": []})", true},
        {R"({"any": []})", false},
        {R"({"all": [{"field": "ItemManager.tama18_In", "is": 1}, {"slot": 3, "shows": 3}]})", true},
        {R"({"all": [{"field": "ItemManager.tama18_In", "is": 1}, {"slot": 3, "shows": 23}]})", false},
        {R"({"any": [{"field": "ItemManager.tama17_In", "is": 1}, {"all": [{"slot": 3, "shows": 3}]}]})", true},
    };
    const game::ManagerFacts facts(moves(), items());
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(holds(text), expected) << text;
        // Bound to the managers once, as a test made every frame is, it answers the same; a slot
        // or a text is refused, as only the strip and the class tables can answer those.
        engine::Condition c = conditionOf(text);
        std::string written = text;
        if (written.find("slot") != std::string::npos || written.find("wallNo") != std::string::npos) {
            EXPECT_THROW(engine::bind(c, facts), engine::ContentError) << text;
        } else {
            EXPECT_EQ(engine::bind(c, facts).holds(), expected) << text;
            EXPECT_EQ(engine::holds(c, facts), expected) << text;
        }
    }
    // An entry past a list's end is no fact at all: refused, not false.
    EXPECT_THROW(holds(R"({"field": "ItemManager.Panel1_In[7]", "is": 1})"), engine::ContentError);
}

TEST_F(ConditionTest, AMisspeltConditionIsRefusedWithWhatIsWrong) {
    const std::pair<const char*, const char*> unreadable[] = {
        {R"("tama18_In")", "must be an object"},
        {R"({})", "must be an object"},
        {R"({"all": {}})", "must list its parts"},
        {R"({"all": [], "any": []})", "not both"},
        {R"({"field": "tama18_In", "is": 1})", "OBJECT.FIELD"},
        {R"({"field": "ItemManager.Panel1_In[x]", "is": 1})", "FIELD[i]"},
        {R"({"field": "ItemManager.tama18_In"})", "needs \"is\""},
        {R"({"field": "ItemManager.tama18_In", "is": 1.5})", "whole number"},
        {R"({"field": "ItemManager.tama18_In", "is": 1, "not": true})", "unknown key \"not\""},
        {R"({"slot": 3})", "needs \"shows\""},
    };
    for (const auto& [text, why] : unreadable) {
        try {
            conditionOf(text);
            ADD_FAILURE() << text << ": read";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << text << ": " << e.what();
        }
    }
    // Read, but naming what the scene does not have: refused when checked, as when it is tested.
    const std::pair<const char*, const char*> missing[] = {
        {R"({"field": "ItemManager.tama99_In", "is": 1})", "no field \"tama99_In\" on \"ItemManager\""},
        {R"({"field": "NoSuchManager.tama1_In", "is": 1})", "no field \"tama1_In\" on \"NoSuchManager\""},
        {R"({"field": "MoveManager.wallNo[0]", "is": 1})", "no number or text"},
        {R"({"field": "ItemManager.Panel1_In", "is": 1})", "no number or text"},
        {R"({"any": [{"field": "ItemManager.tama_In", "is": 0}, {"field": "ItemManager.nope", "is": 1}]})", "nope"},
    };
    for (const auto& [text, why] : missing) {
        engine::Condition c = conditionOf(text);
        EXPECT_THROW(
            {
                try {
                    engine::check(c, h.scene());
                } catch (const engine::ContentError& e) {
                    EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << text << ": " << e.what();
                    throw;
                }
            },
            engine::ContentError)
            << text;
    }
}

TEST_F(ConditionTest, AVariantIsTheFirstThatHolds) {
    engine::Variants words{"a rung missing", {}};
    words.when.emplace_back(conditionOf(R"({"field": "ItemManager.tama18_In", "is": 1})"),
                            "the mended ladder");
    words.when.emplace_back(conditionOf(R"({"all": []})"), "always, when nothing before holds");
    EXPECT_EQ(words.now(h.scene()), "always, when nothing before holds");
    items().tama[18] = 1;
    EXPECT_EQ(words.now(h.scene()), "the mended ladder");
    words.when.pop_back();
    items().tama[18] = 0;
    EXPECT_EQ(words.now(h.scene()), "a rung missing");
}

}  // namespace
