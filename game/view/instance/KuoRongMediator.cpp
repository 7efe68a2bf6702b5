/*
 * Offers two ways to expand the bag and closes after either one. Each item button passes its type
 * number through expand to the bag proxy, and close then announces RENDER_OK for the cancel path
 * as well.
 */
#include "view/instance/KuoRongMediator.h"

#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"

KuoRongMediator::KuoRongMediator() : PopUpMediator(NAME, popUpLayer(), {"kuorong", "kuorong"}) {
    onTap("item1", [this] { expand(1, "item1"); });
    onTap("item2", [this] { expand(2, "item2"); });
    onTap("cancel_btn", [this] {
        sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("cancel_btn"));
        close();
    });
}

void KuoRongMediator::onShow() {
    // The pictures ignore the mouse so that they don't take the taps meant for the item buttons.
    for (const char* picture : {"mc1", "mc2"})
        if (auto c = rt::need(*thisMc, picture)) c->setMouseEnabled(false);
    sendNotification(GameFacade::RENDER_OK);
}

void KuoRongMediator::expand(int32_t type, const char* button) {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(button));
    if (auto bag = facade().retrieve<BackageProxy>()) bag->kuoRong(type);
    close();
}

void KuoRongMediator::close() {
    // The result of closeSelf is kept until the function returns, because the notification below
    // is still sent by this mediator after it has closed.
    auto held = closeSelf();
    sendNotification(GameFacade::RENDER_OK);
}
