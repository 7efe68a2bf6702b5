#pragma once
// The cultivation tab: one general's cultivated parts of attack, defence, stamina
// and agility against the cap, rerolled with a soul item of the chosen kind (or
// gold ingots when the bag holds none) and kept or let go. The general comes from
// the general picker; the state and the soul kind outlive the screen in its
// statics, the general and the roll in the generals model, so a trip to the picker
// or to the inheritance tab comes back to the same state. Nothing is fetched: all
// it shows is held by the client.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/JiangLingProxy.h"
#include "view/FullScreenMediator.h"

class BackageProxy;
class GameProxy;
class UserInfoProxy;

class JiangLingPeiYangMediator : public FullScreenMediator {
  public:
    static inline const std::string NAME = "JiangLingPeiYangMediator";
    // 1 no general chosen, 2 a general chosen with no roll pending, 3 a roll pending.
    static inline int32_t st = 1;
    // The chosen soul kind, 1 green, 2 blue, 3 purple, 4 orange.
    static inline int32_t type = 1;
    static constexpr int32_t KINDS = 4;
    // Souls are items of this type; kind K has the subtype FIRST_SOUL + K - 1.
    static constexpr int32_t SOUL_ITEM = 2;
    static constexpr int32_t FIRST_SOUL = 103;
    // Kind K rolls as type K with a soul and as K + PAY_OFFSET paying gold ingots.
    static constexpr int32_t PAY_OFFSET = 4;

    // Leaving both tabs: no general, no roll, the first kind, no inheritance choices.
    static void leaveTabs(JiangLingProxy* generals);
    // A part's bar: part / cap, held between empty and full; empty without a cap.
    static double barScale(double part, double cap);

    explicit JiangLingPeiYangMediator(View view = nullptr);

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const mvc::Notification& n) override;

    // The shortage panel while it is shown, else null.
    const std::shared_ptr<rt::MovieClip>& shortage() const { return panel_; }

  private:
    void onShow() override;
    void redraw();
    void drawMarks();
    void drawCounts();
    void drawEmpty();
    void drawGeneral(const Json& general);
    void drawParts(const Json& general);
    void drawDifferences(const Json& general);
    void clearDifferences();
    int32_t souls(int32_t kind) const;
    int32_t state() const;

    void openPicker();
    void chooseKind(int32_t kind);
    void roll();
    void keep();
    void back();
    void toInheritance();

    void showShortage();
    void closeShortage();
    void payRoll();
    void leaveFor(const std::string& screen);

    void onRolled();
    void onKept();

    std::shared_ptr<JiangLingProxy> generals_;
    std::shared_ptr<BackageProxy> bag_;
    std::shared_ptr<UserInfoProxy> user_;
    std::shared_ptr<GameProxy> game_;
    std::shared_ptr<rt::MovieClip> panel_;
};
