#pragma once
// The display layers pop-ups lay their clips on, as the game's global state holds
// them; null before the game's root is up.
#include <memory>

#include "GameFacade.h"
#include "model/GameProxy.h"

namespace layers {

inline std::shared_ptr<rt::DisplayObjectContainer> popUps() {
    auto game = GameFacade::getInstance().retrieve<GameProxy>();
    return game ? game->popUpMc : nullptr;
}

inline std::shared_ptr<rt::DisplayObjectContainer> alerts() {
    auto game = GameFacade::getInstance().retrieve<GameProxy>();
    return game ? game->alertMc : nullptr;
}

} // namespace layers
