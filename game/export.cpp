// The tables export: class tables from the registry, the view grid from views/. Game layer (game/).
#include "game/export.h"

#include "game/export_json.h"

#include "state/move_manager.h"
#include "game/rules_export.h"
#include "inventory/strip.h"
#include "views/navigation.h"
#include "views/view_atlas.h"

namespace game {
namespace {



// The navigation and strip tables as the house check and tools/house_search.py read them: each
// hotspot's views (the open one first), the conditions it works under, the back graph, the doors.
std::vector<std::pair<std::string, Json>> navigationTables() {
    // The result is a vector of pairs, not a Json object, because exportTables lays out each entry
    // itself. The order of the emplace_back calls is the order of the tables in the document.
    std::vector<std::pair<std::string, Json>> out;
    Json hotspots = Json::array(), doorHandlers = Json::object();
    for (const Hotspot& h : game::hotspots()) {
        Json row = {{"handler", h.name}, {"shows", Json::array()}};
        // kThroughDoor stands for a passage, not a view, so it is kept out of "shows". As the open
        // view it also changes the key of the open condition from "open_when" to "passage_when".
        const bool passage = h.openView == kThroughDoor;
        if (h.open && !passage) row["shows"].push_back(h.openView);
        if (h.view != kThroughDoor) row["shows"].push_back(h.view);
        if (h.open) row[passage ? "passage_when" : "open_when"] = written(h.open->condition());
        // Only the first slot is tested, so a hotspot with a single condition must keep it in
        // when[0]; one placed in when[1] alone would not be exported.
        if (h.when[0]) row["works_while"] = written(allOf({h.when[0], h.when[1]}));
        if (!h.nearSide.empty()) doorHandlers[std::string(h.name)] = h.nearSide;
        hotspots.push_back(std::move(row));
    }
    // Added by hand after the rows of the hotspot table, with no views and no conditions.
    hotspots.push_back({{"handler", "AAASitaopen"}, {"shows", Json::array()}});
    out.emplace_back("hotspots", hotspots);
    Json graph = Json::array(), backWhile = Json::object();
    for (const BackGroup& g : backGraph()) {
        Json children = Json::array();
        for (const BackChild& c : g.children) {
            children.push_back(c.view);
            // Indexing makes the inner object on first use, so a view listed under two parents
            // keeps one condition for each. A child without a condition gets no entry here, though
            // it still stands in back_graph.
            if (c.only) backWhile[std::string(c.view)][std::string(g.parent)] = written(c.only->condition());
        }
        graph.push_back({{"parent", g.parent}, {"children", children}});
    }
    out.emplace_back("back_graph", graph);
    out.emplace_back("back_while", backWhile);
    Json doors = Json::array(), climb;
    for (const DoorPassage& p : doorPassages()) {
        doors.push_back({{"from", p.from}, {"to", p.to}});
        // climb stays null when no passage disarms, and the last one wins if several do.
        if (p.disarms) climb = {{"arms", "AAABack2"}, {"passage", "AAAAAHasigoue"}, {"from", p.from}, {"to", p.to}};
    }
    out.emplace_back("bonus_views", Json::array({kBonusStage, kBonusScreen}));
    out.emplace_back("opening_view", openingView(false));  // where a new game starts
    out.emplace_back("door_passages", doors);
    out.emplace_back("door_handlers", doorHandlers);
    // The views whose back button runs the door fade (and whose passage it then takes).
    Json doorViewNames = Json::array();
    for (const DoorView& d : doorViews()) doorViewNames.push_back(d.view);
    out.emplace_back("door_views", doorViewNames);
    out.emplace_back("climb", climb);
    Json needs = Json::object(), chains = Json::object(), flags = Json::object();
    // Pickups whose condition is always true are left out, so a number missing from the table
    // means "no needs". A pickup numbered above 45 would need this bound raised.
    for (int n = 1; n <= 45; ++n)
        if (const Condition& t = pickupNeeds(n); !isAlways(t)) needs[std::to_string(n)] = written(t);
    Json changed = Json::object();
    for (int k = 1; k <= 10; ++k) {
        chains[std::to_string(k)] = slotChain(k).main;
        // An item of 0 means the slot has no changed form, and then no key is written for it.
        if (SlotChangedForm f = slotChangedForm(k); f.item)
            changed[std::to_string(k)] = {{"item", f.item}, {"when", written(tama(f.flag))}};
    }
    for (const FlagObject& f : flagObjects()) {
        // Entry 2 of a list X is named "X[2]", while an object that is not in a list keeps its
        // bare name.
        std::string name = f.list && f.entry >= 0 ? f.name + "[" + std::to_string(f.entry) + "]" : f.name;
        flags[name] = written(f.shown);
    }
    out.emplace_back("pickup_needs", needs);
    out.emplace_back("slot_chains", chains);
    out.emplace_back("slot_changed", changed);
    out.emplace_back("flag_objects", flags);
    // MoveManager::update switches this object by the same lock on each run, so the two places
    // have to change together.
    out.emplace_back("frame_flag_objects", Json{{"T13OPEN_Go", written(lock(MoveManager::kT13OpenLock))}});
    return out;
}

}  // namespace

// The outer layout is put together as text and only the values go through Json::dump, so the
// commas, brackets and indents written here must themselves add up to valid JSON.
std::string exportTables(const engine::ComponentRegistry& registry) {
    // One entry a line, so that a change to a table is a change to its lines.
    auto list = [](const std::vector<Json>& items, const char* indent) {
        std::string out = "[";
        for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + std::string(indent) + items[i].dump();
        // The closing bracket stands one space left of the items, which is why the indent must
        // hold at least one character: substr(1) throws on an empty one. No items give "[]" on the
        // same line.
        return out + (items.empty() ? "]" : "\n" + std::string(indent).substr(1) + "]");
    };
    std::string text = "{\n \"about\": \"written by `escape classes --json`; never edit by hand\",\n \"classes\": {";
    bool first = true;
    for (const engine::ClassInfo* info : registry.all()) {
        std::vector<Json> fields, handlers, steps;
        for (const engine::FieldInfo& f : info->fields) {
            Json field = {{"name", f.name}, {"kind", std::string(engine::fieldKindName(f.kind))}};
            // These three keys are written only when set, so a reader must take a missing one as
            // false, zero or no link.
            if (f.required) field["required"] = true;
            if (f.entries) field["entries"] = f.entries;
            if (f.link) field["link"] = {{"class", f.link->type}, {"object", f.link->defaultName}};
            fields.push_back(std::move(field));
        }
        for (const auto& m : info->handlers) handlers.push_back(m.name);
        for (const auto& m : info->steps) steps.push_back(m.name);
        text += std::string(first ? "\n" : ",\n") + "  " + Json(info->type).dump() + ": {\n   \"fields\": " +
                list(fields, "    ") + ",\n   \"handlers\": " + list(handlers, "    ") + ",\n   \"steps\": " +
                list(steps, "    ") + "\n  }";
        first = false;
    }
    std::vector<Json> views;
    for (const ViewCell& cell : viewCells()) views.push_back({{"name", cell.name}, {"column", cell.column}, {"row", cell.row}});
    text += "\n },\n \"views\": " + list(views, "  ");
    // The navigation tables: a list one row a line, the others on a line each.
    std::string navigation;
    for (const auto& [key, value] : navigationTables()) {
        std::string body = value.dump();
        // begin and end walk a list's entries, so only lists are spread over lines; an object, or
        // a null such as climb, keeps its one-line dump.
        if (value.is_array()) body = list(std::vector<Json>(value.begin(), value.end()), "   ");
        navigation += (navigation.empty() ? "\n  " : ",\n  ") + Json(key).dump() + ": " + body;
    }
    std::string rules;
    // Building the rules can throw std::logic_error, and then no document comes out at all, not
    // even the parts already finished above.
    for (const auto& [key, value] : rulesTables(registry)) {
        std::string body = value.dump();
        if (value.is_array()) body = list(std::vector<Json>(value.begin(), value.end()), "   ");
        rules += (rules.empty() ? "\n  " : ",\n  ") + Json(key).dump() + ": " + body;
    }
    return text + ",\n \"navigation\": {" + navigation + "\n },\n \"rules\": {" + rules + "\n }\n}\n";
}

}  // namespace game
