// The scenes and pictures the window prepares while the game rests. Front end (frontends/desktop).
#include "frontends/desktop/ahead.h"

#include <algorithm>
#include <filesystem>

#include "state/move_manager.h"
#include "views/navigation.h"

namespace desktop {
namespace {

// The scene names of a content folder ("scenes/NAME.json"), sorted.
std::vector<std::string> sceneNames(const engine::ContentSource& content) {
    std::vector<std::string> out;
    const auto* folder = dynamic_cast<const engine::FolderContent*>(&content);
    if (!folder) return out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder->root() + "/scenes", ec))
        if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

PicturesAhead::PicturesAhead(engine::Engine& engine) : engine_(engine), scenes_(sceneNames(engine.content())) {}

bool PicturesAhead::buildNextScene() {
    const engine::Scene* shown = engine_.scene();
    if (!shown) return false;
    if (shown != builtFor_) {
        // A load took the copy built for it (or built its own): build the others again, afresh.
        builtFor_ = shown;
        nextToBuild_ = 0;
        scenesFirst_.clear();
    }
    while (nextToBuild_ < scenes_.size()) {
        const std::string& name = scenes_[nextToBuild_++];
        if (name == shown->name()) continue;
        std::vector<engine::DrawItem> first;
        try {
            game::composeFirstFrame(engine_.prepareScene(name), engine_.store(), first);
        } catch (const engine::ContentError& e) {
            // That scene is built when it is entered, as it would have been anyway, and fails there.
            engine_.log().line("preparing " + name + " ahead failed: " + e.what());
            continue;
        }
        scenesFirst_.insert(scenesFirst_.end(), first.begin(), first.end());
        return true;
    }
    return false;
}

const std::vector<engine::DrawItem>& PicturesAhead::wanted() {
    engine::Scene* scene = engine_.scene();
    const engine::Object* managers = scene ? scene->find(game::MoveManager::kType) : nullptr;
    const game::MoveManager* move = managers ? managers->component<game::MoveManager>() : nullptr;
    const std::string view = move ? move->wallNo : "";
    if (scene == wantedFor_ && view == wantedView_ && scenesFirst_.size() == wantedBuilt_) return wanted_;
    wantedFor_ = scene, wantedView_ = view, wantedBuilt_ = scenesFirst_.size();
    wanted_.clear();
    if (!scene) return wanted_;
    std::vector<engine::DrawItem> items;
    // The view on screen first: what a cover over it (an advert, a close-up) keeps from being
    // drawn is what shows again when the cover goes. Then the adverts that may show unasked.
    if (move) {
        game::composeView(*scene, move->wallNo, items);
        wanted_.insert(wanted_.end(), items.begin(), items.end());
    }
    items.clear();
    engine_.ads().drawAhead(engine_.pictures(), scene->canvas(), items);
    wanted_.insert(wanted_.end(), items.begin(), items.end());
    if (move)
        for (std::string_view next : game::viewsOneTapAway(*move)) {
            game::composeView(*scene, next, items);
            wanted_.insert(wanted_.end(), items.begin(), items.end());
        }
    wanted_.insert(wanted_.end(), scenesFirst_.begin(), scenesFirst_.end());
    return wanted_;
}

}  // namespace desktop
