#include "view/ReadyBattleMediator.h"

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "model/ChuangGuanProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/Http.h"
#include "rt/TextField.h"
#include "ui/chuangguan/IconFit.h"
#include "ui/chuangguan/XiaoGuan.h"
#include "utils/ReplyFields.h"
#include "utils/CatalogueClip.h"
#include "view/GameLayers.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;

namespace {

void setText(const rt::DisplayObjectContainer& parent, const char* name, const std::string& text) {
    if (auto field = rt::need<rt::TextField>(parent, name)) field->setText(text);
}

struct Place {
    double x, y;
};
// Where the opponent, the player's figure and the opponent's level stand.
struct Layout {
    Place npcMc, myMc, npcLV;
    bool answerFirst; // msg1 holds the opponent's answer
};
constexpr Layout kOpponentTopLeft{{23, 78}, {238, 188}, {25, 149}, true};
constexpr Layout kPlayerTopLeft{{238, 182}, {32, 96}, {240, 253}, false};

} // namespace

ReadyBattleMediator::ReadyBattleMediator(int difficulty, int chapter, int stage)
    : PopUpMediator(NAME, layers::popUps()), difficulty_(difficulty), chapter_(chapter), stage_(stage) {}

std::vector<std::string> ReadyBattleMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_XGGW_INFO, GameFacade::HIDE_LOADING};
}

void ReadyBattleMediator::handleNotification(const mvc::Notification& n) {
    if (n.getName() == ReceiveServerEvent::RECEIVE_XGGW_INFO) {
        draw(n.json());
        return;
    }
    // The answer came; its handler runs right after this. Once it has, a pop-up
    // still without a clip had its request fail.
    if (asking_ && !drawn()) check_ = rt::Loop::instance().post([this] { checkAnswered(); });
}

// Listening already, so a cached answer draws the pop-up during this call.
void ReadyBattleMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    model_ = ModelTable::ensure<ChuangGuanProxy>();
    if (!model_) return;
    asking_ = true;
    model_->getXGGWInfo(difficulty_, chapter_, stage_);
}

void ReadyBattleMediator::onHide() {
    check_.reset();
    asking_ = false;
}

void ReadyBattleMediator::checkAnswered() {
    // Another request still on its way may yet be this one's answer.
    if (drawn() || rt::Http::pendingCount() > 0) return;
    facade().removeMediator(NAME);
}

void ReadyBattleMediator::draw(const Json& reply) {
    if (drawn() || !model_) return;
    asking_ = false;
    auto icon = XiaoGuan::getIconByGuan(chapter_, stage_);
    buildClip({"ReadyBattleUI", "ReadyBattleUI"});
    fast_ = fastAllowed();
    if (auto fast = rt::need(*thisMc, "fastBtn")) fast->setVisible(fast_);
    placeClip();
    sendNotification(GameFacade::RENDER_OK);
    showTexts(reply);
    showDrop(reply);
    onPress("backBtn", [this] { facade().removeMediator(NAME); });
    onPress("jlBtn", [this] { fight(0); });
    onPress("fastBtn", [this] { fight(1); });
    showWords(icon);
}

// Fast fight is offered with the login's permission, below the frontier, on a
// stage fought before in the frontier chapter, and at every difficulty above 1.
bool ReadyBattleMediator::fastAllowed() const {
    bool shown = ChuangGuanProxy::tgzd != 0;
    if (!shown) {
        if (difficulty_ < static_cast<int64_t>(model_->kqnd)) {
            shown = true;
        } else if (chapter_ < static_cast<int64_t>(model_->kqdgk)) {
            shown = true;
        } else {
            const bool fought =
                ChuangGuanProxy::doneLIst.count(ChuangGuanProxy::key(difficulty_, chapter_, stage_)) != 0;
            shown = fought || stage_ <= ChuangGuanProxy::xgMax[ChuangGuanProxy::key(difficulty_, chapter_)];
        }
    }
    return shown || difficulty_ > 1;
}

void ReadyBattleMediator::showTexts(const Json& reply) {
    if (auto level = rt::need<rt::MovieClip>(*thisMc, "npcLV"))
        setText(*level, "txt", asText(reply, "npcdj"));
    setText(*thisMc, "expTxt", asText(reply, "khjy"));
    if (auto bbg = rt::need<rt::MovieClip>(*thisMc, "bbg")) bbg->gotoAndStop(1);
    setText(*thisMc, "itemTxt", asText(reply, "zbmc"));
    setText(*thisMc, "jlTxt", asText(reply, "xyjl"));
}

void ReadyBattleMediator::showDrop(const Json& reply) {
    auto box = rt::need<rt::MovieClip>(*thisMc, "wpIcon");
    if (!box) return;
    const std::string iconClass = asText(reply, "zbiid");
    if (iconClass.empty()) {
        box->setVisible(false);
        return;
    }
    // A class the catalogue lacks shows no icon.
    auto container = rt::need<rt::MovieClip>(*box, "_container");
    auto icon = catalogueClip(iconClass);
    if (container && icon) chuangguan::fitIcon(*container, icon, box->box().width, box->box().height, 6);
    if (auto bg = rt::need<rt::MovieClip>(*box, "_bg")) bg->gotoAndStop(rt::addSat(asInt(reply, "pj"), 1));
}

void ReadyBattleMediator::showWords(const std::shared_ptr<rt::MovieClip>& icon) {
    const Json words = ChuangGuanProxy::getCGMsg(chapter_, stage_);
    auto part = [&words](size_t i) { return i < words.size() ? rt::toText(words[i]) : std::string(); };
    auto npc = rt::need<rt::MovieClip>(*thisMc, "npcMc");
    auto me = rt::need<rt::MovieClip>(*thisMc, "myMc");
    auto level = rt::need(*thisMc, "npcLV");
    if (npc) {
        setText(*npc, "nameTxt", part(0));
        if (auto holder = rt::need<rt::MovieClip>(*npc, "iconMc"); holder && icon) holder->addChild(icon);
    }
    if (me) me->gotoAndStop(rt::addSat(rt::clampToInt(static_cast<double>(user_ ? user_->sex : 0)), 1));
    // A line without a layout flag stands as flag 2 does.
    const bool flagOne = words.size() > 3 && rt::toNumber(words[3]) == 1;
    const Layout& layout = flagOne ? kOpponentTopLeft : kPlayerTopLeft;
    if (npc) npc->moveTo(layout.npcMc.x, layout.npcMc.y);
    if (me) me->moveTo(layout.myMc.x, layout.myMc.y);
    if (level) level->moveTo(layout.npcLV.x, layout.npcLV.y);
    setText(*thisMc, "msg1", layout.answerFirst ? part(2) : part(1));
    setText(*thisMc, "msg2", layout.answerFirst ? part(1) : part(2));
}

// Between ON_PRESS and RENDER_OK: the battle screen opens over the campaign.
void ReadyBattleMediator::fight(int fastMode) {
    ZhanDouMediator::fightMode = 1;
    ZhanDouMediator::skipcg = fast_;
    ZhanDouMediator::fastMode = fastMode;
    stage::switchTo(ZhanDouMediator::NAME, stage::ShowLevel::Push);
    facade().removeMediator(NAME);
}
