#include "view/FullScreenMediator.h"

#include "GameFacade.h"

// The sender goes with it, so a screen that was itself left meanwhile cannot
// clear the way for the one that replaced it.
void FullScreenMediator::ready() {
    sendNotification(GameFacade::UPDATE_CLIP, static_cast<const mvc::Mediator*>(this));
}

void FullScreenMediator::showClip(const ClipOf& clip) {
    thisMc = createClip(clip.className);
    if (!thisMc) thisMc = std::make_shared<rt::MovieClip>();
    thisMc->setName(clip.instanceName);
    if (view()) view()->addChild(thisMc);
}
