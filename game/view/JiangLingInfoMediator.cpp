/*
 * Shows one of the player's generals at a time and starts the actions on it. The general is found
 * through JiangLingProxy's curIndex in list_, a joined list taken in onShow, and shown() is the
 * common way to it. Buttons check the record, then send a request or ask a question; replies and
 * confirmed questions come back through handleNotification and act on the general shown at that
 * moment. Skill handling is passed to SkillsTab, whose menus also hold the seasoning countdown.
 */
#include "view/JiangLingInfoMediator.h"

#include <cmath>
#include <random>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingInfoMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/JiangLingLiLianProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "ui/wujiang/SkillIcon.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/JiangLingHeChengMediator.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/StageBodies.h"
#include "view/roster/SkillsTab.h"

using namespace replyfields;
using Lang_ = JiangLingInfoMediatorLang;

namespace {

// The player's level opens the functions in steps: below 10 seasoning, dismissal and extraction
// are hidden, below 32 fusion is hidden, and below 4 a slot tap brings only a notice.
constexpr uint32_t SEASONING_LEVEL = 10;
constexpr uint32_t FUSION_LEVEL = 32;
constexpr uint32_t SLOTS_LEVEL = 4;
constexpr int CODE_DIGITS = 6;

int32_t systemDigit() {
    // The engine is static, so it is seeded on the first call and continues its sequence
    // afterwards.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>{0, 9}(engine);
}

void notice(const std::string& text) {
    stage::showAlert({.msg = text});
}

void question(const std::string& text, const std::string& tag) {
    stage::showAlert({.msg = text, .kind = stage::AlertKind::Question, .tag = tag});
}

void show(rt::MovieClip& clip, const char* child, bool visible) {
    if (auto c = rt::need(clip, child)) c->setVisible(visible);
}

SkillsTab::Texts detailTexts() {
    return {.noBook = Lang_::msg18,
            .forgetAsk = Lang_::msg19,
            .topLevel = Lang_::msg20,
            .booksShort = Lang_::msg21,
            .copperShort = Lang_::msg22,
            .upgraded = Lang_::msg23,
            .notUpgraded = Lang_::msg24,
            .forgotten = Lang_::msg25,
            .topReached = Lang_::msg26,
            .roundBased = Lang_::hhsjn,
            .triggered = Lang_::cfsjn,
            .ingotsShort = Lang_::msg27};
}

// Which of the dismissal or extraction refusals applies, first match winning.
const std::string* refusal(const Json& g, const std::string& team, const std::string& resource,
                           const std::string& garrison) {
    // Team is reported for czzt 1 and resource for values above 3; 2 and 3 pass on to the tuid
    // test. A general in a resource war that also has a tuid is reported for the war.
    double czzt = asNumber(g, "czzt");
    if (czzt == 1) return &team;
    if (czzt > 3) return &resource;
    if (asNumber(g, "tuid") != 0) return &garrison;
    return nullptr;
}

} // namespace

// The source of the code's digits is a replaceable function, shared by all instances; openCode
// tolerates an empty one.
std::function<int32_t()> JiangLingInfoMediator::drawDigit = systemDigit;

JiangLingInfoMediator::JiangLingInfoMediator(View view)
    : FullScreenMediator(NAME, std::move(view), {"InfoMc", "infoMc"}) {}

JiangLingInfoMediator::~JiangLingInfoMediator() = default;

std::vector<std::string> JiangLingInfoMediator::listNotificationInterests() const {
    return {GameFacade::SECOND_TIMER,
            GameFacade::ALERT_OK,
            ReceiveServerEvent::RECEIVE_CULTIVATE_COLDTIME,
            ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL,
            ReceiveServerEvent::RECEIVE_CULTIVATE_CLEAN_COLDTIME,
            ReceiveServerEvent::RECEIVE_GET_JLHC_INFO,
            ReceiveServerEvent::RECEIVE_FIRE_GENERAL,
            ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL_INFO,
            ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL,
            ReceiveServerEvent::RECEIVE_SEND_FORGET_SKILL,
            ReceiveServerEvent::RECEIVE_GET_SKILL_INFO};
}

void JiangLingInfoMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    if (name == ReceiveServerEvent::RECEIVE_CULTIVATE_GENERAL) {
        auto self = keepAlive();
        stage::switchTo("JiangLingLiLianMediator", stage::ShowLevel::Push);
    } else if (name == GameFacade::SECOND_TIMER) {
        onSecond(n.json());
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_CULTIVATE_COLDTIME) {
        onColdTime(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_CULTIVATE_CLEAN_COLDTIME) {
        // The menu is not closed here: with zero left, the next SECOND_TIMER takes the closing
        // path in onSecond.
        secondsLeft_ = 0;
    } else if (name == ReceiveServerEvent::RECEIVE_GET_JLHC_INFO) {
        onFusionInfo(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_FIRE_GENERAL) {
        onFired(n.json());
    } else if (!skills_) {
        // This guard stands ahead of the four skill replies, which use skills_ unchecked; it is
        // null before onShow and after onHide.
        return;
    } else if (name == ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL_INFO) {
        skills_->onUpgradeInfo(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL) {
        skills_->onUpgraded(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_SEND_FORGET_SKILL) {
        skills_->onForgotten(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_GET_SKILL_INFO) {
        skills_->onSkillInfo(n.json());
    }
}

// --- building ----------------------------------------------------------------------

void JiangLingInfoMediator::onShow() {
    user_ = facade().retrieve<UserInfoProxy>();
    generals_ = facade().retrieve<JiangLingProxy>();
    bag_ = facade().retrieve<BackageProxy>();
    seasoning_ = ModelTable::ensure<JiangLingLiLianProxy>();
    // Without the user model the level counts as 0, so the level-bound buttons are hidden.
    level_ = user_ ? user_->level : 0;
    if (level_ < SEASONING_LEVEL)
        for (const char* b : {"btn_ll", "btn_jg", "btn_tqwh"})
            show(*thisMc, b, false);
    if (level_ < FUSION_LEVEL) show(*thisMc, "btn_hc", false);
    wire();
    // Must come before draw, which uses skills_ to draw each icon.
    addSkillIcons();
    if (generals_) {
        // Fighting generals come first, then resting ones, and curIndex counts over both: with 3
        // fighting, index 3 is the first resting general.
        list_ = generals_->fightGenerals;
        list_.insert(list_.end(), generals_->restGenerals.begin(), generals_->restGenerals.end());
    }
    draw();
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingInfoMediator::onHide() {
    skills_.reset();
    codeWin_.reset();
}

void JiangLingInfoMediator::wire() {
    onPress("btn_pageUp", [this] { page(-1); });
    onPress("btn_pageDown", [this] { page(1); });
    onPress(
        "btn_ll", [this] { season(); }, false);
    onPress(
        "btn_hc", [this] { fuse(); }, false);
    onPress(
        "btn_jg", [this] { dismiss(); }, false);
    onPress(
        "btn_tqwh", [this] { extract(); }, false);
    if (auto fh = rt::need(*thisMc, "btn_fh")) {
        fh->setButtonMode(true);
        listeners() += fh->listen(rt::ev::CLICK, [this, fh](rt::Event& e) {
            // Otherwise the click would bubble up to thisMc, whose own listener at the end of this
            // method closes the menus.
            e.stopPropagation();
            sendNotification(GameFacade::ON_PRESS, fh);
            back();
        });
    }
    for (int i = 1; i <= 4; ++i) {
        // The slot clips mc_zb1 to mc_zb4 carry the same numbers as the record's zb1 to zb4, which
        // draw relies on.
        auto slot = rt::need<BaseEquipItem>(*thisMc, "mc_zb" + std::to_string(i));
        if (!slot) continue;
        slot->background("Zbbg" + std::to_string(i));
        onTap(slot, [this, i, slot] {
            sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(slot));
            tapSlot(i);
        });
    }
    // Clicks that bubble up from the clip's children arrive here too, so a click elsewhere on the
    // screen closes an open menu.
    listeners() += thisMc->listen(rt::ev::CLICK, [this](rt::Event&) { closeAll(); });
}

void JiangLingInfoMediator::addSkillIcons() {
    // The tab gets callbacks instead of a fixed general, so after paging it works on whichever one
    // is shown now.
    skills_ = std::make_unique<SkillsTab>(thisMc, generals_, user_, bag_,
                                          SkillsTab::Hooks{.selectRow = nullptr,
                                                           .selected = [this] { return shown(); },
                                                           .redraw = [this] { draw(); },
                                                           .onMask = [] {},
                                                           .renderAfterPress = true},
                                          detailTexts());
    for (int s = 1; s <= 2; ++s) {
        auto icon = rt::Assets::instance().createAs<SkillIcon>("SkillIconBig");
        if (!icon) continue;
        icon->setName("skill" + std::to_string(s));
        icon->moveTo(s == 1 ? 22 : 96, 302);
        thisMc->addChild(icon);
        skills_->addIcon(icon, s);
        // Kept so that draw can refresh the icons for each general without looking them up by
        // name.
        icons_.push_back(icon);
    }
}

// --- drawing -----------------------------------------------------------------------

JiangLingProxy::General JiangLingInfoMediator::shown() const {
    // Null when the model is absent or curIndex lies outside list_. The index is shared and can be
    // changed elsewhere, so callers test the result each time.
    if (!generals_ || generals_->curIndex < 0) return nullptr;
    auto at = static_cast<size_t>(generals_->curIndex);
    return at < list_.size() ? list_[at] : nullptr;
}

Json JiangLingInfoMediator::shownGid() const {
    auto g = shown();
    // Gives a null Json when no general is shown, so callers need no check of their own.
    return g ? field(*g, "gid") : Json();
}

void JiangLingInfoMediator::draw() {
    auto g = shown();
    if (!g) return;
    const Json& r = *g;
    int32_t at = generals_->curIndex;
    show(*thisMc, "btn_pageUp", at != 0);
    show(*thisMc, "btn_pageDown", static_cast<size_t>(at) + 1 < list_.size());
    for (int i = 1; i <= 4; ++i)
        if (auto slot = rt::need<BaseEquipItem>(*thisMc, "mc_zb" + std::to_string(i))) {
            const Json& item = field(r, "zb" + std::to_string(i));
            // An empty Json clears the slot; without it the previous general's item would remain
            // after paging.
            slot->setItem(item.is_object() ? item : Json());
        }
    if (level_ >= SEASONING_LEVEL) {
        // Colour 1 is dismissed and higher colours are extracted, so just one of the two buttons
        // shows. The flag is kept because onFired chooses its text by it.
        extraction_ = asNumber(r, "color") > 1;
        show(*thisMc, "btn_tqwh", extraction_);
        show(*thisMc, "btn_jg", !extraction_);
    }
    if (auto tx = rt::need<WujiangTouxiang>(*thisMc, "mc_tx")) tx->setStyle(r);
    if (auto zy = rt::need<rt::MovieClip>(*thisMc, "mc_zy"))
        zy->gotoAndStop(rt::clampToInt(asNumber(r, "zy")));
    if (auto jj = rt::need<rt::MovieClip>(*thisMc, "mc_jj"))
        jj->gotoAndStop(rt::clampToInt(asNumber(r, "jj")));
    // The last argument names the slot whose item adds to the attribute: gj goes with zb3, mj with
    // zb4, fy with zb2 and tl with zb1.
    drawAttribute("txt_gj", "gj", 3);
    drawAttribute("txt_mj", "mj", 4);
    drawAttribute("txt_fy", "fy", 2);
    drawAttribute("txt_tl", "tl", 1);
    if (auto info = rt::need<rt::TextField>(*thisMc, "txt_pageInfo"))
        info->setText(std::to_string(at + 1) + "/" + std::to_string(list_.size()));
    drawTalent();
    for (const auto& icon : icons_)
        skills_->drawIcon(*icon, r);
}

// The record's value already holds the worn item's: the base shows in red, the
// item's share in blue.
void JiangLingInfoMediator::drawAttribute(const char* text, const char* attribute, int slot) {
    auto field_ = rt::need<rt::TextField>(*thisMc, text);
    auto g = shown();
    if (!field_ || !g) return;
    double total = asNumber(*g, attribute);
    const Json& item = field(*g, "zb" + std::to_string(slot));
    if (!item.is_object()) {
        // Without an item the whole value is base and is shown untruncated.
        TimeFormater::showCombinText(*field_, {{Json(total), 0xff0000}});
        return;
    }
    double added = asNumber(item, attribute);
    // A total of 120 with an item giving 20 reads "100" and "+20". Only the base is truncated, so
    // 120.7 also reads 100.
    TimeFormater::showCombinText(*field_, {{Json(std::trunc(total - added)), 0xff0000},
                                           {Json("+" + Lang::textOf(Json(added))), 0x0099cc}});
}

void JiangLingInfoMediator::drawTalent() {
    auto field_ = rt::need<rt::TextField>(*thisMc, "txt_tf");
    auto g = shown();
    if (!field_ || !g) return;
    // tf already includes the seasonings: tf 85 with llcs 5 reads "80+5", and with llcs 0 just
    // "85".
    double tf = asNumber(*g, "tf");
    double llcs = asNumber(*g, "llcs");
    if (llcs > 0)
        TimeFormater::showCombinText(
            *field_, {{Json(tf - llcs), 0x331509}, {Json("+"), 0x666666}, {Json(llcs), 0x9f0e0c}});
    else
        TimeFormater::showCombinText(*field_, {{Json(tf), 0x331509}});
}

void JiangLingInfoMediator::page(int32_t step) {
    if (!generals_) return;
    int32_t next = generals_->curIndex + step;
    // A step off either end is ignored and leaves curIndex as it was; paging does not wrap round.
    if (next < 0 || static_cast<size_t>(next) >= list_.size()) return;
    generals_->curIndex = next;
    draw();
}

void JiangLingInfoMediator::tapSlot(int slot) {
    if (level_ < SLOTS_LEVEL) {
        notice(Lang_::msg1);
        return;
    }
    // Set before the switch, so the choice of slot is already in place when the equipment screen
    // is pushed.
    JiangLingZhuangBeiMediator::needSelect = slot;
    auto self = keepAlive();
    stage::switchTo(JiangLingZhuangBeiMediator::NAME, stage::ShowLevel::Push);
}

void JiangLingInfoMediator::back() {
    auto self = keepAlive();
    stage::switchTo("", stage::ShowLevel::Back);
}

// A switch that leaves this screen removes it before the tap or reply is done.
std::shared_ptr<mvc::Mediator> JiangLingInfoMediator::keepAlive() {
    // Takes the owning pointer from the registry, so it has to be fetched before the switch and
    // held in a local until the handler ends.
    return facade().retrieveMediator(NAME);
}

// --- seasoning ---------------------------------------------------------------------

void JiangLingInfoMediator::season() {
    auto g = shown();
    if (!g || !seasoning_) return;
    const Json& r = *g;
    double llcs = asNumber(r, "llcs");
    double jb = asNumber(r, "jb");
    // sfll 1 goes straight to seasoning, ahead of the count and level checks below.
    if (asNumber(r, "sfll") == 1) {
        seasoning_->SendCultivateGeneral(shownGid());
    } else if (llcs - (asNumber(r, "jj") - 1) * 10 == 10) {
        // Each rank allows ten seasonings on top of those of earlier ranks: at rank 2, llcs 20
        // gives 20 - 10 = 10, so the rank is used up.
        notice(Lang_::msg2);
    } else if (jb < 30 && (jb - 1) / 3 < llcs) {
        // Below level 30 the count is tied to level. Level 8 with llcs 3 gives 7 / 3 = 2.33, less
        // than 3, and the notice names level 3 * 3 + 1 = 10; at level 10 the quotient is 3 and the
        // request goes out.
        notice(sprintf(Lang_::msg3, llcs * 3 + 1));
    } else {
        // The answer comes to onColdTime, which either starts seasoning or opens the countdown.
        seasoning_->sendGetCultivateTime(shownGid());
    }
}

void JiangLingInfoMediator::onColdTime(const Json& reply) {
    double lt = asNumber(reply, "lt");
    // Negated so that NaN counts as no waiting time as well.
    if (!(lt > 0)) {
        if (seasoning_) seasoning_->SendCultivateGeneral(shownGid());
        return;
    }
    secondsLeft_ = rt::clampToInt(lt);
    // Kept for the question askClear may put later, when this reply is gone.
    price_ = field(reply, "xyyp");
    counting_ = true;
    openColdMenu();
}

void JiangLingInfoMediator::openColdMenu() {
    auto at = rt::need(*thisMc, "btn_ll");
    if (!at || !skills_) return;
    RowMenus& menus = skills_->menus();
    menus.open("menu5", "Menu5", *at);
    auto menu = menus.menu("menu5");
    // The listener is attached only to a clip not seen before; reopening the same one would
    // otherwise add another, and one press would ask several times.
    if (menu && menu != coldMenu_) {
        coldMenu_ = menu;
        if (auto qk = rt::need(*menu, "btn_qk")) {
            qk->setButtonMode(true);
            listeners() += qk->listen(rt::ev::CLICK, [this, qk](rt::Event&) {
                sendNotification(GameFacade::ON_PRESS, qk);
                askClear();
            });
        }
    }
    sendNotification(GameFacade::RENDER_OK, std::static_pointer_cast<rt::DisplayObject>(menu));
}

void JiangLingInfoMediator::askClear() {
    stage::showAlert(
        {.msg = sprintf(Lang_::msg4, price_), .kind = stage::AlertKind::Question, .tag = "qksj"});
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingInfoMediator::onSecond(const Json& elapsed) {
    if (!counting_) return;
    if (secondsLeft_ > 0) {
        // The time is written before the elapsed seconds come off: with 5 left and 1 elapsed the
        // menu shows 5 and 4 is stored. Counting goes on even if the menu is closed.
        if (coldMenu_)
            if (auto time = rt::need<rt::TextField>(*coldMenu_, "txt_time"))
                time->setText(TimeFormater::SecondsToSFormate(secondsLeft_));
        secondsLeft_ = rt::subSat(secondsLeft_, rt::clampToInt(rt::toNumber(elapsed)));
        return;
    }
    // Stops the countdown first, so later ticks return at once and the menu is dropped no more
    // than once.
    counting_ = false;
    if (coldMenu_ && coldMenu_->parent() && skills_) {
        skills_->menus().drop("menu5");
        // Forgetting the clip makes openColdMenu wire the next one it is given.
        coldMenu_.reset();
    }
}

// --- fusion ------------------------------------------------------------------------

void JiangLingInfoMediator::fuse() {
    auto g = shown();
    if (!g || !generals_) return;
    // Only these two plain cases are settled here; level, seasonings and the secondary are checked
    // on the fusion screen.
    if (asNumber(*g, "color") < 3)
        notice(Lang_::msg5);
    else if (asNumber(*g, "jj") == 4)
        notice(Lang_::msg6);
    else
        generals_->getHcInfo({{"gid", shownGid()}});
}

void JiangLingInfoMediator::onFusionInfo(const Json& reply) {
    auto g = shown();
    if (!g) return;
    // A reply that is no object becomes an empty one, so the general's fields can still be added
    // to it.
    Json data = reply.is_object() ? reply : Json::object();
    data["gid"] = field(*g, "gid");
    // The name changes key on the way: xm in the general's record is read as mc by the fusion
    // screen.
    data["mc"] = field(*g, "xm");
    for (const char* key : {"jb", "jj", "tx", "color", "llcs", "star"})
        data[key] = field(*g, key);
    // Has to be stored before the switch, because the fusion screen reads it in its constructor.
    JiangLingHeChengMediator::renderData = std::move(data);
    auto self = keepAlive();
    stage::switchTo(JiangLingHeChengMediator::NAME, stage::ShowLevel::Push);
}

// --- dismissal and extraction --------------------------------------------------------

void JiangLingInfoMediator::dismiss() {
    auto g = shown();
    if (!g) return;
    if (const std::string* why = refusal(*g, Lang_::msg7, Lang_::msg8, Lang_::msg9))
        notice(*why);
    else
        question(Lang_::msg10, "jgwj");
}

void JiangLingInfoMediator::extract() {
    auto g = shown();
    if (!g) return;
    if (const std::string* why = refusal(*g, Lang_::msg11, Lang_::msg12, Lang_::msg13))
        notice(*why);
    else if (asNumber(*g, "color") == 5)
        openCode();
    else
        question(Lang_::msg14, "jgwj");
}

void JiangLingInfoMediator::openCode() {
    // The window and its two listeners are made once and reused; the code below is drawn anew at
    // each opening.
    if (!codeWin_) {
        codeWin_ = createClip("DelOrange");
        if (!codeWin_) return;
        codeWin_->setName("delOrange");
        if (auto ok = rt::need(*codeWin_, "btn_ok")) onTap(ok, [this] { checkCode(); });
        if (auto qx = rt::need(*codeWin_, "btn_qx")) onTap(qx, [this] { closeCode(); });
    }
    code_.clear();
    // Clamping to 0 to 9 keeps each draw a single digit character, so the code is always six
    // characters long. With no digit source it is all zeros.
    for (int i = 0; i < CODE_DIGITS; ++i)
        code_ += static_cast<char>('0' + std::clamp(drawDigit ? drawDigit() : 0, 0, 9));
    if (auto shownCode = rt::need<rt::TextField>(*codeWin_, "txt_code")) shownCode->setText(code_);
    if (auto typed = rt::need<rt::TextField>(*codeWin_, "ipt_code")) typed->setText("");
    // Added again at each opening, since closeCode takes the window off the screen; this also puts
    // it above the clip's other children.
    thisMc->addChild(codeWin_);
}

void JiangLingInfoMediator::checkCode() {
    auto typed = codeWin_ ? rt::need<rt::TextField>(*codeWin_, "ipt_code") : nullptr;
    // If the input field is not found, the text is empty and cannot match six digits, so the
    // notice follows and nothing is sent.
    std::string text = typed ? typed->text() : std::string();
    closeCode();
    // closeCode only takes the window away and leaves code_ unchanged, so the comparison still
    // holds after it.
    if (text == code_ && generals_)
        generals_->sendFireGeneral({{"gid", shownGid()}});
    else
        notice(Lang_::msg15);
}

void JiangLingInfoMediator::closeCode() {
    if (codeWin_) codeWin_->removeFromParent();
}

void JiangLingInfoMediator::onAlertOk(const Json& tag) {
    if (stage::tagIs(tag, "jgwj")) {
        // Dismissal and extraction put their questions under the same tag and end in the same
        // request; colour 5 reaches it through the typed code.
        if (generals_) generals_->sendFireGeneral({{"gid", shownGid()}});
    } else if (stage::tagIs(tag, "qksj")) {
        if (seasoning_) seasoning_->sendCleanCultivateTime(shownGid());
    } else if (skills_) {
        // Tags not known here belong to the questions the skills tab asks.
        skills_->onAlertOk(tag);
    }
}

void JiangLingInfoMediator::onFired(const Json& body) {
    // The switch removes this screen: what follows uses only what is read now.
    std::string text = extraction_                         ? asText(body, "msg")
                       : rt::truthy(field(body, "haveZb")) ? Lang_::msg16
                                                           : Lang_::msg17;
    // The Back switch removes this mediator, so it is held until the toast has been shown.
    auto self = keepAlive();
    stage::switchTo("", stage::ShowLevel::Back);
    stage::toast(text);
}

void JiangLingInfoMediator::closeAll() {
    if (skills_) skills_->menus().close();
}
