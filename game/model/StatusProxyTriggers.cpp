// The guide's triggers: the introductory chain and the claim prompt on the home
// screen, the start on request, the availability test and the end of a guide.
#include "GameFacade.h"
#include "model/BackageProxy.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "utils/ReplyFields.h"

namespace {

// The introductory goals start only through the chain.
constexpr uint32_t kFirstIntroGoal = 5002030;
constexpr uint32_t kBagGoal = 5002033;
// The claim prompt leads only players below this level.
constexpr uint32_t kPromptBelowLevel = 11;

} // namespace

void StatusProxy::tryGuideOrTip() {
    if (isGuiding) return;
    if (chain(0, 5002030, 0, &StatusProxy::firstGoalClaim)) return;
    if (chain(1, 5002031, 1, &StatusProxy::shortClaim)) return;
    if (chain(2, 5002032, 2, &StatusProxy::claimAndClose)) return;
    if (getStatus(3) == 0) return;
    if (chain(4, kBagGoal, 4, &StatusProxy::shortClaim)) return;
    if (claimPromptDue()) start(claimPrompt());
}

bool StatusProxy::chain(int flag, uint32_t goal, size_t script, GuideScript (*claim)()) {
    if (getStatus(flag) != 0) return false;
    setStatus(flag, true);
    if (claimable() == goal)
        start(claim());
    else if (script < scripts_.size())
        start(scripts_[script].data);
    return true;
}

// A finished goal that has a guide at the player's level, while the bag keeps room
// for the reward.
bool StatusProxy::claimPromptDue() const {
    const uint32_t rw = claimable();
    if (rw == kBagGoal || rw == 0) return false;
    if (!userProxy || userProxy->level >= kPromptBelowLevel) return false;
    if (!hasTishi(Json(rw))) return false;
    if (!bagProxy) return false;
    return static_cast<int64_t>(bagProxy->gs) - bagProxy->yygs() > 1;
}

uint32_t StatusProxy::claimable() const {
    return cityProxy ? cityProxy->rw : 0;
}

void StatusProxy::startTishi(const Json& goalId) {
    for (uint32_t intro = kFirstIntroGoal; intro <= kBagGoal; ++intro)
        if (replyfields::sameId(Json(intro), goalId)) return;
    for (const auto& script : scripts_)
        if (replyfields::sameId(Json(script.rwid), goalId)) start(script.data);
}

bool StatusProxy::hasTishi(const Json& goalId) const {
    for (const auto& script : scripts_) {
        if (!replyfields::sameId(Json(script.rwid), goalId)) continue;
        const int64_t level = userProxy ? userProxy->level : 0;
        return level >= script.lv;
    }
    return false;
}

void StatusProxy::end() {
    if (isGuiding) endGuide();
}

// The next introductory guide or the claim prompt follows at once, but only on the
// screens where the chain runs.
void StatusProxy::endGuide() {
    isGuiding = false;
    const StackEntry* top = gameProxy ? gameProxy->currentSkin() : nullptr;
    if (!top) return;
    if (top->mediator == "UserMapMediator" || top->mediator == "MuBiaoMediator") tryGuideOrTip();
}

void StatusProxy::start(const GuideScript& script) {
    isGuiding = true;
    sendNotification(GameFacade::START_TISHI, script);
}
