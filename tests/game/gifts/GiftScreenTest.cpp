// The gift screen: which tab opens and which may be chosen, the material slots,
// sending and asking with what the server answers, and what its removal leaves.
#include <algorithm>

#include "game/gifts/GiftSteps.h"
#include "ui/wujiang/IconContainer.h"

using rt::Json;

namespace {

// The tests choose the friend's permission flags through openGift, which visits his city and taps
// its gift button. A send or ask then waits for reply: a refusal keeps the screen and its role,
// while success or closing goes back to the city. That city asks for its record again, so
// cityRedraws must answer before the gift screen can be expected gone.
class GiftScreen : public GiftSteps {};

// The strings are in the form tabs() builds. "21/1" means send tab on frame 2 (chosen), ask tab on
// frame 1 (free) and title on frame 1; frame 4 is a tab the flags refuse.
struct OpeningCase {
    int isSl, isSy;
    std::string opened;    // the tab frames and the title's frame
    std::string afterTaps; // after a tap on each tab, the send tab first
};

// GoogleTest finds this by the argument's type and prints the flags in a failure message instead
// of raw bytes.
void PrintTo(const OpeningCase& c, std::ostream* os) {
    *os << "is_sl " << c.isSl << ", is_sy " << c.isSy;
}

class GiftOpening : public GiftSteps, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(GiftOpening, OpensOnTheTabItsFlagsAllowAndRefusedTabsCannotBeChosen) {
    const auto& c = GetParam();
    openGift(c.isSl, c.isSy);
    EXPECT_EQ(tabs(), c.opened);
    // Tab 0 sends and tab 1 asks; when both are allowed the send tab opens.
    EXPECT_EQ(giftScreen()->nowTab(), c.isSl != 0 ? 0 : 1);
    EXPECT_EQ(marks(), "x....");
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(gift("topBtn0"));
    tap(gift("topBtn1"));
    // With both allowed, the second tap moves "21/1" to "12/2". With one refused, the text stays
    // as it opened.
    EXPECT_EQ(tabs(), c.afterTaps);
    // Holds for a refused ask tab too: its press is reported although the tab does not change.
    EXPECT_EQ(presses.back(), "topBtn1");
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders) << "a tab tap sends nothing after its press";
}
INSTANTIATE_TEST_SUITE_P(Flags, GiftOpening,
                         ::testing::Values(OpeningCase{1, 1, "21/1", "12/2"}, OpeningCase{1, 0, "24/1", "24/1"},
                                           OpeningCase{0, 1, "42/2", "42/2"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so this
                             // gives "sl1sy0" rather than the spaced text of PrintTo.
                             return "sl" + std::to_string(info.param.isSl) + "sy" + std::to_string(info.param.isSy);
                         });

TEST_F(GiftScreen, TheSlotsShowTheMaterialsCentredAndTheTitleTakesNoTaps) {
    openGift(1, 1);
    // In slot order, which is not the order of the icon numbers.
    const std::vector<std::string> icons{"Ico013", "Ico009", "Ico012", "Ico011", "Ico010"};
    for (int k = 0; k < GiftOperationMediator::SLOTS; ++k) {
        SCOPED_TRACE(k);
        auto* holder = dynamic_cast<IconContainer*>(need(gift("iconMc" + std::to_string(k))));
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->icon(), icons[k]);
        EXPECT_EQ(holder->align(), 4);
        ASSERT_TRUE(holder->content());
        const double w = holder->content()->width(), h = holder->content()->height();
        EXPECT_DOUBLE_EQ(holder->content()->x(), (IconContainer::SIZE - w) / 2);
        EXPECT_DOUBLE_EQ(holder->content()->y(), (IconContainer::SIZE - h) / 2);
        EXPECT_TRUE(tappable(gift("btn" + std::to_string(k)))) << "the icon and the mark leave the tap to the slot";
    }
    EXPECT_FALSE(tappable(gift("songli")));
    // Tapping by position lets hit testing pick the target, so the press must come from the slot
    // button beneath the icon.
    tapAt(centreOf(gift("iconMc2")));
    EXPECT_EQ(marks(), "..x..");
    EXPECT_EQ(giftScreen()->nowChoosed(), 2);
    EXPECT_EQ(presses.back(), "btn2");
}

TEST_F(GiftScreen, AGiftNamesTheChosenMaterialAndLeavesOnlyOnceTaken) {
    openGift(1, 1);
    tap(gift("btn3"));
    tap(gift("funBtn"));
    EXPECT_EQ(presses.back(), "funBtn");
    expectRequest({.option = "social", .task = "setGift"});
    // fieldOrder returns the fields as they were sent, whatever the order of the keys given here.
    // The clid is the slot plus one, so btn3 sends 4, and the friend's id comes from role.
    EXPECT_EQ(fieldOrder({"clid", "sltype", "toplayersid", "tradeid", "xxid", "xxlx", "page"}),
              (std::vector<std::string>{"clid=4", "sltype=1", "toplayersid=600123", "tradeid=0", "xxid=0", "xxlx=0",
                                        "page=0"}));
    // The loading overlay keeps the button from a second tap until the reply.
    EXPECT_FALSE(tappable(gift("funBtn")));
    const size_t sent = http().requests().size();
    // A tap by position lands on whatever covers the button, here the overlay, so no second gift
    // may go out.
    tapAt(centreOf(gift("funBtn")));
    EXPECT_EQ(http().requests().size(), sent);

    reply({{"status", 1005}, {"message", "对方今日收礼已满"}});
    EXPECT_EQ(lastAlertMsg(), "对方今日收礼已满");
    EXPECT_EQ(stack().back(), GiftOperationMediator::NAME);
    // The friend must survive a refusal, since the retry below still needs his id.
    EXPECT_EQ(GiftOperationMediator::role, (Json{{"tuid", 600123}, {"is_sl", 1}, {"is_sy", 1}}));
    EXPECT_EQ(tabs(), "21/1");
    EXPECT_NE(lastBody(GameFacade::CAOZUO_OK), Json("已向对方赠送礼物"));

    closeAlert();
    EXPECT_TRUE(tappable(gift("funBtn")));
    // No slot is tapped again: the same clid of 4 shows that the choice outlived the refusal.
    tap(gift("funBtn"));
    ASSERT_EQ(task(), "setGift");
    EXPECT_EQ(param("clid"), "4");
    reply({{"status", 0}});
    EXPECT_EQ(lastBody(GameFacade::CAOZUO_OK), Json("已向对方赠送礼物"));
    cityRedraws();
    EXPECT_FALSE(giftScreen());
    EXPECT_TRUE(GiftOperationMediator::role.is_null());
}

TEST_F(GiftScreen, AnAskLeavesWithTheModelsToastOnlyWhenTaken) {
    // With sending refused the screen opens on the ask tab, so the button asks without a tab tap
    // first.
    openGift(0, 1);
    tap(gift("btn2"));
    tap(gift("funBtn"));
    expectRequest({.option = "social", .task = "sylw", .fields = {{"clid", "3"}, {"tuid", "600123"}}});
    EXPECT_FALSE(tappable(gift("funBtn")));
    reply({{"status", 1003}, {"message", "今日已索要过"}});
    EXPECT_EQ(lastAlertMsg(), "今日已索要过");
    EXPECT_EQ(stack().back(), GiftOperationMediator::NAME);
    EXPECT_EQ(tabs(), "42/2");
    EXPECT_EQ(GiftOperationMediator::role, (Json{{"tuid", 600123}, {"is_sl", 0}, {"is_sy", 1}}));

    closeAlert();
    tap(gift("funBtn"));
    ASSERT_EQ(task(), "sylw");
    // Taken just before the reply, so the two toasts counted below both come from it.
    const size_t toasts = heardCount(GameFacade::CAOZUO_OK);
    reply({{"status", 0}});
    ASSERT_EQ(heardCount(GameFacade::CAOZUO_OK), toasts + 2);
    // The log keeps every toast in order; the last two show the screen's coming before the
    // model's.
    std::vector<Json> shownToasts;
    for (const auto& h : pressed->log)
        if (h.name == GameFacade::CAOZUO_OK) shownToasts.push_back(h.body);
    EXPECT_EQ(shownToasts[shownToasts.size() - 2], Json("已向对方索要礼物"));
    EXPECT_EQ(shownToasts.back(), Json("已发送索要邀请")) << "the model's toast replaces the screen's";
    cityRedraws();
    EXPECT_FALSE(giftScreen());
}

TEST_F(GiftScreen, LeavingClearsTheFriendAndResetsTheSocialModel) {
    openGift(1, 0);
    // All three values are moved off 1 so that their reset can be seen.
    social->setYIndex(4);
    social->setNowPage(2);
    social->xIndex = 3;
    tap(gift("closeBtn"));
    EXPECT_EQ(presses.back(), "closeBtn");
    cityRedraws();
    EXPECT_FALSE(giftScreen());
    EXPECT_TRUE(GiftOperationMediator::role.is_null());
    EXPECT_EQ(social->xIndex, 1);
    EXPECT_EQ(social->yIndex(), 1);
    EXPECT_EQ(social->nowPage(), 1);
    // Closing must not send the gift of the slot marked on opening.
    EXPECT_EQ(requestsOf("setGift"), 0u);
}

} // namespace
