#include "view/SceneChatMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "view/GameLayers.h"

SceneChatMediator::SceneChatMediator() : PopUpMediator(NAME, layers::popUps()) {}

std::vector<std::string> SceneChatMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::SCENE_CHAT_START};
}

void SceneChatMediator::handleNotification(const mvc::Notification& n) {
    play(rt::clampToInt(n.number()));
}

void SceneChatMediator::play(int scene) {
    if (thisMc) return; // one scene at a time
    buildClip({"scenechatUI", NAME});
    scene_ = scene;
    if (auto tip = thisMc->child<rt::MovieClip>("tipMc"))
        if (auto text = rt::need<rt::TextField>(*tip, "contentTxt"))
            text->setText("剧情 " + std::to_string(scene));
    onTap("bk_mc", [this] { end(0); });
    onTap("jumpBtn", [this] { end(1); });
    placeClip();
}

void SceneChatMediator::end(int how) {
    hideClip();
    scene_ = -1;
    sendNotification(ReceiveServerEvent::SCENE_CHAT_CLOSE, rt::Json(how));
}

void SceneChatMediator::onHide() {
    scene_ = -1;
}
