#include "view/JiangLingYaoQingMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/JiangLingLiLianProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"

using namespace replyfields;

namespace {

const std::string SENT = "已发送邀请！";
const std::string SEASONING = "JiangLingLiLianMediator";

constexpr int INVITABLE = 1;
constexpr int INVITED = 0;
constexpr int NOT_INVITABLE = 2;
constexpr int FRAME_NOT_INVITABLE = 1;
constexpr int FRAME_INVITED = 2;

std::string rowName(int32_t i) {
    return "row_" + std::to_string(i);
}

bool typeIs(const Json& entry, int type) {
    return asNumber(entry, "type") == type;
}

} // namespace

JiangLingYaoQingMediator::JiangLingYaoQingMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"YaoQingMc", "yqmc"}) {
    for (int32_t i = 0; i < ROWS; ++i)
        if (auto row = rt::need<rt::DisplayObjectContainer>(*thisMc, rowName(i)))
            onPress(rt::need(*row, "btn_yq"), [this, i] { inviteRow(i); });
    onPress("btn_all", [this] { inviteAll(); });
    onPress("btn_pageUp", [this] { turn(-1); });
    onPress("btn_pageDown", [this] { turn(1); });
    onPress("btn_fh", [this] { back(); });
}

std::vector<std::string> JiangLingYaoQingMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_CULTIVATE_FRIEND_LIST,
            ReceiveServerEvent::RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE,
            ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL};
}

void JiangLingYaoQingMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::RECEIVE_CULTIVATE_FRIEND_LIST)
        fill();
    else if (name == ReceiveServerEvent::RECEIVE_ASK_FRIEND_FOR_HELP_CULTIVATE)
        markInvited();
    else if (name == ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL)
        goBack();
}

void JiangLingYaoQingMediator::onShow() {
    model_ = ModelTable::ensure<JiangLingLiLianProxy>();
    fill();
    ready();
}

// --- drawing -------------------------------------------------------------------------

void JiangLingYaoQingMediator::fill() {
    total_ = model_ ? model_->kyqhysl : 0;
    pageCount_ = total_ <= 0 ? 1 : static_cast<int32_t>((int64_t{total_} + ROWS - 1) / ROWS);
    page_ = std::min(page_, pageCount_);
    showChild("btn_pageUp", page_ > 1);
    showChild("btn_pageDown", page_ < pageCount_);
    showChild("btn_all", false);
    for (int32_t i = 0; i < ROWS; ++i)
        drawRow(i);
    setChildText("txt_pageInfo", std::to_string(page_) + "/" + std::to_string(pageCount_));
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingYaoQingMediator::drawRow(int32_t i) {
    auto row = rt::need<rt::DisplayObjectContainer>(*thisMc, rowName(i));
    if (!row) return;
    const Json* entry = nullptr;
    if (model_ && model_->kyqhy && static_cast<size_t>(i) < model_->kyqhy->size())
        entry = &(*model_->kyqhy)[static_cast<size_t>(i)];
    row->setVisible(entry != nullptr);
    if (!entry) return;
    if (auto bg = rt::need<rt::MovieClip>(*row, "mc_bg")) bg->gotoAndStop(1);
    if (auto name = rt::need<rt::TextField>(*row, "txt_mc")) name->setText(asText(*entry, "mc"));
    if (auto portrait = rt::need<WujiangTouxiang>(*row, "mc_tx")) portrait->setStyle(*entry);
    auto state = rt::need<rt::MovieClip>(*row, "mc_zt");
    auto invite = rt::need(*row, "btn_yq");
    if (!state || !invite) return;
    const bool invitable = typeIs(*entry, INVITABLE);
    invite->setVisible(invitable);
    state->setVisible(!invitable && (typeIs(*entry, INVITED) || typeIs(*entry, NOT_INVITABLE)));
    if (typeIs(*entry, INVITED)) state->gotoAndStop(FRAME_INVITED);
    if (typeIs(*entry, NOT_INVITABLE)) state->gotoAndStop(FRAME_NOT_INVITABLE);
    if (invitable) showChild("btn_all", true);
}

// --- controls ------------------------------------------------------------------------

void JiangLingYaoQingMediator::inviteRow(int32_t i) {
    if (!model_ || !model_->kyqhy || static_cast<size_t>(i) >= model_->kyqhy->size()) return;
    invitedRow_ = i;
    const Json& entry = (*model_->kyqhy)[static_cast<size_t>(i)];
    model_->sendAskFriendForHelpCultivate(Json{{"toplayersid", asText(entry, "jsid")}, {"page", page_}});
}

void JiangLingYaoQingMediator::inviteAll() {
    if (!model_ || !model_->kyqhy) return;
    invitedRow_.reset();
    std::string ids;
    for (const Json& entry : *model_->kyqhy)
        if (typeIs(entry, INVITABLE)) ids += (ids.empty() ? "" : ",") + asText(entry, "jsid");
    model_->sendAskFriendForHelpCultivate(Json{{"toplayersid", ids}, {"page", page_}});
}

void JiangLingYaoQingMediator::turn(int32_t step) {
    const int32_t next = page_ + step;
    if (!model_ || next < 1 || next > pageCount_) return;
    page_ = next;
    model_->sendCultivateFriendList(Json{{"page", page_}});
}

void JiangLingYaoQingMediator::back() {
    if (model_) model_->SendCultivateGeneral(model_->wjid);
}

// --- replies -------------------------------------------------------------------------

// The marks go into the model's page, which the cache keeps for this visit.
void JiangLingYaoQingMediator::markInvited() {
    stage::toast(SENT);
    if (!model_ || !model_->kyqhy) return;
    Json& entries = *model_->kyqhy;
    if (invitedRow_) {
        if (static_cast<size_t>(*invitedRow_) < entries.size())
            entries[static_cast<size_t>(*invitedRow_)]["type"] = INVITED;
    } else {
        for (Json& entry : entries)
            if (typeIs(entry, INVITABLE)) entry["type"] = INVITED;
    }
    fill();
}

void JiangLingYaoQingMediator::goBack() {
    auto self = keepAlive();
    stage::switchTo(SEASONING, stage::ShowLevel::Back);
}
