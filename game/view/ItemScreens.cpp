/*
 * Resets the selected general when UserMapMediator is on top of the skin stack, then unregisters
 * the caller's grid and clears the caller's pointer, so a second call finds no grid to remove.
 */
#include "view/ItemScreens.h"

#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "view/instance/GridViewMediator.h"

namespace itemscreens {

void leave(std::shared_ptr<GridViewMediator>& grid) {
    auto& facade = mvc::Facade::instance();
    auto game = facade.retrieve<GameProxy>();
    const StackEntry* top = game ? game->currentSkin() : nullptr;
    if (top && top->mediator == "UserMapMediator")
        if (auto generals = facade.retrieve<JiangLingProxy>()) generals->curIndex = 0;
    if (grid) facade.removeMediator(std::static_pointer_cast<mvc::Mediator>(grid));
    grid.reset();
}

} // namespace itemscreens
