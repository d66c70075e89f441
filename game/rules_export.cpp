// The rules export: each table of the game written out as data, its conditions as they are
// written in the condition form. Game layer (game/).
#include "game/rules_export.h"

#include <map>
#include <set>
#include <stdexcept>

#include "state/facts.h"
#include "inventory/item_rules.h"
#include "menu/menu.h"
#include "state/move_manager.h"
#include "inventory/closeup.h"
#include "state/item_manager.h"
#include "inventory/item_use.h"
#include "inventory/trays.h"
#include "locks/puzzles.h"
#include "locks/unlock_table.h"
#include "sequences/frames.h"

namespace game {
namespace {

// The item manager's fields as conditions name them, found on a manager of the export's own.
ItemManager& fresh() {
    // Made once and shared, because a path is found from a field's address: the manager searched
    // and the address looked for must belong to the same object.
    static ItemManager items;
    return items;
}
// Without this table no flag can be named, so a registry that lacks the class stops the export
// with an exception.
const engine::ClassInfo& itemsTable(const engine::ComponentRegistry& registry) {
    const engine::ClassInfo* info = registry.find(ItemManager::kType);
    if (!info) throw std::logic_error("no ItemManager class table");
    return *info;
}
std::string flagName(const engine::ComponentRegistry& registry, FlagOf flag) {
    return flagPath(itemsTable(registry), fresh(), flag);
}

Json uses(const engine::ComponentRegistry& registry) {
    // An unset flag becomes null in the output; calling flagName directly, as the guard below
    // does, needs a flag that is set.
    auto name = [&](FlagOf flag) { return flag ? Json(flagName(registry, flag)) : Json(nullptr); };
    Json out = Json::array();
    for (const UseInfo& u : useTable()) {
        Json cases = Json::array();
        // The guard is written as the condition that its flag is 0, so the exported case holds
        // only until that flag is set.
        for (const UseCaseInfo& c : u.cases)
            cases.push_back({{"slot", c.slot}, {"needs", written(c.need)},
                             {"guard", written(Condition::fieldIs(flagName(registry, c.guard), 0))}, {"sets", name(c.sets)}});
        Json row = {{"handler", u.handler}, {"cases", cases}};
        // "shows" and "later" are optional keys: a use that has neither leaves them out instead of
        // writing an empty value.
        if (!u.shows.empty()) row["shows"] = u.shows;
        if (u.later) row["later"] = name(u.later);
        out.push_back(row);
    }
    return out;
}

Json closeUp(const engine::ComponentRegistry& registry) {
    Json forms = Json::array(), taps = Json::array();
    for (const CloseUpForm& f : closeUpForms())
        forms.push_back({{"item", f.item}, {"picture", f.picture}, {"needs", written(f.need)}});
    for (const CloseUpTap& t : closeUpTaps()) {
        Json row = {{"picture", t.picture}, {"needs", written(t.need)}, {"shows", t.shows}};
        // As with uses, the effects of a tap appear only when it has them; a pickup of 0 means
        // that none is taken.
        if (t.sets) row["sets"] = flagName(registry, t.sets);
        if (t.pickup) row["pickup"] = t.pickup;
        if (t.clears) row["clears"] = true;
        taps.push_back(row);
    }
    return {{"forms", forms}, {"taps", taps}};
}

Json trays(const engine::ComponentRegistry& registry) {
    Json out = Json::array();
    for (const TrayInfo& t : trayTable()) {
        Json codes = Json::array();
        for (const TrayCode& c : t.codes) codes.push_back({{"slot", c.slot}, {"item", c.item}, {"code", c.code}});
        // This must stay a reference: fieldPath below looks for the address of the list inside
        // fresh(), and a copy would lie outside it. The exported count is the length the list has
        // in a newly made manager.
        const std::vector<int>& cells = fresh().*t.cells;
        out.push_back({{"cells", t.cellHandler}, {"list", fieldPath(itemsTable(registry), fresh(), &cells)}, {"count", cells.size()},
                       {"acts_while", written(t.acts)}, {"codes", codes}});
    }
    return out;
}

Json puzzles() {
    Json out = Json::array();
    for (const PuzzleInfo& p : puzzleTable()) {
        Json answers = Json::array();
        for (const PuzzleAnswer& a : p.answers)
            answers.push_back({{"signal", a.signal}, {"presses", a.presses}, {"needs", written(a.needs)}, {"answers", a.answers}});
        Json row = {{"family", p.family}, {"presses", p.presses}, {"guard", p.guard}, {"acts_while", written(p.acts)},
                    {"answers", answers}};
        // A cycle of 0 is left out, so a reader must accept rows without the key.
        if (p.cycle) row["cycle"] = p.cycle;
        out.push_back(row);
    }
    return out;
}

// The cat's paw: the fewest moves from a fresh code to the move that opens its lock.
Json hand() {
    // A breadth-first search from code 0, each entry holding a code and the moves that led to it.
    // Shorter paths are tried first, so the first move found to open the lock ends a shortest
    // sequence; among equals, up goes before down.
    std::vector<std::pair<int, std::vector<bool>>> todo{{0, {}}};
    std::vector<bool> seen(5);
    seen[0] = true;
    // The list grows while it is being walked, so it is read by index; a range loop would be left
    // with dead iterators after a push_back.
    for (std::size_t i = 0; i < todo.size(); ++i)
        for (bool up : {true, false}) {
            HandCode code = afterHandMove(todo[i].first, up);
            // A copy, because both directions extend the same path and the push_back below may
            // move the list's storage.
            std::vector<bool> moves = todo[i].second;
            moves.push_back(up);
            if (code.opensLock) {
                Json names = Json::array();
                for (bool u : moves) names.push_back(u ? "up" : "down");
                // The lock is the one whose unlock row is marked as the hand's; with several
                // marked rows the last counts, and with none it stays 0.
                int lock = 0;
                for (const UnlockRow& row : unlockTable())
                    if (row.hand) lock = row.lock;
                // Each move is one of two, so "answers" is two to the power of the path's length:
                // three moves give 8.
                return {{"lock", lock}, {"up", kPawUp}, {"down", kPawDown}, {"moves", names},
                        {"answers", 1LL << moves.size()}};
            }
            // Codes outside 0 to 4 are dropped and each code is queued once, so the search ends
            // even if the moves run in circles.
            if (code.next >= 0 && code.next < 5 && !seen[std::size_t(code.next)]) {
                seen[std::size_t(code.next)] = true;
                todo.push_back({code.next, moves});
            }
        }
    throw std::logic_error("the paw's code never opens its lock");
}

Json locks() {
    Json out = Json::array();
    // A row that takes any signal is written with null, so that the internal marker value does not
    // show up as a real signal number.
    for (const UnlockRow& row : unlockTable())
        out.push_back({{"lock", row.lock}, {"unlock", row.name},
                       {"signal", row.signal == UnlockRow::kAnySignal ? Json(nullptr) : Json(row.signal)},
                       {"needs", written(row.condition)}, {"shut", written(row.shut)}, {"open_view", row.openView}});
    return out;
}

// The doors are recognised by what they reveal, so a new starter frame that reveals Clear_fadeout
// is exported without a change here.
Json exitDoors() {
    Json out = Json::array();
    for (const Frame& f : starterFrames())
        if (f.reveal == &MoveManager::Clear_fadeout)
            out.push_back({{"handler", f.name}, {"needs", written(allOf({f.when}))}});
    return out;
}

// The hidden panel: when its counters, once full, show it, and the lock its button opens.
Json shortcut(const engine::ComponentRegistry& registry) {
    const char* handler = "AAAAShortOk";
    // The name is a plain string, so renaming the handler would otherwise go unnoticed and the
    // export would name one that does not exist.
    if (!registry.find(MoveManager::kType)->handler(handler))
        throw std::logic_error("MoveManager has no handler AAAAShortOk");
    return {{"handler", handler}, {"shown_while", written(shortcutShown())}, {"opens", written(lock(kShortcutOpens))}};
}

// When the menu's hint pages and bonus stage open at once, without asking about an advert.
Json menu() { return {{"hints_at_once", written(hintsAtOnce())}, {"bonus_at_once", written(bonusAtOnce())}}; }

// What the lamp and the television play, frame after frame, as their sequences have them: both
// are clues. The lamp: the bulb each of its steps lights (-1 for a step that lights none). The
// television: the picture of TV_Sp each frame shows, from the remote's starter to the dark screen.
Json shows() {
    // The map holds pointers and name views into the frame table, so stepFrames must hand out a
    // table that outlives this function.
    std::map<std::string_view, const Frame*> byName;
    for (const Frame& f : stepFrames()) byName[f.name] = &f;
    auto chain = [&](const Frame* f, auto keep) {
        Json out = Json::array();
        std::set<const Frame*> seen;
        // The walk stops at a frame it has already met, so a looping sequence is written for one
        // round: A, B, C and back to A gives three entries. It also stops when the next step is
        // missing or is not in the table of step frames.
        while (f && seen.insert(f).second) {
            out.push_back(keep(*f));
            auto next = f->next ? byName.find(f->next->name()) : byName.end();
            f = next == byName.end() ? nullptr : next->second;
        }
        return out;
    };
    // The start is the first frame in table order that changes a light, so moving the rows of that
    // table can change where the exported lamp sequence begins.
    const Frame* lampStart = nullptr;
    for (const Frame& f : stepFrames())
        if (!lampStart && (f.lightOn != Frame::kKeep || f.lightOff != Frame::kKeep)) lampStart = &f;
    const Frame* tvStart = nullptr;
    for (const Frame& f : starterFrames())
        if (!tvStart && f.image == &MoveManager::TV) tvStart = &f;
    if (!lampStart || !tvStart) throw std::logic_error("the lamp's or the television's sequence is missing");
    return {{"lamp", chain(lampStart, [](const Frame& f) { return f.lightOn; })},
            {"television", chain(tvStart, [](const Frame& f) { return f.picture; })}};
}

}  // namespace

// Turns a condition tree into nested JSON, calling itself for the parts of "all" and "any";
// navigationTables uses the same form, so a change here reaches both halves of the export.
Json written(const engine::Condition& c) {
    using K = engine::Condition::Kind;
    switch (c.kind) {
        case K::All:
        case K::Any: {
            // Starting from an explicit array makes a group without parts come out as [] and not
            // as null.
            Json parts = Json::array();
            for (const engine::Condition& part : c.parts) parts.push_back(written(part));
            return {{c.kind == K::All ? "all" : "any", parts}};
        }
        case K::Field: {
            std::string path = c.object + "." + c.field;
            // A negative index means a plain field. Object A, field b and index 3 give "A.b[3]";
            // with index -1 the path is "A.b".
            if (c.index >= 0) path += '[', path += std::to_string(c.index), path += ']';
            Json is = std::holds_alternative<int>(c.value) ? Json(std::get<int>(c.value))
                                                           : Json(std::get<std::string>(c.value));
            return {{"field", path}, {"is", is}};
        }
        case K::Slot: return {{"slot", c.slot}, {"shows", c.item}};
    }
    throw std::logic_error("a condition of no kind");
}

// exportTables writes the tables in this order. The builders run before anything is returned, so
// an exception in one of them leaves no partial result.
std::vector<std::pair<std::string, Json>> rulesTables(const engine::ComponentRegistry& registry) {
    return {{"uses", uses(registry)},         {"closeup", closeUp(registry)},   {"trays", trays(registry)},
            {"puzzles", puzzles()},   {"hand", hand()},         {"locks", locks()},
            {"exit_doors", exitDoors()}, {"shortcut", shortcut(registry)}, {"menu", menu()}, {"shows", shows()}};
}

}  // namespace game
