// The view table and Display. Game layer (views/).
#include "views/view_atlas.h"

#include <unordered_map>

#include "state/move_manager.h"

namespace game {
namespace {

// Turns a view's name into a place for the panel. The grid is flattened once into a list of cells,
// the list is indexed by name, and Display looks up wallNo there and moves the panel by the cell's
// row and column. The list and the index are each built on first use and then shared, unchanged,
// by later calls.
constexpr int kRows = 7;
constexpr int kColumns = 20;

// kGrid[column - 1][row]; an empty name is a cell without a view.
constexpr std::string_view kGrid[kColumns][kRows] = {
    {"MAE", "TUKUE", "WINEUE", "SW", "MAKIPASS", "DATU", "SUTOPASS"},
    {"USIRO", "WINE", "WINEPASS", "SW1", "MAKIPASSUP", "DATU1", "SUTOPASSOPEN"},
    {"OKU", "KAMI", "UEOPEN", "SW2", "MAKIPASSOPEN", "DATU2", "ONPUPASS"},
    {"MIGI", "SANDAN", "E", "SW3", "LIGHT", "GE", "ONPUPASSUP"},
    {"MIGI2", "TUBO", "EOPEN", "SW4", "LIGHT2", "GE2", "ONPUPASSOPEN"},
    {"HIDARI", "COFFEE", "BOOK", "SW5", "LIGHT3", "GE3", "HASIGO"},
    {"SOFA1", "COFFEE1", "KUSIPASS", "PLZ", "LIGHTPASS", "CHESS", "HASIGO2"},
    {"SOFA2", "COFFEE2", "KUSIPASSUP", "PL", "LIGHTPASSOPEN", "GDESK", "HASIGO3"},
    {"KUSI1", "COFFEE3", "KUSIPASSOPEN", "PLANA", "YAZI", "GKAMI", "HASIGOUE"},
    {"KUSI2", "NAGATANA", "BOOKPASS", "SWPASS", "YAZIPASS", "GNIDAN", "BIRIPASS"},
    {"KUSI3", "CFPASS", "NAKAOPEN", "SWPASSOPEN", "YAZIPASSOPEN", "DATUPASS", "BIRIPASSOPEN"},
    {"KUSI4", "CFPASSUP", "COINPASS", "SDOOR", "ORBPASS", "DATUPASSOPEN", "LASTPASS"},
    {"ROKU", "CFPASSOPEN", "HANA", "SDOORPASS", "ORBPASSOPEN", "KIBAKO", "LASTPASSOPEN"},
    {"ROKU1", "MAKE", "TV", "SDOOROPEN", "GORAKU", "KIBAKOOPEN", "TUBOUP"},
    {"ROKU2", "MAKEOPEN", "HURO", "SAUNA", "GORAKU1", "KIBAKOOPEN2", "BOOKOPEN"},
    {"ROKU3", "PLANT", "HMIGI", "STAORU", "GORAKU2", "KIBAKOHIMO", "BOOKOPEN1"},
    {"ROKU4", "COINNEZI", "HTANA", "SE", "BIRI", "GNAGA", "BOOKOPEN2"},
    {"ROKU5", "SITAOPEN", "TAORU", "SENEZI", "BIRIUP", "LAMP", "YUKAE"},
    {"ROKU6", "SITA", "", "STAORUPASS", "", "GHANA", "YUKAE2"},
    {"", "", "", "STAORUPASSOPEN", "", "LAMPOPEN", ""},
};

// The string_view keys stay valid because they point at the literals in kGrid.
const std::unordered_map<std::string_view, ViewCell>& index() {
    static const auto map = [] {
        std::unordered_map<std::string_view, ViewCell> m;
        // emplace keeps the first cell if a name occurs twice.
        for (const ViewCell& cell : viewCells()) m.emplace(cell.name, cell);
        return m;
    }();
    return map;
}

}  // namespace

const std::vector<ViewCell>& viewCells() {
    static const auto cells = [] {
        std::vector<ViewCell> out;
        // Columns run in the outer loop to give the column-by-column order. Stored columns count
        // from 1, rows from 0: "TV" in kGrid[13][2] becomes column 14, row 2. Blank cells are
        // skipped, so an empty name is never found.
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
                if (!kGrid[c][r].empty()) out.push_back({kGrid[c][r], c + 1, r});
        return out;
    }();
    return cells;
}

std::optional<ViewCell> findView(std::string_view name) {
    auto it = index().find(name);
    if (it == index().end()) return std::nullopt;
    return it->second;
}

// Columns further right move the panel left, and lower rows move it up: column 3, row 2 gives
// (-2100, 1316, 0). Columns start at 1, so no cell shares x = 0 with kPanelHome.
engine::Vec3 panelPositionFor(int row, int column) {
    // The first row sits 716 above the second; the rows below it are 600 apart.
    return {-700.0f * float(column), row == 0 ? 0.0f : 116.0f + 600.0f * float(row), 0.0f};
}

// Only kBonusStage shifts the bar; kBonusScreen gets the ordinary position.
engine::Vec3 barPositionFor(std::string_view view) { return {view == kBonusStage ? -1000.0f : -500.0f, -170, 0}; }

// Set wallNo first: the panel follows it only when this runs.
void MoveManager::Display() {
    // A name without a cell (the bonus stage's) leaves the panel where it is.
    if (auto cell = findView(wallNo)) move->setLocalPosition(panelPositionFor(cell->row, cell->column));
}

}  // namespace game
