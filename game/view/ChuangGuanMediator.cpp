/*
 * Shows the campaign as a map of eight chapters or, during a run, as the stage map of one chapter;
 * both are drawn from the shared campaign model, whose mode tells which one applies. Taps send
 * requests through the model or raise a question carrying a tag; replies and answers return
 * through handleNotification, which updates the model and redraws. The draw functions reuse a map
 * that is still up, so a handler that may change maps calls clearClips first. The tapped chapter,
 * shown difficulty and quoted price are kept from a question to its answer. With type_ 1 the
 * ladder's data is requested instead.
 */
#include "view/ChuangGuanMediator.h"

#include <algorithm>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/ChuangGuanMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/ChuangGuanProxy.h"
#include "model/GameProxy.h"
#include "model/UserInfoProxy.h"
#include "model/ZuoCiProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/chuangguan/DaGuan.h"
#include "ui/chuangguan/IconFit.h"
#include "ui/chuangguan/XiaoGuan.h"
#include "utils/ReplyFields.h"
#include "utils/CatalogueClip.h"
#include "view/KaiQiMediator.h"
#include "view/ReadyBattleMediator.h"
#include "view/SceneChatMediator.h"
#include "view/ScreenRegistry.h"
#include "view/SelectCGModeMediator.h"
#include "view/StageBodies.h"
#include "view/ZhanDouMediator.h"

using namespace replyfields;
using L = ChuangGuanMediatorLang;
using RSE = ReceiveServerEvent;
using stage::AlertKind;

// The first set serves difficulties below 4, the second those from 4 up. The fourth point of a set
// also anchors the boss drop.
const std::array<std::array<rt::Point, 4>, 2> ChuangGuanMediator::POS{{
    {{{16, 302}, {127, 215}, {196, 121}, {84, 81}}},
    {{{0, 306}, {148, 251}, {59, 168}, {134, 70}}},
}};

namespace {

constexpr int kChapters = 8;

// A null parent gives a null clip, and goTo then does nothing, so callers need not check that a
// map exists.
std::shared_ptr<rt::MovieClip> clipIn(const std::shared_ptr<rt::MovieClip>& parent, const char* name) {
    return parent ? rt::need<rt::MovieClip>(*parent, name) : nullptr;
}

void goTo(const std::shared_ptr<rt::MovieClip>& parent, const char* name, int frame) {
    if (auto clip = clipIn(parent, name)) clip->gotoAndStop(frame);
}

// A question whose tag is a record: the stage hands the record back with ALERT_OK.
void askWithRecord(const std::string& msg, Json tag) {
    Json body = stage::alertBody({.msg = msg, .kind = AlertKind::Question});
    body["tag"] = std::move(tag);
    mvc::Facade::instance().sendNotification(RSE::RECEIVE_ERROR_TIP, body);
}

void renderOk() {
    mvc::Facade::instance().sendNotification(GameFacade::RENDER_OK);
}

// The model's unsigned counters, compared with signed numbers.
int64_t wide(uint32_t v) {
    // Without the widening, a signed -1 compared with an unsigned counter would become 4294967295.
    // It also lets a counter of 0 minus one give -1 instead of wrapping.
    return static_cast<int64_t>(v);
}

} // namespace

ChuangGuanMediator::ChuangGuanMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

std::vector<std::string> ChuangGuanMediator::listNotificationInterests() const {
    return {RSE::RECEIVE_CG_INFO,  RSE::RECEIVE_XG_INFO, RSE::RECEIVE_EXIT_CG,
            RSE::RECEIVE_USED_JHL, GameFacade::ALERT_OK, RSE::RECEIVE_ZUOCI,
            RSE::SCENE_CHAT_CLOSE, RSE::USE_TOOLS,       SELECT_MODE};
}

void ChuangGuanMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == RSE::RECEIVE_CG_INFO) {
        onCampaignInfo(n.json());
    } else if (name == RSE::RECEIVE_XG_INFO) {
        onEnterChapter(n.json());
    } else if (name == RSE::RECEIVE_EXIT_CG) {
        onRunLeft(n.json());
    } else if (name == RSE::RECEIVE_USED_JHL) {
        onRunsBought(n.json());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == RSE::RECEIVE_ZUOCI) {
        // A failed ladder reply leaves the present clips standing; they are removed only when
        // there is a ladder to draw.
        if (replyfields::status(n.json()) != 0) return;
        clearClips();
        drawLadder();
    } else if (name == RSE::SCENE_CHAT_CLOSE) {
        if (facade().hasMediator(SceneChatMediator::NAME)) facade().removeMediator(SceneChatMediator::NAME);
    } else if (name == RSE::USE_TOOLS) {
        onToolUsed(n.json());
    } else if (name == SELECT_MODE) {
        onSelectMode(rt::clampToInt(n.number()));
    }
}

// ---- opening and closing ----

void ChuangGuanMediator::onShow() {
    if (ZhanDouMediator::skipcg) ZhanDouMediator::skipcg = false;
    // tapStage stores the tab in status before a battle, so a reopened screen returns to it. A
    // null status keeps the default tab.
    if (!status.is_null()) type_ = rt::toInt(status);
    bag_ = ModelTable::ensure<BackageProxy>();
    zuoci_ = ModelTable::ensure<ZuoCiProxy>();
    user_ = facade().retrieve<UserInfoProxy>();
    // Registered before any map is drawn, because drawing the chapter map may send
    // SCENE_CHAT_START.
    if (auto scenes = ScreenRegistry::makePopUp(SceneChatMediator::NAME)) facade().registerMediator(scenes);
    if (type_ == 1) {
        // Nothing is drawn here: the ladder appears when RECEIVE_ZUOCI arrives.
        if (zuoci_) zuoci_->getZCInfo();
        return;
    }
    showCampaignTab();
}

void ChuangGuanMediator::onHide() {
    if (facade().hasMediator(SceneChatMediator::NAME)) facade().removeMediator(SceneChatMediator::NAME);
    clearClips();
}

// Draws at once only when the model already exists and is not marked for reloading by re.
// Otherwise it sends a request and returns, and onCampaignInfo draws once the reply is in. The
// mark is cleared with the request, so one mark causes one reload.
void ChuangGuanMediator::showCampaignTab() {
    model_ = facade().retrieve<ChuangGuanProxy>();
    if (!model_) {
        model_ = ModelTable::ensure<ChuangGuanProxy>();
        if (model_) model_->getCGInfo();
        return;
    }
    if (model_->re) {
        model_->getCGInfo();
        model_->re = false;
        return;
    }
    clearClips();
    drawFromModel();
}

void ChuangGuanMediator::drawFromModel() {
    if (!model_) return;
    // During a run the difficulty is the run's own, nd; the chapter map opens on the highest open
    // difficulty, kqnd.
    if (model_->mode > 0) {
        shownNd_ = model_->nd;
        drawStageMap(model_->dqdgk, rt::clampToInt(static_cast<double>(model_->xgkjd)));
    } else {
        drawChapterMap(rt::clampToInt(static_cast<double>(model_->kqnd)));
    }
}

// Removes whichever map or ladder is up. Each clip's listeners go before the clip, and the
// pointers become null because the draw functions take a non-null map as already built and hooked.
// Calling it with nothing shown does nothing.
void ChuangGuanMediator::clearClips() {
    chapterTaps_.clear();
    if (chapterMap_) chapterMap_->removeFromParent();
    chapterMap_ = nullptr;
    stageTaps_.clear();
    for (auto& marker : markers_) {
        if (!marker) continue;
        goTo(marker, "_qqxg", 1);
        goTo(marker, "_qqboss", 1);
        marker = nullptr;
    }
    if (stageMap_) stageMap_->removeFromParent();
    stageMap_ = nullptr;
    ladderTaps_.clear();
    for (auto& tap : rowTaps_)
        tap.reset();
    if (ladder_) ladder_->removeFromParent();
    ladder_ = nullptr;
}

// ---- the maps ----

// Either map answers to "SmallLevelUI", the campaign tab chosen, the ladder's tab
// button leading to the ladder.
std::shared_ptr<rt::MovieClip> ChuangGuanMediator::makeMap(const std::string& className,
                                                           rt::Listeners& taps) {
    auto map = createClip(className);
    if (!map) return nullptr;
    map->setName("SmallLevelUI");
    goTo(map, "cgBtn", 2);
    goTo(map, "zcBtn", 1);
    // The listener goes into the caller's list, which must be the one clearClips empties together
    // with this map.
    hookPress(taps, rt::need(*map, "zcBtn"), [this] { openLadder(); });
    return map;
}

// Builds and hooks the map on the first call; later calls only refresh difficulty, run counter and
// story scene on the same clips.
void ChuangGuanMediator::drawChapterMap(int difficulty) {
    if (!chapterMap_) {
        chapterMap_ = makeMap("BigLevelUI", chapterTaps_);
        if (!chapterMap_) return;
        hookPress(chapterTaps_, rt::need(*chapterMap_, "nanMc"), [this] { tapBadge(); });
        for (int i = 1; i <= kChapters; ++i) {
            auto marker = rt::need(*chapterMap_, "level" + std::to_string(i));
            // The listener sits on the marker itself, so a strong pointer captured in it would
            // keep the marker alive for as long as the listener exists.
            std::weak_ptr<rt::DisplayObject> weak = marker;
            hook(chapterTaps_, marker, [this, weak] {
                if (auto m = weak.lock()) tapChapter(m);
            });
        }
        hookPress(chapterTaps_, rt::need(*chapterMap_, "backBtn"), [this] { tapBack(); });
    }
    ready();
    if (view()) view()->addChild(chapterMap_);
    renderOk();
    showDifficulty(difficulty);
    showRunCounter();
    playStoryScene();
}

void ChuangGuanMediator::showDifficulty(int difficulty) {
    // Set even without a map, since entering a chapter and buying runs use this value. The model's
    // nd is not touched here.
    shownNd_ = difficulty;
    if (!chapterMap_ || !model_) return;
    goTo(chapterMap_, "nanMc", difficulty);
    const int64_t open = wide(model_->kqnd);
    const int64_t frontier = wide(model_->kqdgk);
    for (int i = 1; i <= kChapters; ++i) {
        auto marker =
            std::dynamic_pointer_cast<DaGuan>(chapterMap_->getChildByName("level" + std::to_string(i)));
        if (!marker) continue;
        // With difficulty 3 open and chapter 5 as its frontier, difficulty 2 shows all eight
        // chapters as yida, and difficulty 4 shows all as weida. On difficulty 3 itself chapters 1
        // to 4 are yida, 5 is zhengda and 6 to 8 are weida. A frontier of 9 makes all eight yida.
        int state = DaGuan::Stat_weida;
        if (difficulty < open)
            state = DaGuan::Stat_yida;
        else if (difficulty == open)
            state = i < frontier    ? DaGuan::Stat_yida
                    : i == frontier ? DaGuan::Stat_zhengda
                                    : DaGuan::Stat_weida;
        marker->setStatus(state);
    }
}

void ChuangGuanMediator::showRunCounter() {
    if (!chapterMap_ || !model_) return;
    auto background = chapterMap_->getChildByName("txtbg");
    if (background) background->setVisible(false);
    auto counter = rt::need<rt::TextField>(*chapterMap_, "csTxt");
    auto hint = rt::need(*chapterMap_, "tipJXMC");
    // Below this level the background, counter and hint all stay hidden.
    if (level() < RUN_LEVEL) {
        if (counter) counter->setVisible(false);
        if (hint) hint->setVisible(false);
        return;
    }
    if (background) background->setVisible(true);
    const int32_t t = model_->t;
    if (t == 1 || t == 2) {
        // A limit of 5 with 3 runs used leaves 2, and the text gets 2 and 5. At zero or less the
        // hint replaces the counter. A t outside 1 to 3 leaves both as they were.
        const int32_t left = rt::subSat(model_->cgsx, model_->cgcs);
        if (left > 0) {
            if (counter) {
                counter->setText(sprintf(t == 1 ? L::lang6 : L::lang7, left, model_->cgsx));
                counter->setVisible(true);
            }
            if (hint) hint->setVisible(false);
        } else {
            if (counter) counter->setVisible(false);
            if (hint) hint->setVisible(true);
        }
    } else if (t == 3) {
        if (counter) {
            counter->setText(L::lang8);
            counter->setVisible(true);
        }
        if (hint) hint->setVisible(false);
    }
}

void ChuangGuanMediator::playStoryScene() {
    if (!model_ || ChuangGuanProxy::hasWM <= 0) return;
    // The campaign's last scene is not played again once every difficulty is done.
    const bool finished = model_->nd >= 6 && model_->kqdgk >= 9;
    if (!finished) sendNotification(RSE::SCENE_CHAT_START, Json(ChuangGuanProxy::hasWM));
    // Cleared even when the scene was held back, so the next redraw does not ask for it again.
    ChuangGuanProxy::hasWM = 0;
}

// ---- the stage map ----

void ChuangGuanMediator::drawStageMap(int chapter, int stage) {
    // tapStage passes these two to the battle screen, so they must match the map drawn. The
    // difficulty is read from shownNd_, which has to be set before this call.
    shownDg_ = chapter;
    shownXg_ = stage;
    if (!stageMap_) {
        stageMap_ = makeMap("SmallLevelUI", stageTaps_);
        if (!stageMap_) return;
        auto container = clipIn(stageMap_, "npcContainer");
        for (size_t i = 0; i < markers_.size(); ++i) {
            markers_[i] = std::dynamic_pointer_cast<XiaoGuan>(createClip("XiaoGuan2"));
            // A marker that could not be created leaves an empty slot, which the later loops skip.
            if (!markers_[i]) continue;
            markers_[i]->setName("npc" + std::to_string(i + 1));
            std::weak_ptr<rt::DisplayObject> weak = markers_[i];
            hook(stageTaps_, markers_[i], [this, weak] {
                if (auto m = weak.lock()) tapStage(m);
            });
            if (container) container->addChild(markers_[i]);
        }
        hookPress(stageTaps_, rt::need(*stageMap_, "backBtn"), [this] { tapBack(); });
        auto finish = rt::need(*stageMap_, "finishBtn");
        // Decided only when the map is built; a redraw of the same map does not look at the level
        // again.
        if (finish) finish->setVisible(level() >= RUN_LEVEL);
        hookPress(stageTaps_, finish, [this] { tapFinish(); });
    }
    ready();
    if (view()) view()->addChild(stageMap_);
    for (size_t i = 0; i < markers_.size(); ++i) {
        if (!markers_[i]) continue;
        // Stages count from 1. With stage 3 current, markers 1 and 2 become YIDA, 3 becomes ZAIDA
        // and the one after it WEIDA.
        const int s = static_cast<int>(i) + 1;
        markers_[i]->setNPC(chapter, s);
        markers_[i]->setStat(s < stage    ? XiaoGuan::STAT_YIDA
                             : s == stage ? XiaoGuan::STAT_ZAIDA
                                          : XiaoGuan::STAT_WEIDA);
    }
    goTo(stageMap_, "titleMc", chapter);
    goTo(stageMap_, "msMc", shownNd_);
    // This one index selects the background frame, the marker positions and the drop's look, so
    // they change together at difficulty 4.
    const int row = shownNd_ >= 4 ? 1 : 0;
    goTo(stageMap_, "mapMc", row + 1);
    placeStageMarkers(row);
    showBossDrop(row);
    renderOk();
}

void ChuangGuanMediator::placeStageMarkers(int row) {
    for (size_t i = 0; i < markers_.size(); ++i)
        if (markers_[i]) markers_[i]->moveTo(POS[row][i].x, POS[row][i].y);
}

void ChuangGuanMediator::showBossDrop(int row) {
    auto drop = stageMap_ ? stageMap_->child<rt::MovieClip>("djmc") : nullptr;
    if (!drop) return;
    // The frames run opposite to those of mapMc: row 1 shows frame 1 here, row 0 frame 2.
    drop->gotoAndStop(row == 1 ? 1 : 2);
    // Offset from the fourth marker: (84, 81) puts the drop at (154, 125), and (134, 70) puts it
    // at (204, 114).
    drop->moveTo(POS[row][3].x + 70, POS[row][3].y + 44);
    if (!model_ || !model_->bossDJ) return;
    auto box = clipIn(drop, "icon");
    if (box) {
        // The stage map is reused between draws, so the earlier icon is taken out before another
        // can be laid on top of it.
        if (auto earlier = box->getChildByName("dropIcon")) box->removeChild(earlier);
        // A class the catalogue lacks shows no icon.
        if (auto icon = catalogueClip(model_->bossDJ->zbiid)) {
            icon->setName("dropIcon");
            chuangguan::fitIcon(*box, icon, box->box().width, box->box().height, 6);
        }
    }
    // Frames count from 1, so a pj of 0 shows frame 1.
    goTo(drop, "bg", rt::addSat(model_->bossDJ->pj, 1));
}

// ---- taps on the maps ----

void ChuangGuanMediator::tapChapter(const std::shared_ptr<rt::DisplayObject>& marker) {
    sendNotification(GameFacade::ON_PRESS, marker);
    const std::string& name = marker->name();
    // The number is the sixth character of the marker's name: "level3" gives 3. One digit is
    // enough for eight chapters, and a shorter name gives 0.
    const int chapter = name.size() > 5 ? name[5] - '0' : 0;
    // Remembered because the answer to a question arrives later, in onAlertOk, which takes the
    // chapter from here.
    tappedDg_ = chapter;
    if (!model_) return;
    auto daGuan = std::dynamic_pointer_cast<DaGuan>(marker);
    if (daGuan && daGuan->status() == DaGuan::Stat_weida) {
        KaiQiMediator::gk = chapter;
        // The key counts for chapter 1 or for the one just past the frontier: with kqdgk 4 that is
        // chapter 5. KaiQiMediator is constructed without arguments, so its static fields are
        // filled before it is registered.
        if (hasStageKey() && (chapter == 1 || chapter == wide(model_->kqdgk) + 1)) KaiQiMediator::kq = true;
        facade().registerMediator(std::make_shared<KaiQiMediator>());
        return;
    }
    // In this state no chapter can be entered, so the tap ends in a message and nothing is
    // requested.
    if (model_->t == 3) {
        stage::showAlert({.msg = L::lang14});
        return;
    }
    // With the day's runs spent the server answers with a purchase offer.
    if (model_->cgcs == model_->cgsx) {
        model_->getXGInfo(shownNd_, chapter);
        return;
    }
    // onAlertOk acts on the label alone and reads the chapter from tappedDg_, not from index.
    askWithRecord(sprintf(L::lang15, DaGuan::guanName(chapter)),
                  Json{{"label", "cg_qdcg"}, {"index", chapter}});
    renderOk();
}

void ChuangGuanMediator::tapStage(const std::shared_ptr<rt::DisplayObject>& marker) {
    sendNotification(GameFacade::ON_PRESS, marker);
    // The stack reopens this tab after the battle.
    status = type_;
    // Whichever marker is tapped, the battle is for the current stage, shownXg_; the marker serves
    // only for the press notification.
    facade().registerMediator(std::make_shared<ReadyBattleMediator>(shownNd_, shownDg_, shownXg_));
    renderOk();
}

void ChuangGuanMediator::tapBadge() {
    facade().registerMediator(std::make_shared<SelectCGModeMediator>(shownNd_));
}

void ChuangGuanMediator::tapBack() {
    lastpage = 0;
    stage::switchTo("", stage::ShowLevel::Back);
}

void ChuangGuanMediator::tapFinish() {
    stage::showAlert({.msg = L::lang16, .kind = AlertKind::Question, .tag = "cg_jscg"});
}

// ---- replies and notifications ----

void ChuangGuanMediator::onCampaignInfo(const Json& reply) {
    // When the screen opened on the ladder, showCampaignTab has not run and the model is still
    // unset.
    if (!model_) model_ = facade().retrieve<ChuangGuanProxy>();
    if (!model_) return;
    clearClips();
    // The reply only decides which map to show. The numbers drawn come from the model, so it must
    // hold them before this notification is handled. A non-zero dqdgk means a run is under way.
    if (asInt(reply, "dqdgk") != 0) {
        model_->mode = 1;
        shownNd_ = model_->nd;
        drawStageMap(model_->dqdgk, rt::clampToInt(static_cast<double>(model_->xgkjd)));
        return;
    }
    model_->mode = 0;
    drawChapterMap(rt::clampToInt(static_cast<double>(model_->kqnd)));
    if (asInt(reply, "rw") == 2) stage::toast(L::lang1);
}

void ChuangGuanMediator::onEnterChapter(const Json& reply) {
    if (!model_) return;
    // Reset on each reply, so a purchase can only quote the price of the latest offer.
    price_ = 0;
    const double code = replyfields::status(reply);
    // The offer: the price is kept for the confirmation in onRunsBought, and the food amount is
    // 100 when t is 2, otherwise 50.
    if (code == 1001) {
        price_ = asInt(reply, "xyyb");
        const int food = model_->t == 2 ? 100 : 50;
        askWithRecord(sprintf(model_->t == 1 ? L::lang2 : L::lang3, price_, food),
                      Json{{"label", "cg_syjhl"}});
        return;
    }
    if (code != 0) return;
    // Set only after a successful reply. From here drawFromModel restores the stage map, using the
    // three values copied below.
    model_->mode = 1;
    clearClips();
    model_->dqdgk = asInt(reply, "dqdgk");
    model_->nd = asInt(reply, "nd");
    model_->xgkjd = asUint(reply, "xgkjd");
    drawStageMap(asInt(reply, "dqdgk"), asInt(reply, "xgkjd"));
}

void ChuangGuanMediator::onRunsBought(const Json& reply) {
    if (!model_) return;
    const double code = replyfields::status(reply);
    // These two codes turn into questions whose tags lead, on OK, to the market or to the store.
    if (code == 1001 || code == 1002) {
        stage::showAlert({.msg = asText(reply, "message"),
                          .kind = AlertKind::Question,
                          .tag = code == 1001 ? "cg_gmyp" : "cg_gmjhl"});
        return;
    }
    if (code != 0) return;
    // Read before t moves from 1 to 2 below. In the other order the first purchase would announce
    // 100 instead of 50.
    const int food = model_->t == 2 ? 100 : 50;
    model_->buytimes = rt::addSat(model_->buytimes, 1);
    stage::showAlert({.msg = sprintf(L::lang4, price_)});
    model_->cgsx = asInt(reply, "cgsx");
    // The used count restarts at zero against the new limit, so the counter shows the full limit
    // again.
    model_->cgcs = 0;
    if (user_) {
        user_->yb = asUint(reply, "yb");
        user_->setJunliang(asUint(reply, "jl"));
    }
    if (model_->t == 1) model_->t = 2;
    stage::toast(sprintf(L::lang5, food));
    drawChapterMap(rt::clampToInt(static_cast<double>(model_->kqnd)));
}

void ChuangGuanMediator::onRunLeft(const Json& reply) {
    if (!model_) return;
    clearClips();
    const std::string message = asText(reply, "message");
    // With a message the server supplies both counters. Without one the finished run is counted
    // here, and only from RUN_LEVEL up.
    if (!message.empty()) {
        stage::showAlert({.msg = message});
        model_->cgcs = asInt(reply, "cs");
        model_->cgsx = asInt(reply, "cgsx");
    } else if (level() >= RUN_LEVEL) {
        model_->cgcs = rt::addSat(model_->cgcs, 1);
    }
    // Progress is recorded only for the frontier chapter of the highest open difficulty. This has
    // to happen while the model still describes the run being left.
    if (model_->nd == wide(model_->kqnd) && model_->dqdgk == wide(model_->kqdgk)) {
        // The stage before the current one was the last fought in the frontier chapter.
        const std::string key = ChuangGuanProxy::key(model_->nd, model_->dqdgk);
        const int64_t fought = wide(model_->xgkjd) - 1;
        const int64_t known = ChuangGuanProxy::xgMax.count(key) ? ChuangGuanProxy::xgMax[key] : 0;
        // The larger value wins, so a shorter later run does not lower the record. With xgkjd 4
        // the last fought is 3: a known 2 becomes 3, a known 4 stays. Without an entry the record
        // starts from 0, so xgkjd 0 stores 0, not -1.
        ChuangGuanProxy::xgMax[key] = static_cast<int32_t>(std::max(known, fought));
    }
    model_->t = asInt(reply, "t");
    model_->mode = 0;
    drawChapterMap(rt::clampToInt(static_cast<double>(model_->kqnd)));
    if (asInt(reply, "rw") == 2) stage::toast(L::lang1);
}

void ChuangGuanMediator::onSelectMode(int difficulty) {
    if (!model_) return;
    const int64_t open = wide(model_->kqnd);
    // With difficulty 2 open, choosing 1 or 2 is stored in the model and redraws the markers.
    // Choosing 3 needs the key and kqdgk 8, and choosing 4 changes nothing on the map.
    if (difficulty <= open) {
        model_->nd = difficulty;
        showDifficulty(difficulty);
        renderOk();
        return;
    }
    // The next difficulty opens with a key once the last chapter is open: it shows
    // with every chapter unplayed, and the model keeps the difficulty it had.
    if (difficulty == open + 1 && model_->kqdgk == 8 && hasStageKey()) {
        showDifficulty(difficulty);
        return;
    }
    renderOk();
}

void ChuangGuanMediator::onToolUsed(const Json& message) {
    // While a story scene's player is up the scene itself tells of the key.
    if (!facade().hasMediator(SceneChatMediator::NAME))
        stage::showAlert({.msg = message.is_string() ? message.get<std::string>() : ""});
    // The maps are rebuilt from the model's current values, so a change made by the tool shows at
    // once.
    clearClips();
    drawFromModel();
}

// ALERT_OK reaches this screen for other screens' questions too, so a tag that matches nothing is
// ignored. Plain questions carry a string tag; those from askWithRecord carry a record and are
// told apart by its label.
void ChuangGuanMediator::onAlertOk(const Json& tag) {
    if (stage::tagIs(tag, "cg_gmyp")) {
        auto game = facade().retrieve<GameProxy>();
        if (auto market =
                ScreenRegistry::makePopUp("MarketMediator", {game ? game->popUpMc : nullptr, Json()}))
            facade().registerMediator(market);
    } else if (stage::tagIs(tag, "cg_gmjhl")) {
        stage::switchTo("StoreMediator", stage::ShowLevel::Push);
    } else if (stage::tagIs(tag, "cg_jscg")) {
        if (model_) model_->exitCG();
    } else if (stage::tagIs(field(tag, "label"), "cg_syjhl")) {
        // Uses the difficulty and chapter of the tap that led to the offer, as the tag holds
        // neither.
        if (model_) model_->zjcgcs(shownNd_, tappedDg_, 1);
    } else if (stage::tagIs(field(tag, "label"), "cg_qdcg")) {
        if (model_) model_->getXGInfo(shownNd_, tappedDg_);
    }
}

// ---- helpers ----

void ChuangGuanMediator::hook(rt::Listeners& into, const std::shared_ptr<rt::DisplayObject>& control,
                              Action action) {
    // A missing control is skipped, so callers can pass the result of a lookup unchecked.
    if (!control) return;
    control->setButtonMode(true);
    into += control->listen(rt::ev::CLICK, [action = std::move(action)](rt::Event&) { action(); });
}

// Wraps the action between ON_PRESS and RENDER_OK. Chapter and stage markers use plain hook
// instead, because their handlers send ON_PRESS themselves and would otherwise send it twice.
void ChuangGuanMediator::hookPress(rt::Listeners& into, const std::shared_ptr<rt::DisplayObject>& control,
                                   Action action) {
    if (!control) return;
    std::weak_ptr<rt::DisplayObject> pressed = control;
    // The action may remove this screen: what follows it goes through the facade.
    hook(into, control, [pressed, action = std::move(action)] {
        mvc::Facade::instance().sendNotification(GameFacade::ON_PRESS, pressed.lock());
        action();
        renderOk();
    });
}

bool ChuangGuanMediator::hasStageKey() const {
    // Without a bag the answer is no key, so nothing that needs one opens.
    return bag_ && !bag_->getToolsByType(2, 87).empty();
}

uint32_t ChuangGuanMediator::level() const {
    // Without a user record the level is 0, which hides the run counter and finish button for any
    // positive RUN_LEVEL.
    return user_ ? user_->level : 0;
}

int32_t ChuangGuanMediator::seat() const {
    return user_ ? user_->zc : NO_SEAT;
}
