/*
 * Runs a dialog that sells or buys a chosen count of one record. onShow fills in the icon, name
 * and price; in buy mode showBuyPrice also fixes the unit price dg, which later totals multiply.
 * The plus and minus buttons go through step, which changes count_ and has showTotal rewrite the
 * texts. confirm hands the record's "wid" and the count to the bag or the store proxy and then
 * closes the dialog without waiting for an answer.
 */
#include "view/instance/JiaoYiMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "lang/view/StoreMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "model/StoreProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

// Any mode other than SELL loads the buy clip, and confirm splits the same way.
JiaoYiMediator::JiaoYiMediator(int32_t mode, Json record)
    : PopUpMediator(NAME, popUpLayer(), {mode == SELL ? "sell" : "buy", "jiaoyi"}), mode_(mode),
      record_(std::move(record)) {
    onTap("jia_btn", [this] { step(1, "jia_btn"); });
    onTap("jian_btn", [this] { step(-1, "jian_btn"); });
    onTap("ok_btn", [this] { confirm(); });
    onTap("cancel_btn", [this] {
        // close() takes the mediator down while this handler still has a notification to send, so
        // a reference is held until the lambda ends.
        auto self = keepAlive();
        sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("cancel_btn"));
        close();
        sendNotification(GameFacade::RENDER_OK);
    });
}

void JiaoYiMediator::onShow() {
    auto frame = rt::need<rt::MovieClip>(*thisMc, "frame");
    if (frame) {
        // Quality counts from 0 and frames from 1, so "xyd" 3 shows frame 4. Clamping and the
        // saturating add keep an oversized value from overflowing.
        frame->gotoAndStop(rt::addSat(rt::clampToInt(asNumber(record_, "xyd")), 1));
        if (auto icon = catalogueClip(asText(record_, "iconid"))) {
            icon->setName("icon");
            icon->setMouseEnabled(false);
            // Centres the icon on the frame: a frame at x 100 and 60 wide puts a 40 wide icon at
            // 110.
            icon->moveTo(frame->x() + (frame->width() - icon->width()) / 2,
                         frame->y() + (frame->height() - icon->height()) / 2);
            thisMc->addChild(icon);
        }
    }
    if (auto name = rt::need<rt::TextField>(*thisMc, "name_txt"))
        name->setHtmlText(
            Lang::getColorHtml({{field(record_, "mc"), BackageProxy::nameColour(field(record_, "xyd"))}}));
    setChildText("num_txt", "1");
    if (mode_ == SELL)
        setChildText("jg_txt", asText(record_, "jg"));
    else
        showBuyPrice();
    sendNotification(GameFacade::RENDER_OK);
}

// Picks one currency and hides the other's icons. dg must be set on each path, because showTotal
// multiplies it by the count.
void JiaoYiMediator::showBuyPrice() {
    auto user = facade().retrieve<UserInfoProxy>();
    // A "tqjg" price wins over "ybjg", and the VIP price and badge are then hidden even for a VIP
    // player.
    if (present(record_, "tqjg")) {
        showChild("ybicon1", false);
        showChild("ybicon2", false);
        setChildText("zfdw_txt", StoreMediatorLang::zftq);
        dg = asNumber(record_, "tqjg");
        setChildText("jg_txt", rt::toText(dg));
        setChildText("pay_txt", rt::toText(dg));
        showChild("vipicon", false);
        showChild("vipjg_txt", false);
        return;
    }
    showChild("tqicon1", false);
    showChild("tqicon2", false);
    setChildText("zfdw_txt", StoreMediatorLang::zfyb);
    setChildText("jg_txt", asText(record_, "ybjg"));
    if (user && user->vip()) {
        // An entry without a VIP price asks the plain price of a VIP player too.
        const char* price = carries(record_, "vipjg1") ? "vipjg1" : "ybjg";
        setChildText("vipjg_txt", asText(record_, price));
        // With "ybjg" 100 and "vipjg1" 80, a count of 3 comes to 240 for a VIP player and 300 for
        // others.
        dg = asNumber(record_, price);
        if (auto badge = rt::need<rt::MovieClip>(*thisMc, "vipicon")) badge->gotoAndStop(user->vipLevel());
    } else {
        dg = asNumber(record_, "ybjg");
        showChild("vipicon", false);
        showChild("vipjg_txt", false);
    }
    setChildText("pay_txt", rt::toText(dg));
}

void JiaoYiMediator::step(int32_t by, const char* button) {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(button));
    // The count starts at 1 and never falls below it. When selling with "num" 5, the fifth item is
    // the last that plus can reach; when buying, the saturating add stops at the integer limit
    // instead of wrapping.
    if (by > 0) {
        // Selling stops at the number held; buying has no bound.
        if (mode_ == BUY || count_ < rt::clampToInt(asNumber(record_, "num"))) count_ = rt::addSat(count_, 1);
    } else if (count_ > 1) {
        --count_;
    }
    showTotal();
    sendNotification(GameFacade::RENDER_OK);
}

// Selling overwrites the price text itself with the total, while buying leaves the unit price in
// "jg_txt" and puts the total in "pay_txt".
void JiaoYiMediator::showTotal() {
    setChildText("num_txt", std::to_string(count_));
    if (mode_ == SELL)
        setChildText("jg_txt", rt::toText(asNumber(record_, "jg") * count_));
    else
        setChildText("pay_txt", rt::toText(dg * count_));
}

void JiaoYiMediator::confirm() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("ok_btn"));
    if (mode_ == SELL) {
        if (auto bag = facade().retrieve<BackageProxy>()) bag->soldTool(field(record_, "wid"), count_);
    } else if (auto store = facade().retrieve<StoreProxy>()) {
        store->buyTool(field(record_, "wid"), count_);
    }
    // The dialog closes even when the proxy was not found and no request went out.
    close();
}

void JiaoYiMediator::close() {
    auto held = closeSelf();
}
