#pragma once
// The pre-battle pop-up of a campaign stage: the opponent and the words before the
// battle, the opponent's level, the experience and the drop to win, the army food
// it costs, and the fight and fast-fight buttons that open the battle screen. It
// draws when the stage's opponents are known: at once from the campaign model's
// cache, else on the server's answer. When the answer is a failure it withdraws,
// so that no pop-up stays registered without a clip.
#include <memory>
#include <string>
#include <vector>

#include "rt/Loop.h"
#include "view/PopUpMediator.h"

class ChuangGuanProxy;
class UserInfoProxy;

class ReadyBattleMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "ReadyBattleMediator";

    ReadyBattleMediator(int difficulty, int chapter, int stage);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The fast-fight button is offered (decided when the pop-up draws).
    bool fastShown() const { return fast_; }
    bool drawn() const { return thisMc != nullptr; }

  private:
    void onShow() override;
    void onHide() override;
    void draw(const Json& reply);
    bool fastAllowed() const;
    void showTexts(const Json& reply);
    void showDrop(const Json& reply);
    void showWords(const std::shared_ptr<rt::MovieClip>& icon);
    void fight(int fastMode);
    void checkAnswered();

    int difficulty_, chapter_, stage_;
    bool fast_ = false;
    bool asking_ = false;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<ChuangGuanProxy> model_;
    rt::TaskHandle check_;
};
