/*
 * Fetches the pop-up layer from GameProxy, or null without that model.
 */
#include "view/PopUpMediator.h"

#include "model/GameProxy.h"

PopUpMediator::View PopUpMediator::popUpLayer() {
    auto game = mvc::Facade::instance().retrieve<GameProxy>();
    return game ? game->popUpMc : nullptr;
}
