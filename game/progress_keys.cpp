// The save format, read off the managers' own saved-field tables so that it has one source.
// Game layer (game/).
#include "game/progress_keys.h"

#include "state/move_manager.h"
#include "state/item_manager.h"

namespace game {

std::vector<ProgressKey> progressKeys() {
    std::vector<ProgressKey> keys{{std::string(kKeyDate2), "TitleManager", "Date2"}};
    MoveManager moves;
    ItemManager items;
    for (const auto& f : moves.saved().fields()) keys.push_back({f.key, MoveManager::kType, f.name});
    for (const auto& f : items.saved().fields()) keys.push_back({f.key, ItemManager::kType, f.name});
    return keys;
}

}  // namespace game
