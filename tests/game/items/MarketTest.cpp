// The market: one row per offer of the login's list with its button's frame by the
// number of digits, the exchange asked for the offer's notes, and the balances drawn
// again whatever the answer.
#include "GameFacade.h"
#include "event/ReceiveServerEvent.h"
#include "model/GameProxy.h"
#include "support/LoginSteps.h"
#include "view/StageBodies.h"
#include "view/instance/MarketMediator.h"

using rt::Json;

// Sets three offers and known balances on the logged-in player, then opens the market as a pop-up
// and reads its rows and texts. The offers and balances have to be set before open, since the
// screen draws them as it appears. An exchange runs from a row's button through one request to a
// reply, which ends in fresh balances and a toast or in an alert with the server's message. The
// last test enters by the shortage prompt instead of open.
class MarketTest : public LoginSteps {
  protected:
    void SetUp() override {
        LoginSteps::SetUp();
        bootToLogin();
        toasts = listen({GameFacade::CAOZUO_OK}, "ToastLog");
        // The silver amounts 5, 20 and 100 have one, two and three digits, so the three rows need
        // button frames 1, 2 and 3.
        facade().retrieve<GameProxy>()->jltqhyp = Json::parse(R"([
            {"yp": 5, "tq": 2000, "jl": 5}, {"yp": 20, "tq": 7000, "jl": 15}, {"yp": 100, "tq": 30000, "jl": 60}])");
        userInfo()->tq = 45000;
        userInfo()->yl = 10;
        userInfo()->setJunliang(48);
        userInfo()->jlsx = 120;
    }
    void open() {
        auto market = ScreenRegistry::makePopUp(MarketMediator::NAME, {});
        // A failed ASSERT leaves only this helper, not the test that called it; here it prevents a
        // null mediator from being registered.
        ASSERT_TRUE(market);
        facade().registerMediator(market);
    }
    std::shared_ptr<NotificationLog> toasts;
};

TEST_F(MarketTest, OffersAndBalances) {
    open();
    EXPECT_EQ(layer("p"), std::vector<std::string>{"MarketUI"});
    for (auto [row, frame] : std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}})
        EXPECT_EQ(frameOf("p.MarketUI.dh" + std::to_string(row) + ".ypBtn.bg"), frame) << row;
    EXPECT_TRUE(find("p.MarketUI.dh1.ypBtn.ypNum"));
    EXPECT_TRUE(find("p.MarketUI.dh1.tqNum"));
    EXPECT_TRUE(find("p.MarketUI.dh1.jlNum"));
    EXPECT_EQ(textOf("p.MarketUI.tqTxt"), "45000");
    EXPECT_EQ(textOf("p.MarketUI.ypTxt"), "10");
    EXPECT_EQ(textOf("p.MarketUI.jlTxt"), "48/120");
    EXPECT_EQ(MarketMediator::digitFrame(7), 1);
    EXPECT_EQ(MarketMediator::digitFrame(1000), 4);
}

TEST_F(MarketTest, AnExchangeRedrawsTheBalancesWhateverItsAnswer) {
    open();
    tap("p.MarketUI.dh1.ypBtn");
    // Rows count from 0 but tId counts from 1: row dh1 is the second offer, so it sends 2 with
    // that offer's 20 silver. The values go out as text.
    expectRequest({"city", "exchange", {{"rId", "3"}, {"tId", "2"}, {"tAm", "20"}}});
    reply({{"status", 0}, {"yp", 30}, {"tq", 38000}, {"jl", 33}});
    EXPECT_EQ(textOf("p.MarketUI.ypTxt"), "30");
    EXPECT_EQ(textOf("p.MarketUI.tqTxt"), "38000");
    // The reply brings only the new amount, 33; the limit of 120 is still the one from SetUp.
    EXPECT_EQ(textOf("p.MarketUI.jlTxt"), "33/120");
    EXPECT_EQ(toasts->log.back().body, "兑换成功");

    // Without this the success of the first exchange would still be in the log and hide whether
    // the refusal added one.
    toasts->log.clear();
    tap("p.MarketUI.dh2.ypBtn");
    reply({{"status", 1045}, {"message", "今日兑换次数已用完"}});
    EXPECT_EQ(lastAlertMsg(), "今日兑换次数已用完");
    EXPECT_TRUE(toasts->log.empty()) << "a refused exchange shows no success";
    EXPECT_TRUE(find("p.MarketUI"));
    closeAlert();

    tap("p.MarketUI.backBtn");
    EXPECT_TRUE(layer("p").empty());
    EXPECT_FALSE(facade().hasMediator(MarketMediator::NAME));
}

TEST_F(MarketTest, TheSilverShortagePromptOpensTheMarket) {
    facade().sendNotification(GameFacade::YP_BZ, Json(30));
    ASSERT_EQ(lastAlert().value("tag", ""), "duihuan");
    tap("a.alert.duihuan");
    EXPECT_TRUE(find("p.MarketUI"));
}
