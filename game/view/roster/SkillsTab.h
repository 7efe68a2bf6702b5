#pragma once
// The roster's skills tab: every general with its two skill slots, three a page. A
// filled slot opens the skill menu (view, forget, upgrade); an empty one offers the
// bag's skill books in the item picker. The upgrade, new-skill and information
// windows show the server's answers.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "model/JiangLingProxy.h"
#include "rt/Display.h"
#include "rt/Event.h"
#include "view/roster/RowMenus.h"

class SkillIcon;
class UserInfoProxy;
class BackageProxy;

class SkillsTab {
  public:
    struct Hooks {
        // Highlights the icon's row and selects its general (no ON_PRESS for the row).
        std::function<void(const std::shared_ptr<rt::MovieClip>& row)> selectRow;
        // The general selected now, or null.
        std::function<JiangLingProxy::General()> selected;
        // Redraws the skills list.
        std::function<void()> redraw;
        // A tap on the menu's mask.
        std::function<void()> onMask;
        // The view button and the pay toggle send RENDER_OK after their action.
        bool renderAfterPress = false;
    };

    // The texts of the menu and the windows, from the text table of the screen that
    // shows them.
    struct Texts {
        std::string noBook, forgetAsk, topLevel, booksShort, copperShort, upgraded, notUpgraded, forgotten,
            topReached, roundBased, triggered;
        // Set: short ingots while paying raise this alert instead of the shortage
        // prompt.
        std::string ingotsShort;
    };
    static Texts rosterTexts();

    SkillsTab(std::shared_ptr<rt::DisplayObjectContainer> screen, std::shared_ptr<JiangLingProxy> generals,
              std::shared_ptr<UserInfoProxy> user, std::shared_ptr<BackageProxy> bag, Hooks hooks,
              Texts texts = rosterTexts());

    // A skill icon of slot 1 or 2 that no row holds (the detail screen's): its taps
    // open the menu, the picker or the no-book alert, as a row's icons do.
    void addIcon(const std::shared_ptr<SkillIcon>& icon, int32_t slot);
    // The icon shows the general's skill of its slot, or none.
    void drawIcon(SkillIcon& icon, const Json& general);

    // The list clip, made on first use with two skill icons a row.
    std::shared_ptr<rt::MovieClip>
    clip(const std::function<void(const std::shared_ptr<rt::MovieClip>&)>& onRowTap,
         const std::function<void(int32_t)>& onPage);
    void drawRow(rt::MovieClip& row, const Json& general);

    // Replies and answers the roster passes on.
    void onUpgradeInfo(const Json& reply);
    void onUpgraded(const Json& reply);
    void onForgotten(const Json& reply);
    void onSkillInfo(const Json& reply);
    // True when the tag was this tab's.
    bool onAlertOk(const Json& tag);

    // The skill menu and its mask, which another menu of the screen may share.
    RowMenus& menus() { return menu_; }

    // The success rate shown, in whole percent.
    int32_t shownRate() const { return rate_; }
    bool paying() const { return pay_; }

  private:
    struct Slot {
        std::shared_ptr<rt::MovieClip> row;
        int32_t index = 0;
        Json jnid;
        std::string jnmc;
    };
    struct Skill {
        Json id;
        int32_t level = -1;
        std::string icon;
        int32_t slot = 0;
        std::string name;
    };

    void tapIcon(SkillIcon& icon, rt::Event& e);
    void listenIcon(const std::shared_ptr<SkillIcon>& icon);
    void onMenuButton(const std::string& button, const std::shared_ptr<rt::DisplayObject>& control);
    std::shared_ptr<rt::MovieClip> window(std::shared_ptr<rt::MovieClip>& kept, const char* className,
                                          const char* instance, double iconX, double iconY);
    // Each press of the window's control: ON_PRESS with it, then the action.
    void wire(rt::MovieClip& win, const char* control, std::function<void()> action);
    void showOnTop(const std::shared_ptr<rt::MovieClip>& win);
    void close(const std::shared_ptr<rt::MovieClip>& win);
    void setRate(double percent);
    void togglePay();
    void upgrade();
    void closeUpgrade();
    bool roundBased() const;
    Json selectedGid() const;
    static void frameOf(rt::MovieClip& parent, const char* child, int frame);
    static void textOf(rt::MovieClip& parent, const char* child, const std::string& text);
    static std::shared_ptr<SkillIcon> iconIn(const std::shared_ptr<rt::MovieClip>& win);

    std::shared_ptr<rt::DisplayObjectContainer> screen_;
    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<BackageProxy> bag_;
    Hooks hooks_;
    Texts texts_;
    std::shared_ptr<rt::MovieClip> clip_;
    std::map<const rt::DisplayObject*, Slot> slots_;
    RowMenus menu_;
    rt::Listeners listeners_;

    Skill current_;
    Json noted_;
    Json upgradeInfo_;
    bool pay_ = false;
    bool booksShort_ = false;
    bool copperShort_ = false;
    std::optional<double> shortfall_;
    int32_t rate_ = 0;
    std::shared_ptr<rt::MovieClip> upWin_, okWin_, infoWin_;
};
