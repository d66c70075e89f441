// The view atlas: every view of the house has a cell on one large panel, and showing a view moves
// the panel so that its cell lies in the screen's window. Game layer (views/).
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace game {

struct ViewCell {
    std::string_view name;
    int column;  // 1..20, left to right
    int row;     // 0..6, top to bottom
};

// All 133 views, column by column.
const std::vector<ViewCell>& viewCells();

// The bonus stage's two views: the storeroom, and its folding screen looked at. Neither has a cell:
// showing one leaves the panel where it is, and the bonus stage is only entered by a fresh start of
// the game scene, whose panel stands at its home place, the storeroom.
inline constexpr std::string_view kBonusStage = "1_2";
inline constexpr std::string_view kBonusScreen = "1_3";
inline constexpr std::array<std::string_view, 2> kBonusViews = {kBonusStage, kBonusScreen};
inline constexpr engine::Vec3 kPanelHome{0, 0, 0};
inline bool isBonusView(std::string_view view) { return view == kBonusStage || view == kBonusScreen; }

// The cell of view `name` (compared exactly), or nothing for a name without a cell (kBonusViews).
std::optional<ViewCell> findView(std::string_view name);

// The panel position that brings cell (row, column) on screen.
engine::Vec3 panelPositionFor(int row, int column);

// Where the navigation bar stands while `view` is shown: its folding-screen face on the bonus
// stage's storeroom, its back button everywhere else.
engine::Vec3 barPositionFor(std::string_view view);

}  // namespace game
