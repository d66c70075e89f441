// Reading and naming the facts the game's tables test. Game layer (game/).
#include "game/facts.h"

#include "game/move_manager.h"
#include "inventory/item_manager.h"

namespace game {
namespace {

// Tests a fact against the two managers and spells the same fact as text. holds asks value for the
// fact's current number and compares it with what the Test wants; token names the Test without
// looking at any state. Both switch over Fact, so a new fact needs a case in each: without one,
// value gives 0 and token gives an empty name. cell lets a panel index outside its vector read as
// 0.
int cell(const std::vector<int>& cells, int n) { return n >= 0 && std::size_t(n) < cells.size() ? cells[std::size_t(n)] : 0; }

int value(const Test& t, const MoveManager& m, const ItemManager& i) {
    switch (t.fact) {
        // Lock, Item and Tama use t.n directly as the index, without the range check in cell, so
        // the tables must give a number that exists.
        case Fact::Lock: return m.topen[std::size_t(t.n)];
        case Fact::Item: return i.haveItem[std::size_t(t.n)];
        case Fact::Tama: return i.tama[std::size_t(t.n)];
        case Fact::Key: return i.key_In;
        case Fact::Key2: return i.key2_In;
        case Fact::Nezi: return i.nezi_In;
        case Fact::Nezi2: return i.nezi2_In;
        case Fact::Rakugaki: return i.rakugaki_In;
        case Fact::Totte: return i.totte_In;
        case Fact::Totte2: return i.totte2_In;
        case Fact::Wine: return i.wine_In;
        case Fact::Penti: return i.penti_In;
        case Fact::Fire: return i.fire_In;
        case Fact::Fire2: return i.fire2_In;
        case Fact::Yogore: return i.yogore_In;
        case Fact::Panel1: return cell(i.Panel1_In, t.n);
        case Fact::Panel2: return cell(i.Panel2_In, t.n);
        // Here t.n is compared, not used as an index, so at most one slot number reads as 1 at a
        // time.
        case Fact::Slot: return i.item_Flame_Set == t.n ? 1 : 0;
        case Fact::Back2: return m.Back2_In;
    }
    return 0;
}

}  // namespace

bool holds(const Test& test, const MoveManager& move, const ItemManager& items) {
    // Only exactly 1 counts as set. A field holding 2 fails a Test with set true and passes one
    // with set false, just as 0 does.
    return (value(test, move, items) == 1) == test.set;
}

std::string token(const Test& t) {
    auto n = std::to_string(t.n);
    std::string name;
    switch (t.fact) {
        case Fact::Lock: name = "t" + n + "open"; break;
        case Fact::Item: name = "item" + n; break;
        // The first one carries no number: 1 gives "tama_In", 2 gives "tama2_In".
        case Fact::Tama: name = t.n == 1 ? "tama_In" : "tama" + n + "_In"; break;
        case Fact::Key: name = "key_In"; break;
        case Fact::Key2: name = "key2_In"; break;
        case Fact::Nezi: name = "nezi_In"; break;
        case Fact::Nezi2: name = "nezi2_In"; break;
        case Fact::Rakugaki: name = "rakugaki_In"; break;
        case Fact::Totte: name = "totte_In"; break;
        case Fact::Totte2: name = "totte2_In"; break;
        case Fact::Wine: name = "wine_In"; break;
        case Fact::Penti: name = "penti_In"; break;
        case Fact::Fire: name = "fire_In"; break;
        case Fact::Fire2: name = "fire2_In"; break;
        case Fact::Yogore: name = "yogore_In"; break;
        case Fact::Panel1: name = "Panel1_In[" + n + "]"; break;
        case Fact::Panel2: name = "Panel2_In[" + n + "]"; break;
        case Fact::Slot: name = "slot" + n; break;
        case Fact::Back2: name = "Back2_In"; break;
    }
    // A Test for the unset state gets a leading "!": Lock 3 with set false becomes "!t3open".
    return (t.set ? "" : "!") + name;
}

}  // namespace game
