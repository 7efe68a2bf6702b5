/*
 * Runs a paged pick list of players in a pop-up. Showing it only asks for page 1; the clip is
 * built when the first reply reaches freshView, which then stores the page numbers and redraws the
 * rows. Each row's entry is kept beside it, so a tap can send the whole entry on and close the
 * pop-up. The up and down buttons only send a request, and the screen changes when its reply is
 * drawn.
 */
#include "view/ChatChooserMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"

using namespace replyfields;

namespace {

std::string rowName(int32_t i) {
    return "item" + std::to_string(i);
}

// Frame n is VIP level n; a player without VIP shows no badge.
void showBadge(rt::MovieClip& badge, int32_t vip) {
    badge.setVisible(vip > 0);
    // The frame stays between 1 and the last one: with 10 frames, level 12 stops on 10. The inner
    // max keeps the upper bound from falling below 1.
    badge.gotoAndStop(std::clamp(vip, 1, std::max(1, badge.totalFrames())));
}

} // namespace

ChatChooserMediator::ChatChooserMediator(std::string name, std::string clipClass, std::string pickName,
                                         bool hasTip)
    : PopUpMediator(std::move(name), popUpLayer()), clipClass_(std::move(clipClass)),
      pickName_(std::move(pickName)), hasTip_(hasTip) {}

// Nothing shows until the first list comes.
void ChatChooserMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    request(1);
}

void ChatChooserMediator::freshView(const Json& reply) {
    if (!thisMc) initMC();
    // A refused reply keeps the page numbers and rows already there.
    if (replyfields::status(reply) != 0) return;
    page_ = rt::clampToInt(asNumber(reply, "dqys"));
    totalpage_ = rt::clampToInt(asNumber(reply, "zys"));
    draw(reply);
}

void ChatChooserMediator::initMC() {
    showClip({clipClass_, clipClass_});
    onPress("btnClose", [this] { closeHandler(); });
    onTap("btnUp", [this] { upHandler(); });
    onTap("btnDown", [this] { downHandler(); });
    for (int32_t i = 0; i < ROWS; ++i)
        onPress(rowName(i), [this, i] { chooseHandler(i); });
    for (const char* child : {"btnUp", "pgTxt", "btnDown"})
        showChild(child, false);
    if (hasTip_) showChild("tip", false);
    for (int32_t i = 0; i < ROWS; ++i)
        showChild(rowName(i), false);
    sendNotification(GameFacade::UPDATE_CLIP);
}

void ChatChooserMediator::draw(const Json& reply) {
    for (int32_t i = 0; i < ROWS; ++i) {
        showChild(rowName(i), false);
        DicWJ_[static_cast<size_t>(i)] = Json();
    }
    // The tip stands for an empty page: it shows here and the first row drawn hides it again.
    if (hasTip_) showChild("tip", true);
    int32_t n = 0;
    for (const Json& entry : records(reply, "lj")) {
        if (n == ROWS) break;
        const std::string row = rowName(n);
        DicWJ_[static_cast<size_t>(n)] = entry;
        auto clip = rt::need<rt::DisplayObjectContainer>(*thisMc, row);
        if (clip) {
            if (auto badge = rt::need<rt::MovieClip>(*clip, "vip")) showBadge(*badge, rt::clampToInt(asNumber(entry, "vip")));
            for (const char* key : {"mc", "dj"})
                if (auto text = rt::need<rt::TextField>(*clip, key)) text->setText(asText(entry, key));
            if (auto id = rt::need<rt::TextField>(*clip, "idTxt")) id->setText(asText(entry, "pid"));
        }
        showChild(row, true);
        if (hasTip_) showChild("tip", false);
        ++n;
    }
    setChildText("pgTxt", std::to_string(page_) + "/" + std::to_string(totalpage_));
    showChild("pgTxt", n > 0);
    showChild("btnUp", page_ > 1);
    showChild("btnDown", page_ < totalpage_);
}

void ChatChooserMediator::chooseHandler(int32_t row) {
    // A copy, so the entry does not depend on the row array while the receivers of the
    // notification run.
    const Json entry = DicWJ_[static_cast<size_t>(row)];
    if (!entry.is_object()) return;
    sendNotification(pickName_, entry);
    auto keep = closeSelf();
}

void ChatChooserMediator::closeHandler() {
    auto keep = closeSelf();
}

void ChatChooserMediator::upHandler() {
    request(std::max(1, page_ - 1));
}

void ChatChooserMediator::downHandler() {
    // At INT32_MAX the page stays, since adding 1 would overflow.
    request(page_ == INT32_MAX ? page_ : page_ + 1);
}
