/*
 * Runs the quest board's three tabs on one clip, whose frame decides which children exist. The
 * shared type tells the current tab, and list and reward replies are dropped while it is not 0.
 * Presses send commands to the quest model, whose notifications come back through
 * handleNotification and redraw from the model's fields. Finish-now and re-roll first ask through
 * an alert, whose tag returns with ALERT_OK to say what was confirmed.
 */
#include "view/RenwuListMediator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GameFacade.h"
#include "lang/view/RenwuListMediatorLang.h"
#include "lang/view/UserMapMediatorLang.h"
#include "model/GameProxy.h"
#include "model/RenwuProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "utils/ReplyFields.h"
#include "view/HuodongListMediator.h"
#include "view/RenwuBoxMediator.h"
#include "view/ScreenRegistry.h"
#include "view/StageBodies.h"

using namespace replyfields;
using L = RenwuListMediatorLang;

namespace {

const ClipOf kBoard{"ovra_rw_list", "rwlist"};
const std::string kContestList = "ZhuLuListMediator";
const std::string kFinishTag = "ljwc";

std::string rowName(size_t i) {
    return "mcItem" + std::to_string(i);
}

// A box's threshold; one that reads as no number is never reached.
double threshold(const Json& thresholds, uint32_t n) {
    // n counts from 1, so box 1 reads thresholds[0]; a missing entry gives infinity, which no
    // amount of points reaches.
    if (!thresholds.is_array() || n == 0 || n > thresholds.size()) return std::numeric_limits<double>::infinity();
    const double t = rt::toNumber(thresholds[n - 1]);
    return std::isnan(t) ? std::numeric_limits<double>::infinity() : t;
}

// n counts from 1 here too; a box without a state counts as not opened.
bool boxOpened(const Json& states, uint32_t n) {
    return states.is_array() && n > 0 && n <= states.size() && rt::toNumber(states[n - 1]) == 1;
}

// Points are unsigned and frames signed, so values above 2147483647 are capped instead of turning
// negative in the cast.
int frameOf(uint32_t points) {
    return static_cast<int>(std::min<uint32_t>(points, std::numeric_limits<int32_t>::max()));
}

} // namespace

RenwuListMediator::RenwuListMediator(View view) : FullScreenMediator(NAME, std::move(view), kBoard) {
    onPress("btnClose", [] { stage::switchTo("", stage::ShowLevel::Back); }, false);
    // A press on the tab already shown is ignored, so it does not ask for the list again.
    onPress("btnRW", [this] {
        if (type != 0) openQuests();
    });
    onPress("btnHD", [this] {
        if (type != 1) openEvents();
    });
    onPress("btnZL", [this] { openContest(); }, false);
    // The quests frame's controls keep their place while other frames show, so they
    // are wired once.
    for (size_t i = 0; i < ROWS; ++i)
        wireRow(i);
    onPress("btnRelist", [] {
        stage::showAlert({.msg = sprintf(L::lang5, RELIST_COST), .kind = stage::AlertKind::Question, .tag = "relist"});
    });
    for (uint32_t n = 1; n <= BOXES; ++n)
        wireBox(n);
}

void RenwuListMediator::wireRow(size_t i) {
    auto row = questPart(rowName(i));
    if (!row) return;
    // The handlers capture the row's index, not a quest id: the id is read from rowIds_ at the
    // press, so this wiring serves whichever quest drawList last put there.
    onPress(rt::need(*row, "btnLJ"), [this, i] { claim(i); }, false);
    onPress(rt::need(*row, "btnLJWC"), [this, i] { finishNow(i); }, false);
}

// Every box takes a tap, a locked one too: it shows what it gives.
void RenwuListMediator::wireBox(uint32_t n) {
    onPress(box(n), [this, n] {
        if (quests_) quests_->getOpenBox(n);
    });
}

std::vector<std::string> RenwuListMediator::listNotificationInterests() const {
    return {GameFacade::ALERT_CANCEL, GameFacade::ALERT_OK, RenwuProxy::RECEIVE_RENWU_LIST,
            RenwuProxy::RECEIVE_RENWU_JIANGLI, RenwuProxy::RECEIVE_RENWUBOX_JIANGLI};
}

void RenwuListMediator::handleNotification(const mvc::Notification& n) {
    // Holds the mediator until the handler returns, in case what it sends leads to its removal.
    auto keep = keepAlive();
    const std::string& name = n.getName();
    if (name == GameFacade::ALERT_OK) return onAlertOk(n.json());
    if (name == GameFacade::ALERT_CANCEL) return onAlertCancel(n.json());
    if (name == RenwuProxy::RECEIVE_RENWUBOX_JIANGLI) return onBox(n.json());
    // The rows and boxes belong to the quests tab.
    if (type != 0) return;
    // A reward reply also brings the boxes and the bar up to the model's dqhyd; a plain list reply
    // goes straight to drawList.
    if (name == RenwuProxy::RECEIVE_RENWU_JIANGLI) {
        unlockBox();
        drawBar();
    }
    drawList();
}

void RenwuListMediator::onShow() {
    quests_ = facade().retrieve<RenwuProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    if (type == 1)
        openEvents();
    else
        openQuests();
    ready();
}

void RenwuListMediator::onHide() {
    removeEventsPanel();
    // The box pop-up lies in the board's clip and goes with it.
    facade().removeMediator(RenwuBoxMediator::NAME);
    // type is shared and outlives the board, so the next opening starts on the quests unless type
    // is set again first.
    type = 0;
    // The events are fetched again at the next opening.
    if (quests_) quests_->allHuodongArr.reset();
}

std::shared_ptr<rt::MovieClip> RenwuListMediator::questPart(const std::string& name) const {
    return thisMc ? std::dynamic_pointer_cast<rt::MovieClip>(thisMc->getChildByName(name)) : nullptr;
}

std::shared_ptr<rt::MovieClip> RenwuListMediator::box(uint32_t n) const {
    auto panel = questPart("mcBoxHYD");
    return panel ? rt::need<rt::MovieClip>(*panel, "box" + std::to_string(n)) : nullptr;
}

// Frame 1 the quests, 2 the events, 3 the contest gate: the view and its tab.
void RenwuListMediator::selectTab(int frame) {
    thisMc->gotoAndStop(frame);
    const char* tabs[] = {"btnRW", "btnHD", "btnZL"};
    // Frames count from 1 and tabs from 0: frame 2 puts btnHD (i = 1) on its frame 2 and the other
    // two on frame 1.
    for (int i = 0; i < 3; ++i)
        if (auto tab = rt::need<rt::MovieClip>(*thisMc, tabs[i])) tab->gotoAndStop(i + 1 == frame ? 2 : 1);
}

void RenwuListMediator::showMessage(const std::string& text) {
    auto panel = rt::need<rt::MovieClip>(*thisMc, "mcSM");
    if (!panel) return;
    panel->setVisible(true);
    if (auto field = rt::need<rt::TextField>(*panel, "txtSM")) field->setText(text);
}

void RenwuListMediator::removeEventsPanel() {
    facade().removeMediator(HuodongListMediator::NAME);
}

void RenwuListMediator::openQuests() {
    removeEventsPanel();
    type = 0;
    selectTab(1);
    if (quests_) quests_->curPage = 1;
    // Rows stay hidden until drawList fills them, so quests from an earlier list cannot be pressed
    // meanwhile.
    for (size_t i = 0; i < ROWS; ++i)
        if (auto row = questPart(rowName(i))) row->setVisible(false);
    showChild("btnRelist", false);
    const bool open = user_ && user_->level >= QUEST_LEVEL;
    showChild("mcBoxHYD", open);
    if (!open) {
        showMessage(sprintf(UserMapMediatorLang::tipTxt21, QUEST_LEVEL));
        return;
    }
    showChild("mcSM", false);
    if (!quests_) return;
    quests_->getRenwuList();
    // Drawn from the activity the model already holds; the list's reply does not redraw the boxes.
    drawBoxes();
    drawBar();
}

void RenwuListMediator::drawBoxes() {
    // k: the first threshold not yet reached, or all of them.
    const Json& thresholds = quests_->djhyd;
    const uint32_t count = thresholds.is_array() ? static_cast<uint32_t>(thresholds.size()) : 0;
    // With thresholds 20, 40, 60 and 45 points, box 3 is the first not reached, so k becomes 2.
    uint32_t k = count;
    for (uint32_t n = 1; n <= count; ++n)
        if (quests_->dqhyd < threshold(thresholds, n)) {
            k = n - 1;
            break;
        }
    for (uint32_t n = 1; n <= BOXES; ++n) {
        auto clip = box(n);
        if (!clip) continue;
        // Frame 3 is locked, 2 opened, 1 ready to open. Locked is tested first, so a box above k
        // ignores its state in bxzt; a box without a threshold lies above k as well.
        clip->gotoAndStop(n > k ? 3 : boxOpened(quests_->bxzt, n) ? 2 : 1);
    }
}

void RenwuListMediator::drawBar() {
    auto panel = questPart("mcBoxHYD");
    auto bar = panel ? rt::need<rt::MovieClip>(*panel, "mcHYDT") : nullptr;
    if (bar && quests_) bar->gotoAndStop(frameOf(quests_->dqhyd));
}

// One box at most turns openable per reward: the first locked one now reached.
void RenwuListMediator::unlockBox() {
    if (!quests_) return;
    for (uint32_t n = 1; n <= BOXES; ++n) {
        auto clip = box(n);
        // The clip's frame is itself the record of which boxes are locked. Reaching a threshold
        // exactly is enough: 40 points unlock a box at 40.
        if (!clip || clip->currentFrame() != 3 || quests_->dqhyd < threshold(quests_->djhyd, n)) continue;
        clip->gotoAndStop(1);
        return;
    }
}

void RenwuListMediator::drawList() {
    const Json rows = quests_ && quests_->renwuArr.is_array() ? quests_->renwuArr : Json::array();
    std::vector<Json> shown;
    for (const Json& row : records(rows))
        shown.push_back(row);
    if (shown.empty()) {
        showMessage(L::lang3);
        showChild("btnRelist", false);
    } else {
        showChild("mcSM", false);
        // The re-roll is offered from three quests on; with two it stays hidden.
        showChild("btnRelist", shown.size() > 2);
    }
    for (size_t i = 0; i < ROWS; ++i) {
        auto row = questPart(rowName(i));
        if (!row) continue;
        row->setVisible(i < shown.size());
        if (i >= shown.size()) continue;
        const Json& quest = shown[i];
        if (auto name = rt::need<rt::TextField>(*row, "txtRWMC")) name->setText(asText(quest, "name"));
        if (auto progress = rt::need<rt::TextField>(*row, "txtRWNR")) progress->setText(asText(quest, "rwjd"));
        // The buttons exclude each other: status 2 offers the claim, any other status the paid
        // finish.
        const bool claimable = asNumber(quest, "status") == 2;
        if (auto b = rt::need(*row, "btnLJ")) b->setVisible(claimable);
        if (auto b = rt::need(*row, "btnLJWC")) b->setVisible(!claimable);
        // claim and finishNow send this id, so it must change together with the row's texts.
        rowIds_[i] = field(quest, "id");
    }
    sendNotification(GameFacade::RENDER_OK);
}

void RenwuListMediator::claim(size_t i) {
    // Remembered because a refusal comes back with a tag that names no row; onAlertCancel finds
    // the row by this index.
    ljwcIdx = static_cast<uint32_t>(i);
    if (quests_) quests_->getRenwu(rowIds_[i], 1);
}

void RenwuListMediator::finishNow(size_t i) {
    ljwcIdx = static_cast<uint32_t>(i);
    // The quest's id travels in the tag, so the OK finishes the quest that was asked about even if
    // the rows were redrawn meanwhile.
    stage::showAlert({.msg = sprintf(L::lang6, FINISH_COST),
                      .kind = stage::AlertKind::Question,
                      .tagRecord = Json::array({kFinishTag, rowIds_[i], FINISH_COST})});
}

void RenwuListMediator::onAlertOk(const Json& tag) {
    if (stage::tagIs(tag, "relist")) {
        if (quests_) quests_->getRenwuList(true);
        return;
    }
    // ALERT_OK is shared by different alerts. Finish-now's record holds the tag, the quest id and
    // the cost, and anything of another form is ignored.
    if (!tag.is_array() || tag.size() < 3 || !stage::tagIs(tag[0], kFinishTag)) return;
    const uint32_t held = user_ ? user_->yb : 0;
    // Exactly 10 ingots are enough; with 9 the player gets a question showing cost and holding,
    // and no finish command is sent.
    if (held < FINISH_COST) {
        stage::showAlert({.msg = sprintf(L::lang7, tag[2], held),
                          .kind = stage::AlertKind::Question,
                          .tag = "chongYuanBao",
                          .top = true});
        return;
    }
    if (quests_) quests_->getRenwu(tag[1], 1, true);
}

// A refused claim: the row it was sent for offers the claim again.
void RenwuListMediator::onAlertCancel(const Json& tag) {
    if (!stage::tagIs(tag, "renwuJL") || type != 0) return;
    auto row = questPart(rowName(std::min<size_t>(ljwcIdx, ROWS - 1)));
    if (!row || !row->visible()) return;
    if (auto b = rt::need(*row, "btnLJ")) b->setVisible(true);
    if (auto b = rt::need(*row, "btnLJWC")) b->setVisible(false);
}

void RenwuListMediator::onBox(const Json& result) {
    // boxId counts from 1 and the pop-up's index from 0: box 5 is handed on as 4, while 0 or 6
    // stops here.
    if (!quests_ || quests_->boxId < 1 || quests_->boxId > BOXES) return;
    // Null is tested on its own, so a missing result is not taken for the success code 0. A failed
    // opening still shows the pop-up, with the activity the box needs.
    const bool opened = !result.is_null() && rt::toNumber(result) == 0;
    if (opened)
        if (auto clip = box(quests_->boxId)) clip->gotoAndStop(2);
    facade().registerMediator(std::make_shared<RenwuBoxMediator>(thisMc, quests_->boxId - 1, opened));
}

void RenwuListMediator::openEvents() {
    type = 1;
    selectTab(2);
    showChild("mcSM", false);
    // The panel is registered before the list is asked for, so it is in place when the reply
    // arrives.
    facade().registerMediator(std::make_shared<HuodongListMediator>(view()));
    if (!quests_) return;
    quests_->curPage = 1;
    quests_->getHuodongList();
}

void RenwuListMediator::openContest() {
    auto keep = keepAlive();
    if (user_ && user_->level >= CONTEST_LEVEL) {
        auto game = facade().retrieve<GameProxy>();
        const bool held = game && game->zllist.is_array() && !game->zllist.empty();
        if (!held) {
            stage::showAlert({.msg = L::lang1});
            return;
        }
        // A missing list leaves the board as it is.
        if (ScreenRegistry::hasScreen(kContestList)) stage::switchTo(kContestList, stage::ShowLevel::Replace);
        sendNotification(GameFacade::RENDER_OK);
        return;
    }
    // Below the level the tab still opens, to show the message. With type 2, list and reward
    // replies are ignored, as this frame has no quest rows.
    removeEventsPanel();
    type = 2;
    selectTab(3);
    showMessage(sprintf(UserMapMediatorLang::tipTxt21, CONTEST_LEVEL));
    sendNotification(GameFacade::RENDER_OK);
}
