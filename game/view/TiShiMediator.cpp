#include "view/TiShiMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/BackageProxy.h"
#include "model/GameProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "rt/Tween.h"
#include "utils/ReplyFields.h"
#include "view/ClipMediator.h"
#include "view/SceneChatMediator.h"
#include "view/ScreenRegistry.h"

using RSE = ReceiveServerEvent;
using replyfields::field;

namespace {

// Where the bubble stands in whichever layer it is put.
constexpr rt::Point kBubblePlace{10, 350};

// A cell's display path, "" when it has none (missing, null, empty or no text).
std::string pathOf(const Json& cell) {
    const Json& btn = field(cell, "btn");
    return btn.is_string() ? btn.get<std::string>() : std::string();
}

std::string talkOf(const Json& cell) {
    const Json& talk = field(cell, "talk");
    return talk.is_string() ? talk.get<std::string>() : std::string();
}

bool flag(const Json& cell, const char* key) {
    return rt::truthy(field(cell, key));
}

const Json& cellsOf(const Json& step) {
    return replyfields::asList(step, "data");
}

// The topmost direct child of that name: while an old and a new screen of one name
// coexist, the one the player sees and taps.
std::shared_ptr<rt::DisplayObject> topChild(const rt::DisplayObject* parent, const std::string& name) {
    const auto* box = dynamic_cast<const rt::DisplayObjectContainer*>(parent);
    if (!box || name.empty()) return nullptr;
    const auto& kids = box->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

std::shared_ptr<rt::MovieClip> childClip(const std::shared_ptr<rt::MovieClip>& parent, const char* name) {
    return parent ? rt::need<rt::MovieClip>(*parent, name) : nullptr;
}

} // namespace

TiShiMediator::TiShiMediator() : mvc::Mediator(NAME) {}

TiShiMediator::~TiShiMediator() = default;

std::vector<std::string> TiShiMediator::listNotificationInterests() const {
    return {GameFacade::START_TISHI, GameFacade::RENDER_OK, GameFacade::ON_PRESS, RSE::SCENE_CHAT_CLOSE};
}

void TiShiMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == GameFacade::START_TISHI)
        startTishi(n);
    else if (name == GameFacade::RENDER_OK)
        showTishi();
    else if (name == GameFacade::ON_PRESS)
        next(n.object());
    else if (name == RSE::SCENE_CHAT_CLOSE)
        sceneClosed();
}

void TiShiMediator::onRegister() {
    auto& facade = GameFacade::getInstance();
    gameProxy = facade.retrieve<GameProxy>();
    statusProxy = facade.retrieve<StatusProxy>();
    point_ = ClipMediator::createClip("TishiTalkPoint");
    talk_ = ClipMediator::createClip("TishiTalkMc");
    masker_ = ClipMediator::createClip("TishiMasker");
    if (!point_) point_ = std::make_shared<rt::MovieClip>();
    if (!talk_) talk_ = std::make_shared<rt::MovieClip>();
    if (!masker_) masker_ = std::make_shared<rt::MovieClip>();
    point_->setName(HAND);
    talk_->setName(BUBBLE);
    masker_->setName(MASK);
    // The hand only shows the way: a tap goes through it.
    point_->setMouseEnabled(false);
    point_->setMouseChildren(false);
    talk_->setButtonMode(true);
    talk_->moveTo(kBubblePlace.x, kBubblePlace.y);
    if (auto text = rt::need<rt::TextField>(*talk_, "txt_talk")) text->setMouseEnabled(false);
}

void TiShiMediator::onRemove() {
    cleanTishi();
}

const Json* TiShiMediator::currentCell() const {
    return curCell();
}

Json* TiShiMediator::cellAt(size_t step, size_t cell) const {
    if (!tishiData || !tishiData->is_object()) return nullptr;
    auto d = tishiData->find("d");
    if (d == tishiData->end() || !d->is_array() || step >= d->size()) return nullptr;
    Json& s = (*d)[step];
    if (!s.is_object()) return nullptr;
    auto it = s.find("data");
    if (it == s.end() || !it->is_array() || cell >= it->size()) return nullptr;
    return &(*it)[cell];
}

bool TiShiMediator::mirrored() const {
    return point_ && point_->scaleX() < 0;
}

bool TiShiMediator::travelling() const {
    return travel_ && travel_->active();
}

// ---- the lookup ----

std::shared_ptr<rt::DisplayObject> TiShiMediator::getMcByFullName(const std::string& path) {
    if (path.empty()) return nullptr;
    const auto names = replyfields::split(path, '.');
    std::shared_ptr<rt::DisplayObject> at = gameProxy ? gameProxy->theStage : nullptr;
    for (size_t i = 0; i < names.size(); ++i) {
        at = at ? topChild(at.get(), names[i]) : nullptr;
        if (i == 0) {
            lparent = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at);
            curMc.reset();
        }
        if (i == 1) curMc = at;
    }
    return at;
}

// ---- starting a script ----

// A body that is no script record (an announcement link may raise this name) leaves
// the running script as it is.
void TiShiMediator::startTishi(const mvc::Notification& n) {
    const auto* body = n.bodyAs<GuideScript>();
    if (!body || !*body || !(*body)->is_object() || !field(**body, "d").is_array()) return;
    cleanTishi();
    tishiData = *body;
    curMt = curPt = 0;
    done = false;
    // A script without a cell is over at once: the guide does not stay on with
    // nothing to show.
    if (!firstCellFrom(0, 0)) finishTishi();
}

// Makes the first cell at or after that place current; false when the script has
// none there.
bool TiShiMediator::firstCellFrom(size_t step, size_t cell) {
    if (!tishiData) return false;
    const Json& steps = field(*tishiData, "d");
    for (size_t s = step; steps.is_array() && s < steps.size(); ++s, cell = 0) {
        if (cell >= cellsOf(steps[s]).size()) continue;
        curMt = s;
        curPt = cell;
        return true;
    }
    return false;
}

// ---- showing ----

void TiShiMediator::showTishi() {
    Json* cell = curCell();
    if (!cell) return;
    if (flag(*cell, "dynamic")) {
        const std::string found = runFinder(*cell);
        if (found.empty()) return;
        // The finder may have made another cell current.
        cell = curCell();
        if (!cell || !cell->is_object()) return;
        (*cell)["btn"] = found;
    }
    if (done) return;
    showCell();
}

void TiShiMediator::showCell() {
    const Json* cell = curCell();
    if (!cell) return;
    if (replyfields::carries(*cell, "chat")) {
        auto& facade = GameFacade::getInstance();
        if (!facade.hasMediator(SceneChatMediator::NAME))
            if (auto player = ScreenRegistry::makePopUp(SceneChatMediator::NAME))
                facade.registerMediator(player);
        done = true;
        sendNotification(RSE::SCENE_CHAT_START, Json(rt::toInt(field(*cell, "chat"))));
        return;
    }
    if (!pathOf(*cell).empty()) {
        showBtnPoint();
        return;
    }
    onlyShowTalk(false);
}

void TiShiMediator::showBtnPoint() {
    const Json cell = *curCell();
    auto target = getMcByFullName(pathOf(cell));
    if (!target || !target->visible()) {
        if (flag(cell, "must")) return;
        if (testNext()) showTishi();
        return;
    }
    curTarget = target;
    // Should the target go without a press (its screen replaced, a menu closed), the
    // overlays go with it and the next RENDER_OK shows the cell anew.
    targetGone_ = target->listen(rt::ev::REMOVED_FROM_STAGE, [this](rt::Event&) { targetLeft(); });
    _rect = target->getBounds(gameProxy ? gameProxy->newGauidMc.get() : nullptr);
    _targetPoint = {_rect.x + _rect.width / 2, _rect.y + _rect.height / 2};
    point_->setScaleX(_targetPoint.x > kMirrorAbove ? -1 : 1);
    if (!talkOf(cell).empty()) {
        onlyShowTalk(true);
        return;
    }
    if (flag(cell, "f")) showMask();
    placeHand(_targetPoint, true);
    done = true;
}

void TiShiMediator::onlyShowTalk(bool withHand) {
    const Json cell = *curCell();
    const std::string text = talkOf(cell);
    if (text.empty()) return;
    if (auto box = rt::need<rt::TextField>(*talk_, "txt_talk")) box->setText(text);
    if (flag(cell, "f")) {
        canClick = false;
        raiseMask();
    }
    putOnTop(talk_);
    bubbleTap_.clear();
    if (withHand) {
        const rt::Point wait = mirrored() ? rt::Point{talkPoint.x + kMirrorShift, talkPoint.y} : talkPoint;
        placeHand(wait, false);
        bubbleTap_ += talk_->listen(rt::ev::CLICK, [this](rt::Event&) { gotoPoint(); });
    } else {
        bubbleTap_ += talk_->listen(rt::ev::CLICK, [this](rt::Event&) { removeOnlyTalk(); });
    }
    done = true;
}

void TiShiMediator::placeHand(rt::Point at, bool playing) {
    putOnTop(point_);
    const rt::Point p = inOverlayLayer(at);
    point_->moveTo(p.x, p.y);
    if (auto hand = childClip(point_, "mc_hand")) {
        if (playing)
            hand->gotoAndPlay(1);
        else
            hand->gotoAndStop(1);
    }
    if (auto ring = rt::need(*point_, "mc_circle")) ring->setVisible(playing);
}

// ---- the hand's way to the target ----

void TiShiMediator::gotoPoint() {
    talk_->removeFromParent();
    bubbleTap_.clear();
    canClick = false;
    takeTaps();
    const rt::Point to = inOverlayLayer(_targetPoint);
    // Timed from the talk point, whichever side the hand waits on.
    const double distance = std::hypot(_targetPoint.x - talkPoint.x, _targetPoint.y - talkPoint.y);
    if (travel_) travel_->kill();
    travel_ = rt::Tween::to(point_, {.to = {{rt::Prop::X, to.x}, {rt::Prop::Y, to.y}},
                                     .durationMs = distance / kHandSpeed * 1000,
                                     .ease = "linear",
                                     .onComplete = [this] { arrive(); }});
}

void TiShiMediator::arrive() {
    if (auto hand = childClip(point_, "mc_hand")) hand->gotoAndPlay(1);
    if (auto ring = rt::need(*point_, "mc_circle")) ring->setVisible(true);
    showMask();
    // The hand stays above the mask.
    putOnTop(point_);
}

// ---- the mask ----

void TiShiMediator::showMask() {
    canClick = true;
    raiseMask();
    takeTaps();
}

// On top of the layer, unless it is up there already.
void TiShiMediator::raiseMask() {
    if (masker_->parent() == overlayLayer().get()) return;
    putOnTop(masker_);
    masker_->moveTo(0, 0);
    maskTap_.clear();
    maskTap_ += masker_->listen(rt::ev::CLICK, [this](rt::Event& e) {
        if (auto* tap = dynamic_cast<rt::MouseEvent*>(&e)) onMaskerClick(*tap);
    });
}

void TiShiMediator::onMaskerClick(const rt::MouseEvent& e) {
    auto target = curTarget.lock();
    if (!canClick || !target || !target->onStage() || !masker_->parent()) return;
    const rt::Point tapped = masker_->globalToLocal({e.stageX, e.stageY});
    const auto* guide = gameProxy ? gameProxy->newGauidMc.get() : nullptr;
    const rt::Point aim = masker_->globalToLocal(guide ? guide->localToGlobal(_targetPoint) : _targetPoint);
    if (std::hypot(tapped.x - aim.x, tapped.y - aim.y) >= kHitRadius) return;
    giveTapsBack();
    // As the player's own tap arrives: on what the finger reaches of the target,
    // bubbling up through the target to its parents.
    auto hold = GameFacade::getInstance().retrieveMediator(NAME);
    auto reached = reachedBelowMask(target, {e.stageX, e.stageY});
    for (const char* type : {rt::ev::MOUSE_DOWN, rt::ev::MOUSE_UP, rt::ev::CLICK}) {
        if (!reached->onStage()) return;
        rt::MouseEvent tap(type, e.stageX, e.stageY);
        reached->dispatch(tap);
    }
}

// The part of the target a finger at that point would reach were the mask not
// there; the target itself when the point lies beside it.
std::shared_ptr<rt::DisplayObject>
TiShiMediator::reachedBelowMask(const std::shared_ptr<rt::DisplayObject>& target,
                                rt::Point stagePoint) const {
    const rt::Stage* stage = target->stage();
    if (!stage) return target;
    masker_->setMouseEnabled(false);
    rt::DisplayObject* hit = stage->objectUnderPoint(stagePoint.x, stagePoint.y);
    masker_->setMouseEnabled(true);
    const auto* box = dynamic_cast<const rt::DisplayObjectContainer*>(target.get());
    if (hit && (hit == target.get() || (box && box->contains(hit)))) return hit->self();
    return target;
}

// ---- pressing and advancing ----

void TiShiMediator::next(const std::shared_ptr<rt::DisplayObject>& pressed) {
    const Json* cell = curCell();
    if (!cell) return;
    cleanTishi();
    done = false;
    const std::string path = pathOf(*cell);
    if (path.empty()) {
        advance();
        return;
    }
    auto found = getMcByFullName(path);
    if (found ? found == pressed : !pressed) advance();
}

void TiShiMediator::advance() {
    if (firstCellFrom(curMt, curPt + 1)) return;
    finishTishi();
}

// The first later cell, in a step of the screen on top, whose target is shown or
// that talks without one.
bool TiShiMediator::testNext() {
    if (!tishiData) return false;
    const StackEntry* top = gameProxy ? gameProxy->currentSkin() : nullptr;
    const std::string screen = top ? top->mediator : std::string();
    const Json& steps = field(*tishiData, "d");
    size_t from = curPt + 1;
    for (size_t s = curMt; steps.is_array() && s < steps.size(); ++s, from = 0) {
        if (replyfields::asText(steps[s], "m") != screen) continue;
        const Json& cells = cellsOf(steps[s]);
        for (size_t c = from; c < cells.size(); ++c) {
            const std::string path = pathOf(cells[c]);
            bool take = false;
            if (!path.empty()) {
                auto obj = getMcByFullName(path);
                take = obj && obj->visible();
            } else {
                take = !talkOf(cells[c]).empty();
            }
            if (!take) continue;
            curMt = s;
            curPt = c;
            return true;
        }
    }
    return false;
}

void TiShiMediator::finishTishi() {
    cleanTishi();
    tishiData.reset();
    curMt = curPt = 0;
    done = false;
    // The model may start the next script at once.
    if (statusProxy) statusProxy->end();
}

void TiShiMediator::removeOnlyTalk() {
    auto hold = GameFacade::getInstance().retrieveMediator(NAME);
    cleanTishi();
    next(nullptr);
    sendNotification(GameFacade::RENDER_OK);
}

void TiShiMediator::sceneClosed() {
    if (!statusProxy || !statusProxy->isGuiding) return;
    auto& facade = GameFacade::getInstance();
    if (facade.hasMediator(SceneChatMediator::NAME)) facade.removeMediator(SceneChatMediator::NAME);
    done = false;
    next(nullptr);
    sendNotification(GameFacade::RENDER_OK);
}

// ---- the bag finder ----

std::string TiShiMediator::runFinder(const Json& cell) {
    if (replyfields::asText(cell, "fun") != "getItemIcon") return {};
    return getItemIcon(replyfields::asText(cell, "arg"));
}

// The bag cell of the first item of that name. On a later page the hand first
// turns the pages: one next-page cell per page before the item's own.
std::string TiShiMediator::getItemIcon(const std::string& name) {
    static const std::string kCell = "r.package.grid.grid";
    static const std::string kNextPage = "r.package.right_btn";
    auto bag = GameFacade::getInstance().retrieve<BackageProxy>();
    if (!bag || name.empty()) return {};
    const Json& list = bag->list();
    if (!list.is_array()) return {};
    size_t at = 0;
    while (at < list.size() && replyfields::asText(list[at], "mc") != name)
        ++at;
    if (at >= list.size()) return {};
    const size_t page = at / kBagCellsPerPage;
    if (page == 0) return kCell + std::to_string(at);
    Json* item = curCell();
    if (!item || !item->is_object()) return {};
    (*item)["btn"] = kCell + std::to_string(at % kBagCellsPerPage);
    (*item)["dynamic"] = false;
    Json& cells = (*tishiData)["d"][curMt]["data"];
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(curPt), page,
                 Json{{"f", true}, {"btn", kNextPage}});
    return kNextPage;
}

// ---- taking the overlays down ----

void TiShiMediator::targetLeft() {
    cleanTishi();
    done = false;
}

void TiShiMediator::cleanTishi() {
    if (travel_) travel_->kill();
    travel_.reset();
    bubbleTap_.clear();
    maskTap_.clear();
    for (const auto& overlay : {point_, talk_, masker_})
        if (overlay) overlay->removeFromParent();
    canClick = false;
    curTarget.reset();
    targetGone_.reset();
    giveTapsBack();
}

std::shared_ptr<rt::DisplayObjectContainer> TiShiMediator::overlayLayer() const {
    if (auto layer = lparent.lock()) return layer;
    return gameProxy ? gameProxy->rootMC : nullptr;
}

void TiShiMediator::putOnTop(const std::shared_ptr<rt::MovieClip>& overlay) {
    if (auto layer = overlayLayer()) layer->addChild(overlay);
}

rt::Point TiShiMediator::inOverlayLayer(rt::Point p) const {
    auto layer = overlayLayer();
    const auto* guide = gameProxy ? gameProxy->newGauidMc.get() : nullptr;
    if (!layer || !guide) return p;
    return layer->globalToLocal(guide->localToGlobal(p));
}

void TiShiMediator::takeTaps() {
    auto clip = curMc.lock();
    if (!clip || takenFrom_.lock() == clip) return;
    giveTapsBack();
    takenFrom_ = clip;
    takenMouseEnabled_ = clip->mouseEnabled();
    clip->setMouseEnabled(false);
    if (auto* box = dynamic_cast<rt::DisplayObjectContainer*>(clip.get())) {
        takenMouseChildren_ = box->mouseChildren();
        box->setMouseChildren(false);
    }
}

void TiShiMediator::giveTapsBack() {
    auto clip = takenFrom_.lock();
    takenFrom_.reset();
    if (!clip) return;
    clip->setMouseEnabled(takenMouseEnabled_);
    if (auto* box = dynamic_cast<rt::DisplayObjectContainer*>(clip.get()))
        box->setMouseChildren(takenMouseChildren_);
}
