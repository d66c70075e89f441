// The rules export: each table of the game written out as data, and the conditions the code keeps
// as functions (unlocks, exit doors, the shortcut) read by trying them on managers of its own.
// Game layer (game/).
#include "game/rules_export.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "state/ad_components.h"
#include "state/facts.h"
#include "state/move_manager.h"
#include "inventory/closeup.h"
#include "state/item_manager.h"
#include "inventory/item_use.h"
#include "inventory/trays.h"
#include "state/button_pass_manager.h"
#include "locks/puzzles.h"
#include "locks/unlock_table.h"
#include "sequences/frames.h"

namespace game {
namespace {

// A game of its own, outside any scene, linked as the scene links its managers: the conditions
// are tried on it fact by fact.
struct Probe {
    MoveManager move;
    ItemManager items;
    ButtonPassManager pass;
    AdmobReward hint, bonus;
    engine::Object shortcutPanel{"Short_Go"};
    const std::vector<Test> facts = everyFact();
    const std::vector<TrayInfo> trays = trayTable();

    Probe() {
        move.conect2.component = &items;
        move.conect3.component = &pass;
        move.conect4.component = &hint;
        move.conect7.component = &bonus;
        items.conect.component = &move;
        pass.conect.component = &move;
        pass.conect2.component = &items;
        move.Short_Go = &shortcutPanel;
    }

    // Every fact at `value`, every tray and board empty.
    void reset(int value) {
        for (const Test& t : facts)
            if (int* f = factField(t, move, items)) *f = value;
        for (const TrayInfo& t : trays)
            for (int& cell : items.*t.cells) cell = 0;
    }
    int& at(const Test& t) { return *factField(t, move, items); }
};

Probe& probe() {
    static Probe p;
    return p;
}

// The fact a flag function of the inventory names, found by the field it returns.
Test factOf(FlagOf flag) {
    Probe& p = probe();
    const int* field = &flag(p.items);
    for (const Test& t : p.facts)
        if (factField(t, p.move, p.items) == field) return t;
    throw std::logic_error("a flag of the inventory is no saved fact");
}

Json tokenOr(FlagOf flag) { return flag ? Json(token(factOf(flag))) : Json(nullptr); }

Json needTokens(const Need& need, int slot = 0) {
    Json out = Json::array();
    if (slot) out.push_back(token(game::slot(slot)));
    if (need.flag) {
        if (need.value != 0 && need.value != 1) throw std::logic_error("a need on a flag other than 0 or 1");
        Test t = factOf(need.flag);
        out.push_back(token(need.value == 1 ? t : !t));
    }
    if (need.item) out.push_back(token(item(need.item)));
    return out;
}

// The facts a condition reads, as tokens, when it is one of: nothing but facts that must be 1,
// nothing but facts that must be 0, or tray cells (and facts that must be 1). `cells` receives
// what each cell of the tray it reads may hold.
Json conditionOf(const std::function<bool()>& holds, Json* cells = nullptr) {
    Probe& p = probe();
    Json out = Json::array();
    p.reset(0);
    if (holds()) {
        for (const Test& t : p.facts) {
            p.at(t) = 1;
            if (!holds()) out.push_back(token(!t));
            p.at(t) = 0;
        }
        return out;
    }
    p.reset(1);
    if (!holds() && cells) {
        // Try every filling of each tray in turn: the tray whose fillings make it hold is the one.
        for (const TrayInfo& tray : p.trays) {
            std::vector<int>& state = p.items.*tray.cells;
            int top = 0;
            for (const TrayCode& c : tray.codes) top = std::max(top, c.code);
            std::vector<std::vector<bool>> allowed(state.size(), std::vector<bool>(std::size_t(top) + 1));
            long long fillings = 1, full = 1;
            for (std::size_t i = 0; i < state.size(); ++i) fillings *= top + 1, full *= top;
            long long satisfied = 0, satisfiedFull = 0;
            for (long long code = 0; code < fillings; ++code) {
                long long rest = code;
                bool filled = true;
                for (int& cell : state) cell = int(rest % (top + 1)), rest /= top + 1, filled = filled && cell != 0;
                if (!holds()) continue;
                ++satisfied;
                if (filled) ++satisfiedFull;
                for (std::size_t i = 0; i < state.size(); ++i) allowed[i][std::size_t(state[i])] = true;
            }
            for (int& cell : state) cell = 0;
            if (satisfied == 0) continue;
            Json each = Json::array();
            long long product = 1;
            for (const auto& cell : allowed) {
                Json codes = Json::array();
                for (std::size_t c = 0; c < cell.size(); ++c)
                    if (cell[c]) codes.push_back(c);
                product *= long(codes.size());
                each.push_back(codes);
            }
            if (product != satisfied) throw std::logic_error("a tray condition that is not one set of codes per cell");
            *cells = {{"tray", tray.cellHandler}, {"allowed", each},
                      {"answers", satisfiedFull ? (full + satisfiedFull - 1) / satisfiedFull : 0}};
            // With the tray filled as it must be, the facts it needs besides.
            for (std::size_t i = 0; i < state.size(); ++i) state[i] = each[i].back().get<int>();
            break;
        }
    }
    if (!holds()) throw std::logic_error("a condition the export cannot read");
    for (const Test& t : p.facts) {
        p.at(t) = 0;
        if (!holds()) out.push_back(token(t));
        p.at(t) = 1;
    }
    return out;
}

Json uses() {
    Json out = Json::array();
    for (const UseInfo& u : useTable()) {
        Json cases = Json::array();
        for (const UseCaseInfo& c : u.cases)
            cases.push_back({{"slot", c.slot}, {"needs", needTokens(c.need)}, {"guard", tokenOr(c.guard)}, {"sets", tokenOr(c.sets)}});
        Json row = {{"handler", u.handler}, {"cases", cases}};
        if (!u.shows.empty()) row["shows"] = u.shows;
        if (u.later) row["later"] = token(factOf(u.later));
        out.push_back(row);
    }
    return out;
}

Json closeUp() {
    Json forms = Json::array(), taps = Json::array();
    for (const CloseUpForm& f : closeUpForms()) {
        Json needs = needTokens(f.need);
        for (const auto& t : needTokens(f.also)) needs.push_back(t);
        forms.push_back({{"item", f.item}, {"picture", f.picture}, {"needs", needs}});
    }
    for (const CloseUpTap& t : closeUpTaps()) {
        Json row = {{"picture", t.picture}, {"needs", needTokens(t.need, t.slot)}, {"shows", t.shows}};
        if (t.sets) row["sets"] = token(factOf(t.sets));
        if (t.pickup) row["pickup"] = t.pickup;
        if (t.clears) row["clears"] = true;
        taps.push_back(row);
    }
    return {{"forms", forms}, {"taps", taps}};
}

Json trays() {
    Json out = Json::array();
    for (const TrayInfo& t : trayTable()) {
        Json codes = Json::array();
        for (const TrayCode& c : t.codes) codes.push_back({{"slot", c.slot}, {"item", c.item}, {"code", c.code}});
        out.push_back({{"cells", t.cellHandler}, {"guard_lock", t.guardLock}, {"codes", codes}});
    }
    return out;
}

Json puzzles() {
    Json out = Json::array();
    for (const PuzzleInfo& p : puzzleTable()) {
        Json answers = Json::array();
        for (const PuzzleAnswer& a : p.answers)
            answers.push_back({{"signal", a.signal}, {"presses", a.presses}, {"answers", a.answers}});
        Json row = {{"family", p.family}, {"presses", p.presses}, {"guard", p.guard}, {"answers", answers}};
        if (p.cycle) row["cycle"] = p.cycle;
        out.push_back(row);
    }
    return out;
}

// The cat's paw: the fewest moves from a fresh code to the move that opens its lock.
Json hand() {
    std::vector<std::pair<int, std::vector<bool>>> todo{{0, {}}};
    std::vector<bool> seen(5);
    seen[0] = true;
    for (std::size_t i = 0; i < todo.size(); ++i)
        for (bool up : {true, false}) {
            HandCode code = afterHandMove(todo[i].first, up);
            std::vector<bool> moves = todo[i].second;
            moves.push_back(up);
            if (code.opensLock) {
                Json names = Json::array();
                for (bool u : moves) names.push_back(u ? "up" : "down");
                int lock = 0;
                for (const UnlockRow& row : unlockTable())
                    if (row.hand) lock = row.lock;
                return {{"lock", lock}, {"up", kPawUp}, {"down", kPawDown}, {"moves", names},
                        {"answers", 1LL << moves.size()}};
            }
            if (code.next >= 0 && code.next < 5 && !seen[std::size_t(code.next)]) {
                seen[std::size_t(code.next)] = true;
                todo.push_back({code.next, moves});
            }
        }
    throw std::logic_error("the paw's code never opens its lock");
}

Json locks() {
    Probe& p = probe();
    Json out = Json::array();
    for (const UnlockRow& row : unlockTable()) {
        Json cells;
        Json needs = row.condition ? conditionOf([&] { return row.condition(p.move); }, &cells) : Json::array();
        Json entry = {{"lock", row.lock}, {"unlock", row.name},
                      {"signal", row.signal == UnlockRow::kAnySignal ? Json(nullptr) : Json(row.signal)},
                      {"needs", needs}, {"open_view", row.openView}};
        if (!cells.is_null()) entry["cells"] = cells;
        out.push_back(entry);
    }
    return out;
}

Json exitDoors() {
    Probe& p = probe();
    Json out = Json::array();
    for (const Frame& f : starterFrames())
        if (f.reveal == &MoveManager::Clear_fadeout)
            out.push_back({{"handler", f.name}, {"needs", f.when ? conditionOf([&] { return f.when(p.move); }) : Json::array()}});
    return out;
}

// The hidden panel: when its fourth counter's check shows it, and what its button opens.
Json shortcut(const engine::ComponentRegistry& registry) {
    Probe& p = probe();
    Json shownWhile = conditionOf([&] {
        for (int n = 1; n <= 4; ++n) p.move.Short_In[std::size_t(n)] = p.move.ShortTarget;
        p.shortcutPanel.setActive(false);
        p.move.AAAAShortCheck();
        return p.shortcutPanel.activeSelf();
    });
    const char* handler = "AAAAShortOk";
    const engine::MethodInfo* ok = registry.find(MoveManager::kType)->handler(handler);
    if (!ok) throw std::logic_error("MoveManager has no handler AAAAShortOk");
    p.reset(0);
    ok->run(p.move);
    Json opens = Json::array();
    for (const Test& t : p.facts)
        if (p.at(t) == 1) opens.push_back(token(t));
    return {{"handler", handler}, {"shown_while", shownWhile}, {"opens", opens}};
}

// What the lamp and the television play, frame after frame, as their sequences have them: both
// are clues. The lamp: the bulb each of its steps lights (-1 for a step that lights none). The
// television: the picture of TV_Sp each frame shows, from the remote's starter to the dark screen.
Json shows() {
    std::map<std::string_view, const Frame*> byName;
    for (const Frame& f : stepFrames()) byName[f.name] = &f;
    auto chain = [&](const Frame* f, auto keep) {
        Json out = Json::array();
        std::set<const Frame*> seen;
        while (f && seen.insert(f).second) {
            out.push_back(keep(*f));
            auto next = f->next ? byName.find(f->next->name()) : byName.end();
            f = next == byName.end() ? nullptr : next->second;
        }
        return out;
    };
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

std::vector<std::pair<std::string, Json>> rulesTables(const engine::ComponentRegistry& registry) {
    return {{"uses", uses()},         {"closeup", closeUp()},   {"trays", trays()},
            {"puzzles", puzzles()},   {"hand", hand()},         {"locks", locks()},
            {"exit_doors", exitDoors()}, {"shortcut", shortcut(registry)}, {"shows", shows()}};
}

}  // namespace game
