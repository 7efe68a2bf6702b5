#pragma once
// The battle result: laid on the battle clip once a graded battle is over, it
// shows the grade, both sides' names and ratings and what the battle brought
// (experience and a drop after a stage; army food, an item and war merit after a
// city fight; points and the streak after the arena; the seat after a seat-ladder
// challenge) and the cost of healing. Its buttons close the battle, fight a lost
// stage again or open the rating breakdown.
#include <string>

#include "view/PopUpMediator.h"

class AttackMonsterProxy;

class ZhanDouResultMediator : public PopUpMediator {
  public:
    static inline const std::string NAME = "ZhanDouResultMediator";

    // The grade: 1 total, 2 great, 3 narrow victory, 4 defeat, 5 crushing defeat.
    ZhanDouResultMediator(View view, int resultType);

    // The result clip of a fight mode and grade, and the grade's title clip.
    static std::string clipClass(int fightMode, int resultType);
    static std::string titleClass(int resultType);
    // A share shown on a lost stage ("100%" reads "99%").
    static std::string shownShare(const std::string& dfsxbi);

    int resultType() const { return resultType_; }

  private:
    void onShow() override;
    void onHide() override;

    bool won() const { return resultType_ < 4; }
    void showSeat();
    void showSides();
    void showStage();
    void showCityRewards();
    void showCityLoss();
    void showArena();
    void showHealing();
    // The drop's icon centred on the target's `frame`, its name and count.
    void showDrop(rt::DisplayObjectContainer& target);
    void layRewardsOut(const std::vector<std::shared_ptr<rt::MovieClip>>& rewards);

    void onOk();
    void onContinue();
    void onDetail();

    int resultType_;
    std::shared_ptr<AttackMonsterProxy> model_;
    std::shared_ptr<rt::MovieClip> title_;
};
