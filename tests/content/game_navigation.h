// How the game moves between views, as the house design relies on it: each hotspot handler's
// target views, each view's parent for the back button, and the doors, read from the game's own
// export (content/generated/classes.json, "navigation" and "rules", written by
// `escape classes --json`), which tools/house_search.py reads too. Tests (tests/content).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/json_view.h"

namespace house_check {

// The game's export as it wrote it: its navigation tables, and its rules (the locks with their
// unlock handlers and open views).
inline testing_support::JsonView gameTables() {
    static const auto tables =
        testing_support::JsonFile::read(std::filesystem::path(ESCAPE_CONTENT_DIR) / "generated" / "classes.json");
    return tables->root();
}
inline testing_support::JsonView gameRules() { return gameTables()["navigation"]; }
inline testing_support::JsonView gameLocks() { return gameTables()["rules"]["locks"]; }

// Hotspot handler -> the views it shows (two where a flag chooses between an open and a closed
// view, the open one first; none for the peek and for the two door handlers that only start a fade).
inline const std::map<std::string, std::vector<std::string>> kHotspotTargets = [] {
    std::map<std::string, std::vector<std::string>> out;
    for (const auto& row : gameRules()["hotspots"].entries())
        out[row["handler"]] = row["shows"].get<std::vector<std::string>>();
    return out;
}();

// Parent view -> the views whose back button leads to it. "HASIGO3" has two parents, chosen by
// whether the ladder is mended.
inline const std::vector<std::pair<std::string, std::vector<std::string>>> kBackGraph = [] {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& row : gameRules()["back_graph"].entries())
        out.emplace_back(row["parent"], row["children"].get<std::vector<std::string>>());
    return out;
}();

// Doors: a view, and the view the fade leads to from it (the back button on the door views, and
// the door hotspots on their near side).
inline const std::vector<std::pair<std::string, std::string>> kDoorPassages = [] {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : gameRules()["door_passages"].entries()) out.emplace_back(row["from"], row["to"]);
    return out;
}();

// The door handlers and the view each must be tapped on.
inline const std::map<std::string, std::string> kDoorHandlers =
    gameRules()["door_handlers"].get<std::map<std::string, std::string>>();

// Lock N's unlock handler shows view N (entry 0 unused).
inline const std::vector<std::string> kOpenViews = [] {
    std::vector<std::string> out{""};
    for (const auto& row : gameLocks().entries()) out.push_back(row["open_view"]);
    return out;
}();

// True when `view` has a parent in the back graph (the five door views have none).
inline bool parentOf(const std::string& view) {
    for (const auto& [parent, children] : kBackGraph)
        for (const auto& child : children)
            if (child == view) return true;
    return false;
}

inline std::string unlockHandler(int lock) { return gameLocks()[std::size_t(lock - 1)]["unlock"]; }

}  // namespace house_check
