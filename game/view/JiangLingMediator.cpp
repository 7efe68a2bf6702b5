/*
 * Shows the player's generals in tabbed lists of three rows a page and carries out what is chosen
 * for a tapped row. Opening either fetches the generals or announces them as present; both ways
 * end in the same notification, which runs build() once and lets the other replies through. A tab
 * picks a clip, a list and a menu kind, drawList() binds the visible rows to generals, and
 * selectRow() turns a tapped row back into selected_, which the menu actions and alert answers
 * then work on. A changed team order is saved before a tab change or leaving, and the press that
 * caused the saving is repeated when the reply comes.
 */
#include "view/JiangLingMediator.h"

#include <cmath>

#include "GameFacade.h"
#include "ModelTable.h"
#include "event/ReceiveServerEvent.h"
#include "lang/view/JiangLingMediatorLang.h"
#include "model/BackageProxy.h"
#include "model/StatusProxy.h"
#include "model/UserInfoProxy.h"
#include "rt/Assets.h"
#include "rt/TextField.h"
#include "ui/BaseEquipItem.h"
#include "utils/ReplyFields.h"
#include "view/JiangLingZhuangBeiMediator.h"
#include "view/StageBodies.h"
#include "view/roster/CampaignTeamTab.h"
#include "view/roster/RosterRows.h"
#include "view/roster/SkillsTab.h"

using namespace replyfields;
using Lang_ = JiangLingMediatorLang;

namespace {

constexpr int32_t ROWS = 3;
// Also the order of the pending presses: 0 tab_wj, 1 tab_zf, 2 tab_cz, 3 the back
// button, 4 tab_zb, 5 tab_jn.
const std::vector<std::string> TABS{"tab_wj", "tab_zf", "tab_cz", "tab_zb", "tab_jn"};
const std::vector<std::string> PRESSES{"tab_wj", "tab_zf", "tab_cz", "btn_fh", "tab_zb", "tab_jn"};
const std::vector<std::string> MENU_BUTTONS{"btn_ck", "btn_xx", "btn_cz", "btn_ls", "btn_qx", "btn_cf"};

// The last page of a list of n rows, three a page (an empty list has page 0).
int32_t lastPageOf(size_t n) {
    // The count is made signed before 1 is taken off, as an unsigned 0 would wrap to a huge
    // number. Division cuts toward zero: 0 gives -1 / 3 = 0, 3 gives 0 and 4 gives 1.
    return static_cast<int32_t>((static_cast<int64_t>(n) - 1) / ROWS);
}

void notice(const std::string& text) {
    stage::showAlert({.msg = text});
}

} // namespace

JiangLingMediator::JiangLingMediator(View view) : FullScreenMediator(NAME, std::move(view)) {}

// Tested from the highest threshold down, so the first match is the right one: level 15 falls
// through to 3 places, level 16 gets 4. Level 0, used when the user model is absent, still has
// one.
int32_t JiangLingMediator::teamCap(uint32_t level) {
    if (level >= 28) return 5;
    if (level >= 16) return 4;
    if (level >= 10) return 3;
    if (level >= 4) return 2;
    return 1;
}

double JiangLingMediator::healCost(const Json& general, double lsdj) {
    double cost = (asNumber(general, "smsx") - asNumber(general, "smz")) * lsdj;
    if (!std::isfinite(cost)) return 0;
    // The product of two decimals is rounded first: 10 points at 0.3 cost 3, not 4.
    return std::ceil(std::round(cost * 1e6) / 1e6);
}

std::vector<std::string> JiangLingMediator::listNotificationInterests() const {
    return {ReceiveServerEvent::RECEIVE_All_GEN_ZL_INFO,
            ReceiveServerEvent::RECEIVE_SET_GENERAL_NUMBER,
            ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL_INFO,
            ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL,
            ReceiveServerEvent::RECEIVE_GET_SKILL_INFO,
            ReceiveServerEvent::RECEIVE_SEND_FORGET_SKILL,
            ReceiveServerEvent::RECEIVE_JLCZ,
            ReceiveServerEvent::RECEIVE_QX_JLCZ,
            ReceiveServerEvent::RECEIVE_QUICK_ADD_TROOPS,
            ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING,
            ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002,
            GameFacade::ALERT_OK};
}

void JiangLingMediator::handleNotification(const mvc::Notification& n) {
    const std::string& name = n.getName();
    // This branch has to come before the built_ test, since it is what sets built_. Until then the
    // other replies are dropped, because the clips and helpers they would draw on do not exist.
    if (name == ReceiveServerEvent::RECEIVE_All_GEN_ZL_INFO) {
        build();
    } else if (!built_) {
        return;
    } else if (name == ReceiveServerEvent::RECEIVE_JLCZ) {
        onJoined(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_QX_JLCZ) {
        onLeft();
    } else if (name == ReceiveServerEvent::RECEIVE_QUICK_ADD_TROOPS) {
        onHealed(n.number());
    } else if (name == ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING) {
        onWithdrawn();
    } else if (name == ReceiveServerEvent::RECEIVE_CANCEL_ZHANLING_1002) {
        // The withdrawal is not done yet at this point. The player is asked again under the tag
        // "che1", and that OK repeats the request with its extra flag set.
        stage::showAlert(
            {.msg = sprintf(Lang_::msg12, n.json()), .kind = stage::AlertKind::Question, .tag = "che1"});
    } else if (name == GameFacade::ALERT_OK) {
        onAlertOk(n.json());
    } else if (name == ReceiveServerEvent::RECEIVE_SET_GENERAL_NUMBER) {
        onOrderSaved();
    } else if (skills_ && name == ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL_INFO) {
        skills_->onUpgradeInfo(n.json());
    } else if (skills_ && name == ReceiveServerEvent::RECEIVE_GET_UPGRADE_SKILL) {
        skills_->onUpgraded(n.json());
    } else if (skills_ && name == ReceiveServerEvent::RECEIVE_GET_SKILL_INFO) {
        skills_->onSkillInfo(n.json());
    } else if (skills_ && name == ReceiveServerEvent::RECEIVE_SEND_FORGET_SKILL) {
        skills_->onForgotten(n.json());
    }
}

// --- opening and building ----------------------------------------------------------

void JiangLingMediator::onShow() {
    generals_ = facade().retrieve<JiangLingProxy>();
    // The flag is cleared before the request, so showing the screen again does not fetch twice;
    // back() sets it for the next visit. Without a fetch the screen sends itself the notification
    // that a reply would bring, and build() is reached by one path only.
    if (needSyn && generals_) {
        needSyn = false;
        generals_->getAllGenZLStatus();
        return;
    }
    sendNotification(ReceiveServerEvent::RECEIVE_All_GEN_ZL_INFO);
}

void JiangLingMediator::build() {
    // The notification can arrive more than once while the screen is open; a second build would
    // wire the buttons and create the tabs again.
    if (built_) return;
    built_ = true;
    // Comes first because the tabs, menus and lists below all attach to thisMc.
    showClip({"MainMc", "jianglingmc"});
    wireTabs();
    user_ = facade().retrieve<UserInfoProxy>();
    bag_ = facade().retrieve<BackageProxy>();
    // The seasoning screens behind the detail screen start from a fresh model.
    if (facade().hasProxy("JiangLingLiLianProxy")) facade().removeProxy("JiangLingLiLianProxy");
    ModelTable::ensure("JiangLingLiLianProxy");
    // Fixed here for as long as this screen stays built; join() compares against it without
    // looking at the level again.
    cap_ = teamCap(user_ ? user_->level : 0);
    menus_ = std::make_unique<RowMenus>(
        thisMc, MENU_BUTTONS, [this](const std::string& b, const auto& c) { onMenuButton(b, c); },
        [this] { onMask(); });
    // The team and skills tabs must exist before listClip() is asked for their lists, as it gets
    // those clips from them.
    team_ = std::make_unique<CampaignTeamTab>(
        thisMc, generals_,
        CampaignTeamTab::Hooks{
            .tap = [this](const auto& row) { tapTeamRow(row); },
            .notify = [this](const std::string& n, std::any body) { sendNotification(n, std::move(body)); }});
    skills_ =
        std::make_unique<SkillsTab>(thisMc, generals_, user_, bag_,
                                    SkillsTab::Hooks{.selectRow = [this](const auto& row) { selectRow(row); },
                                                     .selected = [this] { return selected_; },
                                                     .redraw = [this] { drawList(); },
                                                     .onMask = [this] { onMask(); }});
    // Also sets currentTab_, which showList() and the listClip() call below depend on. The tab
    // kept from earlier decides the list, so a return from the equipment screen lands on the
    // equipment tab.
    selectTabButton("tab_" + tab);
    listClip("tab_wj");
    listClip("tab_zb");
    if (generals_) list_ = generals_->workingGenerals;
    last_ = lastPageOf(list_.size());
    // Opens on the page holding the general selected last: index 7 is on page 7 / 3 = 2. An index
    // beyond the list is caught by the page limits in drawList().
    page_ = generals_ ? generals_->curIndex / ROWS : 0;
    menuKind_ = MenuKind::All;
    showList(listClip(currentTab_));
    ready();
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingMediator::wireTabs() {
    for (const auto& t : TABS)
        onTap(t, [this, t] { press(t); });
    onTap("btn_fh", [this] { pressBack(); });
}

// Frame 2 is the chosen tab and frame 1 the others. Only the buttons and currentTab_ change here;
// the list is changed by showList().
void JiangLingMediator::selectTabButton(const std::string& tabName) {
    for (const auto& t : TABS) {
        auto control = thisMc->getChildByName(t);
        auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(control);
        auto btn = holder ? std::dynamic_pointer_cast<rt::MovieClip>(holder->getChildByName("btn")) : nullptr;
        if (btn) btn->gotoAndStop(t == tabName ? 2 : 1);
    }
    currentTab_ = tabName;
}

// --- tabs and lists ----------------------------------------------------------------

void JiangLingMediator::press(const std::string& tabName) {
    // The level limits are tested first, so a refused tab sends no order. saveOrder() stands
    // before the comparison with the current tab, which means that a press on the open tab also
    // saves a changed order. When it returns true the switch waits for onOrderSaved().
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName(tabName));
    uint32_t level = user_ ? user_->level : 0;
    if (tabName == "tab_zf" && level < 6)
        notice(Lang_::msg14);
    else if (tabName == "tab_cz" && level < 5)
        notice(Lang_::msg16);
    else if (!saveOrder(tabName) && tabName != currentTab_)
        switchTab(tabName);
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingMediator::pressBack() {
    auto self = keepAlive();
    sendNotification(GameFacade::ON_PRESS, thisMc->getChildByName("btn_fh"));
    back();
    sendNotification(GameFacade::RENDER_OK);
}

// True means that a request is out and the caller must stop, since the named press will be
// repeated after the reply. False means that nothing was waiting and the caller goes on at once.
bool JiangLingMediator::saveOrder(const std::string& press) {
    if (!team_ || !team_->pending || !generals_) return false;
    pendingPress_ = press;
    generals_->sendSetGeneralNumber({{"generalId", generals_->teamOrder()}});
    return true;
}

void JiangLingMediator::onOrderSaved() {
    // Cleared before the press is repeated; otherwise saveOrder() would find the order still
    // pending and send it again, without end.
    if (team_) team_->pending = false;
    // Taken out and emptied first, because the repeated press may run through saveOrder(), which
    // writes the same field. An empty name means that no press was waiting.
    std::string again = std::move(pendingPress_);
    pendingPress_.clear();
    if (again == "btn_fh")
        pressBack();
    else if (!again.empty())
        press(again);
}

void JiangLingMediator::switchTab(const std::string& tabName) {
    // The order matters: showList() reads currentTab_ for the heading and draws from list_ and
    // page_, so the tab, the menu kind, the list and the page are all set before it runs.
    selectTabButton(tabName);
    auto clip = listClip(tabName);
    if (tabName == "tab_cz") {
        // The team's list draws the team itself.
        menuKind_ = MenuKind::Team;
        showList(clip);
        if (auto guide = facade().retrieve<StatusProxy>()) {
            guide->setStatus(13, true);
            guide->setRemoteStatus({28});
        }
        return;
    }
    // The equipment tab shares the kind All with the main list; tapRow() tells the two apart by
    // the clip's name.
    menuKind_ = tabName == "tab_zf"   ? MenuKind::Garrison
                : tabName == "tab_jn" ? MenuKind::Skills
                                      : MenuKind::All;
    setList(generals_ ? (tabName == "tab_zf" ? generals_->getOccupyGenList() : generals_->workingGenerals)
                      : JiangLingProxy::Generals{});
    page_ = 0;
    showList(clip);
}

// Clips are made on first use and kept. The garrison tab maps to the main list's clip, so both
// tabs share one set of rows and handlers. A clip that could not be made is not stored, and the
// next call tries again.
std::shared_ptr<rt::MovieClip> JiangLingMediator::listClip(const std::string& tabName) {
    const std::string key = tabName == "tab_zf" ? "tab_wj" : tabName;
    auto it = lists_.find(key);
    if (it != lists_.end()) return it->second;
    std::shared_ptr<rt::MovieClip> clip;
    if (key == "tab_wj") clip = makeMainList();
    if (key == "tab_zb") clip = makeEquipmentList();
    if (key == "tab_cz" && team_) clip = team_->clip();
    if (key == "tab_jn" && skills_)
        clip =
            skills_->clip([this](const auto& row) { tapRow(row); }, [this](int32_t step) { pageBy(step); });
    if (!clip) return nullptr;
    lists_[key] = clip;
    return clip;
}

std::shared_ptr<rt::MovieClip> JiangLingMediator::makeMainList() {
    auto clip = createClip("MainListMc");
    if (!clip) return nullptr;
    clip->setName("mainListMc");
    for (int k = 0; k < ROWS; ++k)
        if (auto row = rt::need<rt::MovieClip>(*clip, "row_" + std::to_string(k)))
            onTap(row, [this, row] { tapRow(row); });
    onTap(rt::need(*clip, "btn_pageUp"), [this] { pageBy(-1); });
    onTap(rt::need(*clip, "btn_pageDown"), [this] { pageBy(1); });
    return clip;
}

std::shared_ptr<rt::MovieClip> JiangLingMediator::makeEquipmentList() {
    auto clip = createClip("ZBMC");
    if (!clip) return nullptr;
    clip->setName("zhuangbeiListMc");
    for (int k = 0; k < ROWS; ++k) {
        auto row = rt::need<rt::MovieClip>(*clip, "row_" + std::to_string(k));
        if (!row) continue;
        for (int n = 1; n <= 4; ++n) {
            auto slot = rt::need<BaseEquipItem>(*row, "mc_zb" + std::to_string(n));
            if (!slot) continue;
            slot->background("Zbbg" + std::to_string(n));
            slot->setButtonMode(true);
            // Listens directly instead of through onTap() because tapSlot() needs the event
            // itself, to decide whether the click may travel on to the row around the slot.
            listeners() += slot->listen(rt::ev::CLICK, [this, row, n](rt::Event& e) { tapSlot(row, n, e); });
        }
        onTap(row, [this, row] { tapRow(row); });
    }
    onTap(rt::need(*clip, "btn_pageUp"), [this] { pageBy(-1); });
    onTap(rt::need(*clip, "btn_pageDown"), [this] { pageBy(1); });
    return clip;
}

// Leaves page_ alone, so a list reloaded after a reply stays on its page where possible. If 7
// generals become 6 while page 2 is open, last_ falls to 1 and the next drawList() moves to page
// 1.
void JiangLingMediator::setList(JiangLingProxy::Generals list) {
    list_ = std::move(list);
    last_ = lastPageOf(list_.size());
}

void JiangLingMediator::showList(const std::shared_ptr<rt::MovieClip>& clip) {
    if (currentList_) currentList_->removeFromParent();
    currentList_ = clip;
    if (!clip) return;
    // The garrison tab uses this same clip, so the heading and the note are set at each showing
    // and not just when the clip is made.
    if (clip->name() == "mainListMc") {
        bool all = currentTab_ != "tab_zf";
        if (auto type = rt::need<rt::TextField>(*clip, "txt_type"))
            type->setText(all ? Lang_::msg13 : Lang_::msg15);
        if (auto note = rt::need(*clip, "txt_sjsm")) note->setVisible(all);
    }
    thisMc->addChild(clip);
    if (clip->name() == "chuZhenListMc" && team_)
        team_->show(user_ ? user_->level : 0);
    else
        drawList();
    // Cleared after the drawing, so a list just shown starts with no order waiting to be saved.
    if (team_) team_->pending = false;
    showHint();
}

void JiangLingMediator::drawList() {
    if (!currentList_) return;
    // The team's rows are not bound here and have no pages; that tab draws itself and finds its
    // own generals.
    if (currentList_->name() == "chuZhenListMc") {
        if (team_) team_->draw();
        return;
    }
    rt::MovieClip& clip = *currentList_;
    // Paging and reloading both leave the limits to these two lines. The lower one catches a step
    // back from page 0.
    if (page_ > last_) page_ = last_;
    if (page_ < 0) page_ = 0;
    if (auto up = rt::need(clip, "btn_pageUp")) up->setVisible(page_ != 0);
    if (auto down = rt::need(clip, "btn_pageDown")) down->setVisible(page_ != last_);
    if (auto info = rt::need<rt::TextField>(clip, "txt_pageInfo")) {
        if (list_.empty()) last_ = 0;
        info->setVisible(!list_.empty());
        info->setText(std::to_string(page_ + 1) + "/" + std::to_string(last_ + 1));
    }
    if (clip.name() == "mainListMc")
        if (auto count = rt::need<rt::TextField>(clip, "txt_sl"))
            count->setText(std::to_string(list_.size()));
    for (int k = 0; k < ROWS; ++k) {
        auto row = rt::need<rt::MovieClip>(clip, "row_" + std::to_string(k));
        if (!row) continue;
        // Position in the whole list: page 2, row 0 is 2 * 3 + 0 = 6. With 7 generals that row is
        // filled and the two below it are hidden.
        size_t at = static_cast<size_t>(page_) * ROWS + static_cast<size_t>(k);
        if (at >= list_.size()) {
            row->setVisible(false);
            // A hidden row must lose its binding, or selectRow() could still find the general it
            // showed on an earlier page.
            bindings_.erase(row.get());
            continue;
        }
        row->setVisible(true);
        // Each redraw takes the highlight off the row, while selected_ keeps its general; replies
        // that redraw the list can therefore still refer to it.
        rowBackground(row.get(), 1);
        Binding binding{list_[at], static_cast<int32_t>(at)};
        bindings_[row.get()] = binding;
        drawRow(*row, binding);
    }
}

// The clip's name picks the drawing. The last case covers the main list and with it the garrison,
// where the player's id is needed to work out a general's state.
void JiangLingMediator::drawRow(rt::MovieClip& row, const Binding& binding) {
    if (currentList_ && currentList_->name() == "zhuangbeiListMc")
        roster::drawEquipmentRow(row, *binding.general);
    else if (currentList_ && currentList_->name() == "jinengListMc" && skills_)
        skills_->drawRow(row, *binding.general);
    else
        roster::drawGeneralRow(row, *binding.general, user_ ? user_->playerId : 0);
}

// The hint goes by all working generals and not by the list on show, so an empty garrison alone
// does not bring it up. It is created once and added after the list, which puts it on top.
void JiangLingMediator::showHint() {
    if (generals_ && !generals_->workingGenerals.empty()) return;
    if (!hint_) {
        hint_ = createClip("WuJiangTiShi");
        if (!hint_) return;
        hint_->moveTo(24, 140);
    }
    thisMc->addChild(hint_);
}

void JiangLingMediator::pageBy(int32_t step) {
    sendNotification(GameFacade::ON_PRESS,
                     currentList_ ? currentList_->getChildByName(step < 0 ? "btn_pageUp" : "btn_pageDown")
                                  : nullptr);
    // May step outside the list for a moment; drawList() brings the page back into range before
    // using it.
    page_ += step;
    drawList();
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingMediator::back() {
    tab = "wj";
    needSyn = true;
    // With an order to save, leaving stops here and the whole method runs again from
    // onOrderSaved(). The index is reset only on the pass that really leaves, so the next visit
    // opens on the first page.
    if (saveOrder("btn_fh")) return;
    if (generals_) generals_->curIndex = 0;
    stage::switchTo("", stage::ShowLevel::Back);
}

// --- rows and menus ----------------------------------------------------------------

void JiangLingMediator::rowBackground(rt::MovieClip* row, int frame) {
    if (!row) return;
    if (auto bg = std::dynamic_pointer_cast<rt::MovieClip>(row->getChildByName("mc_bg")))
        bg->gotoAndStop(frame);
}

void JiangLingMediator::selectRow(const std::shared_ptr<rt::MovieClip>& row) {
    // The old row is dimmed before the new one is lit; the other way round, a second tap on the
    // same row would leave it dark.
    rowBackground(selectedRow_.get(), 1);
    rowBackground(row.get(), 2);
    selectedRow_ = row;
    auto it = bindings_.find(row.get());
    selected_ = it == bindings_.end() ? nullptr : it->second.general;
    // bindings_ holds only rows filled by drawList(), so for the team the tab itself is asked
    // which general the row shows.
    if (menuKind_ == MenuKind::Team && team_) selected_ = team_->generalOf(row.get());
    if (selected_ && generals_ && menuKind_ != MenuKind::Team && menuKind_ != MenuKind::Skills)
        generals_->curIndex = std::max(0, generals_->getGenIndexById(field(*selected_, "gid")));
}

void JiangLingMediator::tapRow(const std::shared_ptr<rt::MovieClip>& row) {
    sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(row));
    selectRow(row);
    // Skills rows are only selected, as are equipment rows below; neither opens a menu.
    if (!selected_ || menuKind_ == MenuKind::Skills) return;
    if (currentList_ && currentList_->name() == "zhuangbeiListMc") return;
    const Json& g = *selected_;
    if (menuKind_ == MenuKind::Garrison) {
        if (roster::stateFrame(g, user_ ? user_->playerId : 0) == 2) {
            notice(Lang_::msg21);
            return;
        }
        openMenu("menu3", *row);
    } else if (menuKind_ == MenuKind::Team) {
        // The team's menu does not depend on the general's state. For the main list czzt is tested
        // before czzt2: a general with czzt 4 gets menu0 even if czzt2 is 1.
        openMenu("menu4", *row);
    } else if (asNumber(g, "czzt") > 3) {
        openMenu("menu0", *row);
    } else if (asNumber(g, "czzt2") == 1) {
        openMenu("menu2", *row);
    } else {
        openMenu("menu1", *row);
    }
}

void JiangLingMediator::tapTeamRow(const std::shared_ptr<rt::MovieClip>& row) {
    selectRow(row);
    if (selected_) openMenu("menu4", *row);
}

void JiangLingMediator::tapSlot(const std::shared_ptr<rt::MovieClip>& row, int slot, rt::Event& e) {
    if (!user_ || user_->level < 4) {
        // The tap goes on to the row, which is selected as by a row tap.
        notice(Lang_::msg28);
        return;
    }
    // Stops the click here, or the row's own tap would run as well after the slot has been
    // handled.
    e.stopPropagation();
    selectRow(row);
    sendNotification(GameFacade::ON_PRESS, row->getChildByName("mc_zb" + std::to_string(slot)));
    // Both values are set before the switch: tab makes a later build() reopen the equipment list,
    // and needSelect hands the tapped slot, 1 to 4, to the equipment screen.
    tab = "zb";
    JiangLingZhuangBeiMediator::needSelect = slot;
    stage::switchTo(JiangLingZhuangBeiMediator::NAME, stage::ShowLevel::Push);
}

void JiangLingMediator::openMenu(const std::string& name, const rt::DisplayObject& at) {
    if (!menus_) return;
    // The clip's name is derived from the menu's: "menu3" loses its first four letters and becomes
    // "Menu3". A name passed in must therefore start with "menu".
    menus_->open(name, "Menu" + name.substr(4), at);
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingMediator::onMask() {
    sendNotification(GameFacade::ON_PRESS, std::static_pointer_cast<rt::DisplayObject>(thisMc));
    menus_->close();
    // Only the highlight goes; selected_ stays set, and an answer to a question still open can use
    // it.
    rowBackground(selectedRow_.get(), 1);
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingMediator::onMenuButton(const std::string& button,
                                     const std::shared_ptr<rt::DisplayObject>& control) {
    // Some of these buttons switch the screen, and the method still sends a notification after
    // that, so the object must outlive the switch.
    auto self = keepAlive();
    sendNotification(GameFacade::ON_PRESS, control);
    menus_->close();
    if (button == "btn_ck") {
        tab = "wj";
        stage::switchTo("JiangLingInfoMediator", stage::ShowLevel::Push);
    } else if (button == "btn_cz") {
        join();
    } else if (button == "btn_xx") {
        if (selected_ && generals_) generals_->cancelCZ(field(*selected_, "gid"));
    } else if (button == "btn_ls") {
        heal();
    } else if (button == "btn_qx") {
        rowBackground(selectedRow_.get(), 1);
        selectedRow_.reset();
    } else if (button == "btn_cf") {
        withdraw();
    }
    sendNotification(GameFacade::RENDER_OK);
}

void JiangLingMediator::join() {
    if (!selected_ || !generals_) return;
    // The team must have room for one more: with cap_ 3, two fighting generals let the request go
    // out, and three bring the notice naming the limit.
    if (static_cast<int32_t>(generals_->fightGenerals.size()) < cap_)
        generals_->setCZ(field(*selected_, "gid"));
    else
        notice(sprintf(Lang_::msg22, cap_));
}

void JiangLingMediator::heal() {
    if (!selected_ || !generals_) return;
    const Json& g = *selected_;
    // Full life is reported before lack of silver, so a healthy general never prompts a message
    // about money. Nothing is sent until onAlertOk() receives the tag "wjls".
    if (asNumber(g, "smz") >= asNumber(g, "smsx")) {
        notice(Lang_::msg23);
    } else if (!user_ || user_->tq == 0) {
        notice(Lang_::msg24);
    } else {
        stage::showAlert({.msg = sprintf(Lang_::msg25, healCost(g, generals_->lsdj)),
                          .kind = stage::AlertKind::Question,
                          .tag = "wjls"});
    }
}

void JiangLingMediator::withdraw() {
    if (!selected_) return;
    // The own city's garrison is changed in the city, as for a row in state 2.
    if (user_ && asNumber(*selected_, "tuid") == user_->playerId) {
        notice(Lang_::msg21);
        return;
    }
    stage::showAlert({.msg = Lang_::msg27, .kind = stage::AlertKind::Question, .tag = "che"});
}

void JiangLingMediator::onAlertOk(const Json& tag) {
    // An answer applies to the general selected when it arrives, not to one stored with the
    // question. Without a selection it is dropped.
    if (!selected_ || !generals_) return;
    // On the skills tab its own questions are offered first; a true result means that the tag was
    // handled there.
    if (menuKind_ == MenuKind::Skills && skills_ && skills_->onAlertOk(tag)) return;
    const Json& gid = field(*selected_, "gid");
    if (stage::tagIs(tag, "wjls"))
        generals_->sendQuickAddTroops({{"gid", gid}});
    else if (stage::tagIs(tag, "che"))
        generals_->cancelZhanling(gid, field(*selected_, "tuid"));
    else if (stage::tagIs(tag, "che1"))
        generals_->cancelZhanling(gid, field(*selected_, "tuid"), true);
}

// --- replies -----------------------------------------------------------------------

void JiangLingMediator::onJoined(const Json& reply) {
    // The list is taken anew whatever the status, so the rows match the model even after a
    // refusal; only the toast depends on success.
    if (generals_) setList(generals_->workingGenerals);
    drawList();
    if (replyfields::status(reply) == 0) stage::toast(Lang_::msg1);
}

void JiangLingMediator::onLeft() {
    stage::toast(Lang_::msg2);
    if (generals_) setList(generals_->workingGenerals);
    drawList();
}

// Healing moves no general in or out of the list, so it is redrawn without being fetched from the
// model again. Codes other than 0 and 1021 bring no message here.
void JiangLingMediator::onHealed(double code) {
    if (code == 0) stage::toast(Lang_::msg7);
    if (code == 1021) notice(Lang_::msg8);
    drawList();
}

void JiangLingMediator::onWithdrawn() {
    // The garrison list is read again before drawing, and page limits are applied if it became
    // shorter. The name in the toast comes from selected_, which the redraw leaves untouched; with
    // no selection it is empty.
    if (generals_) setList(generals_->getOccupyGenList());
    drawList();
    stage::toast(sprintf(Lang_::msg4, selected_ ? asText(*selected_, "xm") : std::string()));
}
