/*
 * Fills the pop-up from the prize in the user record's cjjg when it is shown and clears that
 * record when it is hidden; OK closes the pop-up and then switches the stage back.
 */
#include "view/ChouJiangResultMediator.h"

#include "model/UserInfoProxy.h"
#include "rt/TextField.h"
#include "rt/Value.h"
#include "ui/chuangguan/IconFit.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

ChouJiangResultMediator::ChouJiangResultMediator() : PopUpMediator(NAME, popUpLayer(), {"CJResultUI", NAME}) {
    onPress("okBtn", [this] { onOk(); });
}

void ChouJiangResultMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    const Json prize = user_ ? user_->cjjg : Json();
    setChildText("name_txt", asText(prize, "itemName"));
    setChildText("info_txt", asText(prize, "info"));
    const std::string icon = asText(prize, "icoName");
    // A prize without an icon name also skips the background frame below.
    if (icon.empty() || !thisMc) return;
    if (auto holder = thisMc->child<rt::DisplayObjectContainer>("icon")) {
        const rt::Rect area = holder->box();
        // Fitted both ways: a small icon grows to the holder.
        chuangguan::fitIcon(*holder, catalogueClip(icon), area.width, area.height, 0);
    }
    if (auto bg = thisMc->child<rt::MovieClip>("bg")) bg->gotoAndStop(rt::addSat(asInt(prize, "icoLevel"), 1));
}

void ChouJiangResultMediator::onHide() {
    if (user_) user_->cjjg = nullptr;
}

void ChouJiangResultMediator::onOk() {
    // The returned value is held to the end of the function, so whatever it owns lives through the
    // stage switch.
    auto keep = closeSelf();
    stage::switchTo("", stage::ShowLevel::Back);
}
