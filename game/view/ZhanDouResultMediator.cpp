/*
 * Turns a graded battle into its result pop-up: the clip, the texts and the buttons all follow
 * from the grade and from ZhanDouMediator's static fight mode. The constructor picks the clip,
 * then onShow runs only the sections that suit the mode, filling them from the AttackMonsterProxy
 * and the player's UserInfoProxy. The mode is read afresh at each step and not stored, so it must
 * keep its value while the pop-up stands. The buttons report back to the battle screen by
 * notification, and the answer sent depends on the mode as well.
 */
#include "view/ZhanDouResultMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "lang/view/ZhanDouResultMediatorLang.h"
#include "model/AttackMonsterProxy.h"
#include "model/CityInfoProxy.h"
#include "model/UserInfoProxy.h"
#include "model/ZuoCiProxy.h"
#include "rt/TextField.h"
#include "utils/CatalogueClip.h"
#include "utils/ReplyFields.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;
using L = ZhanDouResultMediatorLang;

namespace {

constexpr uint32_t kBlue = 0x2F7CC7;
constexpr uint32_t kRed = 0x9F0E0C;
constexpr double kTitleY = 76;
// Reward clips stand below the caption of the rewards' row.
constexpr double kRewardsBelowCaption = 18;

int mode() {
    return ZhanDouMediator::fightMode;
}
bool stageMode() {
    return mode() == 1 || mode() == 2;
}
bool cityMode() {
    return mode() == 4 || mode() == 5 || mode() == 6;
}

// The clip's own text fields and parts; one the clip lacks is skipped.
std::shared_ptr<rt::TextField> textOf(const rt::DisplayObjectContainer& clip, std::string_view name) {
    return clip.child<rt::TextField>(name);
}
void setText(const rt::DisplayObjectContainer& clip, std::string_view name, const std::string& text) {
    if (auto field = textOf(clip, name)) field->setText(text);
}
void setHtml(const rt::DisplayObjectContainer& clip, std::string_view name, const std::string& html) {
    if (auto field = textOf(clip, name)) field->setHtmlText(html);
}
void hide(const rt::DisplayObjectContainer& clip, std::string_view name) {
    if (auto part = clip.getChildByName(name)) part->setVisible(false);
}

// A row of the seat table, or an empty one for a seat outside it.
const Json& seatRow(int32_t seat) {
    // A static empty row lets the function return a reference that outlives the call; any other
    // result points into the seat table itself and holds only while that table is unchanged.
    static const Json none = Json::array();
    const Json& table = ZuoCiProxy::zuociInfo;
    // Seats count from 1 and rows from 0: with 10 rows, seat 1 reads row 0, seat 10 reads row 9,
    // and seats 0 and 11 get the empty row.
    if (seat < 1 || !table.is_array() || static_cast<size_t>(seat) > table.size()) return none;
    return table[static_cast<size_t>(seat) - 1];
}
Json column(const Json& row, size_t i) {
    // A column the row lacks becomes empty text, so the sentence built around it can still be
    // formatted.
    return row.is_array() && i < row.size() ? row[i] : Json("");
}
std::string coloured(const Json& value, uint32_t colour) {
    return Lang::getColorHtml({{value, colour}});
}

} // namespace

// The base class needs the clip name before resultType_ is initialised, so clipClass is static and
// is given the parameter, not the member.
ZhanDouResultMediator::ZhanDouResultMediator(View view, int resultType)
    : PopUpMediator(NAME, std::move(view), {clipClass(mode(), resultType), NAME}), resultType_(resultType) {}

std::string ZhanDouResultMediator::clipClass(int fightMode, int resultType) {
    // Grades 1 to 3 are wins. Mode 8 ignores this because one arena clip serves both outcomes, and
    // showArena adapts it.
    const bool win = resultType < 4;
    switch (fightMode) {
    case 4:
    case 5:
    case 6:
        return win ? "DTSuccess" : "DTFail";
    case 8:
        return "LTResult";
    case 9:
        return win ? "zcSucess" : "zcFail";
    default:
        return win ? "CGSuccess" : "CGFail";
    }
}

std::string ZhanDouResultMediator::titleClass(int resultType) {
    static const char* titles[] = {"wansheng", "dasheng", "xiansheng", "shibai", "canbai"};
    // Grade 4 reads titles[3], "shibai"; a grade outside 1 to 5 gives an empty name instead of
    // reading past the array.
    return resultType >= 1 && resultType <= 5 ? titles[resultType - 1] : "";
}

std::string ZhanDouResultMediator::shownShare(const std::string& dfsxbi) {
    return dfsxbi == "100%" ? "99%" : dfsxbi;
}

// ---- building ----

void ZhanDouResultMediator::onShow() {
    model_ = facade().retrieve<AttackMonsterProxy>();
    // Without a registered model a private one stands in, so the sections below can use model_
    // without testing it for null.
    if (!model_) model_ = std::make_shared<AttackMonsterProxy>();
    // A lost seat challenge matches none of the sections before showHealing, so its clip keeps its
    // own texts.
    if (mode() == 9 && won()) showSeat();
    if (mode() != 9) showSides();
    if (stageMode()) showStage();
    if (cityMode()) won() ? showCityRewards() : showCityLoss();
    if (mode() == 8) showArena();
    showHealing();
    if (auto detail = thisMc->getChildByName("btn_detail")) onTap(detail, [this] { onDetail(); });
    if (auto ok = thisMc->getChildByName("ok_btn")) onTap(ok, [this] { onOk(); });
    sendNotification(GameFacade::RENDER_OK);
}

void ZhanDouResultMediator::showSeat() {
    auto user = facade().retrieve<UserInfoProxy>();
    const int32_t seat = user ? user->zc : 0;
    setHtml(*thisMc, "upTxt",
            Lang::sprintf(L::zcUp, coloured(seat, kBlue), coloured(column(seatRow(seat), 3), kRed)));
    // Seat 1 has no seat above it, so the text about the next target is replaced. From seat 5 the
    // next target is seat 4, read from row 3.
    if (seat == 1) {
        setText(*thisMc, "downTxt", L::zcTop);
        return;
    }
    const int32_t next = rt::subSat(seat, 1);
    const Json& above = seatRow(next);
    setHtml(*thisMc, "downTxt",
            Lang::sprintf(L::zcNext, coloured(next, kBlue), coloured(column(above, 4), kRed),
                          coloured(column(above, 5), kBlue), coloured(column(above, 1), kBlue)));
}

void ZhanDouResultMediator::showSides() {
    title_ = createClip(titleClass(resultType_));
    if (title_) {
        title_->setName("title");
        // Centres the title on a whole pixel: in a clip 500 wide, a title 201 wide goes to
        // floor(149.5) = 149. The width is measured before the title is added, so the title cannot
        // affect it.
        title_->moveTo(std::floor((thisMc->width() - title_->width()) / 2), kTitleY);
        thisMc->addChild(title_);
    }
    auto user = facade().retrieve<UserInfoProxy>();
    setText(*thisMc, "npcName", model_->gwxm);
    setText(*thisMc, "npcpfTxt", std::to_string(model_->gkpf));
    setText(*thisMc, "myName", user ? user->nickname : std::string());
    setText(*thisMc, "mypfTxt", std::to_string(model_->wjzdlpf));
}

void ZhanDouResultMediator::showStage() {
    setHtml(*thisMc, "xypfTxt", Lang::sprintf(L::xypf, model_->tgsxpf));
    // Only a lost stage shows the share and wires the button that fights again; the experience and
    // the drop belong to a win.
    if (!won()) {
        setText(*thisMc, "p", shownShare(model_->dfsxbi));
        if (auto again = thisMc->getChildByName("continue_btn")) onTap(again, [this] { onContinue(); });
        return;
    }
    setText(*thisMc, "exp", std::to_string(model_->huoQuJingYan));
    // The drop's name decides whether there is a drop at all; its id and count are not tested.
    if (!model_->dlmc.empty()) {
        showDrop(*thisMc);
        return;
    }
    // No drop: the experience takes the drop's place.
    auto frame = thisMc->getChildByName("frame"), name = thisMc->getChildByName("mc");
    // Hiding leaves the parts in the clip, so the positions of "frame" and "mc" can still be read
    // for the two moves below.
    for (const char* part : {"mc", "sl", "fh", "frame"})
        hide(*thisMc, part);
    if (auto icon = thisMc->getChildByName("exp_mc"); icon && frame) icon->moveTo(frame->x(), frame->y());
    if (auto amount = thisMc->getChildByName("exp"); amount && name) amount->moveTo(name->x(), name->y());
}

// Serves both the stage clip and the city's item clip, which use the same child names.
void ZhanDouResultMediator::showDrop(rt::DisplayObjectContainer& target) {
    auto frame = target.getChildByName("frame");
    if (auto icon = catalogueClip(model_->dliid); icon && frame) {
        icon->setName("icon");
        // Half the spare space goes on each side: a frame at x 100 and 60 wide puts an icon 40
        // wide at 100 + 10 = 110.
        icon->moveTo(frame->x() + std::floor((frame->width() - icon->width()) / 2),
                     frame->y() + std::floor((frame->height() - icon->height()) / 2));
        target.addChild(icon);
    }
    setText(target, "mc", model_->dlmc);
    // A single item shows no number; the count appears from 2 upwards.
    setText(target, "sl", model_->dlsl > 1 ? std::to_string(model_->dlsl) : std::string());
    // The icon was added last and would cover the count, so the count is raised to the top of the
    // display order.
    if (auto count = target.getChildByName("sl")) target.setChildIndex(count.get(), target.numChildren() - 1);
}

void ZhanDouResultMediator::showCityRewards() {
    // Collects the reward clips first, because the width of each slot depends on how many there
    // are. Their order here is their order from left to right.
    std::vector<std::shared_ptr<rt::MovieClip>> rewards;
    if (model_->hqjl != 0)
        if (auto food = createClip("JunLiangGet")) {
            setText(*food, "mc", L::jl);
            setText(*food, "sl", model_->hqjl > 1 ? std::to_string(model_->hqjl) : std::string());
            rewards.push_back(food);
        }
    if (!model_->dlmc.empty()) {
        if (model_->bbym) stage::showAlert({.msg = L::bbym});
        if (auto item = createClip("DaoJuGet")) {
            showDrop(*item);
            rewards.push_back(item);
        }
    }
    if (model_->zgz > 0)
        if (auto merit = createClip("zhanGongGet")) {
            setText(*merit, "sl", std::to_string(model_->zgz));
            rewards.push_back(merit);
        }
    if (rewards.empty()) {
        hide(*thisMc, "jl");
        setText(*thisMc, "ls", L::noReward);
        return;
    }
    setText(*thisMc, "ls", "");
    layRewardsOut(rewards);
}

// One row across the rewards' area: equal slots, each reward centred in its own.
void ZhanDouResultMediator::layRewardsOut(const std::vector<std::shared_ptr<rt::MovieClip>>& rewards) {
    auto area = thisMc->getChildByName("jl");
    const double left = area ? area->x() : 0;
    const double width = area ? area->width() : thisMc->width();
    const double top = (area ? area->y() : 0) + kRewardsBelowCaption;
    // The list must not be empty, since its size divides the width; showCityRewards returns early
    // in that case. An area at x 100 and 300 wide gives three slots of 100, and a second reward 60
    // wide lands at 100 + 100 + 20 = 220.
    const double slot = width / static_cast<double>(rewards.size());
    for (size_t i = 0; i < rewards.size(); ++i) {
        const auto& reward = rewards[i];
        reward->setName("reward" + std::to_string(i));
        reward->moveTo(std::floor(left + slot * static_cast<double>(i) + (slot - reward->width()) / 2), top);
        thisMc->addChild(reward);
    }
}

void ZhanDouResultMediator::showCityLoss() {
    setText(*thisMc, "ls", resultType_ == 4 ? L::lose4 : L::lose5);
    // The same field that counts merit gained after a win is worded as merit lost here.
    if (model_->zgz > 0) setText(*thisMc, "zgTxt", Lang::sprintf(L::zgLost, model_->zgz));
}

void ZhanDouResultMediator::showArena() {
    auto user = facade().retrieve<UserInfoProxy>();
    const int32_t streak = user ? user->lscc : 0;
    if (!won()) {
        // The arena clip is shared by both outcomes, so a defeat has to switch this mark to its
        // second frame; a win leaves the frame as it is.
        if (auto mark = thisMc->child<rt::MovieClip>("jlmc")) mark->gotoAndStop(2);
        setText(*thisMc, "ls", L::ltLost);
        setText(*thisMc, "jf", Lang::sprintf(L::ltPoints, model_->jcjf));
        return;
    }
    // Extra points select a different pair of sentences, with the extra amount given beside the
    // basic points.
    if (model_->ewjf != 0) {
        setText(*thisMc, "ls", Lang::sprintf(L::ltStreakEw, streak));
        setText(*thisMc, "jf", Lang::sprintf(L::ltPointsEw, model_->jcjf, model_->ewjf));
        return;
    }
    setText(*thisMc, "ls", Lang::sprintf(L::ltStreak, streak));
    setText(*thisMc, "jf", Lang::sprintf(L::ltPoints, model_->jcjf));
}

void ZhanDouResultMediator::showHealing() {
    if (mode() == 8 || mode() == 9) {
        setHtml(*thisMc, "fx1", "");
        return;
    }
    // Clips carry the healing line either as plain "fx" or as HTML "fx1"; whichever is present
    // decides how the line is written and how it is blanked.
    const bool plain = textOf(*thisMc, "fx") != nullptr;
    // The line needs both the flag set to 1 and a cost other than zero; otherwise the field is
    // emptied so that no text from the clip's design stays visible.
    if (model_->xybx != 1 || model_->lshf == 0) {
        plain ? setText(*thisMc, "fx", "") : setHtml(*thisMc, "fx1", "");
        return;
    }
    if (plain)
        setText(*thisMc, "fx", Lang::sprintf(L::fx, model_->lshf));
    else
        setHtml(*thisMc, "fx1", Lang::sprintf(L::fx1, model_->lshf));
}

// ---- buttons ----

void ZhanDouResultMediator::onOk() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("ok_btn"));
    if (mode() == 5 && won())
        if (auto city = facade().retrieve<CityInfoProxy>()) city->getCityInfoTimeInterval = 0;
    // A stage answers with the same "zdbx" that onContinue sends; here Rebegin is left untouched,
    // which is what tells closing from fighting again.
    if (stageMode())
        sendNotification(GameFacade::ALERT_OK, Json("zdbx"));
    else
        sendNotification(GameFacade::ALERT_CANCEL, Json("closeResult"));
    auto keep = closeSelf();
}

void ZhanDouResultMediator::onContinue() {
    auto pressed = thisMc->getChildByName("continue_btn");
    sendNotification(GameFacade::ON_PRESS, pressed);
    // The pop-up closes before the battle is told to restart, and the returned handle is held so
    // that this object lives until the method ends.
    auto keep = closeSelf();
    if (auto battle = facade().retrieveMediatorAs<ZhanDouMediator>(ZhanDouMediator::NAME))
        battle->Rebegin = true;
    // Rebegin has to be set before this goes out, because the battle screen consults it when
    // "zdbx" arrives.
    sendNotification(GameFacade::ALERT_OK, Json("zdbx"));
    sendNotification(GameFacade::RENDER_OK);
}

void ZhanDouResultMediator::onDetail() {
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("btn_detail"));
    // The view is taken before closing, so the rating breakdown can open on the same one
    // afterwards.
    const View on = view();
    auto keep = closeSelf();
    if (auto detail = ScreenRegistry::makePopUp("PingFenDetailMediator", {on, Json::object()}))
        facade().registerMediator(detail);
    sendNotification(GameFacade::RENDER_OK);
}

void ZhanDouResultMediator::onHide() {
    if (title_) title_->removeFromParent();
    title_.reset();
}
