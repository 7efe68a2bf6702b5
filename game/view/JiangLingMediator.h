#pragma once
// The generals roster: the player's generals in five tabs (all, garrisoned, the
// campaign team, equipment, skills), three rows a page, with a small menu per row
// to view a general, move it in or out of the campaign team, heal it or withdraw
// it from a city; the equipment tab opens a general's equipment at one slot.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/JiangLingProxy.h"
#include "view/FullScreenMediator.h"
#include "view/roster/CampaignTeamTab.h"
#include "view/roster/RowMenus.h"
#include "view/roster/SkillsTab.h"

class UserInfoProxy;
class BackageProxy;

class JiangLingMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingMediator";
    // The tab the next build opens on: "wj" all generals or "zb" equipment.
    static inline std::string tab = "wj";
    // The next build first asks the server for every general's state.
    static inline bool needSyn = true;

    explicit JiangLingMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The campaign-team cap by player level.
    static int32_t teamCap(uint32_t level);
    // The copper a heal costs: the missing life times the price, rounded up.
    static double healCost(const Json& general, double lsdj);

    int32_t page() const { return page_; }
    int32_t lastPage() const { return last_; }
    const std::string& currentTab() const { return currentTab_; }

  private:
    enum class MenuKind { All, Garrison, Team, Skills };
    struct Binding {
        JiangLingProxy::General general;
        int32_t position = 0;
    };

    void onShow() override;
    void build();
    void wireTabs();

    // Tabs and lists.
    void press(const std::string& tabName);
    void switchTab(const std::string& tabName);
    void selectTabButton(const std::string& tabName);
    std::shared_ptr<rt::MovieClip> listClip(const std::string& tabName);
    std::shared_ptr<rt::MovieClip> makeMainList();
    std::shared_ptr<rt::MovieClip> makeEquipmentList();
    void setList(JiangLingProxy::Generals list);
    void showList(const std::shared_ptr<rt::MovieClip>& clip);
    void drawList();
    void drawRow(rt::MovieClip& row, const Binding& binding);
    void showHint();
    void pageBy(int32_t step);
    void pressBack();
    void back();
    // With a swap waiting, saves the team's order instead of the press, which is
    // made again once the order is saved. False when nothing waits.
    bool saveOrder(const std::string& press);
    void onOrderSaved();

    // Rows and menus.
    void tapRow(const std::shared_ptr<rt::MovieClip>& row);
    void selectRow(const std::shared_ptr<rt::MovieClip>& row);
    void tapTeamRow(const std::shared_ptr<rt::MovieClip>& row);
    void tapSlot(const std::shared_ptr<rt::MovieClip>& row, int slot, rt::Event& e);
    void openMenu(const std::string& name, const rt::DisplayObject& at);
    void onMenuButton(const std::string& button, const std::shared_ptr<rt::DisplayObject>& control);
    void onMask();
    void heal();
    void join();
    void withdraw();
    void onAlertOk(const Json& tag);

    // Replies.
    void onJoined(const Json& reply);
    void onLeft();
    void onHealed(double status);
    void onWithdrawn();

    static void rowBackground(rt::MovieClip* row, int frame);

    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<BackageProxy> bag_;

    bool built_ = false;
    JiangLingProxy::Generals list_;
    int32_t page_ = 0;
    int32_t last_ = 0;
    std::string currentTab_;
    std::shared_ptr<rt::MovieClip> currentList_;
    std::map<std::string, std::shared_ptr<rt::MovieClip>> lists_;
    std::map<const rt::DisplayObject*, Binding> bindings_;
    MenuKind menuKind_ = MenuKind::All;
    std::shared_ptr<rt::MovieClip> selectedRow_;
    JiangLingProxy::General selected_;
    int32_t cap_ = 1;
    std::unique_ptr<RowMenus> menus_;
    std::unique_ptr<CampaignTeamTab> team_;
    std::unique_ptr<SkillsTab> skills_;
    std::string pendingPress_;
    std::shared_ptr<rt::MovieClip> hint_;
};
