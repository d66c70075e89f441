// The back graph, the door passages, the back, left, right and climb handlers, and the check
// that every navigation table names views of the atlas. Game layer (views/).
#include "views/navigation.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene.h"
#include "state/button_pass_manager.h"
#include "state/item_manager.h"
#include "state/move_manager.h"
#include "views/view_atlas.h"

namespace game {
namespace {

using M = MoveManager;

// The view-change fade's first step (owned by the timed sequences): a handle, so that a rename
// stops the game at start-up instead of leaving the doors silent.
const engine::Step<MoveManager> kDoorFade{"AAAFADE_0"};

// The back graph turned round, from child to its possible parents, so that a press of back is one
// lookup. "KUSI1" maps to the single pair ("SOFA1", no condition), while "HASIGO3" gets two pairs,
// each with its own condition.
const std::unordered_map<std::string_view, std::vector<std::pair<std::string_view, std::optional<Condition>>>>&
parents() {
    // Built on the first call and kept. The keys only point at text, which is sound because the
    // graph's names are string literals.
    static const auto map = [] {
        std::unordered_map<std::string_view, std::vector<std::pair<std::string_view, std::optional<Condition>>>> m;
        // Pairs are appended in graph order, and parentOf takes the first that fits, so the order
        // of groups in backGraph() decides between edges that hold together.
        for (const BackGroup& g : backGraph())
            for (const BackChild& c : g.children)
                m[c.view].emplace_back(g.parent, c.only ? std::optional<Condition>(c.only->condition()) : std::nullopt);
        return m;
    }();
    return map;
}

// Null means that the view has no door of its own, and the caller then falls back to the back
// graph. A found pointer stays valid, as the table is static.
const DoorView* doorView(std::string_view view) {
    for (const DoorView& d : doorViews())
        if (d.view == view) return &d;
    return nullptr;
}

// The branches run from special to general: "LIGHT3", then door views, then the back graph. From
// "KUSI1" the view becomes "SOFA1" at once; from "HURO" only the fade starts, and wallNo changes
// later in passDoor. A view that fits no branch stays on screen.
void PushButtonBack(M& m) {
    // Half-done puzzle input never survives a press of back, whatever the press then does.
    m.conect3->buttonNo = 0;
    m.Make_In = 0;
    // This must come before the general branch: the graph also leads "LIGHT3" back to "LIGHT", but
    // going that way would skip the LIGHT_1 call.
    if (m.wallNo == "LIGHT3") {
        m.wallNo = "LIGHT";
        if (holds(kLightsRun.condition(), m, *m.conect2)) m.LIGHT_1();  // the switch left on: they run once more
    } else if (const DoorView* door = doorView(m.wallNo)) {
        // The view changes at the fade's darkest step, by the door-passage table.
        startDoorFade(m);
        m.audioSource->playOneShot(m.*door->sound);
    } else if (auto parent = parentOf(m.wallNo, m)) {
        m.wallNo = std::string(*parent);
    }
    // Reached from each branch, including when nothing matched; the current view is then simply
    // shown again.
    m.Display();
}

}  // namespace

// Each group lists the views whose back button leads to its parent. "MAE" and "USIRO" are each
// other's parent, so code that climbs the graph until it ends would never stop. Views in
// doorViews() do not appear as children, because they leave by a passage. A new view that is
// neither a child here nor a door view has a back button that leads nowhere.
const std::vector<BackGroup>& backGraph() {
    static const std::vector<BackGroup> graph = {
        {"MAE", {"USIRO", "OKU", "MIGI", "HIDARI"}},
        {"USIRO", {"MAE", "LASTPASS", "LASTPASSOPEN"}},
        {"OKU", {"SOFA1", "TUKUE", "TV"}},
        {"MIGI", {"MIGI2", "SOFA2", "NAGATANA"}},
        {"MIGI2", {"SANDAN"}},
        {"HIDARI", {"ROKU", "E", "EOPEN", "COINPASS", "HASIGO", {"HASIGO3", {"ItemManager.tama18_In"}}}},
        {"SOFA1", {"KUSI1", "KUSI2"}},
        {"SOFA2", {"KUSI3", "KUSI4", "COFFEE", "MAKE", "MAKEOPEN"}},
        {"ROKU", {"ROKU1", "ROKU2", "ROKU3", "ROKU4", "ROKU5", "ROKU6"}},
        {"TUKUE", {"WINE", "KAMI"}},
        {"WINE", {"WINEUE"}},
        {"SANDAN", {"TUBO", "PLANT", "SITAOPEN", "SITA", "WINEPASS", "UEOPEN", "BOOKPASS", "NAKAOPEN"}},
        {"TUBO", {"TUBOUP"}},
        {"COFFEE", {"COFFEE1", "COFFEE2", "COFFEE3"}},
        {"NAGATANA", {"CFPASS", "CFPASSOPEN", "HANA"}},
        {"CFPASS", {"CFPASSUP"}},
        {"PLANT", {"COINNEZI"}},
        {"EOPEN", {"BOOK", "KUSIPASS", "KUSIPASSOPEN"}},
        {"BOOK", {"BOOKOPEN"}},
        {"BOOKOPEN", {"BOOKOPEN1", "BOOKOPEN2"}},
        {"KUSIPASS", {"KUSIPASSUP"}},
        {"HURO", {"HMIGI", "PLZ", "YAZIPASS"}},
        {"HMIGI", {"HTANA", "SW", "SDOOR"}},
        {"HTANA", {"TAORU", "SWPASS", "SWPASSOPEN", "STAORUPASS", "STAORUPASSOPEN"}},
        {"SW", {"SW1", "SW2", "SW3", "SW4", "SW5"}},
        {"PLZ", {"PL", "LIGHTPASS", "LIGHTPASSOPEN"}},
        {"PL", {"PLANA"}},
        {"SDOOR", {"SDOORPASS", "SDOOROPEN"}},
        {"SAUNA", {"STAORU", "SE", "MAKIPASS", "MAKIPASSOPEN", "LIGHT", "YAZI", "ORBPASS", "ORBPASSOPEN", "YUKAE", "YUKAE2"}},
        {"SE", {"SENEZI"}},
        {"MAKIPASS", {"MAKIPASSUP"}},
        {"LIGHT", {"LIGHT2", "LIGHT3"}},
        {"YAZIPASS", {"YAZIPASSOPEN"}},
        {"GORAKU", {"GORAKU1", "GORAKU2", "BIRI"}},
        {"GORAKU1", {"DATU", "GE", "GE2", "GDESK", "GNAGA"}},
        {"GORAKU2", {"CHESS", "GNIDAN"}},
        {"BIRI", {"BIRIUP"}},
        {"DATU", {"DATU1", "DATU2"}},
        {"GE", {"GE3"}},
        {"GDESK", {"GKAMI", "KIBAKO", "KIBAKOOPEN"}},
        {"KIBAKO", {"KIBAKOHIMO"}},
        {"KIBAKOOPEN", {"KIBAKOOPEN2"}},
        {"GNIDAN", {"DATUPASS", "DATUPASSOPEN", "SUTOPASS", "SUTOPASSOPEN", "ONPUPASS", "ONPUPASSOPEN"}},
        {"ONPUPASS", {"ONPUPASSUP"}},
        {"GNAGA", {"LAMP", "GHANA", "LAMPOPEN"}},
        {"HASIGO", {"HASIGO2", {"HASIGO3", {"ItemManager.tama18_In", 0}}}},
        {"HASIGOUE", {"BIRIPASS"}},
    };
    return graph;
}

// Visible buttons are matched to hotspot rows by handler name, and the rows' targets are
// collected. The rows' conditions are not tested, so a visible "AACfpass" button yields both
// "CFPASS" and "CFPASSOPEN", whichever a tap would show at the moment.
std::vector<std::string_view> viewsOneTapAway(const MoveManager& move) {
    // The index is made once and points into the static table. With a repeated name, emplace would
    // keep the first row.
    static const std::unordered_map<std::string_view, const Hotspot*> byName = [] {
        std::unordered_map<std::string_view, const Hotspot*> out;
        for (const Hotspot& row : hotspots()) out.emplace(row.name, &row);
        return out;
    }();
    std::vector<std::string_view> out;
    auto add = [&](std::string_view view) {
        // Rows without an open view pass an empty name, which is dropped here. The linear search
        // keeps the order of discovery.
        if (!view.empty() && view != move.wallNo && std::find(out.begin(), out.end(), view) == out.end())
            out.push_back(view);
    };
    const engine::Scene& scene = move.scene();
    const engine::Vec2 canvas = scene.canvas();
    // The origin is the centre of the canvas: a canvas of 800 by 600 gives -400, -300, 400, 300.
    const engine::Rect screen{-canvas.x / 2, -canvas.y / 2, canvas.x / 2, canvas.y / 2};
    scene.forEachPlaced([&](const engine::Object& o, const engine::Scene::Placement& at) {
        const engine::Button* button = o.button();
        // A button counts if any part of it is left after cutting by its own clip area and by the
        // screen.
        if (!button || !button->pressable || at.world().intersect(at.clip).intersect(screen).empty()) return;
        for (const engine::Call& call : button->calls) {
            auto row = byName.find(call.handler->name);
            // Buttons also call handlers that are not hotspots, such as PushButtonBack; these have
            // no row.
            if (row == byName.end()) continue;
            if (row->second->view == kThroughDoor) {
                for (const DoorPassage& door : doorPassages())
                    if (door.from == move.wallNo) add(door.to);
            } else {
                add(row->second->view);
            }
            add(row->second->openView);
        }
    });
    if (auto parent = parentOf(move.wallNo, move)) add(*parent);
    return out;
}

// Returns the first listed parent whose condition is absent or holds now. For "HASIGO3" with
// tama18_In at 0, the "HIDARI" edge fails and the answer is "HASIGO".
std::optional<std::string_view> parentOf(std::string_view view, const MoveManager& move) {
    auto it = parents().find(view);
    if (it == parents().end()) return std::nullopt;
    for (const auto& [parent, only] : it->second)
        if (!only || holds(*only, move, *move.conect2)) return parent;
    // A view whose conditions all fail is treated like one that is not in the graph.
    return std::nullopt;
}

// Passages run one way, so a door used from both sides needs two rows, as "SDOOR" and "SAUNA"
// have. "HIDARI" has two exits, and Back2_In picks between them.
std::span<const DoorPassage> doorPassages() {
    static const DoorPassage table[] = {
        {"SDOOR", "SAUNA"},
        {"SAUNA", "SDOOR"},
        {"HIDARI", "HURO", FieldIs{"MoveManager.Back2_In", 0}},
        {"HIDARI", "HASIGOUE", FieldIs{"MoveManager.Back2_In", 1}, true},
        {"HURO", "HIDARI"},
        {"GORAKU", "MIGI2"},
        {"MIGI2", "GORAKU"},
        {"HASIGOUE", "HIDARI"},
        {"BIRIPASSOPEN", "HIDARI"},
    };
    return table;
}

// Each view here also needs a row in doorPassages() with it as `from`; otherwise back would play
// the fade and end on the same view.
std::span<const DoorView> doorViews() {
    static const DoorView table[] = {
        {"GORAKU", &M::door_Oto},      {"HURO", &M::door_Oto},     {"SAUNA", &M::door_Oto},
        {"BIRIPASSOPEN", &M::Kisimi_Oto}, {"HASIGOUE", &M::Kisimi_Oto},
    };
    return table;
}

// With wallNo "HIDARI" and Back2_In 1, the "HURO" row is passed over, the "HASIGOUE" row matches,
// and Back2_In returns to 0, so the next door from "HIDARI" leads to "HURO" again.
void passDoor(MoveManager& move) {
    for (const DoorPassage& p : doorPassages()) {
        if (p.from != move.wallNo || (p.only && !holds(p.only->condition(), move, *move.conect2))) continue;
        move.wallNo = std::string(p.to);
        if (p.disarms) move.Back2_In = 0;
        // Needed because wallNo has just changed: after "SDOOR" became "SAUNA", the very next row
        // would match and lead straight back.
        break;
    }
    move.Display();
}

// The `game::` is required, since inside the class the plain name finds this member, which takes
// no argument.
void MoveManager::passDoor() { game::passDoor(*this); }

void startDoorFade(MoveManager& move) {
    // Now, not by a delayed call: the fade's cover goes up in the frame of the tap.
    move.classInfo().step(kDoorFade.name())->run(move);
}

// Collects each bad name instead of stopping at the first. The rows, graph and passages come from
// the caller, but the door views are read directly from doorViews().
std::vector<std::string> viewsMissingFromAtlas(std::span<const Hotspot> rows, const std::vector<BackGroup>& graph,
                                               std::span<const DoorPassage> doors) {
    std::vector<std::string> out;
    auto check = [&](std::string_view table, std::string_view view) {
        // Empty names are optional fields left unset, and the door marker is not a view, so
        // neither is looked up.
        if (!view.empty() && view != kThroughDoor && !findView(view)) out.push_back(std::string(table) + ": " + std::string(view));
    };
    for (const Hotspot& h : rows) {
        // The bonus stage's two views have no cell: the atlas stays where the scene put it.
        if (!isBonusView(h.view)) check("hotspot " + std::string(h.name), h.view);
        check("hotspot " + std::string(h.name), h.openView);
        check("hotspot " + std::string(h.name), h.nearSide);
    }
    for (const BackGroup& g : graph) {
        check("back graph", g.parent);
        for (const BackChild& c : g.children) check("back graph", c.view);
    }
    // The comma joins both checks into one statement, so the loop covers `to` as well as `from`
    // without braces.
    for (const DoorPassage& p : doors) check("door passage", p.from), check("door passage", p.to);
    for (const DoorView& d : doorViews()) check("door view", d.view);
    return out;
}

// Gathers the whole list into one message, so a single start shows all the names to correct.
void checkNavigationTables() {
    auto missing = viewsMissingFromAtlas(hotspots(), backGraph(), doorPassages());
    if (missing.empty()) return;
    std::string list;
    for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
    engine::describeError("navigation tables name views the atlas does not have: " + list);
}

void describeNavigation(engine::Describe<MoveManager>& d) {
    d.handler("PushButtonBack", std::function<void(M&)>(PushButtonBack));
    // Left and right only show the current view again.
    d.handler("PushButtonLeft", std::function<void(M&)>([](M& m) { m.Display(); }));
    d.handler("PushButtonRight", std::function<void(M&)>([](M& m) { m.Display(); }));
    // Arms the climb: the next passage from "HIDARI" leads up to "HASIGOUE".
    d.handler("AAABack2", std::function<void(M&)>([](M& m) { m.Back2_In = 1; }));
    // Each row becomes a handler under its own name, all served by tapHotspot. Scene buttons and
    // viewsOneTapAway rely on these names, so renaming a row means renaming the calls to it.
    d.handlers(hotspots(), tapHotspot);
    describePeek(d);
}

}  // namespace game
