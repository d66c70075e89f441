// Moving about the house: the back graph, the doors and their passages, the hotspot table, and
// the navigation handlers that read them. Game layer (views/).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/facts.h"
#include "platform/reflect.h"

namespace game {

class MoveManager;

// --- the back button ---

// A view whose back button leads to `parent`; `only`, when given, must hold for this edge (the
// ladder view "HASIGO3" leads to one of two parents).
struct BackChild {
    std::string_view view;
    std::optional<FieldIs> only;
    constexpr BackChild(const char* v) : view(v) {}  // NOLINT: rows are written as plain names
    constexpr BackChild(const char* v, FieldIs t) : view(v), only(t) {}
};
struct BackGroup {
    std::string_view parent;
    std::vector<BackChild> children;
};
const std::vector<BackGroup>& backGraph();

// The view the back button leads to from `view` now, or nothing (a door view, the bonus stage).
std::optional<std::string_view> parentOf(std::string_view view, const MoveManager& move);

// --- doors ---

// At the darkest step of the view-change fade, the view on screen is replaced by the one beyond
// its door. `only`, when given, must hold; `disarms` clears Back2_In once passed.
struct DoorPassage {
    std::string_view from;
    std::string_view to;
    std::optional<FieldIs> only = {};
    bool disarms = false;
};
std::span<const DoorPassage> doorPassages();

// The views whose back button leaves through their door, with the sound of that door.
struct DoorView {
    std::string_view view;
    engine::Sound MoveManager::*sound;
};
std::span<const DoorView> doorViews();

// The darkest step's view switch: the door-passage table applied to wallNo, then Display. The
// view-change fade calls this at its darkest step.
void passDoor(MoveManager& move);

// Starts the view-change fade by its handler's name, found in MoveManager's class table, so that
// a door works as soon as the fade exists; until then a door plays its sound and nothing moves.
void startDoorFade(MoveManager& move);

// --- hotspots ---

// A hotspot: works only while every `when` holds; shows `view`, or `openView` while `open` holds.
// Each tests one fact; a tap builds them into the condition form for the evaluator.
// A door hotspot has kThroughDoor for a view: it starts the view-change fade instead.
inline constexpr std::string_view kThroughDoor = "(door)";
struct Hotspot {
    std::string_view name;
    std::string_view view;
    std::optional<FieldIs> when[2] = {};
    std::optional<FieldIs> open = {};
    std::string_view openView = {};
    engine::Sound MoveManager::*sound = nullptr;
    bool soundWithOpenOnly = false;  // the sound plays only when `openView` is shown
    std::string_view nearSide = {};  // a door: the view it is tapped on

    constexpr Hotspot only(FieldIs t) const {
        Hotspot h = *this;
        (h.when[0] ? h.when[1] : h.when[0]) = t;
        return h;
    }
    constexpr Hotspot orOpen(FieldIs t, std::string_view v) const {
        Hotspot h = *this;
        h.open = t, h.openView = v;
        return h;
    }
    constexpr Hotspot playing(engine::Sound MoveManager::*s, bool withOpenOnly = false) const {
        Hotspot h = *this;
        h.sound = s, h.soundWithOpenOnly = withOpenOnly;
        return h;
    }
    constexpr Hotspot tappedOn(std::string_view v) const {
        Hotspot h = *this;
        h.nearSide = v;
        return h;
    }
};
std::span<const Hotspot> hotspots();

// The views one tap can bring on screen now: where the hotspots whose controls are on screen lead
// (through a door, the view beyond it), and where the back button leads; each once, the view on
// screen left out. Front ends prepare these views' pictures while the game rests.
std::vector<std::string_view> viewsOneTapAway(const MoveManager& move);

// The hotspot worker: every row's handler runs this.
void tapHotspot(MoveManager& move, const Hotspot& row);

// The peek under the shelf: `AAASitaopen` shows Sitatana_Go for a moment, `SITATANA` hides it.
void describePeek(engine::Describe<MoveManager>& d);

// --- checks and registration ---

// "table: NAME" for every view a table names that the atlas does not have.
std::vector<std::string> viewsMissingFromAtlas(std::span<const Hotspot> rows, const std::vector<BackGroup>& graph,
                                               std::span<const DoorPassage> doors);
// Throws (stopping the game at start-up) when a navigation table names a view the atlas lacks.
void checkNavigationTables();

// MoveManager's navigation handlers and steps: back, left, right, AAABack2, the hotspot family,
// AAASitaopen and SITATANA.
void describeNavigation(engine::Describe<MoveManager>& d);

}  // namespace game
