// The export writes each rule's condition as the game holds it, in the one condition form: every
// condition it writes reads back with the form's parser and names fields the game scene has, so
// a misspelt field in a rule row, or a flag its manager lacks, is red here. Tests (tests/game).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/export.h"
#include "game/register.h"
#include "platform/condition.h"
#include "platform/json_read.h"
#include "support/test_support.h"

namespace {

// A JSON object is a written condition when its keys are those of one of the form's kinds.
bool isCondition(const engine::JsonValue& v) {
    if (!v.IsObject()) return false;
    std::set<std::string> keys;
    for (const auto& m : v.GetObject()) keys.insert(m.name.GetString());
    return keys == std::set<std::string>{"all"} || keys == std::set<std::string>{"any"} ||
           keys == std::set<std::string>{"field", "is"} || keys == std::set<std::string>{"slot", "shows"};
}

// Every condition of the export, by the table ("navigation" or "rules", then its key) it lies in.
void collect(const engine::JsonValue& v, const std::string& where, std::multimap<std::string, const engine::JsonValue*>& out) {
    if (isCondition(v)) {
        out.emplace(where, &v);
        return;
    }
    if (v.IsArray())
        for (const auto& e : v.GetArray()) collect(e, where, out);
    if (v.IsObject())
        for (const auto& m : v.GetObject()) collect(m.value, where.empty() ? m.name.GetString() : where, out);
}

TEST(RulesExport, EveryConditionItWritesReadsBackAndNamesFieldsTheSceneHas) {
    testing_support::Harness h = testing_support::gameHarness();
    h.engine->loadScene("GameScene");
    h.frames(1);
    std::string text = game::exportTables(game::gameRegistry());
    engine::JsonDocument doc;
    ASSERT_EQ(engine::parseJsonInPlace(text, doc), "");
    std::multimap<std::string, const engine::JsonValue*> conditions;
    for (const char* part : {"navigation", "rules"}) collect(doc[part], "", conditions);
    // Each table that has conditions writes them in the form (an old list of fact names would be
    // missing here).
    for (const char* table : {"hotspots", "back_while", "pickup_needs", "slot_changed", "flag_objects", "frame_flag_objects",
                              "uses", "closeup", "trays", "puzzles", "locks", "exit_doors", "shortcut", "menu"})
        EXPECT_TRUE(conditions.count(table)) << table << " writes no condition in the condition form";
    for (const auto& [table, written] : conditions) {
        SCOPED_TRACE(table + ": " + engine::jsonText(*written));
        engine::Condition c = engine::Condition::parse(*written);
        EXPECT_NO_THROW(engine::check(c, *h.engine->scene()));
    }
}

}  // namespace
