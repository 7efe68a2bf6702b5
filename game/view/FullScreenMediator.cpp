#include "view/FullScreenMediator.h"

#include "GameFacade.h"

// The sender goes with it, so a screen that was itself left meanwhile cannot
// clear the way for the one that replaced it.
void FullScreenMediator::ready() {
    sendNotification(GameFacade::UPDATE_CLIP, static_cast<const mvc::Mediator*>(this));
}
