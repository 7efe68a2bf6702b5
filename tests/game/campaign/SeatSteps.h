#pragma once
// The seat ladder's screens for screen tests: the campaign's ladder tab of a
// level-30 player, the seat detail opened from it with the real detail, boards and
// rules, and readers of what the seat detail shows.
#include <string>

#include "CampaignSteps.h"
#include "view/ZuoCiGuiZeMediator.h"
#include "view/ZuoCiHeroListMediator.h"
#include "view/ZuoCiInfoMediator.h"

class SeatSteps : public CampaignSteps {
  protected:
    static constexpr const char* DETAIL = "r.zuociDetail.";
    static constexpr const char* BOARDS = "r.ZuoCiHeroListMediator.";

    void SetUp() override {
        CampaignSteps::SetUp();
        real<ZuoCiInfoMediator>();
        real<ZuoCiHeroListMediator>();
        ScreenRegistry::addPopUp(ZuoCiGuiZeMediator::Name, [](const ScreenRegistry::PopUpArgs&) {
            return std::make_shared<ZuoCiGuiZeMediator>();
        });
        ZuoCiHeroListMediator::heroListArr = Json::array();
        ZuoCiHeroListMediator::zuociType = 0;
        user->level = 30;
        toasts = listen({GameFacade::CAOZUO_OK, GameFacade::YP_BZ}, "SeatToasts");
    }
    // The real screen of the class in place of the campaign's stand-in.
    template <class T> static void real() {
        ScreenRegistry::addScreen(T::NAME, [](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
            return std::make_shared<T>(view);
        });
    }

    // The ladder tab, as the campaign screen shows it.
    void openLadder() {
        openWith();
        tap("r.SmallLevelUI.zcBtn");
        ASSERT_TRUE(find("r.zuociMain"));
    }
    // Seat s through the tab's button for the seat above the player's (who sits one
    // lower), asked for and not answered yet.
    void openSeat(int32_t s) {
        user->zc = s + 1;
        openLadder();
        tap("r.zuociMain.curBtn");
        ASSERT_EQ(stack().back(), ZuoCiInfoMediator::NAME);
        expectRequest({.option = "rank", .task = "qqzcxq", .fields = {{"zc", std::to_string(s)}}});
    }
    // Seat s with the verdict of that reply drawn.
    void showSeat(int32_t s, const Json& verdict = Json{{"status", 0}}) {
        openSeat(s);
        reply(verdict);
        ASSERT_TRUE(find("r.zuociDetail"));
    }
    static std::shared_ptr<ZuoCiInfoMediator> detail() {
        return facade().retrieveMediatorAs<ZuoCiInfoMediator>(ZuoCiInfoMediator::NAME);
    }
    std::string at(const std::string& child) const { return textOf(DETAIL + child); }
    bool showing(const std::string& child) const { return visible(DETAIL + child); }
    // The tip and which challenge buttons show: "tz", "ljtz", both or none.
    std::string buttons() const {
        return std::string(showing("tzBtn") ? "tz" : "") + (showing("ljtzBtn") ? "ljtz" : "");
    }
    void tick(double seconds) {
        facade().sendNotification(GameFacade::SECOND_TIMER, Json(seconds));
        settle();
    }

    std::shared_ptr<NotificationLog> toasts;
};
