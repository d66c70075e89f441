// The game's component classes, by the type names scene files use. Game layer (game/).
#include "game/register.h"

#include "state/ad_components.h"
#include "effects/fades.h"
#include "inventory/name_tag.h"
#include "state/move_manager.h"
#include "state/title_manager.h"
#include "state/item_manager.h"
#include "state/button_pass_manager.h"
#include "views/navigation.h"

namespace game {
namespace {
template <class T>
void add(engine::ComponentRegistry& registry, const char* type = T::kType) {
    registry.add<T>(type, [](engine::Describe<T>& d) { T::describe(d); });
}
}  // namespace

void registerComponents(engine::ComponentRegistry& registry) {
    add<MoveManager>(registry);
    add<ItemManager>(registry);
    add<ButtonPassManager>(registry);
    add<AdmobReward>(registry);
    add<AdmobReward>(registry, "AdmobReward2");  // the bonus gate: the same class on its own object
    add<AdMobBanner>(registry);
    add<AdMobinterstitial>(registry);
    add<ReviewManager>(registry);
    add<TitleManager>(registry);
    add<FadeIn>(registry);
    add<FadeOut>(registry);
    add<IgnoreTouch>(registry);
    add<ItemNameTag>(registry);
}

const engine::ComponentRegistry& gameRegistry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        registerComponents(r);
        checkNavigationTables();
        return r;
    }();
    return registry;
}

}  // namespace game
