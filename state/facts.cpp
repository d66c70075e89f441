// Reading and naming the facts the game's tables test. Game layer, shared state (state/).
#include "state/facts.h"

#include <array>
#include <span>

#include "state/move_manager.h"
#include "state/item_manager.h"

namespace game {
namespace {

// The use flags that are one field of the item manager each, by their fact.
struct PlainFlag {
    Fact fact;
    const char* name;
    int ItemManager::*field;
};
constexpr std::array kPlainFlags{
    PlainFlag{Fact::Key, "key_In", &ItemManager::key_In},
    PlainFlag{Fact::Key2, "key2_In", &ItemManager::key2_In},
    PlainFlag{Fact::Nezi, "nezi_In", &ItemManager::nezi_In},
    PlainFlag{Fact::Nezi2, "nezi2_In", &ItemManager::nezi2_In},
    PlainFlag{Fact::Rakugaki, "rakugaki_In", &ItemManager::rakugaki_In},
    PlainFlag{Fact::Totte, "totte_In", &ItemManager::totte_In},
    PlainFlag{Fact::Totte2, "totte2_In", &ItemManager::totte2_In},
    PlainFlag{Fact::Wine, "wine_In", &ItemManager::wine_In},
    PlainFlag{Fact::Penti, "penti_In", &ItemManager::penti_In},
    PlainFlag{Fact::Fire, "fire_In", &ItemManager::fire_In},
    PlainFlag{Fact::Fire2, "fire2_In", &ItemManager::fire2_In},
    PlainFlag{Fact::Yogore, "yogore_In", &ItemManager::yogore_In},
};

// The plain flags are the facts from Key up to the panels' cells, one row each and in order, so
// every fact the switches below leave to them has its row.
constexpr bool plainFlagsInOrder() {
    for (std::size_t i = 0; i < kPlainFlags.size(); ++i)
        if (kPlainFlags[i].fact != Fact(std::size_t(Fact::Key) + i)) return false;
    return Fact(std::size_t(Fact::Key) + kPlainFlags.size()) == Fact::Panel1;
}
static_assert(plainFlagsInOrder(), "one plain-flag row per fact from Key to Yogore, in order");

const PlainFlag& plain(Fact f) { return kPlainFlags[std::size_t(f) - std::size_t(Fact::Key)]; }

int cell(std::span<const int> cells, int n) { return n >= 0 && std::size_t(n) < cells.size() ? cells[std::size_t(n)] : 0; }

int value(const Test& t, const MoveManager& m, const ItemManager& i) {
    switch (t.fact) {
        case Fact::Lock: return m.topen[std::size_t(t.n)];
        case Fact::Item: return i.haveItem[std::size_t(t.n)];
        case Fact::Tama: return i.tama[std::size_t(t.n)];
        case Fact::Panel1: return cell(i.Panel1_In, t.n);
        case Fact::Panel2: return cell(i.Panel2_In, t.n);
        case Fact::Slot: return i.item_Flame_Set == t.n ? 1 : 0;
        case Fact::Back2: return m.Back2_In;
        default: return i.*plain(t.fact).field;
    }
}

std::string name(const Test& t) {
    const std::string n = std::to_string(t.n);
    switch (t.fact) {
        case Fact::Lock: return "t" + n + "open";
        case Fact::Item: return "item" + n;
        case Fact::Tama: return t.n == 1 ? "tama_In" : "tama" + n + "_In";
        case Fact::Panel1: return "Panel1_In[" + n + "]";
        case Fact::Panel2: return "Panel2_In[" + n + "]";
        case Fact::Slot: return "slot" + n;
        case Fact::Back2: return "Back2_In";
        default: return plain(t.fact).name;
    }
}

}  // namespace

bool holds(const Test& test, const MoveManager& move, const ItemManager& items) {
    return (value(test, move, items) == 1) == test.set;
}

std::string token(const Test& t) { return (t.set ? "" : "!") + name(t); }

int* factField(const Test& t, MoveManager& m, ItemManager& i) {
    auto cellOf = [&](std::span<int> cells) { return t.n >= 0 && std::size_t(t.n) < cells.size() ? &cells[std::size_t(t.n)] : nullptr; };
    switch (t.fact) {
        case Fact::Lock: return &m.topen.at(std::size_t(t.n));
        case Fact::Item: return &i.haveItem.at(std::size_t(t.n));
        case Fact::Tama: return &i.tama.at(std::size_t(t.n));
        case Fact::Panel1: return cellOf(i.Panel1_In);
        case Fact::Panel2: return cellOf(i.Panel2_In);
        case Fact::Slot: return nullptr;
        case Fact::Back2: return &m.Back2_In;
        default: return &(i.*plain(t.fact).field);
    }
}

engine::Component* ManagerFacts::holder(const std::string& object, const std::string&) const {
    const engine::Component* c = object == MoveManager::kType ? static_cast<const engine::Component*>(&move_)
                                 : object == ItemManager::kType ? static_cast<const engine::Component*>(&items_)
                                                                : nullptr;
    // The facts are only read; the class tables reach a field through a component that may change.
    // (Whether it has the field, the evaluator sees in its class table.)
    return const_cast<engine::Component*>(c);
}

const engine::SlotShows* ManagerFacts::slots() const { return &items_; }

std::vector<Test> everyFact() {
    std::vector<Test> out;
    for (int n = 1; n <= 25; ++n) out.push_back(lock(n));
    for (int n = 1; n <= 45; ++n) out.push_back(item(n));
    for (int n = 1; n <= 20; ++n) out.push_back(tama(n));
    for (const PlainFlag& p : kPlainFlags) out.push_back(fact(p.fact));
    for (int cell = 0; cell < 3; ++cell) out.push_back({Fact::Panel1, cell}), out.push_back({Fact::Panel2, cell});
    return out;
}

}  // namespace game
