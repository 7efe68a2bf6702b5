// The letters screen: the opening from the home city with the server's tab and
// the badges, the tabs and the pager over the page cache, the rows of a page, the
// row events turned into commands, the replies' messages and redraws, the battle
// replay and the lottery with the way back to the same tab and page, a failed
// first load, and the city and general buttons.
#include "game/letters/LettersSteps.h"
#include "model/FriendAndEnemyListProxy.h"
#include "view/RollMediator.h"
#include "view/UserMapOtherMediator.h"
#include "view/ZhanDouMediator.h"

using rt::Json;
using Names = std::vector<std::string>;
using Ids = std::vector<int>;

namespace {

// Fixture shared by the tests below. They drive the screen in two ways: a tap leaves a request
// pending that reply() then answers, while notify() hands the screen a server event with no
// request behind it. Tests numbering tabs through openTab() count from 1, but the zt field and
// initType count from 0, so openTab(4) goes with zt 3.
class LettersScreen : public LettersSteps {
  protected:
    // Back to the home city and in again, with this first page.
    void reopen(const Json& first) {
        tap(rz("backBtn"));
        // Answered only when the way back does ask for the city, so the helper works in both
        // cases.
        if (pending() && task() == "getCityInfo") reply(city());
        // ASSERT_EQ returns from the function it stands in, which is why this helper must return
        // void.
        ASSERT_EQ(stack().back(), "UserMapMediator");
        tap(at("btnRizhi"));
        ASSERT_EQ(task(), "getMessageList");
        reply(first);
    }
    // The pending request's fields of these names, as "key=value" in the order sent.
    std::vector<std::string> fieldsIn(const std::vector<std::string>& keys) const {
        // The loop runs over the query and not over the keys, so the result keeps the order sent.
        // A key that was not sent is simply absent, and with nothing pending the result is empty.
        std::vector<std::string> out;
        if (!pending()) return out;
        for (const auto& [key, value] : pending()->query)
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) out.push_back(key + "=" + value);
        return out;
    }
    // Goes straight to the facade, so a reply's handling can be tested without the tap that would
    // normally ask for it.
    static void notify(const std::string& name, const Json& body) { facade().sendNotification(name, body); }
};

TEST_F(LettersScreen, OpeningFromHomeTakesTheServersTabAndItsBadges) {
    openHome();
    // Set above zero before the tap, so that the clearing checked below is a visible change.
    cityRecord->xrzsl = 3;
    tap(at("btnRizhi"));
    expectRequest({.option = "letters", .task = "getMessageList", .fields = {{"zt", "4"}, {"page", "1"}}});
    EXPECT_EQ(cityRecord->xrzsl, 0) << "the home city's badge is cleared";
    EXPECT_TRUE(facade().retrieve<FriendAndEnemyListProxy>()) << "the gift's model is there";
    EXPECT_EQ(layer("r"), Names{"userHome"}) << "the home city stays until the page comes";
    // Counted before the reply, so that at least one further render must come from the page's
    // arrival.
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    // The opening asks with zt 4 and the reply names the tab, counted from 0: 2 lights the third
    // place of "0010", and xxxrz fills the third badge.
    reply(opening(2, {{"xxxrz", 3}}));
    EXPECT_EQ(layer("r"), Names{"RizhiUI"});
    EXPECT_EQ(tabs(), "0010");
    EXPECT_EQ(badges(), (Names{"-", "-", "3", "-"}));
    EXPECT_FALSE(shown(rz("helperBtn")));
    EXPECT_EQ(screen()->msgType(), 2u);
    EXPECT_EQ(RizhiMediator::initType, 2);
    EXPECT_EQ(shownIds(), (Ids{1, 2}));
    EXPECT_GE(heardCount(GameFacade::RENDER_OK), renders + 1);

    // Leaving tab 3 hides its badge: its letters have been seen.
    presses.clear();
    openTab(1, page(letters(1)));
    EXPECT_EQ(presses, Names{"typeBtn1"});
    EXPECT_EQ(tabs(), "1000");
    EXPECT_EQ(badges(), (Names{"-", "-", "-", "-"}));
    EXPECT_EQ(RizhiMediator::initType, 0);
}

// Each case opens the screen afresh with its own chosen tab and counts. The last part then follows
// two badges through tab changes.
TEST_F(LettersScreen, TheBadgesAndTheChosenTab) {
    struct Case {
        Json zxlx, counts;
        std::string tabs;
        Names badges;
        bool helper;
    };
    // Numbers sent as strings count as numbers: tab "3" opens the fourth tab and count "2" shows
    // as 2. A count that is zero, negative or missing shows no badge. 2147483648.0 is one past the
    // largest 32-bit int and must fall back to the first tab like 7 or -1, not wrap round. The
    // helper button goes with the second tab.
    const Case cases[] = {
        {0, {{"xzdrz", 1}, {"xhyrz", 2}, {"xxxrz", 3}, {"xzyrz", 4}}, "1000", {"1", "2", "3", "4"}, false},
        {1, {{"xzdrz", "2"}, {"xhyrz", 0}, {"xxxrz", -5}}, "0100", {"2", "-", "-", "-"}, true},
        {"3", {{"xzyrz", 2147483647}}, "0001", {"-", "-", "-", "2147483647"}, false},
        // A tab out of range, or none, opens the first one.
        {7, Json::object(), "1000", {"-", "-", "-", "-"}, false},
        {-1, Json::object(), "1000", {"-", "-", "-", "-"}, false},
        {2147483648.0, Json::object(), "1000", {"-", "-", "-", "-"}, false},
        {nullptr, Json::object(), "1000", {"-", "-", "-", "-"}, false},
    };
    openLetters();
    for (const Case& c : cases) {
        // The tab is overwritten after the reply is built, so that a case can send a string, a
        // null or a double in its place.
        Json first = opening(0, c.counts);
        first["zxlx"] = c.zxlx;
        reopen(first);
        EXPECT_EQ(tabs(), c.tabs) << c.zxlx;
        EXPECT_EQ(badges(), c.badges) << c.zxlx;
        EXPECT_EQ(shown(rz("helperBtn")), c.helper) << c.zxlx;
    }

    // Badge 1 stays while tab 2 is left for tab 1, and goes when tab 1 is left.
    reopen(opening(1, {{"xzdrz", 5}, {"xhyrz", 6}}));
    // Leaving tab 2 drops its 6, while tab 1 keeps its 5 although it is now the current tab: a
    // badge goes on leaving, not on entering.
    openTab(1, page(letters(1)));
    EXPECT_EQ(badges(), (Names{"5", "-", "-", "-"}));
    EXPECT_FALSE(shown(rz("helperBtn")));
    openTab(2, page(letters(1)));
    EXPECT_EQ(badges(), (Names{"-", "-", "-", "-"}));
    EXPECT_TRUE(shown(rz("helperBtn")));
}

// The first page is asked for under zt 4, before the tab is known, and is cached there. Later
// pages go under the tab's own number, so the first way back to page 1 misses the cache and the
// second one hits it.
TEST_F(LettersScreen, PagesComeFromTheCacheUnderTheirTabsNumber) {
    openLetters(opening(2, {{"xxxrz", 3}}, letters(2), 3));
    EXPECT_EQ(pageText(), "1/3");
    presses.clear();
    tap(rz("page._next"));
    expectRequest({.option = "letters", .task = "getMessageList", .fields = {{"zt", "2"}, {"page", "2"}}});
    EXPECT_EQ(presses, Names{"page"});
    // letters(2, 3) makes two letters with ids counting up from 3, so this page holds 3 and 4, as
    // page 2 of 3.
    reply(page(letters(2, 3), 2, 3));
    EXPECT_EQ(shownIds(), (Ids{3, 4}));

    // Page 1 lies under 4: going back asks again.
    tap(rz("page._pre"));
    expectRequest({.option = "letters", .task = "getMessageList", .fields = {{"zt", "2"}, {"page", "1"}}});
    // Answered with ids 11 and 12 instead of 1 and 2, so that a later showing of page 1 proves
    // which of the two copies was used.
    reply(page(letters(2, 11), 1, 3));
    EXPECT_EQ(shownIds(), (Ids{11, 12}));

    // Now both pages are the tab's own.
    const size_t before = sent();
    // No reply is given for this tap or the next one; the unchanged count of requests shows that
    // neither asked the server.
    tap(rz("page._next"));
    EXPECT_EQ(shownIds(), (Ids{3, 4}));
    EXPECT_EQ(pageText(), "2/3");
    // Tapping the current tab hides its badge and shows its page 1.
    tap(rz("typeBtn3"));
    EXPECT_EQ(badges(), (Names{"-", "-", "-", "-"}));
    EXPECT_EQ(shownIds(), (Ids{11, 12}));
    EXPECT_EQ(pageText(), "1/3");
    EXPECT_EQ(sent(), before) << "both pages came from the cache";

    // A tab entered by a tap: page 2 is asked once, page 1 comes from the cache.
    openTab(1, page(letters(2, 21), 1, 2));
    tap(rz("page._next"));
    ASSERT_EQ(param("page"), "2");
    reply(page(letters(1, 23), 2, 2));
    // Taken once both pages of the tab have been loaded, so going back and forth from here must
    // leave it as it is.
    const size_t asked = sent();
    tap(rz("page._pre"));
    EXPECT_EQ(shownIds(), (Ids{21, 22}));
    tap(rz("page._next"));
    EXPECT_EQ(shownIds(), Ids{23});
    EXPECT_EQ(sent(), asked);
}

// Removing a letter moves the later ones up. Pages 1 to 3 hold 1 2, 3 4 and 5; once letter 1 is
// refused, page 1 holds 2 3. A page 2 kept in the cache would show letter 3 a second time, so the
// later pages have to be asked for again.
TEST_F(LettersScreen, AfterARefusalTheLaterPagesAreAskedAgain) {
    openLetters();
    const Json first = Json::array({letter(1, 2), letter(2, 3)});
    openTab(1, page(first, 1, 3));
    tap(rz("page._next"));
    reply(page(letters(2, 3), 2, 3));
    tap(rz("page._next"));
    reply(page(letters(1, 5), 3, 3));
    // Walks back from page 3 to page 1 without a reply, which shows that all three pages were
    // cached before the refusal.
    tap(rz("page._pre"));
    tap(rz("page._pre"));
    EXPECT_FALSE(pending()) << "pages 2 and 1 are cached";
    EXPECT_EQ(shownIds(), (Ids{1, 2}));

    tap(row(1, "JujueBtn"));
    expectRequest({.option = "letters",
                   .task = "deleteLetters",
                   .fields = {{"lettersid", "1"}, {"xxlx", "0"}, {"page", "1"}}});
    // The reply to the refusal carries the page's new content, which is drawn directly without a
    // further getMessageList.
    reply(page(Json::array({letter(2, 3), letter(3, 3)}), 1, 3));
    EXPECT_EQ(lastToast(), "已取消");
    EXPECT_EQ(shownIds(), (Ids{2, 3}));
    tap(rz("page._next"));
    expectRequest({.option = "letters", .task = "getMessageList", .fields = {{"zt", "0"}, {"page", "2"}}});
}

// The screen draws two rows a page: of three letters sent, 50 and 51 are shown and 52 is not.
// Entries that are no records are passed over without using up a row, and a list of the wrong type
// counts as an empty one and shows the tip.
TEST_F(LettersScreen, ThePagesRows) {
    struct Case {
        const char* what;
        Json list;
        Ids ids;
        bool tip;
    };
    const Case cases[] = {
        {"no letter", Json::array(), {}, true},
        {"one letter", letters(1, 40), {40}, false},
        {"three letters", letters(3, 50), {50, 51}, false},
        {"entries that are no records", Json::array({7, "x", nullptr, letter(60, 3)}), {60}, false},
        {"no list", Json("x"), {}, true},
    };
    openLetters();
    for (const Case& c : cases) {
        notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(c.list));
        EXPECT_EQ(shownIds(), c.ids) << c.what;
        EXPECT_EQ(shown(rz("tipMc")), c.tip) << c.what;
    }
    // Rows of one page after another: a row left without a letter is hidden.
    notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(letters(2, 70)));
    // Sent directly after a page of two letters, so that the second row would still show 71 if it
    // were not hidden.
    notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(letters(1, 80)));
    EXPECT_EQ(shownIds(), Ids{80});

    // The pager: a page of 0 leaves the page, one page or none hides the widget.
    notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(letters(1), 3, 4));
    EXPECT_EQ(pageText(), "3/4");
    notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(letters(1), 0, 5));
    EXPECT_EQ(pageText(), "3/5");
    notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(letters(1), 1, 1));
    EXPECT_EQ(pageText(), "hidden");
    // The page number alone is not enough: with zys missing the pager is hidden even though the
    // reply names page 2.
    Json noCount = page(letters(1), 2);
    noCount.erase("zys");
    notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, noCount);
    EXPECT_EQ(pageText(), "hidden");
}

// Every case puts a single letter in row 1, taps one of its buttons and compares the command sent.
// The same letter id travels under different names: lettersid for most commands, sqid for a friend
// request and xxid for a gift given.
TEST_F(LettersScreen, RowEventsBecomeLetterCommands) {
    struct Case {
        Json letter;
        std::string button;
        std::string option, task;
        std::vector<std::string> fields; // in the order sent
    };
    // Only these fields are compared. A listed field that is sent but not expected fails the case
    // too: watching a battle must send lettersid without xxlx or page.
    const std::vector<std::string> keys{"lettersid", "sqid", "clid", "sltype", "toplayersid",
                                        "tradeid",   "xxid", "xxlx", "page",   "tuid"};
    // The letter with is_passive 1 is claimed with sltype 2, and 2147483647 comes through as it
    // is, not wrapped to a negative number.
    const Case cases[] = {
        {letter(11, 3), "LinquBtn", "letters", "takeGift", {"lettersid=11", "xxlx=1", "page=2", "sltype=1"}},
        {letter(12, 4, {{"type", 1}, {"is_passive", 1}}),
         "LinquBtn",
         "letters",
         "takeGift",
         {"lettersid=12", "xxlx=1", "page=2", "sltype=2"}},
        {letter(13, 3, {{"is_passive", 2147483647}}),
         "LinquBtn",
         "letters",
         "takeGift",
         {"lettersid=13", "xxlx=1", "page=2", "sltype=2147483647"}},
        {letter(14, 20, {{"xjnr", "礼包"}}),
         "LinquBtn",
         "letters",
         "lqxtriwp",
         {"lettersid=14", "xxlx=1", "page=2"}},
        {letter(15, 3, {{"status", 1}}),
         "HuikuiBtn",
         "letters",
         "agreeGift",
         {"lettersid=15", "xxlx=1", "page=2"}},
        {letter(16, 2), "JieshouBtn", "social", "cljhysq", {"sqid=16", "xxlx=1", "page=2", "tuid=600401"}},
        {letter(17, 2), "JujueBtn", "letters", "deleteLetters", {"lettersid=17", "xxlx=1", "page=2"}},
        {letter(18, 7), "QuxiaoBtn", "letters", "deleteLetters", {"lettersid=18", "xxlx=1", "page=2"}},
        {letter(19, 7), "BangzhuBtn", "letters", "agreePractice", {"lettersid=19", "xxlx=1", "page=2"}},
        {letter(20, 11, {{"tradeid", 55}}),
         "ZensongBtn",
         "social",
         "setGift",
         {"clid=0", "sltype=2", "toplayersid=600401", "tradeid=55", "xxid=20", "xxlx=1", "page=2"}},
        {letter(21, 12, {{"request", 1}}), "GuanzhanBtn", "letters", "qqzdhf", {"lettersid=21"}},
    };
    // The second tab and page 2 are chosen so that xxlx=1 and page=2 differ from the values of a
    // freshly opened first tab; a command that ignored the current position would fail.
    openLetters(opening(1, Json::object(), letters(2), 3));
    tap(rz("page._next"));
    reply(page(letters(2, 3), 2, 3));
    for (const Case& c : cases) {
        notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(Json::array({c.letter}), 2, 3));
        presses.clear();
        tap(row(1, c.button));
        EXPECT_EQ(presses, Names{c.button}) << c.task;
        expectRequest({.option = c.option, .task = c.task});
        EXPECT_EQ(fieldsIn(keys), c.fields) << c.task;
        // Answered with a failure and no list, so that no request is left pending when the next
        // case taps.
        reply({{"status", 1100}});
    }
}

// Each reply is checked for its toast or alert and for whether its list replaces the page. Most
// failures still redraw; a claim refused with 1001 is the exception.
TEST_F(LettersScreen, RepliesShowTheirMessagesAndRedraw) {
    using E = ReceiveServerEvent;
    // The name is held by reference, so a case must use a string that outlives the table.
    struct Case {
        const std::string& name;
        Json reply;
        std::string toast, alert;
        bool redraws = true;
    };
    // A claim names the VIP points only when vip is above zero: vip 2 with czyb 50 gives "VIP积分 +
    // 50", vip 0 with the same czyb gives the plain toast. Status 1004 on a return gift shows
    // nothing, even with a message, yet still redraws.
    const Case cases[] = {
        {E::RECEIVE_AGREE_PRACTICE, {{"status", 0}}, "已同意帮助历练", ""},
        {E::RECEIVE_AGREE_PRACTICE, {{"status", 1001}, {"message", "好友已历练完毕"}}, "", "好友已历练完毕"},
        {E::DEL_LETTERS, {{"status", 0}}, "已取消", ""},
        {E::AGREE_GIF, {{"status", 0}}, "已向对方回礼", ""},
        {E::AGREE_GIF, {{"status", 1001}}, "", "您今天已经给该好友送过一次了！"},
        {E::AGREE_GIF, {{"status", 1002}}, "", "该礼物已被打劫！"},
        {E::AGREE_GIF, {{"status", 1003}, {"message", "礼物不足"}}, "", "礼物不足"},
        {E::AGREE_GIF, {{"status", 1004}, {"message", "不显示"}}, "", ""},
        {E::AGREE_HAOYOU, {{"status", 0}}, "已同意加对方为好友", ""},
        {E::AGREE_HAOYOU, {{"status", 1001}}, "", "对方好友已达上限"},
        {E::TAKE_GIF, {{"status", 0}}, "已领取礼物", ""},
        {E::TAKE_GIF, {{"status", 0}, {"vip", 2}, {"czyb", 50}}, "VIP积分 + 50", ""},
        {E::TAKE_GIF, {{"status", 0}, {"vip", 0}, {"czyb", 50}}, "已领取礼物", ""},
        {E::TAKE_GIF, {{"status", 1001}}, "", "不能领取！背包已满，请先整理或扩容！", false},
        {E::TAKE_GIF, {{"status", 1002}}, "", "该礼物已被打劫！"},
        {E::RECEIVE_GIVE_GIFT_TO_FRIEND, {{"status", 0}}, "向对方送礼成功", ""},
        {E::RECEIVE_GIVE_GIFT_TO_FRIEND, {{"status", 1001}}, "", "您今天已经给该好友送过一次了！"},
        {E::RECEIVE_GIVE_GIFT_TO_FRIEND, {{"status", 1003}, {"message", "材料不足"}}, "", "材料不足"},
    };
    openLetters();
    int id = 100;
    for (const Case& c : cases) {
        const Ids before = shownIds();
        const std::string pagerBefore = pageText();
        // Every reply carries a letter with an id not used before, on page 2 of 3. A redraw
        // therefore shows exactly that id and "2/3", and anything else means the list was left
        // alone.
        Json body = c.reply;
        body["xxlist"] = Json::array({letter(++id, 3)});
        body["page"] = 2;
        body["zys"] = 3;
        const size_t toasts = heardCount(GameFacade::CAOZUO_OK);
        const size_t notices = alerts->log.size();
        notify(c.name, body);
        const std::string what = c.name + " " + c.reply.dump();
        if (c.toast.empty()) {
            EXPECT_EQ(heardCount(GameFacade::CAOZUO_OK), toasts) << what;
        } else {
            EXPECT_EQ(lastToast(), c.toast) << what;
        }
        if (c.alert.empty()) {
            EXPECT_EQ(alerts->log.size(), notices) << what;
        } else {
            EXPECT_EQ(lastAlertMsg(), c.alert) << what;
            // The defaults matter: a missing type reads as 0 and fails, while a missing tag reads
            // as empty and passes.
            EXPECT_EQ(lastAlert().value("type", 0), 1) << what;
            EXPECT_EQ(lastAlert().value("tag", ""), "") << what;
        }
        EXPECT_EQ(shownIds(), c.redraws ? Ids{id} : before) << what;
        EXPECT_EQ(pageText(), c.redraws ? "2/3" : pagerBefore) << what;
        if (!c.redraws) continue;
        // Puts back letter 1 and a hidden pager, so that the next case's redraw is a change again.
        // A case without a redraw skips this, as it has left that state untouched.
        notify(ReceiveServerEvent::RECEIVE_DAILY_LIST, page(letters(1, 1), 1, 1));
    }
}

TEST_F(LettersScreen, AClaimWithAFullBagLeavesThePage) {
    openLetters(opening(0, Json::object(), Json::array({letter(1, 3), letter(2, 3)}), 2));
    tap(row(2, "LinquBtn"));
    ASSERT_EQ(task(), "takeGift");
    // The empty list and page 2 are there to be ignored: drawing them would wipe both rows and
    // move the pager off 1/2.
    reply({{"status", 1001}, {"xxlist", Json::array()}, {"page", 2}});
    EXPECT_EQ(lastAlertMsg(), "不能领取！背包已满，请先整理或扩容！");
    EXPECT_EQ(shownIds(), (Ids{1, 2}));
    EXPECT_EQ(pageText(), "1/2");
}

TEST_F(LettersScreen, ABattleIsWatchedAgainAndItsEndComesBackToTheSamePage) {
    standIns({ZhanDouMediator::NAME});
    openLetters();
    // The last tab and its second page are used so that coming back to the right place cannot be
    // mistaken for the default first tab and page.
    openTab(4, page(letters(2), 1, 2));
    tap(rz("page._next"));
    reply(page(Json::array({letter(31, 12, {{"request", 1}})}), 2, 2));

    tap(row(1, "GuanzhanBtn"));
    ASSERT_EQ(task(), "qqzdhf");
    // An expired battle must leave the letters on screen; the second tap below then shows that the
    // same row can still be used.
    reply({{"status", 1001}});
    EXPECT_EQ(lastAlertMsg(), "战斗数据已过期!");
    EXPECT_EQ(stack().back(), RizhiMediator::NAME);
    EXPECT_EQ(layer("r"), Names{"RizhiUI"});
    closeAlert();

    const Json record{{"wjxm", "高俅"}, {"round", Json::array({"3.11.0.7.300.d:21_0_0"})}};
    tap(row(1, "GuanzhanBtn"));
    ASSERT_EQ(task(), "qqzdhf");
    reply({{"status", 0}, {"request", record}});
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
    EXPECT_EQ(ZhanDouMediator::fightMode, 3);
    EXPECT_EQ(ZhanDouMediator::attackTarget, record);
    EXPECT_TRUE(CityInfoProxy::RZList.empty()) << "the cache went with the screen";
    // The position outlives the screen in static fields, while the cached pages do not, which is
    // why the return has to ask the server.
    EXPECT_EQ(RizhiMediator::initPage, 2);

    // The replay's end: the same tab and page, from the server, without badges.
    stage::switchTo("", stage::ShowLevel::Back);
    ASSERT_EQ(stack().back(), RizhiMediator::NAME);
    expectRequest({.option = "letters", .task = "getMessageList", .fields = {{"zt", "3"}, {"page", "2"}}});
    // The reply names tab 0 and a count of 4 for the first badge. Both must be ignored on a
    // return: the fourth tab stays lit and no badge appears.
    reply(page(Json::array({letter(31, 12, {{"request", 1}})}), 2, 2, {{"xzdrz", 4}, {"zxlx", 0}}));
    EXPECT_EQ(tabs(), "0001");
    EXPECT_EQ(badges(), (Names{"-", "-", "-", "-"}));
    EXPECT_EQ(pageText(), "2/2");
    EXPECT_EQ(shownIds(), Ids{31});
}

TEST_F(LettersScreen, ADrawOpensTheLotteryForItsLetter) {
    standIns({RollMediator::NAME});
    openLetters(opening(0, Json::object(), Json::array({letter(41, 1, {{"cj", "1"}, {"gkmc", "野猪林"}})})));
    presses.clear();
    tap(row(1, "ChoujiangBtn"));
    EXPECT_EQ(presses, Names{"ChoujiangBtn"});
    EXPECT_EQ(stack().back(), RollMediator::NAME);
    // The lottery learns which letter it belongs to through this static field, set from the
    // letter's id.
    EXPECT_EQ(RollMediator::rollId, 41u);
    EXPECT_EQ(RizhiMediator::initType, 0);
    EXPECT_EQ(RizhiMediator::initPage, 1);
    stage::switchTo("", stage::ShowLevel::Back);
    // The return asks for the remembered tab 0, not for zt 4 as an opening from the city does.
    expectRequest({.option = "letters", .task = "getMessageList", .fields = {{"zt", "0"}, {"page", "1"}}});
}

TEST_F(LettersScreen, AFailedFirstLoadLeavesTabOneCurrent) {
    openHome();
    tap(at("btnRizhi"));
    ASSERT_EQ(task(), "getMessageList");
    // With no page to draw, the screen still opens on the first tab, empty. The tip stays hidden
    // as well, because it speaks for a page that came back with no letters, and none has come.
    reply({{"status", 1005}, {"message", "日志读取失败"}});
    EXPECT_EQ(layer("r"), Names{"RizhiUI"});
    EXPECT_EQ(tabs(), "1000");
    EXPECT_EQ(screen()->msgType(), 0u);
    EXPECT_EQ(shownIds(), Ids{});
    EXPECT_FALSE(shown(rz("tipMc")));
    EXPECT_FALSE(shown(rz("helperBtn")));
    EXPECT_EQ(badges(), (Names{"-", "-", "-", "-"}));
    EXPECT_TRUE(CityInfoProxy::RZList[4].empty()) << "a failure is not cached";

    // The tabs work, and a failed page leaves what was shown.
    openTab(2, page(letters(2), 1, 2));
    EXPECT_TRUE(shown(rz("helperBtn")));
    EXPECT_EQ(shownIds(), (Ids{1, 2}));
    tap(rz("page._next"));
    // The failed reply also carries an empty list and a count of 9; neither may replace the two
    // letters on show.
    reply({{"status", 1005}, {"xxlist", Json::array()}, {"page", 2}, {"zys", 9}});
    EXPECT_EQ(shownIds(), (Ids{1, 2}));
    EXPECT_EQ(tabs(), "0100");

    tap(rz("backBtn"));
    EXPECT_EQ(stack().back(), "UserMapMediator");
}

TEST_F(LettersScreen, TheCityNeedsLevelSixTheGeneralAnyLevel) {
    standIns({UserMapOtherMediator::NAME});
    popUpStandIn("WuJiangInfo_messageBox_Mediator");
    openLetters(opening(0, Json::object(), Json::array({letter(51, 12)})));
    // One below the limit; the test raises it to exactly 6 later, so both sides of the boundary
    // are covered.
    user->level = 5;
    presses.clear();
    const size_t before = sent();
    tap(row(1, "ChengciBtn"));
    EXPECT_EQ(lastAlertMsg(), "等您到了6级再来拜访好友吧!");
    EXPECT_TRUE(presses.empty()) << "no press before the level test passed";
    EXPECT_EQ(stack().back(), RizhiMediator::NAME);
    EXPECT_EQ(sent(), before);
    closeAlert();

    presses.clear();
    tap(row(1, "WujiangBtn"));
    ASSERT_TRUE(popUp("WuJiangInfo_messageBox_Mediator"));
    // The whole object is compared, so the pop-up must get these two ids and nothing else.
    EXPECT_EQ(popUp("WuJiangInfo_messageBox_Mediator")->args.params, (Json{{"gid", 2001}, {"tuid", 600401}}));
    EXPECT_EQ(presses, Names{"WujiangBtn"});
    EXPECT_EQ(stack().back(), RizhiMediator::NAME) << "the pop-up lies above the screen";

    user->level = 6;
    // The same button on the same row now passes the level test and hands the friend's id and name
    // to the city screen through its static fields.
    tap(row(1, "ChengciBtn"));
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600401u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "林冲");
    EXPECT_EQ(UserMapOtherMediator::type, 6u);
    EXPECT_EQ(presses.back(), "ChengciBtn");
}

} // namespace
