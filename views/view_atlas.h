// The view atlas: every view of the house has a cell on one large panel, and showing a view moves
// the panel so that its cell lies in the screen's window. Game layer (views/).
#pragma once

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

// The cell of view `name` (compared exactly), or nothing for a name without a cell ("1_2").
std::optional<ViewCell> findView(std::string_view name);

// The panel position that brings cell (row, column) on screen.
engine::Vec3 panelPositionFor(int row, int column);

}  // namespace game
