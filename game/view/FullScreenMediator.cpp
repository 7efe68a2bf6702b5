#include "view/FullScreenMediator.h"

#include "GameFacade.h"

void FullScreenMediator::ready() {
    sendNotification(GameFacade::UPDATE_CLIP);
}
