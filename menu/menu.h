// The in-game menu, the music switch, the hint pages behind the hint gate, the bonus-stage entry
// and the hidden shortcut panel: MoveManager's handlers for them, as rows. Game layer (menu/).
#pragma once

#include "platform/reflect.h"
#include "state/facts.h"

namespace game {

class MoveManager;

// The last hint page: the scene's page list sets how many there are (25 in this game).
int lastHintPage(const MoveManager& m);

// The hidden shortcut panel shows, once its four counters are full, only while this holds: before
// the first item is found or the first lock opened.
const Condition& shortcutShown();
// The lock its button opens.
inline constexpr int kShortcutOpens = 1;

// The hint pages open at once, without asking about an advert, while this holds: an advert watched,
// the adverts failing, or the bonus stage. The bonus stage starts at once while the adverts of
// either gate fail. Both read the advert gates' objects as well as the managers.
const Condition& hintsAtOnce();
const Condition& bonusAtOnce();

// Adds the menu's handlers to MoveManager's class table.
void describeMenu(engine::Describe<MoveManager>& d);

}  // namespace game
