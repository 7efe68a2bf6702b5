// The own tavern's refresh through its pop-up and the card picker, the toasts of a
// refresh, the two countdowns (frozen while a fetch is out, the wait after a
// server that keeps giving no time) and a fetch that fails.
#include "event/ReceiveServerEvent.h"
#include "game/tavern/TavernSteps.h"
#include "lang/view/JiangLingJiuGuanMediatorLang.h"
#include "view/RefreshWJMediator.h"
#include "view/instance/UseToolMediator.h"

using rt::Json;
using Names = std::vector<std::string>;
using L = JiangLingJiuGuanMediatorLang;

namespace {

// A tap or a direct call sends a request, refreshed() answers it and passSeconds runs the
// countdowns. An unanswered request freezes both countdowns, so it has to be answered before time
// is counted again.
class TavernRefresh : public TavernSteps {
  protected:
    // The card's wid (123 in the tests) and djid (70) differ, which shows what a refresh sends:
    // the request field called djid carries the wid.
    static Json card(int wid) {
        return {{"wid", wid}, {"djid", 70}, {"lx", 1},        {"st", 16},
                {"xyd", 3},   {"num", 1},   {"mc", "武将卡"}, {"iconid", "tb_wjk"}};
    }
    // A refresh answered: the list of three and the prosperity given.
    static Json refreshed(int type, const Json& frd) {
        return offer(three(), {{"type", type}, {"frd", frd}, {"nextUpdate", 3600}});
    }
};

TEST_F(TavernRefresh, ThePopUpsChoicesAreCheckedBeforeAnyRequest) {
    struct Case {
        const char* button;
        uint32_t yl, yb;
        bool withCard;
        std::string expect; // "YP_BZ 5", "YB_BZ 10", a request "type/djid", an alert, "picker"
    };
    // The paid refreshes cost 5 yl and 10 yb. Having exactly that is enough; one less gives a
    // prompt with the whole price, not the shortfall, so yl 4 gives "YP_BZ 5". A request reads
    // type/djid: the yl refresh leaves the djid part empty, the yb refresh sends -1.
    const Case cases[] = {
        {"yp_btn", 4, 260, false, "YP_BZ 5"},
        {"yp_btn", 5, 260, false, "0/"},
        {"yb_btn", 1380, 9, false, "YB_BZ 10"},
        {"yb_btn", 1380, 10, false, "1/-1"},
        {"wjk_btn", 1380, 260, false, L::mwjk},
        {"wjk_btn", 1380, 260, true, "picker"},
        // A tap on the price counts for its button.
        {"yp_btn.mc1", 1380, 260, false, "0/"},
    };
    openOwn();
    auto prompts = listen({GameFacade::YP_BZ, GameFacade::YB_BZ}, "PromptLog");
    auto bag = facade().retrieve<BackageProxy>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        user->yl = c.yl;
        user->yb = c.yb;
        bag->setList(c.withCard ? Json::array({card(123)}) : Json::array());
        prompts->log.clear();
        alerts->log.clear();
        const size_t sent = http().requests().size();
        tap(jg("btn_sx"));
        ASSERT_EQ(layer("p"), Names{"refreshJL"});
        const std::string control = std::string("p.refreshJL.") + c.button;
        // The price clip takes no mouse, as checked at the end of this test, so the tap goes to
        // the point at its centre and must land on the button.
        if (control.ends_with(".mc1"))
            tapAt(centreOf(control));
        else
            tap(control);
        // The pop-up closes on each of these choices, even one that ends in a prompt or a notice,
        // so each case opens it again.
        EXPECT_FALSE(facade().hasMediator(RefreshWJMediator::NAME));
        std::string got;
        if (!prompts->log.empty())
            got = prompts->log.back().name + " " + prompts->log.back().body.dump();
        else if (http().requests().size() > sent)
            got = param("type") + "/" + param("djid");
        else if (!alerts->log.empty())
            got = lastAlertMsg();
        else if (facade().hasMediator(UseToolMediator::NAME))
            got = "picker";
        EXPECT_EQ(got, c.expect);
        // The first character of the expected text is the type sent, so "1/-1" is answered as type
        // 1. Left unanswered, the request would still be out in the next case.
        if (http().requests().size() > sent) reply(refreshed(c.expect[0] - '0', 500));
        if (!alerts->log.empty()) closeAlert();
        if (facade().hasMediator(UseToolMediator::NAME)) tap("p.usetool.cancel_btn");
    }
    // Cancel only closes.
    const size_t sent = http().requests().size();
    tap(jg("btn_sx"));
    EXPECT_FALSE(need("p.refreshJL.yp_btn.mc1")->mouseEnabled());
    tap("p.refreshJL.cancel_btn");
    EXPECT_TRUE(layer("p").empty());
    EXPECT_EQ(http().requests().size(), sent);
}

// A picked card is sent as type 2, and its reply gives the plain L::sxcg even though the
// prosperity is only 600.
TEST_F(TavernRefresh, TheCardPickersAnswerSendsTheCardsId) {
    openOwn();
    facade().retrieve<BackageProxy>()->setList(Json::array({card(123)}));
    tap(jg("btn_sx"));
    tap("p.refreshJL.wjk_btn");
    tap("p.usetool.slot0");
    expectRequest(
        {.option = "city", .task = "quickUpdateHireGeneral", .fields = {{"type", "2"}, {"djid", "123"}}});
    reply(refreshed(2, 600));
    EXPECT_TRUE(heardToast(L::sxcg));

    // The answer alone, as the picker gives it.
    facade().sendNotification(GameFacade::ALERT_OK, Json("sywjk"), "123");
    // The same request must follow from an ALERT_OK whose body is "sywjk" and whose last argument
    // is the card's id as text.
    expectRequest(
        {.option = "city", .task = "quickUpdateHireGeneral", .fields = {{"type", "2"}, {"djid", "123"}}});
}

TEST_F(TavernRefresh, TheToastFollowsTheKindAndTheProsperityAndA1021ChangesNothing) {
    struct Case {
        int type;
        Json frd;
        const std::string* toast;
    };
    // Below 10000 prosperity type 0 gives L::fdjy and type 1 gives L::fdjw; from 10000 on both
    // give L::sxcg, which type 2 gives on either side. The text "9999" is read as a number, and
    // type 7 has no toast.
    const Case cases[] = {
        {0, 500, &L::fdjy}, {0, 10000, &L::sxcg}, {1, 600, &L::fdjw},    {1, 10001, &L::sxcg},
        {2, 700, &L::sxcg}, {2, 10000, &L::sxcg}, {0, "9999", &L::fdjy}, {7, 500, nullptr},
    };
    openOwn();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + c.frd.dump());
        pressed->log.clear();
        // For the row of type 7 a type 0 is requested and only the reply says 7: the toast follows
        // the reply, not the request.
        generals->sendQuickUpdateHireGeneral(c.type == 7 ? 0 : c.type, 9);
        reply(refreshed(c.type, c.frd));
        std::vector<std::string> toasts;
        for (const auto& h : pressed->log)
            if (h.name == GameFacade::CAOZUO_OK) toasts.push_back(h.body.get<std::string>());
        EXPECT_EQ(toasts, c.toast ? std::vector<std::string>{*c.toast} : std::vector<std::string>{});
        EXPECT_EQ(prosperityDigits().rfind(rt::toText(c.frd) + "/", 0), 0u) << prosperityDigits();
    }
    EXPECT_EQ(L::fdjy, "刷新成功\n繁荣度+1");

    // 1021: no toast, the list and the prosperity as they were.
    generals->sendQuickUpdateHireGeneral(0);
    pressed->log.clear();
    const std::string before = prosperityDigits();
    // An empty list and a frd of 3 come along with status 1021, and neither may be taken over.
    reply({{"status", 1021}, {"message", "刷新太频繁"}, {"hirableGeneral", Json::array()}, {"frd", 3}});
    EXPECT_FALSE(pressed->heard(GameFacade::CAOZUO_OK));
    EXPECT_FALSE(pressed->heard(GameFacade::RENDER_OK));
    EXPECT_EQ(rows(), "xxx");
    EXPECT_EQ(prosperityDigits(), before);
}

// Both times lose one each second: 3 and 2 become 2 and 1, then 1 and 0, then 0 and -1. The list's
// time fetches on reaching 0, while the protection still shows at 0 and goes at -1.
TEST_F(TavernRefresh, TheCountdownsStopWhileAFetchIsOutAndTheProtectionShowsOnlyWhileItRuns) {
    openOwn(offer(three(), {{"nextUpdate", 3}, {"tjbhsj", 2}}));
    EXPECT_FALSE(shown(jg("txt_time_bht")));
    passSeconds(1);
    EXPECT_EQ(textOf(jg("txt_time_sx")), "00:00:02");
    EXPECT_TRUE(shown(jg("txt_time_bht")));
    EXPECT_EQ(textOf(jg("txt_time_bh")), "00:00:01");
    passSeconds(1);
    EXPECT_EQ(textOf(jg("txt_time_bh")), "00:00:00") << "0 left still shows";
    EXPECT_TRUE(shown(jg("txt_time_bht")));
    passSeconds(1);
    EXPECT_FALSE(shown(jg("txt_time_bht")));
    EXPECT_EQ(textOf(jg("txt_time_bh")), "");
    ASSERT_EQ(task(), "getHireGeneralInfo") << "the list's time has run out";
    EXPECT_TRUE(tavern()->isRequesting());

    // Frozen while the fetch is out: no second fetch, nothing counted.
    const size_t sent = http().requests().size();
    passSeconds(5);
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_EQ(generals->nextUpdate, 0);
    EXPECT_EQ(generals->bhsj, -1);

    // Protection 0, or an empty list: the line never shows.
    reply(offer(three(), {{"nextUpdate", 100}, {"tjbhsj", 0}}));
    passSeconds(1);
    EXPECT_FALSE(shown(jg("txt_time_bht")));
    generals->sendGetHireGeneralInfo();
    reply(offer(Json::array(), {{"nextUpdate", 100}, {"tjbhsj", 500}}));
    passSeconds(1);
    EXPECT_FALSE(shown(jg("txt_time_bht")));
    // The refresh time runs for an empty list too: 100 - 1 = 99 seconds.
    EXPECT_EQ(textOf(jg("txt_time_sx")), "00:01:39");
}

TEST_F(TavernRefresh, NoTimeFetchesAtTheNextTickAndAgainNoTimeWaitsThirtySeconds) {
    struct Case {
        Json nextUpdate;
    };
    // A reply without the time reads as 0; range ends saturate.
    const Case cases[] = {{0}, {nullptr}, {-2147483648.0}, {"abc"}};
    openHome();
    stock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextUpdate.dump());
        Json first = offer(three(), {{"nextUpdate", c.nextUpdate}});
        if (c.nextUpdate.is_null()) first.erase("nextUpdate");
        push(0, 12, first);
        // Counted once the tavern is open, so opened + 1 is the first automatic fetch and opened +
        // 2 the one after the wait.
        const size_t opened = http().requests().size();
        passSeconds(1);
        ASSERT_EQ(http().requests().size(), opened + 1) << "the first automatic fetch at the next tick";
        EXPECT_EQ(task(), "getHireGeneralInfo");
        reply(first);
        // The second reply without a time starts the wait; without it the server would be asked at
        // every tick. Nothing goes out at 29 seconds, the fetch does at 30.
        passSeconds(29);
        EXPECT_EQ(http().requests().size(), opened + 1);
        EXPECT_EQ(textOf(jg("txt_time_sx")), "00:00:00");
        passSeconds(1);
        ASSERT_EQ(http().requests().size(), opened + 2);
        // A time at last: counted down as usual.
        reply(offer(three(), {{"nextUpdate", 61}}));
        passSeconds(1);
        EXPECT_EQ(textOf(jg("txt_time_sx")), "00:01:00");
        // Opening the tavern anew also starts without the wait: the next case expects its first
        // fetch after one second again.
        leave();
    }
}

// The refused reply carries three generals, yet no row is filled: with status 1001 its list is not
// shown. The tavern still opens, empty and with the alert.
TEST_F(TavernRefresh, AFailedFetchShowsTheEmptyTavernAndItsAlertLeads) {
    openHome();
    stock();
    tap(at("btnZM"));
    tap(at("btnZMm.btnZM"));
    reply({{"status", 1001}, {"message", "酒馆正在修缮"}, {"hirableGeneral", three()}});
    EXPECT_EQ(layer("r"), Names{"jiuGuanMc"});
    EXPECT_EQ(rows(), "...");
    EXPECT_TRUE(shown(jg("mc_noGen")));
    EXPECT_EQ(lastAlertMsg(), "酒馆正在修缮");
    EXPECT_EQ(lastTag(), "tcjg");
    // The fetch counts as still out while the alert stands, which keeps the countdown frozen
    // through the 5000 seconds below.
    EXPECT_TRUE(tavern()->isRequesting());
    const size_t sent = http().requests().size();
    passSeconds(5000);
    EXPECT_EQ(http().requests().size(), sent) << "frozen meanwhile";

    closeAlert();
    // Closing the alert leads to a reload; once that is answered the home screen is on top and the
    // tavern is gone.
    answerReload();
    EXPECT_EQ(stack().back(), "UserMapMediator");
    EXPECT_FALSE(tavern());
}

} // namespace
