/*
 * Draws one general into a pop-up whose clip is put in the layer only once its source is settled.
 * onShow picks the source by the ids: id -1 waits for initWJ, the player's own general is drawn at
 * once from JiangLingProxy, and another player's is requested and drawn by onReply. All three end
 * in draw, which stores the record that the attribute, item and skill steps then read. A general
 * that can't be found removes the pop-up and raises an alert.
 */
#include "view/WuJiangInfo_messageBox_Mediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/WuJiangInfo_messageBox_MediatorLang.h"
#include "model/GameProxy.h"
#include "model/JiangLingProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "ui/wujiang/SkillIcon.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

// A reply with this status closes the pop-up with an alert, before its general list is looked at.
constexpr int kNotFound = 1021;

std::string number(double n) {
    return std::to_string(rt::clampToInt(n));
}

} // namespace

WuJiangInfo_messageBox_Mediator::WuJiangInfo_messageBox_Mediator(Json gid, Json tuid, int kind, View view)
    : PopUpMediator(NAME, popUpLayer(), {"vw_wujiangInfoTCK", NAME}, placeLater), gid_(std::move(gid)),
      tuid_(std::move(tuid)) {
    (void)kind;
    (void)view;
    if (auto close = onTap("closeBtn", [this] { closeH(); })) close->setX(138);
}

std::vector<std::string> WuJiangInfo_messageBox_Mediator::listNotificationInterests() const {
    return {ReceiveServerEvent::GET_ONE_GENERAL_DATA, GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL};
}

void WuJiangInfo_messageBox_Mediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::GET_ONE_GENERAL_DATA) onReply(n.json());
}

void WuJiangInfo_messageBox_Mediator::onShow() {
    // The opener supplies the record through initWJ, so the clip is placed without a lookup or a
    // request.
    if (rt::toNumber(gid_) == -1) {
        putOnLayer();
        return;
    }
    auto generals = facade().retrieve<JiangLingProxy>();
    auto user = facade().retrieve<UserInfoProxy>();
    const double owner = rt::toNumber(tuid_);
    // Owner 0 or the player's own id reads the roster; without a UserInfoProxy only 0 counts as
    // own.
    if (owner == 0 || (user && owner == user->playerId)) {
        // An own general no longer in the roster has nothing to show.
        auto general = generals ? generals->getGenById(gid_) : nullptr;
        if (!general) {
            notFound();
            return;
        }
        draw(*general);
        putOnLayer();
        return;
    }
    if (generals) generals->getOneGeneralData(Json{{"gid", gid_}, {"tuid", tuid_}});
}

void WuJiangInfo_messageBox_Mediator::initWJ(const Json& record) {
    draw(record);
}

void WuJiangInfo_messageBox_Mediator::onReply(const Json& reply) {
    if (status(reply) == kNotFound) {
        notFound();
        return;
    }
    const Records generals = records(reply, "generals");
    if (generals.empty()) {
        // Nothing to show: a pop-up still waiting goes; one showing a general keeps it.
        if (record_.is_null()) remove();
        return;
    }
    putOnLayer();
    // Only the first general of the reply is drawn.
    draw(*generals.begin());
}

void WuJiangInfo_messageBox_Mediator::putOnLayer() {
    placeClip();
}

void WuJiangInfo_messageBox_Mediator::draw(const Json& record) {
    record_ = record;
    if (auto icon = rt::need<WujiangTouxiang>(*thisMc, "iconMc")) icon->setStyle(record_);
    if (auto talent = rt::need<rt::TextField>(*thisMc, "timesTxt")) {
        const double tf = asNumber(record_, "tf");
        const double llcs = asNumber(record_, "llcs");
        // With tf 80 and llcs 5 the text is 75+5; with llcs 0 it is 80.
        talent->setText(llcs > 0 ? number(tf - llcs) + "+" + number(llcs) : number(tf));
    }
    if (auto job = rt::need<rt::MovieClip>(*thisMc, "jobTxtMc")) job->gotoAndStop(asInt(record_, "zy"));
    drawAttribute("gTxt", "geTxt", "gj", 3);
    drawAttribute("mTxt", "meTxt", "mj", 4);
    drawAttribute("fTxt", "feTxt", "fy", 2);
    drawAttribute("tTxt", "teTxt", "tl", 1);
    drawItems();
    drawSkills();
    sendNotification(GameFacade::RENDER_OK);
}

// The general's own part of an attribute, and what the item of its slot adds.
void WuJiangInfo_messageBox_Mediator::drawAttribute(const char* own, const char* share, const char* key,
                                                    int slot) {
    const Json& item = field(record_, "zb" + std::to_string(slot));
    const bool worn = item.is_object();
    const double total = asNumber(record_, key);
    // The record's value includes the item's share: a total of 120 with an item of 20 shows 100
    // and +20, and an empty slot shows 120 and a blank share.
    if (auto text = rt::need<rt::TextField>(*thisMc, own))
        text->setText(number(worn ? total - asNumber(item, key) : total));
    if (auto text = rt::need<rt::TextField>(*thisMc, share))
        text->setText(worn ? "+" + number(asNumber(item, key)) : std::string());
}

void WuJiangInfo_messageBox_Mediator::drawItems() {
    auto firstSkill = thisMc->getChildByName("skillMc0");
    for (int k = 1; k <= 4; ++k) {
        auto& slot = slots_[static_cast<size_t>(k - 1)];
        // A new record may be drawn over an old one, so the previous slot clips leave first.
        if (slot) slot->removeFromParent();
        slot = rt::Assets::instance().createAs<BaseEquipItem>("EquipItem");
        if (!slot) {
            rt::Assets::instance().reportMissing("assets", "EquipItem");
            continue;
        }
        slot->background("Zbbg" + std::to_string(k));
        // Slots 1 to 4 stand 50 apart, at x 93, 143, 193 and 243.
        slot->moveTo((k - 1) * 50 + 93, 238);
        const Json& item = field(record_, "zb" + std::to_string(k));
        if (item.is_object()) slot->setItem(item);
        // Puts the item just below the first skill icon in the stacking order. The index is read
        // again for each slot because an insert moves that icon up by one.
        const int at = firstSkill ? thisMc->getChildIndex(firstSkill.get()) : -1;
        if (at >= 0)
            thisMc->addChildAt(slot, at);
        else
            thisMc->addChild(slot);
    }
}

void WuJiangInfo_messageBox_Mediator::drawSkills() {
    for (int k = 1; k <= 2; ++k) {
        auto icon = rt::need<SkillIcon>(*thisMc, "skillMc" + std::to_string(k - 1));
        if (!icon) continue;
        // Skill keys count from 1 and the icons from 0, so jniid1 goes to skillMc0.
        const std::string id = asText(record_, ("jniid" + std::to_string(k)).c_str());
        if (id.empty())
            icon->setSkill();
        else
            icon->setSkill(id, asInt(record_, ("jndj" + std::to_string(k)).c_str()));
    }
}

void WuJiangInfo_messageBox_Mediator::closeH() {
    // Removal may drop the last other reference to this object; the local one keeps it alive for
    // the RENDER_OK sent afterwards.
    auto keep = facade().retrieveMediator(NAME);
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("closeBtn"));
    remove();
    sendNotification(GameFacade::RENDER_OK);
}

void WuJiangInfo_messageBox_Mediator::notFound() {
    auto keep = facade().retrieveMediator(NAME);
    remove();
    stage::showAlert({.msg = WuJiangInfo_messageBox_MediatorLang::bcz});
}

void WuJiangInfo_messageBox_Mediator::remove() {
    // Guards against removing a newer pop-up registered under the same name.
    if (facade().retrieveMediator(NAME).get() == this) facade().removeMediator(NAME);
}
