#pragma once
// The battle screen: every battle of the game is shown here. The server decides
// the battle; this screen asks for it by its fight mode, lays both sides out on
// the field, shows the VS splash, plays the record back action by action through
// the fighting units, lets the player skip, grades the outcome, keeps the
// campaign's bookkeeping and opens the result pop-up; then it answers what the
// player chooses there. Its parameters are set by the opener before the switch.
//
// Fight modes: 1 a campaign stage, 2 the same forced with silver notes, 3 a stored
// replay, 4 an attack on a city, 5 the counter-attack on the own city's occupier,
// 6 a rescue, 7 the scripted opening battle, 8 an arena challenge, 9 a seat-ladder
// challenge, 10 an arena replay.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/battle/BattleRecord.h"
#include "ui/FightUnit.h"
#include "view/FullScreenMediator.h"

class AttackMonsterProxy;
class ChuangGuanProxy;
class UserInfoProxy;

class ZhanDouMediator : public FullScreenMediator, public FightUnitController {
  public:
    static inline const std::string NAME = "ZhanDouMediator";
    static constexpr int32_t maxND = 6;

    // The kind of battle, 1 to 10; 0 none.
    static inline int32_t fightMode = 0;
    // The opener's argument for the mode; null: nothing.
    static inline Json attackTarget;
    // 1: a campaign quick fight.
    static inline int32_t fastMode = 0;
    // A campaign battle may be skipped.
    static inline bool skipcg = false;

    explicit ZhanDouMediator(View view = nullptr);
    ~ZhanDouMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // Plays the next action of the record, or ends the battle after the last.
    void nextRound() override;
    // Ends the playback at once with every unplayed hit point applied.
    void skip();

    std::shared_ptr<AttackMonsterProxy> amProxy;
    std::shared_ptr<UserInfoProxy> userProxy;

    // The campaign's state when the screen opened.
    int32_t nd = 0;
    int32_t dg = 0;
    uint32_t xgkjd = 0;
    uint32_t kqdgk = 0;
    uint32_t kqnd = 0;
    int64_t defenderMaxForce = 0;

    // Side totals of hit points: now, at the start, and the attackers' full.
    int64_t attackerTotalForce = 0;
    int64_t defenderTotalForce = 0;
    int64_t attackerInitTotalForce = 0;
    int64_t defenderInitTotalForce = 0;
    int64_t attackerFullHp = 0;
    std::vector<std::shared_ptr<FightUnit>> attackerArr;
    std::vector<std::shared_ptr<FightUnit>> defenderArr;

    // Playback: the action being played and the cursor on the next one.
    battle::ActionPtr fightObj;
    size_t mIndex = 0;
    size_t nIndex = 0;
    // 1 won without loss, 2 won with half or more left, 3 won with less, 4 lost,
    // 5 lost without harming the defenders.
    int resultType = 0;
    // Set by the result pop-up's continue button: the next "zdbx" fights again.
    bool Rebegin = false;

    // The VS splash and the frames it has shown.
    std::shared_ptr<rt::MovieClip> splash;
    int splashFrame = 0;
    // The quest-completion pop-up that hides while a battle stands.
    std::shared_ptr<mvc::Mediator> rwMediator;

    // Where a unit of a slot stands when the bigger side has that many units.
    static rt::Point placeOf(int32_t hid, size_t sideSize);
    // The strategy texts and the advantage the banner shows.
    static std::string attackStrategy(uint32_t gfcl);
    static std::string defenceStrategy(uint32_t sfcl);
    enum class Advantage { None, Attack, Defence };
    static Advantage advantage(uint32_t gfcl, uint32_t sfcl);
    // The skip button is shown, and whether a tap skips.
    struct SkipButton {
        bool shown = false;
        bool wired = false;
    };
    SkipButton skipButton() const;

  private:
    void onShow() override;
    void onHide() override;

    bool campaignFight() const { return fightMode == 1 || fightMode == 2; }
    bool quickFight() const { return campaignFight() && fastMode == 1; }
    void goBack();
    void sendRequest();
    void makeClip();

    // A record, or the request's failure.
    void onRecord();
    void prepareFight();
    void makeUnits();
    void layOut();
    void showHeader();
    void showCeLue();
    void showSplash();
    void onSplashFrame();
    void startFight();
    void clearField();

    void fightOver();
    void recount();
    void grade();
    void campaignBookkeeping();
    void openResult();

    // Answers.
    void onAlertOk(const Json& tag);
    void onAlertCancel(const Json& tag);
    void onErrorTip(const Json& body);
    void onQuickAddTroops(double status);
    void reFight();
    void openDeclaration();

    std::shared_ptr<ChuangGuanProxy> campaign() const;
    std::shared_ptr<rt::DisplayObject> skipBtn() const;

    bool over_ = false;
    int32_t actorId_ = 0; // the unit playing fightObj
    rt::Listener splashTicks_;
    rt::Listener skipTap_;
};
