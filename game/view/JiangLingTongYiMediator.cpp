#include "view/JiangLingTongYiMediator.h"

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

const std::string HELPED = "已帮$<1>次";
const std::string SEASONING = "JiangLingLiLianMediator";

std::string rowName(int32_t i) {
    return "row_" + std::to_string(i);
}

} // namespace

JiangLingTongYiMediator::JiangLingTongYiMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"YiYaoQingMc", "yyqmc"}) {
    // A row takes the press for the guide and does nothing more.
    for (int32_t i = 0; i < ROWS; ++i)
        onPress(rowName(i), [] {});
    onPress("btn_pageUp", [this] { turn(-1); });
    onPress("btn_pageDown", [this] { turn(1); });
    onPress("btn_fh", [this] { back(); });
}

std::vector<std::string> JiangLingTongYiMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL};
}

void JiangLingTongYiMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() != ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL) return;
    auto self = keepAlive();
    stage::switchTo(SEASONING, stage::ShowLevel::Back);
}

void JiangLingTongYiMediator::onShow() {
    model_ = ModelTable::ensure<JiangLingLiLianProxy>();
    count_ = model_ && model_->yyqhy.is_array() ? model_->yyqhy.size() : 0;
    last_ = count_ == 0 ? 0 : static_cast<int32_t>((count_ + ROWS - 1) / ROWS) - 1;
    showChild("mc_noFrd", count_ == 0);
    fill();
    ready();
}

void JiangLingTongYiMediator::fill() {
    page_ = std::min(page_, last_);
    showChild("btn_pageUp", page_ > 0);
    showChild("btn_pageDown", page_ < last_);
    for (int32_t i = 0; i < ROWS; ++i)
        drawRow(i);
    setChildText("txt_pageInfo", std::to_string(page_ + 1) + "/" + std::to_string(last_ + 1));
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingTongYiMediator::drawRow(int32_t i) {
    auto row = rt::need<rt::DisplayObjectContainer>(*thisMc, rowName(i));
    if (!row) return;
    const size_t at = static_cast<size_t>(page_) * ROWS + static_cast<size_t>(i);
    const bool shown = at < count_;
    row->setVisible(shown);
    if (!shown) return;
    const Json& entry = model_->yyqhy[at];
    if (auto bg = rt::need<rt::MovieClip>(*row, "mc_bg")) bg->gotoAndStop(1);
    if (auto name = rt::need<rt::TextField>(*row, "txt_mc")) name->setText(asText(entry, "mc"));
    if (auto helps = rt::need<rt::TextField>(*row, "txt_rc"))
        helps->setText(sprintf(HELPED, asText(entry, "s")));
    if (auto portrait = rt::need<WujiangTouxiang>(*row, "mc_tx")) portrait->setStyle(entry);
}

void JiangLingTongYiMediator::turn(int32_t step) {
    const int32_t next = page_ + step;
    if (next < 0 || next > last_) return;
    page_ = next;
    fill();
}

void JiangLingTongYiMediator::back() {
    if (model_) model_->SendCultivateGeneral(model_->wjid);
}
