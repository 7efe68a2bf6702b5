#pragma once
// The general picker: the screen in which the player chooses one of his generals
// for another screen, six to a page. A plain choice (`type` 1 to 4) acts on the tap;
// a march or a garrison (`type` 0, by `target`) opens a small menu over the general
// whose act button sends the command or starts the battle, and whose info button
// shows the general. The openers set the statics before they switch to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "model/JiangLingProxy.h"
#include "rt/Loop.h"
#include "view/FullScreenMediator.h"

class ResProxy;
class BackageProxy;

class Occupy_ChooseWuJiangMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "Occupy_ChooseWuJiangMediator";
    static constexpr int32_t CELLS = 6;

    // 0: a march or a garrison by `target`; 1 wear the item chosen in the bag (`cid`
    // of the bag model), 2 cultivate, 3 the source of an inheritance, 4 its heir.
    // Back to 0 on the close button and whenever the screen is removed.
    static inline int32_t type = 0;
    // {mode, tuid, zydid, cr}. Modes: 1 attack another player's city (cr 1), 2 free
    // the own city, 3 relieve another player's city, 4 garrison the own city, 6
    // occupy a resource point, 7 plunder it, 8 send an army to a contested site, 9
    // and 10 force-plunder a point paying tokens or gold ingots. Never cleared.
    static inline rt::Json target;
    // The draw in [0, 1) behind the attack strategy.
    static inline std::function<double()> draw = [] { return rt::Loop::instance().random(); };

    explicit Occupy_ChooseWuJiangMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

  protected:
    void onShow() override;
    void onHide() override;

  private:
    using General = JiangLingProxy::General;

    int32_t mode() const;
    void build();
    void show(JiangLingProxy::Generals list);
    void onStates(const rt::Json& reply);
    int32_t pages() const;
    void drawPage();
    void drawCell(int32_t cell, const General& general);
    void turn(int32_t by);
    void close();
    // The general of that cell on the page shown, or null.
    General generalAt(int32_t cell) const;
    void onCell(int32_t cell);
    void openMenu(int32_t cell);
    void closeMenu();
    void act();
    void info();
    // The plain choices.
    void choose(const General& general);
    void equip(const General& general);
    void wear(const General& general, const rt::Json& item, int32_t slot);
    void back();
    // The answers to a march.
    void onStrategy(const mvc::Notification& n);
    void onMarched(const std::string& name, const rt::Json& reply);

    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<ResProxy> res_;
    std::shared_ptr<BackageProxy> bag_;
    JiangLingProxy::Generals list_;
    int32_t nowPage_ = 0;
    int32_t choosed_ = -1;
    std::shared_ptr<rt::MovieClip> menuMc_;
    std::shared_ptr<rt::MovieClip> btnMenuContainer_;
    bool waitingStates_ = false;
    // The general the act button sent, until its answer comes.
    General marching_;
};
