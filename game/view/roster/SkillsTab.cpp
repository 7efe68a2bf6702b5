/*
 * Runs the skill icons of the generals, from a tap to the server request and the window that shows
 * the reply. Drawing an icon records its skill in slots_; a tap copies that record to current_ and
 * noted_, and the menu, the requests and the windows then work from these copies. Requests also
 * carry the gid of the general selected when they are sent. The upgrade reply sets the shortage
 * flags that the upgrade button checks later, so it has to come before that press. Windows are
 * made once, wired at that moment and kept when closed.
 */
#include "view/roster/SkillsTab.h"

#include <cmath>

#include "GameFacade.h"
#include "Lang.h"
#include "lang/view/JiangLingMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/wujiang/SkillIcon.h"
#include "ui/wujiang/WujiangTouxiang.h"
#include "utils/ReplyFields.h"
#include "utils/TimeFormater.h"
#include "view/ClipMediator.h"
#include "view/StageBodies.h"
#include "view/instance/UseToolMediator.h"

using namespace replyfields;
using Lang_ = JiangLingMediatorLang;

namespace {

// At this level the upgrade button raises an alert instead of asking the server, and the
// information window shows a fixed text for the next effect.
constexpr int32_t TOP_LEVEL = 7;

mvc::Facade& facade() {
    return mvc::Facade::instance();
}

} // namespace

SkillsTab::Texts SkillsTab::rosterTexts() {
    return {.noBook = Lang_::msg29,
            .forgetAsk = Lang_::msg30,
            .topLevel = Lang_::msg31,
            .booksShort = Lang_::msg32,
            .copperShort = Lang_::msg33,
            .upgraded = Lang_::msg9,
            .notUpgraded = Lang_::msg10,
            .forgotten = Lang_::msg11,
            .topReached = Lang_::msg35,
            .roundBased = Lang_::hhsjn,
            .triggered = Lang_::cfsjn,
            .ingotsShort = ""};
}

// The screen is copied into screen_ rather than moved, because menu_ is built from the same
// parameter later in the list. The redraw and onMask hooks are called without a check and must be
// set; selectRow and selected may be left empty.
SkillsTab::SkillsTab(std::shared_ptr<rt::DisplayObjectContainer> screen,
                     std::shared_ptr<JiangLingProxy> generals, std::shared_ptr<UserInfoProxy> user,
                     std::shared_ptr<BackageProxy> bag, Hooks hooks, Texts texts)
    : screen_(screen), generals_(std::move(generals)), user_(std::move(user)), bag_(std::move(bag)),
      hooks_(std::move(hooks)), texts_(std::move(texts)),
      menu_(
          screen, {"btn_ck", "btn_yw", "btn_sj"},
          [this](const std::string& b, const auto& c) { onMenuButton(b, c); },
          [this] {
              menu_.close();
              hooks_.onMask();
          }) {}

void SkillsTab::frameOf(rt::MovieClip& parent, const char* child, int frame) {
    if (auto c = rt::need<rt::MovieClip>(parent, child)) c->gotoAndStop(frame);
}

void SkillsTab::textOf(rt::MovieClip& parent, const char* child, const std::string& text) {
    if (auto t = rt::need<rt::TextField>(parent, child)) t->setText(text);
}

// Finds the icon by the name that window() gave it; null when the window or the icon could not be
// made.
std::shared_ptr<SkillIcon> SkillsTab::iconIn(const std::shared_ptr<rt::MovieClip>& win) {
    return win ? std::dynamic_pointer_cast<SkillIcon>(win->getChildByName("skill")) : nullptr;
}

// Gives a null value when there is no hook or no selected general. It is asked at each request, so
// the answer follows the selection of that moment.
Json SkillsTab::selectedGid() const {
    auto g = hooks_.selected ? hooks_.selected() : nullptr;
    return g ? field(*g, "gid") : Json();
}

// Judged by the skill of the last tapped icon, not by the reply being shown: ids 16 and 17 are
// round-based, and all others count as triggered.
bool SkillsTab::roundBased() const {
    double id = rt::toNumber(noted_);
    return id == 16 || id == 17;
}

// --- the list --------------------------------------------------------------------

std::shared_ptr<rt::MovieClip>
SkillsTab::clip(const std::function<void(const std::shared_ptr<rt::MovieClip>&)>& onRowTap,
                const std::function<void(int32_t)>& onPage) {
    // The callbacks are wired on the first call alone; later calls return the kept clip and ignore
    // their arguments.
    if (clip_) return clip_;
    clip_ = ClipMediator::createClip("JNMC");
    if (!clip_) return nullptr;
    clip_->setName("jinengListMc");
    for (int k = 0; k < 3; ++k) {
        auto row = rt::need<rt::MovieClip>(*clip_, "row_" + std::to_string(k));
        if (!row) continue;
        for (int s = 1; s <= 2; ++s) {
            auto icon = rt::Assets::instance().createAs<SkillIcon>("SkillIcon");
            if (!icon) continue;
            icon->setName("skill" + std::to_string(s));
            icon->moveTo(s == 1 ? 84 : 190, 48);
            icon->setButtonMode(true);
            row->addChild(icon);
            // The icon has to be registered here, since drawIcon() and tapIcon() ignore icons that
            // slots_ does not hold. The skill fields stay empty until the first drawing.
            slots_[icon.get()] = {row, s, Json(), ""};
            listenIcon(icon);
        }
        row->setButtonMode(true);
        listeners_ += row->listen(rt::ev::CLICK, [onRowTap, row](rt::Event&) { onRowTap(row); });
    }
    for (const auto& [name, step] : {std::pair{"btn_pageUp", -1}, std::pair{"btn_pageDown", 1}})
        if (auto b = rt::need(*clip_, name)) {
            b->setButtonMode(true);
            // The step is copied into the handler, because the loop's binding is gone by the time
            // of a tap.
            listeners_ += b->listen(rt::ev::CLICK, [onPage, step = step](rt::Event&) { onPage(step); });
        }
    return clip_;
}

void SkillsTab::listenIcon(const std::shared_ptr<SkillIcon>& icon) {
    // The handler holds a raw pointer, so it takes no share in owning the icon.
    SkillIcon* raw = icon.get();
    listeners_ += icon->listen(rt::ev::CLICK, [this, raw](rt::Event& e) { tapIcon(*raw, e); });
}

void SkillsTab::addIcon(const std::shared_ptr<SkillIcon>& icon, int32_t slot) {
    if (!icon) return;
    icon->setButtonMode(true);
    // With no row, a tap skips the row selection; the general must already be the selected one.
    slots_[icon.get()] = {nullptr, slot, Json(), ""};
    listenIcon(icon);
}

void SkillsTab::drawIcon(SkillIcon& icon, const Json& g) {
    // The slot's index picks the numbered fields: slot 2 reads jniid2, jndj2, jnid2 and jnmc2.
    auto it = slots_.find(&icon);
    if (it == slots_.end()) return;
    Slot& slot = it->second;
    const std::string n = std::to_string(slot.index);
    std::string iconId = asText(g, ("jniid" + n).c_str());
    if (iconId.empty()) {
        // The remembered skill is cleared with the picture, so a tap on a reused icon cannot act
        // on the skill of the general drawn before.
        icon.setSkill();
        slot.jnid = nullptr;
        slot.jnmc.clear();
        return;
    }
    icon.setSkill(iconId, rt::clampToInt(asNumber(g, ("jndj" + n).c_str())));
    slot.jnid = field(g, "jnid" + n);
    slot.jnmc = asText(g, ("jnmc" + n).c_str());
}

void SkillsTab::drawRow(rt::MovieClip& row, const Json& g) {
    if (auto tx = rt::need<WujiangTouxiang>(row, "mc_tx")) tx->setStyle(g);
    for (int s = 1; s <= 2; ++s) {
        const std::string n = std::to_string(s);
        if (auto icon = rt::need<SkillIcon>(row, "skill" + n)) drawIcon(*icon, g);
        // The name follows the same test as the icon: without an icon id the text is blank, even
        // if the record holds a name.
        textOf(row, ("txt_jn" + n).c_str(),
               asText(g, ("jniid" + n).c_str()).empty() ? "" : asText(g, ("jnmc" + n).c_str()));
    }
}

void SkillsTab::tapIcon(SkillIcon& icon, rt::Event& e) {
    // The icon lies inside a row that listens for clicks too; without this the row's own tap would
    // run as well.
    e.stopPropagation();
    auto it = slots_.find(&icon);
    if (it == slots_.end()) return;
    const Slot& slot = it->second;
    // The row's general is selected before anything opens, because the menu's later requests take
    // their gid from the selection.
    if (slot.row && hooks_.selectRow) hooks_.selectRow(slot.row);
    facade().sendNotification(GameFacade::ON_PRESS, icon.self());
    // Noted for an empty slot as well, whereas current_ changes only when the slot holds a skill.
    noted_ = slot.jnid;
    if (!icon.skillId().empty()) {
        // A copy, so the menu and the windows keep the tapped skill even if the icon is redrawn
        // meanwhile.
        current_ = {slot.jnid, icon.skillLv(), icon.skillId(), slot.index, slot.jnmc};
        menu_.open("Menu6", "Menu6", icon);
    } else if (bag_ && !bag_->getToolsByType(1, 15).empty()) {
        facade().registerMediator(std::make_shared<UseToolMediator>(UseToolMediator::SKILL_BOOKS));
    } else {
        stage::showAlert({.msg = texts_.noBook});
    }
    facade().sendNotification(GameFacade::RENDER_OK);
}

void SkillsTab::onMenuButton(const std::string& button, const std::shared_ptr<rt::DisplayObject>& control) {
    facade().sendNotification(GameFacade::ON_PRESS, control);
    // The menu goes first, so an alert or a window opened below does not share the screen with it.
    menu_.close();
    if (!generals_) return;
    if (button == "btn_ck") {
        generals_->getSkillInfo({{"jndj", current_.level}, {"jnid", current_.id}});
        if (hooks_.renderAfterPress) facade().sendNotification(GameFacade::RENDER_OK);
    } else if (button == "btn_yw") {
        // Nothing is sent yet: the tag comes back through onAlertOk(), which sends the request
        // once the player agrees.
        stage::showAlert({.msg = ClipMediator::sprintf(texts_.forgetAsk, current_.name),
                          .kind = stage::AlertKind::Question,
                          .tag = "ywjn"});
    } else if (button == "btn_sj") {
        if (current_.level == TOP_LEVEL)
            stage::showAlert({.msg = texts_.topLevel});
        else
            generals_->getUpgradeSkillInfo({{"gid", selectedGid()}, {"jnid", current_.id}});
    }
}

bool SkillsTab::onAlertOk(const Json& tag) {
    if (!generals_) return false;
    if (stage::tagIs(tag, "ywjn")) {
        // Forgetting names the slot, 1 or 2, where the other requests name the skill's id.
        generals_->sendForgetSkill({{"gid", selectedGid()}, {"jnbh", current_.slot}});
        return true;
    }
    // This tag is an object that carries the djid along with its name, so the request needs
    // nothing from current_.
    if (tag.is_object() && stage::tagIs(field(tag, "tag"), "syjns")) {
        generals_->getUpgradeSkill({{"gid", selectedGid()}, {"djid", field(tag, "djid")}});
        return true;
    }
    return false;
}

// --- windows ---------------------------------------------------------------------

std::shared_ptr<rt::MovieClip> SkillsTab::window(std::shared_ptr<rt::MovieClip>& kept, const char* className,
                                                 const char* instance, double iconX, double iconY) {
    // The caller passes the member itself, which is filled on the first successful call. Callers
    // test that member beforehand to learn whether the window is new, since wiring it at each
    // reply would run an action several times per press.
    if (kept) return kept;
    kept = ClipMediator::createClip(className);
    if (!kept) return nullptr;
    kept->setName(instance);
    if (auto icon = rt::Assets::instance().createAs<SkillIcon>("SkillIcon")) {
        icon->setName("skill");
        icon->moveTo(iconX, iconY);
        kept->addChild(icon);
    }
    return kept;
}

void SkillsTab::wire(rt::MovieClip& win, const char* control, std::function<void()> action) {
    auto c = rt::need(win, control);
    if (!c) return;
    c->setButtonMode(true);
    // The press is announced before the action, so the notification goes out ahead of whatever the
    // action opens or sends.
    listeners_ += c->listen(rt::ev::CLICK, [c, action = std::move(action)](rt::Event&) {
        facade().sendNotification(GameFacade::ON_PRESS, c);
        action();
    });
}

void SkillsTab::showOnTop(const std::shared_ptr<rt::MovieClip>& win) {
    if (win) screen_->addChild(win);
}

// Only takes the window off the screen; the member still holds it, with its listeners, for the
// next reply.
void SkillsTab::close(const std::shared_ptr<rt::MovieClip>& win) {
    if (win) win->removeFromParent();
}

void SkillsTab::setRate(double percent) {
    // Drawn from a whole percent: the rate comes as a fraction (0.29 reads 28.999...).
    rate_ = rt::clampToInt(std::round(percent));
    if (!upWin_) return;
    if (auto bar = rt::need<rt::MovieClip>(*upWin_, "mc_cgl"))
        if (auto fill = rt::need(*bar, "mc_smz")) fill->setScaleX(rate_ / 100.0);
    // The digits are a new clip each time, so the old ones are removed by name before the new ones
    // are added.
    if (auto old = upWin_->getChildByName("rateDigits")) upWin_->removeChild(old);
    auto digits = TimeFormater::getNumMc(std::to_string(rate_) + "%");
    digits->setName("rateDigits");
    digits->moveTo(200, 307);
    upWin_->addChild(digits);
}

void SkillsTab::onUpgradeInfo(const Json& reply) {
    // Kept because togglePay() needs the reply's own rate again when paying is switched off.
    upgradeInfo_ = reply;
    bool made = !upWin_;
    auto win = window(upWin_, "SkillUpWin", "skillUpWin", 60, 128);
    if (!win) return;
    if (made) {
        wire(*win, "mc_sfyb", [this] { togglePay(); });
        wire(*win, "btn_sj", [this] { upgrade(); });
        wire(*win, "btn_fh", [this] { closeUpgrade(); });
    }
    if (auto icon = iconIn(win)) icon->setSkill(current_.icon, current_.level);
    // The reply gives a fraction: 0.35 is drawn as 35% and scales the bar to 0.35.
    setRate(asNumber(reply, "cgl") * 100);
    textOf(*win, "txt_mc", asText(reply, "jnmc"));
    textOf(*win, "txt_sjsm", asText(reply, "sm"));
    if (auto books = rt::need<rt::TextField>(*win, "txt_book")) {
        // The flag picks the frame here and is read again by upgrade(), which refuses on it
        // without asking the server.
        booksShort_ = !TimeFormater::setCompareText(*books, field(reply, "dqsl"), field(reply, "yqsl"));
        frameOf(*win, "mc_book", booksShort_ ? 1 : 2);
    }
    if (auto copper = rt::need<rt::TextField>(*win, "txt_tq")) {
        copperShort_ =
            !TimeFormater::setCompareText(*copper, user_ ? Json(user_->tq) : Json(0), field(reply, "yqtq"));
        frameOf(*win, "mc_tq", copperShort_ ? 1 : 2);
    }
    double need = asNumber(reply, "yqyb");
    double have = user_ ? user_->yb : 0;
    // Emptied first, so a shortage from an earlier reply does not linger. Needing 50 with 30 in
    // hand stores 20; needing 30 with 50 leaves it empty.
    shortfall_.reset();
    if (need > have) shortfall_ = need - have;
    if (auto chance = rt::need<rt::MovieClip>(*win, "mc_cfjl")) {
        // Round-based skills have no trigger chance, so the whole clip is hidden and its texts are
        // left alone.
        chance->setVisible(!roundBased());
        if (!roundBased()) {
            textOf(*chance, "txt_jjl", asText(reply, "dqjl") + "%");
            textOf(*chance, "txt_jjl_a", asText(reply, "xjjl") + "%");
        }
    }
    textOf(*win, "txt_yb", asText(reply, "yqyb"));
    textOf(*win, "txt_jdj", std::to_string(current_.level));
    textOf(*win, "txt_jdj_a", std::to_string(rt::addSat(current_.level, 1)));
    // Each reply starts with paying off, which matches the unpaid rate drawn above.
    pay_ = false;
    frameOf(*win, "mc_sfyb", 1);
    showOnTop(win);
}

void SkillsTab::togglePay() {
    pay_ = !pay_;
    if (upWin_) frameOf(*upWin_, "mc_sfyb", pay_ ? 2 : 1);
    // Paying shows a certain success; switching it off brings back the rate of the last reply.
    setRate(pay_ ? 100 : asNumber(upgradeInfo_, "cgl") * 100);
    if (hooks_.renderAfterPress) facade().sendNotification(GameFacade::RENDER_OK);
}

// The first failing check answers, in the order books, copper, ingots. Ingots count only while
// paying, so a shortfall does not stop an unpaid upgrade. A shortfall of 20 either raises the
// alert text, if one is set, or sends YB_BZ with 20. The window stays open on a refusal and closes
// once the request is made.
void SkillsTab::upgrade() {
    if (booksShort_) {
        stage::showAlert({.msg = texts_.booksShort});
    } else if (copperShort_) {
        stage::showAlert({.msg = texts_.copperShort});
    } else if (pay_ && shortfall_ && !texts_.ingotsShort.empty()) {
        stage::showAlert({.msg = texts_.ingotsShort});
    } else if (pay_ && shortfall_) {
        facade().sendNotification(GameFacade::YB_BZ, Json(*shortfall_));
    } else {
        Json args{{"gid", selectedGid()}, {"jnid", current_.id}};
        // The field is added only when paying; an unpaid request leaves it out.
        if (pay_) args["hyb"] = 1;
        if (generals_) generals_->getUpgradeSkill(args);
        closeUpgrade();
    }
}

void SkillsTab::closeUpgrade() {
    // The choice is reset together with its frame, so the two still agree while the window is
    // kept.
    pay_ = false;
    if (upWin_) frameOf(*upWin_, "mc_sfyb", 1);
    close(upWin_);
}

void SkillsTab::onUpgraded(const Json& reply) {
    double code = status(reply);
    // Codes 1001 and 1021 tell the player why; any other code but 0 ends here without a word. The
    // list is redrawn only after a success.
    if (code == 1001) stage::toast(texts_.notUpgraded);
    if (code == 1021) stage::showAlert({.msg = asText(reply, "message")});
    if (code != 0) return;
    hooks_.redraw();
    const std::string n = asText(reply, "newjn");
    // The value names the slot that got a new skill and serves as the suffix of the reply's
    // fields: "2" reads jniid2, jndj2, mc2 and sm2. Any other value means a plain upgrade, which
    // gets a toast and no window.
    if (n != "1" && n != "2") {
        stage::toast(texts_.upgraded);
        return;
    }
    bool made = !okWin_;
    auto win = window(okWin_, "SkillOkWin", "skokmc", 142, 173);
    if (!win) return;
    if (made)
        wire(*win, "btn_qd", [this] {
            close(okWin_);
            facade().sendNotification(GameFacade::RENDER_OK);
        });
    if (auto icon = iconIn(win))
        icon->setSkill(asText(reply, ("jniid" + n).c_str()),
                       rt::clampToInt(asNumber(reply, ("jndj" + n).c_str())));
    textOf(*win, "txt_jnmc", asText(reply, ("mc" + n).c_str()));
    textOf(*win, "txt_jnsm", asText(reply, ("sm" + n).c_str()));
    showOnTop(win);
}

void SkillsTab::onForgotten(const Json& reply) {
    // The list is redrawn whatever the status; only the toast depends on success.
    hooks_.redraw();
    if (status(reply) == 0) stage::toast(texts_.forgotten);
}

void SkillsTab::onSkillInfo(const Json& reply) {
    bool made = !infoWin_;
    auto win = window(infoWin_, "JiNengInfoWin", "jiNengInfoWin", 77, 127);
    if (!win) return;
    if (made)
        wire(*win, "btn_fh", [this] {
            close(infoWin_);
            facade().sendNotification(GameFacade::RENDER_OK);
        });
    // Icon, level and name come from the tapped skill, the descriptions from the reply. A tap on
    // another filled icon before the reply arrives would therefore change what is shown here.
    if (auto icon = iconIn(win)) icon->setSkill(current_.icon, current_.level);
    textOf(*win, "txt_type", roundBased() ? texts_.roundBased : texts_.triggered);
    textOf(*win, "txt_jnmc", current_.name);
    textOf(*win, "txt_jnms", asText(reply, "jnms"));
    textOf(*win, "txt_dqxg", asText(reply, "dqxg"));
    // At level 7 there is no next effect, so the reply's field is not used.
    textOf(*win, "txt_xjxg", current_.level == TOP_LEVEL ? texts_.topReached : asText(reply, "xjxg"));
    showOnTop(win);
}
