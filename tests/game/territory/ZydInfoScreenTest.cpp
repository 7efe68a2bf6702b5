// A resource point's detail: whose point it is and the buttons that follow, the
// withdraw that turns into harvest at an hour, the rich texts, the generals and
// products, plunder and force plunder through the picker and the shop, withdraw
// and harvest with their answers, the generals' cards, and the visit that comes
// back to the same player's points with the times run on.
#include "game/territory/ResPointSteps.h"
#include "model/UserInfoProxy.h"
#include "rt/Value.h"

using rt::Json;
using Names = std::vector<std::string>;
using Picker = Occupy_ChooseWuJiangMediator;

namespace {

// Drives the detail screen with replies fed by hand: a test opens it from a list, taps a button,
// checks the request, alert or next screen, and feeds the next reply. openDetail starts from a
// plain detail, openTheirs from the list of player 600777. Statics carry the state between
// screens: the list's owner in ResListMediator::tuid, the detail's in ZydInfoMediator::tuid and
// the general picker's task in Picker::target. A request has to be answered before the next tap
// that depends on it, so the order of tap, check and reply matters.
class ZydInfoScreen : public ResPointSteps {
  protected:
    // Back to the list, and the first tile's detail answered with this one.
    void reopen(const Json& answer) {
        // Going back asks for the list anew, so the list must be answered before a tile can be
        // tapped.
        tap(info("btn_fh"));
        answerList();
        tap(zy("mc_zy0"));
        ASSERT_EQ(task(), "zydxq");
        reply(answer);
    }
    // The colour of the run that holds the text, in the field at path.
    uint32_t colourOf(const std::string& path, const std::string& part) const {
        // A missing field or text gives 0xFFFFFFFF, which no 24-bit colour equals, so the
        // comparison fails instead of crashing.
        auto* tf = field(path);
        if (!tf) return 0xFFFFFFFF;
        // Runs are looked up by UTF-16 position. In "由高俅的史文恭驻守中" the general's name starts at 4,
        // while its UTF-8 byte offset would be 12 and could hit another run. The first occurrence
        // counts.
        const std::u16string all = rt::toUtf16(tf->text());
        const size_t at = all.find(rt::toUtf16(part));
        if (at == std::u16string::npos) return 0xFFFFFFFF;
        return tf->runAt(at).color;
    }
    // Another player's points: those of 高俅 (600777), the first one's detail.
    void openTheirs(const Json& answer) {
        openHomeWith();
        // The owner is set before the list opens and must still be 600777 whenever a test comes
        // back to the list.
        ResListMediator::tuid = 600777;
        ResListMediator::userInfo = Json{{"name", "高俅"}, {"level", 35}, {"sex", 0}, {"lddj", 8}};
        openList(1, listReply(points(3, {{"tuid", 600777}})));
        tap(zy("mc_zy0"));
        expectRequest({.option = "zyd", .task = "zydxq", .fields = {{"zydid", "1"}, {"tuid", "600777"}}});
        reply(answer);
        ASSERT_EQ(ZydInfoMediator::tuid, 600777);
    }
    // The first of 高俅's points again, held by the player that long.
    void reopenTheirs(double held) {
        // Works from the detail as well as from the list: a withdraw or harvest has already gone
        // back, and then there is no button to tap and no list to answer.
        if (find(info("btn_fh"))) {
            tap(info("btn_fh"));
            ASSERT_EQ(task(), "zydlb");
            reply(listReply(points(3, {{"tuid", 600777}})));
        }
        tap(zy("mc_zy0"));
        ASSERT_EQ(task(), "zydxq");
        // The holder is the player himself (500123) although the list belongs to 高俅, so withdraw
        // or harvest is offered, depending on the seconds held.
        reply(detail({{"wjid1", 500123}, {"wjmc1", "宋江"}, {"zssj", held}}));
    }
    std::string digitsOn(const std::string& button) const {
        auto* b = dynamic_cast<rt::DisplayObjectContainer*>(need(info("mc_qlxz." + button)));
        if (!b) return "";
        auto row = b->child<rt::Sprite>("zljb");
        // Lookup by name yields a single child, so the rows are counted as well: a price drawn
        // over an older one that was not removed reads "rows: 2" and fails the comparison.
        size_t rows = 0;
        for (const auto& c : b->children())
            rows += c->name() == "zljb";
        return rows == 1 ? glyphsOf(row.get()) : "rows: " + std::to_string(rows);
    }
    void giveTokens(int n) {
        auto bag = facade().retrieve<BackageProxy>();
        bag->gs = 40;
        // One stack of n tokens. Against a price of 2, one token is short and two are just enough.
        bag->setList(Json::array(
            {Json{{"wid", 9300}, {"djid", 117}, {"mc", "强掠令牌"}, {"num", n}, {"lx", 2}, {"st", 117}}}));
    }
};

TEST_F(ZydInfoScreen, WhosePointItIsDecidesItsButtons) {
    struct Case {
        std::string what;
        Json answer;
        int32_t type;
        std::string buttons; // ql ld zl cl fh sh wj jl wj2 jl2
    };
    Json mineHeld = detail({{"wjid1", 500123}, {"wjmc1", "宋江"}, {"zssj", 100}});
    Json theirsMarched = detail(march(600888));
    Json theirsOwnMarch = detail(march());
    // The digits follow the order given at the buttons field: "0001100100" is withdraw (cl), back
    // (fh) and the holder's general (jl). The player's own march shows jl2 without wj2, so there
    // is no visit to himself. Ids and names that come as text must count like numbers: "500123" is
    // the player, and a march named "0" is no march.
    const Case cases[] = {
        {"unheld", detail({{"lx", 2}, {"wjmc1", "山大王"}, {"wjid1", 0}, {"npcdj", 15}, {"jlmc", ""}}), 1,
         "0010100000"},
        {"unheld with a march", detail(march(600888, {{"lx", 2}, {"jlmc", ""}})), 1, "0010100011"},
        {"own, held below an hour", mineHeld, 0, "0001100100"},
        {"own, an id as text", detail({{"wjid1", "500123"}, {"zssj", 3600}}), 0, "0000110100"},
        {"another player's", detail(), 2, "1110101100"},
        {"another player's with his march", theirsMarched, 2, "1110101111"},
        {"another player's with the player's own march", theirsOwnMarch, 2, "1110101101"},
        {"a march named 0 as text", detail({{"jqwjmc", "0"}}), 2, "1110101100"},
        {"another player's, nobody holding it", detail({{"jlmc", ""}}), 2, "1110101000"},
    };
    // The first case opens the screen, the others go through reopen, which needs a detail already
    // showing.
    openDetail(cases[0].answer);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        if (i > 0) reopen(c.answer);
        EXPECT_EQ(ZydInfoMediator::type, c.type);
        EXPECT_EQ(buttons(), c.buttons);
        EXPECT_FALSE(shown(info("mc_qlxz")));
        // A button can be visible and still lie under another clip, so these two are also tested
        // for taking a tap.
        for (const char* b : {"btn_zl", "btn_fh"})
            if (shown(info(b))) {
                EXPECT_TRUE(tappable(info(b))) << b;
            }
    }
    EXPECT_EQ(heardCount(GameFacade::ON_PRESS), 0u);
}

TEST_F(ZydInfoScreen, AReplyOf1001WithNothingElseOpensEmpty) {
    // Missing fields count as empty or 0 and the point passes for another player's without a
    // holder. The texts keep their fixed words: "的级" is what remains around an empty owner, level
    // and kind.
    openDetail(Json{{"status", 1001}});
    EXPECT_EQ(ZydInfoMediator::type, 2);
    EXPECT_EQ(buttons(), "1110101000");
    EXPECT_EQ(textOf(info("txt_player")), "的级");
    EXPECT_EQ(textOf(info("txt_jginfo")), "");
    EXPECT_FALSE(shown(info("mc_gzs")));
    EXPECT_FALSE(shown(info("mc_gjg")));
    EXPECT_EQ(find(info("cc0")), nullptr);
    // The held time runs on from 0 even though the reply named none.
    passSeconds(5);
    EXPECT_EQ(textOf(info("txt_zsinfo")), "由的驻守中\n已持续 00:00:05");
}

TEST_F(ZydInfoScreen, AnOwnPointShowsWithdrawBelowAnHourAndHarvestFromIt) {
    // One second short of 3600, so a single tick has to swap the buttons without a new reply.
    openDetail(detail({{"wjid1", 500123}, {"wjmc1", "宋江"}, {"zssj", 3599}}));
    EXPECT_TRUE(shown(info("btn_cl")));
    EXPECT_FALSE(shown(info("btn_sh")));
    passSeconds(1);
    EXPECT_FALSE(shown(info("btn_cl")));
    EXPECT_TRUE(shown(info("btn_sh")));
    EXPECT_EQ(textOf(info("txt_zsinfo")), "由宋江的史文恭驻守中\n已持续 01:00:00");
    // Others' points show neither, however long.
    reopen(detail({{"zssj", 3599}}));
    passSeconds(1);
    EXPECT_FALSE(shown(info("btn_cl")));
    EXPECT_FALSE(shown(info("btn_sh")));
}

TEST_F(ZydInfoScreen, TheTextsNameTheOwnerTheHoldersAndTheMarchInTheirColours) {
    // The owner's name carries markup that must appear as typed, the level comes as text, and jqcz
    // 2 makes the march a plunder instead of an occupation.
    openDetail(detail(march(600888, {{"jqddsj", 2}, {"jqcz", 2}, {"twjmc", "<b>宋江</b>"}, {"zydj", "5"}})));
    EXPECT_EQ(textOf(info("txt_player")), "<b>宋江</b>的5级农田") << "the owner's name escaped";
    EXPECT_EQ(colourOf(info("txt_player"), "宋江"), 0xff0000u);
    EXPECT_EQ(colourOf(info("txt_player"), "的"), 0x331509u);
    EXPECT_EQ(colourOf(info("txt_player"), "5级农田"), 0x317502u);

    EXPECT_EQ(textOf(info("txt_zsinfo")), "由高俅的史文恭驻守中\n已持续 09:00:00");
    EXPECT_EQ(colourOf(info("txt_zsinfo"), "高俅"), 0x0066ccu);
    EXPECT_EQ(colourOf(info("txt_zsinfo"), "史文恭"), 0x0066ccu);
    EXPECT_EQ(colourOf(info("txt_zsinfo"), "驻守中"), 0u);

    EXPECT_EQ(textOf(info("txt_jginfo")), "扈三娘的林冲正在前往进行掠夺,将于00:00:02后到达。");
    EXPECT_EQ(colourOf(info("txt_jginfo"), "扈三娘"), 0xde210cu);
    EXPECT_EQ(colourOf(info("txt_jginfo"), "林冲"), 0x0066ccu);
    // Three seconds pass on a march two seconds out: the countdown stops at zero and does not turn
    // negative.
    passSeconds(3);
    EXPECT_EQ(textOf(info("txt_jginfo")), "扈三娘的林冲正在前往进行掠夺,将于00:00:00后到达。");
    EXPECT_FALSE(pending()) << "an arrived march asks nothing";

    // The player's own: his colour; an unheld point's bandits; an occupying march.
    reopen(detail(march(500123, {{"wjid1", 500123}, {"wjmc1", "宋<江"}})));
    EXPECT_EQ(textOf(info("txt_zsinfo")), "由宋<江的史文恭驻守中\n已持续 09:00:00");
    // The holder's name is 0x0066cc for another player and 0xde210c for the player himself; his
    // own marching general takes the second colour too.
    EXPECT_EQ(colourOf(info("txt_zsinfo"), "宋<江"), 0xde210cu);
    EXPECT_EQ(colourOf(info("txt_jginfo"), "林冲"), 0xde210cu);
    EXPECT_EQ(textOf(info("txt_jginfo")), "宋江的林冲正在前往进行占领,将于00:01:30后到达。");
    reopen(detail({{"lx", 2}, {"wjmc1", "山大王"}, {"npcdj", 15}, {"zssj", 0}}));
    // An unheld point names the bandits with their level from npcdj instead of a general, and with
    // 0 seconds held the line for the duration is left out.
    EXPECT_EQ(textOf(info("txt_zsinfo")), "由15级草寇山大王驻守中");
    EXPECT_EQ(colourOf(info("txt_zsinfo"), "15"), 0x0066ccu);
    EXPECT_EQ(colourOf(info("txt_zsinfo"), "山大王"), 0x0066ccu);
    EXPECT_EQ(colourOf(info("txt_zsinfo"), "级草寇"), 0u);
    // Zero seconds would fall within the eight hours of protection on a player's point, but
    // bandits get no shield.
    EXPECT_FALSE(shown(info("mc_bh")));
}

TEST_F(ZydInfoScreen, TheGeneralsAndProductsDrawFromTheReply) {
    Json products = Json::array();
    // One icon class that exists, one that does not and an empty name; the product's item must
    // appear in each case, with or without its icon.
    for (const char* icon : {"zyd_liangshi", "nosuchclass", ""})
        products.push_back({{"mc", std::string("产") + icon}, {"icon", icon}});
    // Talent 23: blue (frame 4) with three stars; talent 17: green.
    openDetail(detail(march(600888, {{"cc", products}, {"jqtf", 17}})));
    EXPECT_TRUE(shown(info("mc_gzs")));
    EXPECT_EQ(textOf(info("mc_gzs.nameTxt")), "史文恭");
    EXPECT_EQ(textOf(info("mc_gzs.lvTxt")), "40");
    EXPECT_EQ(frameOf(info("mc_gzs.bgMc")), 4);
    EXPECT_EQ(textOf(info("mc_gjg.nameTxt")), "林冲");
    EXPECT_EQ(frameOf(info("mc_gjg.bgMc")), 3);
    for (int i = 0; i < 3; ++i) {
        const std::string item = info("cc" + std::to_string(i));
        ASSERT_TRUE(find(item)) << item;
        // Three products share a width of 320, which puts their centres near 53, 160 and 267.
        EXPECT_NEAR(centreOf(item).x, 320.0 / 3 * (i + 0.5), 1) << "spread evenly";
    }
    EXPECT_EQ(textOf(info("cc0.txt_cc")), "产zyd_liangshi");
    ASSERT_TRUE(find(info("cc0.icon")));
    EXPECT_EQ(need(info("cc0.icon"))->className(), "zyd_liangshi");
    EXPECT_NEAR(centreOf(info("cc0.icon")).x, centreOf(info("cc0")).x, 1);
    EXPECT_EQ(find(info("cc1.icon")), nullptr) << "an unknown class gives no icon";
    EXPECT_EQ(find(info("cc2.icon")), nullptr) << "nor does none";

    // Without products or generals.
    Json bare = detail({{"jlmc", ""}});
    // The key is removed altogether, so a reply without products is tested, not one with an empty
    // list.
    bare.erase("cc");
    reopen(bare);
    EXPECT_EQ(find(info("cc0")), nullptr);
    EXPECT_FALSE(shown(info("mc_gzs")));
    EXPECT_FALSE(shown(info("mc_gjg")));
}

TEST_F(ZydInfoScreen, APlunderIsRefusedOverPlunderedOrProtectedAndOffersTheForcePlunder) {
    struct Case {
        Json ldcs, zssj;
        std::string alert; // "" the picker
        bool shield;
    };
    // Both limits are tried at their edge: one earlier plunder passes and two are refused; 28800
    // seconds (8 hours) pass and 28799 are refused. Where both fail, the count's message wins,
    // while the shield follows the time alone. Numbers as text must compare the same.
    const Case cases[] = {
        {1, 28800, "", false},
        {2, 40000, "此处资源已经被掠夺过很多次，暂且放他一马吧！", false},
        {0, 28799, "占领8小时内是保护期，不能掠夺！", true},
        {"2", 0, "此处资源已经被掠夺过很多次，暂且放他一马吧！", true},
        {0, "28800", "", false},
    };
    openDetail(detail());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ldcs.dump() + " " + c.zssj.dump());
        reopen(detail({{"ldcs", c.ldcs}, {"zssj", c.zssj}}));
        EXPECT_EQ(shown(info("mc_bh")), c.shield);
        const size_t before = alerts->log.size();
        tap(info("btn_ld"));
        if (c.alert.empty()) {
            EXPECT_EQ(alerts->log.size(), before);
            EXPECT_EQ(stack().back(), Picker::NAME);
            // The mode tells the picker what the general is for: 7 is the plunder, and the tests
            // below expect 6 for occupying, 9 for a force plunder paid with tokens and 10 for one
            // paid with ingots.
            EXPECT_EQ(Picker::target, (Json{{"mode", 7}, {"zydid", 302}, {"tuid", 500123}}));
            // The picker took the detail's place, so going back lands on the list. A detail is
            // opened again because the next round's reopen starts from its back button.
            stage::switchTo("", stage::ShowLevel::Back);
            settle();
            answerList();
            tap(zy("mc_zy0"));
            reply(detail());
            continue;
        }
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(lastTag(), "qianglue");
        EXPECT_EQ(lastAlert().value("type", 0), 2);
        tap("a.alert.btn_ql"); // its action button is the force plunder
        EXPECT_TRUE(shown(info("mc_qlxz"))) << "the force plunder offered";
        EXPECT_EQ(stack().back(), ZydInfoMediator::NAME);
        // The chooser covers the screen and has to be closed before the next round can tap the
        // back button.
        tap(info("mc_qlxz.btn_qx"));
        EXPECT_FALSE(shown(info("mc_qlxz")));
    }
}

TEST_F(ZydInfoScreen, TheForcePlunderPriceFollowsTheCountMade) {
    struct Case {
        int32_t qlcs;
        std::string tokens, ingots;
    };
    // Tokens double with the count and stop at 8, ingots are ten times that: count 2 gives 4 and
    // 40, count 3 and above 8 and 80. A negative count is priced like 0, and the largest int must
    // meet the cap without overflowing.
    const Case cases[] = {{0, "1", "10"}, {1, "2", "20"}, {2, "4", "40"}, {3, "8", "80"},
                          {7, "8", "80"}, {-5, "1", "10"}, {2147483647, "8", "80"}};
    openDetail(detail());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qlcs);
        // The count changes while the same detail stays open, so the price must be worked out and
        // drawn afresh whenever the chooser opens.
        user->qlcs = c.qlcs;
        tap(info("btn_ql"));
        EXPECT_TRUE(shown(info("mc_qlxz")));
        EXPECT_EQ(digitsOn("btn_qllp"), c.tokens);
        EXPECT_EQ(digitsOn("btn_qlyb"), c.ingots);
        EXPECT_TRUE(tappable(info("mc_qlxz.btn_qx"))) << "the chooser lies over everything";
        EXPECT_TRUE(tappable(info("mc_qlxz.btn_qlyb")));
        tap(info("mc_qlxz.btn_qx"));
    }
    EXPECT_EQ(ZydInfoMediator::priceFor(1).ingots, 20);
}

TEST_F(ZydInfoScreen, TheForcePlunderPaysExactlyThePriceOrPromptsForMore) {
    openTheirs(detail());
    auto prompts = listen({GameFacade::YB_BZ}, "PromptLog");
    user->qlcs = 1;
    // With one force plunder made the price is 20 ingots, and 19 fall one short.
    user->yb = 19;
    tap(info("btn_ql"));
    tap(info("mc_qlxz.btn_qlyb"));
    EXPECT_FALSE(shown(info("mc_qlxz")));
    // The prompt carries the full price, not the one ingot missing.
    EXPECT_EQ(prompts->last(GameFacade::YB_BZ), Json(20));
    EXPECT_EQ(stack().back(), ZydInfoMediator::NAME);
    closeAlert();

    giveTokens(1);
    tap(info("btn_ql"));
    tap(info("mc_qlxz.btn_qllp"));
    EXPECT_EQ(lastAlertMsg(), "您的强掠令牌不足！商城可以购买！");
    EXPECT_EQ(lastTag(), "lpbz");
    EXPECT_EQ(stack().back(), ZydInfoMediator::NAME);
    // Closing the alert, unlike confirming it, must not lead to the shop.
    closeAlert();
    EXPECT_EQ(stack().back(), ZydInfoMediator::NAME) << "closed, nothing";

    // Exactly the price is enough; the prompt count at the end, still 1, shows that no second
    // prompt came.
    user->yb = 20;
    tap(info("btn_ql"));
    tap(info("mc_qlxz.btn_qlyb"));
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator", ResListMediator::NAME, Picker::NAME}));
    // The target takes its owner from the detail's reply, here 500123, while the list keeps 600777
    // for the way back.
    EXPECT_EQ(Picker::target, (Json{{"mode", 10}, {"zydid", 302}, {"tuid", 500123}}));
    EXPECT_EQ(ResListMediator::tuid, 600777);
    EXPECT_EQ(prompts->count(GameFacade::YB_BZ), 1u);
}

TEST_F(ZydInfoScreen, TokensPayWhenEnoughAndElseTheShopReplacesTheDetail) {
    openTheirs(detail());
    user->qlcs = 1;
    giveTokens(2);
    tap(info("btn_ql"));
    tap(info("mc_qlxz.btn_qllp"));
    EXPECT_EQ(stack().back(), Picker::NAME);
    EXPECT_EQ(Picker::target, (Json{{"mode", 9}, {"zydid", 302}, {"tuid", 500123}}));

    // Back from the picker to the list, and again to a detail.
    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"tuid", "600777"}}});
    reply(listReply(points(3, {{"tuid", 600777}})));
    tap(zy("mc_zy0"));
    reply(detail());
    // The price is now 4, more than the two tokens given, so confirming the alert leads to the
    // shop.
    user->qlcs = 2;
    tap(info("btn_ql"));
    tap(info("mc_qlxz.btn_qllp"));
    answerOk();
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator", ResListMediator::NAME, "StoreMediator"}));
    EXPECT_EQ(ResListMediator::tuid, 600777);
}

TEST_F(ZydInfoScreen, OccupyOpensThePickerInPlaceOfTheDetail) {
    // The point's id comes as text and must reach the target as text: Json compares "302" and 302
    // as different.
    openTheirs(detail({{"zydid", "302"}, {"tuid", 600777}}));
    tap(info("btn_zl"));
    EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator", ResListMediator::NAME, Picker::NAME}));
    EXPECT_EQ(Picker::target, (Json{{"mode", 6}, {"zydid", "302"}, {"tuid", 600777}}));
    EXPECT_EQ(ResListMediator::tuid, 600777);
    EXPECT_EQ(ZydInfoMediator::tuid, 0) << "put back as the detail goes";
}

TEST_F(ZydInfoScreen, WithdrawAndHarvestAnswerAndGoBackToTheSamePlayersList) {
    struct Case {
        std::string what;
        std::string button;
        Expected request;
        Json answer;
        std::string toast, alert;
    };
    // A withdrawal names the stationed general by gid, a harvest must not send one. Success gives
    // a toast, a refusal an alert with the new holder's name, whose angle brackets must show as
    // typed. A harvest also alerts on success, with or without a yield.
    const Case cases[] = {
        {"withdrawn", "btn_cl",
         {.option = "zyd", .task = "zydcf", .fields = {{"zydid", "302"}, {"gid", "88"}, {"tuid", "500123"}}},
         {{"status", 0}}, "撤离成功!", ""},
        {"withdrawal refused", "btn_cl", {.option = "zyd", .task = "zydcf"}, {{"status", 1001}, {"un", "<扈三娘>"}}, "",
         "撤离失败，资源点已被<扈三娘>占领。"},
        {"harvested", "btn_sh",
         {.option = "zyd", .task = "sqzydsy", .fields = {{"zydid", "302"}, {"tuid", "500123"}}, .absent = {"gid"}},
         {{"status", 0}, {"hdnr", {{"mc", "木材"}, {"sl", 1200}}}}, "收获成功!", "此次收获:木材x1200。"},
        {"harvested nothing", "btn_sh", {.option = "zyd", .task = "sqzydsy"}, {{"status", 0}}, "收获成功!",
         "此次收获未获得收益。"},
        {"harvest refused", "btn_sh", {.option = "zyd", .task = "sqzydsy"}, {{"status", 1001}, {"un", "扈三娘"}}, "",
         "资源点已被扈三娘占领无法收取收益。"},
    };
    openTheirs(detail());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 100 seconds keep the withdraw button up, 4000 are past the hour and bring the harvest
        // button.
        const double held = c.button == "btn_cl" ? 100 : 4000;
        reopenTheirs(held);
        pressed->log.clear();
        const size_t before = alerts->log.size();
        tap(info(c.button));
        // Below an hour the withdrawal asks first, and its request goes out after the
        // confirmation.
        if (c.button == "btn_cl") {
            EXPECT_EQ(lastAlertMsg(), "占领时间未达到1小时，撤离将不获得收益，确定要撤离？");
            EXPECT_EQ(lastTag(), "cl");
            answerOk();
        }
        expectRequest(c.request);
        reply(c.answer);
        EXPECT_EQ(lastToast(), c.toast);
        if (!c.alert.empty()) {
            EXPECT_EQ(lastAlertMsg(), c.alert);
            EXPECT_EQ(lastTag(), "sy");
            EXPECT_EQ(lastAlert().value("type", 0), 1);
        } else {
            // A withdrawal that succeeds adds no alert beyond its own confirmation, hence one more
            // than before.
            EXPECT_EQ(alerts->log.size(), before + (c.button == "btn_cl" ? 1 : 0));
        }
        // Back already, with the list's owner: closing the alert goes no further.
        EXPECT_EQ(ResListMediator::tuid, 600777);
        // Sent by hand so that the cancel arrives even in a round without such an alert. If it
        // still led back a step, the list would drop off the stack checked below.
        facade().sendNotification(GameFacade::ALERT_CANCEL, Json("sy"));
        expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"tuid", "600777"}, {"type", "1"}}});
        reply(listReply(points(3, {{"tuid", 600777}})));
        EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator", ResListMediator::NAME}));
        if (find("a.alert")) closeAlert();
        EXPECT_EQ(stack(), (Names{"AdLoginMediator", "UserMapMediator", ResListMediator::NAME}));
    }
}

TEST_F(ZydInfoScreen, TheGeneralsCardsNameTheirPlayers) {
    openDetail(detail(march(600888)));
    tap(info("btn_jl"));
    auto card = popUp("WuJiangInfo_messageBox_Mediator");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->args.params, (Json{{"gid", 88}, {"tuid", 600777}}));
    // Both cards go by the same mediator name, so the first is removed before the second is looked
    // up; otherwise the old one could be found again.
    facade().removeMediator("WuJiangInfo_messageBox_Mediator");
    tap(info("btn_jl2"));
    card = popUp("WuJiangInfo_messageBox_Mediator");
    ASSERT_TRUE(card);
    // The second card belongs to the marching general, so it takes the march's player, not the
    // holder.
    EXPECT_EQ(card->args.params, (Json{{"gid", 71}, {"tuid", 600888}}));
    EXPECT_EQ(stack().back(), ZydInfoMediator::NAME);
}

// The visit road: another player's point held 7 hours 46 minutes, a march 15
// minutes out; the holder's city visited for 14 minutes; back on the detail the
// protection is over and the march has 1 minute left, and the way back leads to
// the same player's points.
TEST_F(ZydInfoScreen, AVisitComesBackToTheSamePointsWithTheTimesRunOn) {
    // In seconds: 27960 held plus 840 away make 28800, just the end of protection, and 900 less
    // 840 leave the march 60.
    openTheirs(detail(march(600888, {{"zssj", 27960}, {"jqddsj", 900}})));
    EXPECT_TRUE(shown(info("mc_bh")));
    passSeconds(0);
    tap(info("btn_wj"));
    expectRequest({.option = "city", .task = "qqwjccxx", .fields = {{"tuid", "600777"}, {"type", "7"}}});
    EXPECT_EQ(UserMapOtherMediator::tuname, "高俅");
    reply(visited({{"tuid", 600777}, {"name", "高俅"}}));
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    EXPECT_EQ(ZydInfoMediator::tuid, 0) << "the detail went, and its static with it";
    // The detail is gone while these 840 seconds pass, so it cannot have counted them itself and
    // must work them out on its return.
    passSeconds(600);
    passSeconds(240);

    tap(in("btnExit"));
    // No reply is fed after the exit, so the detail comes back from what was known before the
    // visit, and the times below are that reply moved on by the clock.
    EXPECT_EQ(stack().back(), ZydInfoMediator::NAME);
    EXPECT_EQ(ZydInfoMediator::tuid, 600777);
    EXPECT_EQ(textOf(info("txt_zsinfo")), "由高俅的史文恭驻守中\n已持续 08:00:00");
    EXPECT_FALSE(shown(info("mc_bh")));
    EXPECT_EQ(textOf(info("txt_jginfo")), "扈三娘的林冲正在前往进行占领,将于00:01:00后到达。");
    const size_t before = alerts->log.size();
    // The shield being gone is not enough: the plunder must also judge by the time run on, not by
    // the 27960 of the reply.
    tap(info("btn_ld"));
    EXPECT_EQ(alerts->log.size(), before) << "no longer protected";
    EXPECT_EQ(stack().back(), Picker::NAME);
    EXPECT_EQ(ResListMediator::tuid, 600777);

    stage::switchTo("", stage::ShowLevel::Back);
    settle();
    // Even after the visit and the picker, the list asks for 高俅's points and not the player's own.
    expectRequest({.option = "zyd", .task = "zydlb", .fields = {{"tuid", "600777"}}});
}

} // namespace
