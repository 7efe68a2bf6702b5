/*
 * Requests the generals of the player in tuid and shows them from a local copy. onShow sends the
 * request, the accepted reply runs build, and paging then works on list_ without another request.
 * drawPage and tapRow turn page_ and a row number into an index of list_ by the same formula, so
 * the two must change together.
 */
#include "view/JiangLingAllListMediator.h"

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/JiangLingProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/StageBodies.h"
#include "view/UserMapOtherMediator.h"
#include "view/WuJiangInfo_messageBox_Mediator.h"
#include "view/roster/RosterRows.h"

using namespace replyfields;

namespace {

// Life and experience: orange digits, the slash among them, white ones after it.
const FractionDigits kDigits{.first = "NumberMc2", .slash = "NumberMc2", .second = "NumberMc", .label = "f"};

void frameOf(const std::shared_ptr<rt::MovieClip>& row, int frame) {
    if (!row) return;
    if (auto bg = rt::need<rt::MovieClip>(*row, "mc_bg")) bg->gotoAndStop(frame);
}

} // namespace

JiangLingAllListMediator::JiangLingAllListMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> JiangLingAllListMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::GET_ONE_GENERAL_DATA};
}

void JiangLingAllListMediator::handleNotification(const mvc::Notification& n) {
    // Only the answer to the screen's own request builds it: the info pop-up's
    // requests are answered under the same name.
    if (!waiting_) return;
    // Cleared before building, so a later notification of the same name cannot rebuild the screen
    // and throw the player back to page 0.
    waiting_ = false;
    build(n.json());
}

void JiangLingAllListMediator::onShow() {
    auto generals = facade().retrieve<JiangLingProxy>();
    if (!generals) return;
    // Set before the request goes out, so that a reply delivered during the call is still
    // accepted.
    waiting_ = true;
    generals->getOneGeneralData(Json{{"tuid", tuid}});
}

void JiangLingAllListMediator::build(const Json& reply) {
    buildClip({"AllJiangLingMc", "alljlmc"});
    if (auto back = rt::need(*thisMc, "btn_fh")) onTap(back, [this] { backH(); });
    if (!listMc_) listMc_ = makeList();
    list_ = Json::array();
    // A non-zero status leaves list_ empty; the screen is still built, with its rows hidden and a
    // count of 0.
    if (replyfields::status(reply) == 0)
        for (const Json& general : records(reply, "generals"))
            list_.push_back(general);
    // Zero-based last page: 7 generals give (7 - 1) / 3 = 2, and 3 give 0. The empty case is
    // tested first because size() - 1 would wrap around on an unsigned zero.
    last_ = list_.empty() ? 0 : static_cast<int32_t>((list_.size() - 1) / ROWS);
    page_ = 0;
    drawPage();
    if (listMc_) thisMc->addChild(listMc_);
    ready();
    placeClip();
    sendNotification(GameFacade::RENDER_OK);
}

std::shared_ptr<rt::MovieClip> JiangLingAllListMediator::makeList() {
    auto clip = createClip("MainListMc");
    if (!clip) return nullptr;
    clip->setName("mljlmc");
    if (auto note = rt::need(*clip, "txt_sjsm")) note->setVisible(false);
    for (int32_t r = 0; r < ROWS; ++r)
        onTap(rt::need(*clip, "row_" + std::to_string(r)), [this, r] { tapRow(r); });
    // The row and arrow taps are wired here, once per clip; build reuses an existing clip, so
    // handlers do not pile up.
    onTap(rt::need(*clip, "btn_pageUp"), [this] { pageBy(-1); });
    onTap(rt::need(*clip, "btn_pageDown"), [this] { pageBy(1); });
    return clip;
}

std::shared_ptr<rt::MovieClip> JiangLingAllListMediator::row(int32_t r) const {
    return listMc_ ? listMc_->child<rt::MovieClip>("row_" + std::to_string(r)) : nullptr;
}

void JiangLingAllListMediator::drawPage() {
    if (!listMc_) return;
    // pageBy adds its step unchecked and relies on this clamp. last_ is at least 0, so page_ ends
    // within 0 to last_.
    if (page_ > last_) page_ = last_;
    if (page_ < 0) page_ = 0;
    rt::MovieClip& clip = *listMc_;
    if (auto up = rt::need(clip, "btn_pageUp")) up->setVisible(page_ != 0);
    if (auto down = rt::need(clip, "btn_pageDown")) down->setVisible(page_ != last_);
    if (auto info = rt::need<rt::TextField>(clip, "txt_pageInfo")) {
        info->setVisible(!list_.empty());
        info->setText(std::to_string(page_ + 1) + "/" + std::to_string(last_ + 1));
    }
    if (auto count = rt::need<rt::TextField>(clip, "txt_sl")) count->setText(std::to_string(list_.size()));
    for (int32_t r = 0; r < ROWS; ++r) {
        auto shown = row(r);
        if (!shown) continue;
        // Index into the whole list: page 1, row 2 is 1 * 3 + 2 = 5. Past the end, the row is
        // hidden and left undrawn.
        const size_t at = static_cast<size_t>(page_ * ROWS + r);
        shown->setVisible(at < list_.size());
        if (at >= list_.size()) continue;
        // Frame 1 removes the highlight, since after a page turn the same row clip shows another
        // general.
        frameOf(shown, 1);
        roster::drawGeneralRow(*shown, list_[at], UserMapOtherMediator::tuid, kDigits);
    }
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingAllListMediator::tapRow(int32_t r) {
    const size_t at = static_cast<size_t>(page_ * ROWS + r);
    if (at >= list_.size()) return;
    // The old row is reset before the new one is lit, so tapping the selected row again leaves it
    // highlighted. On the first tap selected_ is null, which frameOf accepts.
    frameOf(selected_, 1);
    selected_ = row(r);
    frameOf(selected_, 2);
    auto info = std::make_shared<WuJiangInfo_messageBox_Mediator>(-1);
    facade().registerMediator(info);
    info->initWJ(list_[at]);
}

void JiangLingAllListMediator::pageBy(int32_t step) {
    sendNotification(GameFacade::ON_PRESS, listMc_->getChildByName(step < 0 ? "btn_pageUp" : "btn_pageDown"));
    page_ += step;
    drawPage();
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingAllListMediator::backH() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("btn_fh"));
    // The proxy's curIndex is shared between screens, so the next one to read it starts from the
    // first general.
    if (auto generals = facade().retrieve<JiangLingProxy>()) generals->curIndex = 0;
    stage::switchTo("", stage::ShowLevel::Back);
    sendNotification(GameFacade::RENDER_OK);
}
