/*
 * Runs the forge screen as a chain of requests and replies. A choice in the strip reaches
 * onChoose, which either refuses the piece at once or parks it in asked_ and requests its forge
 * information. onInfo turns the parked piece into curItem, stores the costs in renderData and
 * draws the panel. tapForge checks those costs and sends the command, and onResult shows the
 * outcome and hides the panel until information is drawn again. The forge button sits inside that
 * panel, so it shows only along with the panel.
 */
#include "view/DuanZhaoMediator.h"

#include <utility>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/DuanZhaoMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/StageBodies.h"
#include "view/TieJiangPuMediator.h"
#include "view/instance/EquipListMediator.h"
#include "view/instance/GridViewMediator.h"

using namespace replyfields;
using Lang_ = DuanZhaoMediatorLang;
using Barred = TieJiangPuMediator::Barred;

namespace {

// A missing panel is skipped, so callers need not check their clips first.
void setText(const std::shared_ptr<rt::MovieClip>& panel, const char* child, const std::string& text) {
    if (!panel) return;
    if (auto f = rt::need<rt::TextField>(*panel, child)) f->setText(text);
}

} // namespace

DuanZhaoMediator::DuanZhaoMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"DuanZhaoMc", "duanzhaomc"}) {
    // The clips are looked up once and kept. Those inside mc_ctr are searched only when it exists,
    // so later code tests each pointer before using it.
    ctr_ = rt::need<rt::MovieClip>(*thisMc, "mc_ctr");
    ok_ = rt::need<rt::MovieClip>(*thisMc, "mc_ok");
    fail_ = rt::need<rt::MovieClip>(*thisMc, "mc_fail");
    if (ctr_) {
        piece_ = rt::need<BaseEquipItem>(*ctr_, "mc_zb");
        sfyb_ = rt::need<rt::MovieClip>(*ctr_, "mc_sfyb");
        cgl_ = rt::need<rt::MovieClip>(*ctr_, "mc_cgl");
    }
    // The info line must not catch taps meant for what lies beneath it.
    if (auto line = rt::need(*thisMc, "txt_info")) line->setMouseEnabled(false);
    // Nothing is chosen until the strip says otherwise.
    clearPanel();
}

std::vector<std::string> DuanZhaoMediator::listNotificationInterests() const {
    return {GridViewMediator::UPDATE_TOOL_INFO, ReceiveServerEvent::DZ_INFO, ReceiveServerEvent::DUANZHAO_ZB};
}

void DuanZhaoMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == GridViewMediator::UPDATE_TOOL_INFO)
        onChoose(n.json());
    else if (name == ReceiveServerEvent::DZ_INFO)
        onInfo(n.json());
    else if (name == ReceiveServerEvent::DUANZHAO_ZB)
        onResult(n.json());
}

// ---- opening ----

// The strip comes once the screen left for this one has gone, so that screen hears
// none of its announcements.
void DuanZhaoMediator::onShow() {
    auto& facade = GameFacade::getInstance();
    if (auto guide = facade.retrieve<StatusProxy>()) guide->setRemoteStatus({GUIDE_FLAG});
    bag_ = facade.retrieve<BackageProxy>();
    user_ = facade.retrieve<UserInfoProxy>();
    for (const auto& panel : {ok_, fail_}) {
        if (!panel) continue;
        panel->setVisible(false);
        // The handler holds the panel weakly, so it does not by itself keep the panel alive.
        std::weak_ptr<rt::MovieClip> shown = panel;
        onPress(rt::need(*panel, "btn_ok"), [shown] {
            if (auto p = shown.lock()) p->setVisible(false);
        });
    }
    ready();
    strip_ = TieJiangPuMediator::useStrip(thisMc);
    onPress(ctr_ ? rt::need(*ctr_, "btn_dz") : nullptr, [this] { tapForge(); });
    onPress("btn_fh", [this] {
        // Going back takes the strip out of the facade before the screen changes. The tab_qh
        // switch below leaves the strip registered.
        if (strip_) GameFacade::getInstance().removeMediator(std::static_pointer_cast<mvc::Mediator>(strip_));
        stage::switchTo("", stage::ShowLevel::Back);
    });
    onPress("tab_qh", [] { stage::switchTo(TieJiangPuMediator::NAME, stage::ShowLevel::Replace); });
    onPress(sfyb_, [this] { tapGuarantee(); });
    if (auto tab = rt::need<rt::MovieClip>(*thisMc, "tab_dz"))
        if (auto inner = rt::need<rt::MovieClip>(*tab, "tab_dz")) inner->gotoAndStop(2);
    setGuarantee(false);
    sendNotification(GameFacade::RENDER_OK);
}

// ---- choosing ----

void DuanZhaoMediator::setInfo(const std::string& text) {
    setText(thisMc, "txt_info", text);
}

// Anything but an object counts as no choice. The checks run in order: nothing chosen, a barred
// kind, then the top level, where a piece at level 70 also raises an alert.
void DuanZhaoMediator::onChoose(const Json& chosen) {
    const Json piece = chosen.is_object() ? chosen : Json();
    asked_ = nullptr;
    const char* refusal = nullptr;
    if (piece.is_null()) {
        refusal = Lang_::qxz.c_str();
    } else if (Barred kind = TieJiangPuMediator::barred(piece); kind != Barred::No) {
        refusal = kind == Barred::Exclusive  ? Lang_::zswq.c_str()
                  : kind == Barred::Festival ? Lang_::sdzb.c_str()
                                             : Lang_::hdzb.c_str();
    } else if (asNumber(piece, "jb") == TOP_LEVEL) {
        stage::showAlert({.msg = Lang_::djzb});
        refusal = Lang_::djzb.c_str();
    }
    if (refusal) {
        // A refused piece still becomes the current one, so the info line and curItem speak of the
        // same choice. With nothing chosen, curItem turns null and the tap handlers return early.
        curItem = piece;
        setInfo(refusal);
        clearPanel();
        return;
    }
    // The info line, the panel and the command stay on the piece shown until the
    // answer.
    asked_ = piece;
    if (bag_) bag_->getDZinfo(field(piece, "wid"));
}

// Codes 0, 1001 and 1002 settle the choice: 0 draws the panel, the other two hide it and explain
// why in the info line. Any other code is a refusal that leaves curItem, renderData and the panel
// untouched.
void DuanZhaoMediator::onInfo(const Json& reply) {
    const double code = replyfields::status(reply);
    if (code != 0 && code != 1001 && code != 1002) {
        // Refused: the strip's choice goes back to the piece shown.
        if (asked_.is_null()) return;
        asked_ = nullptr;
        if (strip_) strip_->showChosen(curItem);
        return;
    }
    // The parked piece becomes current and asked_ is emptied in one step, so a later refusal finds
    // nothing pending and returns.
    if (asked_.is_object()) curItem = std::exchange(asked_, Json());
    if (code == 0) {
        renderData = reply;
        setInfo("");
        drawPanel();
    } else if (code == 1001) {
        clearPanel();
        setInfo(Lang_::tjpsj);
    } else if (code == 1002) {
        clearPanel();
        setInfo(Lang_::dzsx);
    }
}

// ---- the panel ----

void DuanZhaoMediator::drawPanel() {
    // Needs both the centre clip and a current piece; renderData must already hold that piece's
    // reply, since rate, price and needs are read from it.
    if (!ctr_ || !curItem.is_object()) return;
    ctr_->setVisible(true);
    if (piece_) piece_->setItem(curItem);
    setText(ctr_, "txt_zbmc", asText(curItem, "mc"));
    setText(ctr_, "txt_zblv", asText(curItem, "jb"));
    const auto [attribute, value] = TieJiangPuMediator::attributeOf(curItem);
    setText(ctr_, "txt_zbsx", attribute);
    setText(ctr_, "txt_zbsxz", value);
    if (cgl_) TieJiangPuMediator::showRate(*cgl_, asNumber(renderData, "cgl"));
    setText(ctr_, "txt_yb", asText(renderData, "hyb"));
    // The guarantee is switched off at each draw, in step with the plain success rate just shown.
    setGuarantee(false);
    // The last shortage found wins: copper over the second material over the first.
    canDZ = 0;
    // With both materials short, canDZ goes from 2 to 1; if copper is short too, it ends as 3.
    // tapForge then reports that one shortage.
    if (!drawMaterial(1)) canDZ = 2;
    if (!drawMaterial(2)) canDZ = 1;
    if (auto copper = rt::need<rt::TextField>(*ctr_, "txt_tq"))
        if (!TimeFormater::setCompareText(*copper, user_ ? Json(user_->tq) : Json(0),
                                          field(renderData, "xytq")))
            canDZ = 3;
    setText(ctr_, "txt_zbzb", TieJiangPuMediator::wearerOf(curItem));
    sendNotification(GameFacade::RENDER_OK);
}

// Material n's icon, name and count against the need; false when short.
bool DuanZhaoMediator::drawMaterial(int n) {
    const std::string k = std::to_string(n);
    // Builds the numbered names: for n = 1, "mc_cl" becomes "mc_cl1" and "clsl" becomes "clsl1".
    // Clips and reply fields share this numbering.
    auto key = [&k](const char* name) { return std::string(name) + k; };
    if (auto slot = rt::need<BaseEquipItem>(*ctr_, key("mc_cl")))
        slot->setItem(
            Json{{"iconid", field(renderData, key("tbid"))}, {"xyd", field(renderData, key("xyd"))}});
    setText(ctr_, key("txt_clmc").c_str(), asText(renderData, key("clmc").c_str()));
    // Without the bag proxy the count is 0.
    const int32_t have = bag_ ? bag_->getNumByType(1, asNumber(renderData, key("clzlbid").c_str())) : 0;
    auto count = rt::need<rt::TextField>(*ctr_, key("txt_clsl"));
    // The comparison that fills the field also gives the verdict, so if the field is missing the
    // material is taken as sufficient.
    return !count || TimeFormater::setCompareText(*count, have, field(renderData, key("clsl")));
}

// Hides the panel but keeps curItem and renderData.
void DuanZhaoMediator::clearPanel() {
    setGuarantee(false);
    if (ctr_) ctr_->setVisible(false);
}

// The one place that changes yb, so the flag and the tick clip's frame stay in step. It does not
// redraw the success rate; tapGuarantee does that itself.
void DuanZhaoMediator::setGuarantee(bool on) {
    yb = on;
    if (sfyb_) sfyb_->gotoAndStop(on ? 2 : 1);
}

// ---- taps ----

void DuanZhaoMediator::tapForge() {
    if (!curItem.is_object()) return;
    const double hyb = asNumber(renderData, "hyb");
    // The piece's qhcs must reach the reply's xz: with xz at 5, a piece at 4 gets the alert and
    // one at 5 goes on.
    if (asNumber(curItem, "qhcs") < asNumber(renderData, "xz")) {
        stage::showAlert({.msg = sprintf(Lang_::wqh, field(renderData, "xz"))});
        return;
    }
    // Only while the guarantee is chosen; what the resources allow is another matter.
    if (yb && user_ && hyb > user_->yb) {
        // The notification carries the price, and the command is not sent. A balance equal to the
        // price passes.
        sendNotification(GameFacade::YB_BZ, Json(field(renderData, "hyb")));
        return;
    }
    const char* refusal = canDZ == 1   ? Lang_::tzbz.c_str()
                          : canDZ == 2 ? Lang_::xtbg.c_str()
                          : canDZ == 3 ? Lang_::tqbz.c_str()
                                       : nullptr;
    if (refusal) {
        stage::showAlert({.msg = refusal});
        return;
    }
    // The server learns of the guarantee as 1 or 0, next to the piece's wid.
    if (bag_) bag_->duanZhaoZB(field(curItem, "wid"), yb ? 1 : 0);
}

void DuanZhaoMediator::tapGuarantee() {
    if (!curItem.is_object()) return;
    setGuarantee(!yb);
    // The guarantee shows a rate of 100; switching it off brings back the rate from the last
    // reply.
    if (cgl_) TieJiangPuMediator::showRate(*cgl_, yb ? 100 : asNumber(renderData, "cgl"));
}

// ---- the forge reply ----

void DuanZhaoMediator::bringUp(const std::shared_ptr<rt::MovieClip>& panel) {
    if (!panel) return;
    // Adding the panel as the last child puts it in front of the rest of the screen.
    thisMc->addChild(panel);
    panel->setVisible(true);
}

void DuanZhaoMediator::showSuccess(const Json& piece) {
    bringUp(ok_);
    if (!ok_) return;
    if (auto slot = rt::need<BaseEquipItem>(*ok_, "mc_item")) slot->setItem(piece);
    setText(ok_, "txt_name", asText(piece, "mc"));
    setText(ok_, "txt_lv", asText(piece, "jb"));
    const auto [attribute, value] = TieJiangPuMediator::attributeOf(piece);
    setText(ok_, "txt_sxm", attribute);
    setText(ok_, "txt_sxz", value);
}

void DuanZhaoMediator::onResult(const Json& reply) {
    asked_ = nullptr;
    // Taken before anything else because the failure branch may replace curItem, while both
    // notifications must name the piece that was forged.
    const Json wid = field(curItem, "wid");
    if (replyfields::status(reply) == 0) {
        showSuccess(subRecord(reply, "cdata"));
        sendNotification(GameFacade::CAOZUO_OK, Lang_::dzcg);
        sendNotification(EquipListMediator::FORGED, wid);
    } else {
        // A failure sends ENHANCED rather than FORGED, and does so before the strip is asked for
        // the piece, so listeners hear of the change first.
        bringUp(fail_);
        sendNotification(GameFacade::CAOZUO_OK, Lang_::dzsb);
        sendNotification(EquipListMediator::ENHANCED, wid);
        // The piece as the strip now lists it; another tap forges it again.
        if (Json listed = strip_ ? strip_->listed(wid) : Json(); listed.is_object())
            curItem = std::move(listed);
    }
    // Success and failure both hide the panel, since its costs and rate were for the piece before
    // this attempt.
    clearPanel();
}
