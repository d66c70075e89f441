// The coin trays and placement boards: one table of the eight puzzles, one worker for a tap on a
// cell, one for a board's `Miss` control, one for their pictures every frame. Game layer (inventory/).
#include "inventory/trays.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "state/move_manager.h"
#include "inventory/item_rules.h"

namespace game {
namespace {

using P = ItemUseParts;
using M = ItemManager;

// What a selection lays in a cell: the slot selected, the item that must be found (0: none), the code.
struct Code {
    int slot = 0;  // 0: no further code
    int item = 0;
    int code = 0;
};

enum class Kind { CoinTray, Board };

struct Puzzle {
    Kind kind;
    const char* cellHandler;  // the cell's handler is this followed by its number from 1
    const char* missHandler;  // a board's control that empties it, or null
    std::vector<int> M::*cells;
    std::size_t cellCount;
    std::vector<engine::Object*> P::*objects;
    std::array<engine::PictureList P::*, 4> pictures;  // a coin tray's list per cell
    std::optional<FieldIs> acts;  // while it holds the cells take and give (a lock still shut); none: always
    int lastCode;   // the highest code a coin tray's pictures show
    std::array<Code, 4> codes;  // tried in order
};

constexpr std::array<Code, 4> kTrayCodes{{{1, 0, 1}, {2, 0, 2}, {4, 0, 3}}};
constexpr std::array<Code, 4> kBoardCodes{{{1, 0, 1}, {2, 0, 2}, {3, 0, 3}}};

const Puzzle kPuzzles[] = {
    {Kind::CoinTray, "APush_Coin_", nullptr, &M::Coin_In, 4, &P::Coin_Go,
     {&P::Coin_Sp1, &P::Coin_Sp2, &P::Coin_Sp3, &P::Coin_Sp4}, FieldIs{"MoveManager.t7open", 0}, 4, {{{7, 0, 1}, {8, 0, 2}, {9, 0, 3}, {10, 0, 4}}}},
    {Kind::CoinTray, "Push_Coin2_", nullptr, &M::Coin_In2, 3, &P::Coin_Go2, {&P::Coin2_Sp1, &P::Coin2_Sp2, &P::Coin2_Sp3},
     FieldIs{"MoveManager.t5open", 0}, 3, kTrayCodes},
    {Kind::CoinTray, "Push_Coin3_", nullptr, &M::Coin_In3, 3, &P::Coin_Go3, {&P::Coin3_Sp1, &P::Coin3_Sp2, &P::Coin3_Sp3},
     FieldIs{"MoveManager.t5open", 0}, 3, kTrayCodes},
    {Kind::CoinTray, "Push_Coin4_", nullptr, &M::Coin_In4, 3, &P::Coin_Go4, {&P::Coin4_Sp1, &P::Coin4_Sp2, &P::Coin4_Sp3},
     FieldIs{"MoveManager.t5open", 0}, 3, kTrayCodes},
    // Board 1 takes only the found items 20, 21 and 22 of slots 10, 1 and 2.
    {Kind::Board, "ASet_", "ASet_Miss", &M::Set_In, 6, &P::Set_Go, {}, std::nullopt, 0, {{{10, 20, 1}, {1, 21, 2}, {2, 22, 3}}}},
    {Kind::Board, "ASet2_", "ASet2_Miss", &M::Set_In2, 6, &P::Set_Go2, {}, std::nullopt, 0, kBoardCodes},
    {Kind::Board, "ASet3_", "ASet3_Miss", &M::Set_In3, 6, &P::Set_Go3, {}, std::nullopt, 0, kBoardCodes},
    {Kind::Board, "ASet4_", "ASet4_Miss", &M::Set_In4, 6, &P::Set_Go4, {}, std::nullopt, 0, kBoardCodes},
};

// The code the current selection lays in `puzzle`, or 0.
int codeFor(const ItemManager& m, const Puzzle& puzzle) {
    for (const Code& c : puzzle.codes)
        if (c.slot != 0 && c.slot == m.item_Flame_Set && (c.item == 0 || m.haveItem[std::size_t(c.item)] == 1))
            return c.code;
    return 0;
}

struct CellTap {
    std::string name;
    const Puzzle* puzzle;
    std::size_t cell;
};
struct Miss {
    std::string name;
    const Puzzle* puzzle;
};

// A tap on a cell: an empty cell takes the selected item, a filled one gives it back. A coin tray
// keeps the selection when it gives back; a board lets go of it either way, and leaves the frame
// to the next frame update.
void tapCell(ItemManager& m, const CellTap& tap) {
    const Puzzle& p = *tap.puzzle;
    if (p.acts && !holds(p.acts->condition(), *m.conect, m)) return;
    std::vector<int>& cells = m.*p.cells;
    if (tap.cell >= cells.size()) return;  // a console `set` may have shortened the list
    int& cell = cells[tap.cell];
    if (cell == 0) {
        int code = codeFor(m, p);
        if (code == 0) return;
        cell = code;
        play(m, &P::push1);
        if (p.kind == Kind::CoinTray)
            clearSelection(m);
        else
            m.item_Flame_Set = 0;
    } else {
        cell = 0;
        play(m, &P::push1);
        if (p.kind == Kind::Board) m.item_Flame_Set = 0;
    }
}

void emptyBoard(ItemManager& m, const Miss& miss) {
    for (int& cell : m.*miss.puzzle->cells) cell = 0;
}

std::vector<CellTap> cellTaps() {
    std::vector<CellTap> rows;
    for (const Puzzle& p : kPuzzles) {
        for (std::size_t j = 0; j < p.cellCount; ++j) rows.push_back({p.cellHandler + std::to_string(j + 1), &p, j});
    }
    return rows;
}

std::vector<Miss> misses() {
    std::vector<Miss> rows;
    for (const Puzzle& p : kPuzzles)
        if (p.missHandler) rows.push_back({p.missHandler, &p});
    return rows;
}

}  // namespace

std::vector<TrayInfo> trayTable() {
    std::vector<TrayInfo> out;
    for (const Puzzle& p : kPuzzles) {
        TrayInfo info{p.cellHandler, p.cells, allOf({p.acts}), {}};
        for (const Code& c : p.codes)
            if (c.slot != 0) info.codes.push_back({c.slot, c.item, c.code});
        out.push_back(std::move(info));
    }
    return out;
}

void describeTrays(engine::Describe<ItemManager>& d) {
    d.field("Coin_Go", &M::Coin_Go).field("Coin_Go2", &M::Coin_Go2);
    d.field("Coin_Go3", &M::Coin_Go3).field("Coin_Go4", &M::Coin_Go4);
    d.field("Coin_Sp1", &M::Coin_Sp1).field("Coin_Sp2", &M::Coin_Sp2);
    d.field("Coin_Sp3", &M::Coin_Sp3).field("Coin_Sp4", &M::Coin_Sp4);
    d.field("Coin2_Sp1", &M::Coin2_Sp1).field("Coin2_Sp2", &M::Coin2_Sp2).field("Coin2_Sp3", &M::Coin2_Sp3);
    d.field("Coin3_Sp1", &M::Coin3_Sp1).field("Coin3_Sp2", &M::Coin3_Sp2).field("Coin3_Sp3", &M::Coin3_Sp3);
    d.field("Coin4_Sp1", &M::Coin4_Sp1).field("Coin4_Sp2", &M::Coin4_Sp2).field("Coin4_Sp3", &M::Coin4_Sp3);
    d.field("Set_Go", &M::Set_Go).field("Set_Go2", &M::Set_Go2);
    d.field("Set_Go3", &M::Set_Go3).field("Set_Go4", &M::Set_Go4);
    d.handlers(cellTaps(), tapCell);
    d.handlers(misses(), emptyBoard);
}

void drawTrays(ItemManager& m) {
    for (const Puzzle& p : kPuzzles) {
        const std::vector<int>& cells = m.*p.cells;
        const std::vector<engine::Object*>& objects = m.*p.objects;
        for (std::size_t j = 0; j < cells.size() && j < objects.size(); ++j) {
            engine::Object* o = objects[j];
            if (!o) continue;
            if (p.kind == Kind::Board) {
                o->setActive(cells[j] != 0);
            } else if (cells[j] >= 0 && cells[j] <= p.lastCode && j < p.pictures.size() && p.pictures[j]) {
                if (engine::Image* image = o->image()) image->show(m.*p.pictures[j], cells[j]);
            }
        }
    }
}

}  // namespace game
