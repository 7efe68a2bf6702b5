/*
 * Turns server replies into effects on a city clip and into a notice the caller places itself.
 * playMined chooses between the find and the coins, then hands the amount to flyLabel, which draws
 * it as digits inside the label's inner clip. Either the coins or the label can announce landed
 * copper, depending on the branch and on labelLands.
 */
#include "view/UserMapEffects.h"

#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/ClipMediator.h"

using namespace replyfields;

void UserMapEffects::playMined(const std::shared_ptr<rt::DisplayObjectContainer>& city, const rt::Json& reply,
                               bool labelLands, int coinFrame) {
    const int kind = asInt(reply, "jllx");
    // sl wins when both fields are present; with neither, the label shows 0.
    const rt::Json amount = present(reply, "sl") ? field(reply, "sl") : valueOr(reply, "hqtq", 0);
    if (carries(reply, "list")) {
        TimeFormater::playTX(city, kind == 3 ? "ovra_tx_wk2" : "ovra_tx_wk", 55, 130, true);
        // No coins fly in this branch, so the label has to send kCopperLanded if the caller wants
        // it sent.
        flyLabel(city, amount, kind, 400, labelLands ? kCopperLanded : "");
        return;
    }
    TimeFormater::playTX(city, "ovra_tx_q", 30, 210, true, 0, kCopperLanded, coinFrame);
    flyLabel(city, amount, kind, 1200);
}

void UserMapEffects::flyLabel(const std::shared_ptr<rt::DisplayObjectContainer>& city, const rt::Json& amount,
                              int frame, double delay, const std::string& notification) {
    auto label = TimeFormater::playTX(city, "ovra_tx_feizi", 0, 131, true, delay, notification,
                                      notification.empty() ? 0 : 2);
    auto inner = label ? label->child<rt::MovieClip>("mc") : nullptr;
    if (!inner) return;
    // With 3 frames, a kind of 0 or 4 leaves the clip on its current frame.
    if (frame >= 1 && frame <= inner->totalFrames()) inner->gotoAndStop(frame);
    TimeFormater::addNumberByMc(amount, "cheng_number", *inner,
                                {.x = 180, .y = 12, .width = 12, .scaleX = 1.5, .scaleY = 1.5}, 1);
}

std::shared_ptr<rt::MovieClip> UserMapEffects::profitNotice(const rt::Json& reply, bool withItem) {
    auto notice = ClipMediator::createClip("ovra_cc_syts");
    if (!notice) return nullptr;
    notice->setName("ovra_cc_syts");
    if (auto copper = rt::need<rt::TextField>(*notice, "txtTQ")) copper->setText(asText(reply, "hqtq"));
    auto item = rt::need<rt::MovieClip>(*notice, "mcJNS");
    // A notice without the item part is still returned, with just its copper filled in; null means
    // the clip itself could not be created.
    if (!item) return notice;
    const bool shown = withItem && !asText(reply, "dlmc").empty();
    item->setVisible(shown);
    if (!shown) return notice;
    if (auto name = rt::need<rt::TextField>(*item, "txtJNS")) name->setText(asText(reply, "dlmc"));
    // The picture's class comes from the server: only a clip class of the catalogue.
    if (auto place = rt::need<rt::MovieClip>(*item, "iconJNS"))
        if (auto picture = catalogueClip(asText(reply, "dliid"))) place->addChild(picture);
    return notice;
}
