// The contact sheet: every view of the house, the title and the hint pages drawn as the player
// sees them, one PNG each, plus one overview sheet. Front end (frontends/render).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace render {

// Brings view `name` on screen in the started game scene the way the game shows it, through the
// game's own MoveManager::Display and bar rule (the bonus stage's views with the panel at home, as
// a fresh start leaves it). Returns false for a name the game has no place for.
bool showView(engine::Scene& game, std::string_view name);

// Every name showView takes: the 133 views of the grid, then the bonus stage's two.
std::vector<std::string> viewNames();

// `escape contact-sheet [--thumb W] OUTDIR`: writes OUTDIR/title.png, OUTDIR/views/NAME.png,
// OUTDIR/hints/hintN.png and OUTDIR/overview.png; returns the exit status.
int contactSheetMain(int argc, char** argv, const std::string& content);

}  // namespace render
