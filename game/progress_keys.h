// Every key of the progress store, with the manager that owns it: together they are the game's
// save format. Game layer (game/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::string_view kKeyDate2 = "KEY_DATE2";

struct ProgressKey {
    std::string key;
    std::string owner;  // "TitleManager", "MoveManager" or "ItemManager"
    std::string field;  // the owner's field saved under the key
};

// The 117 keys: the title's, then MoveManager's 26, then ItemManager's 90, each in storage order.
std::vector<ProgressKey> progressKeys();

}  // namespace game
