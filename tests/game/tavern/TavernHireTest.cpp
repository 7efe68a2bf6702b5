// Hiring in the tavern: the checks in their order for the own and another player's
// tavern, the confirmations and head-hunting tax by colour, the hire reply with its
// announcement or toast, and a refusal that shows the server's words.
#include "event/ReceiveServerEvent.h"
#include "game/tavern/TavernSteps.h"
#include "lang/view/JiangLingJiuGuanMediatorLang.h"
#include "ui/JiangLing/ZhaoJiangEffect.h"

using rt::Json;
using L = JiangLingJiuGuanMediatorLang;

namespace {

class TavernHire : public TavernSteps {
  protected:
    // The roster after hiring gid with talent tf: the player's general 71 and it.
    static Json hired(int gid, int tf, const Json& with = Json::object()) {
        // The reply names the hired general in id and lists it in generals under gid. Both come
        // from the same argument, so a test that wants them to differ passes its own id in "with".
        Json reply{{"status", 0},
                   {"id", gid},
                   {"tq", 40000},
                   {"nextUpdate", 3000},
                   {"tjbhsj", 0},
                   {"generals", Json::array({Json{{"gid", 71}, {"xm", "林冲"}, {"tf", 23}, {"llcs", 2}},
                                             Json{{"gid", gid},
                                                  {"xm", "新" + std::to_string(gid)},
                                                  {"tx", "WJ_linchong"},
                                                  {"tf", tf},
                                                  {"llcs", 0}}})}};
        reply.update(with);
        return reply;
    }
    // An alert body without a type counts as type 1, so it reads as a notice, and so does a body
    // that is no object.
    std::string lastKind() const {
        const Json body = lastAlert();
        return body.is_object() && body.value("type", 1) == 2 ? "question" : "notice";
    }
};

// The row with jlsl 8 and protection 100 breaks two rules and expects L::sjzm, which fixes that
// the place is checked before the protection.
TEST_F(TavernHire, TheChecksRunInTheirOrderInTheOwnAndAnotherPlayersTavern) {
    struct Case {
        std::string name;
        int32_t owner; // 0 the own tavern
        uint32_t level;
        int32_t ownerLevel;
        int32_t protection;
        int32_t jlsl;
        int32_t platform;
        double fee;
        std::string alert; // the text shown; a question carries "zmjl"
        bool question;
    };
    const std::string ask = "您确定招募长枪武将将1?";
    // The rows sit on both sides of each limit: a fee of 45210 passes and 45211 gives L::tqbg;
    // level 9 is refused and 10 passes; protection 1 already blocks. At platform 9, jlsl 2 has a
    // place and 8 has none, and the refusal changes from L::sjzm to L::zmxz at platform 10.
    const Case cases[] = {
        {"own, a place, the fee paid", 0, 12, 12, 0, 2, 9, 45210, ask, true},
        {"own, protection does not count", 0, 12, 12, 500, 2, 9, 500, ask, true},
        {"own, the fee above the copper", 0, 12, 12, 0, 2, 9, 45211, L::tqbg, false},
        {"own, no place, the platform can grow", 0, 12, 12, 0, 8, 9, 500, L::sjzm, false},
        {"own, no place, the platform at its top", 0, 12, 12, 0, 8, 10, 500, L::zmxz, false},
        {"other, player level 9", 600123, 9, 20, 0, 2, 9, 500, L::zmdjxz, false},
        {"other, owner level 9", 600123, 10, 9, 0, 2, 9, 500, L::zmjlxz, false},
        {"other, levels 10, under protection", 600123, 10, 10, 1, 2, 9, 500, L::bhxz, false},
        {"other, levels 10, free", 600123, 10, 10, 0, 2, 9, 500, ask, true},
        {"other, no place before protection", 600123, 30, 30, 100, 8, 9, 500, L::sjzm, false},
        {"other, no place, platform at its top", 600123, 30, 30, 0, 9, 10, 500, L::zmxz, false},
        {"other, the fee above the copper", 600123, 30, 30, 0, 2, 9, 45211, L::tqbg, false},
    };
    openHome();
    stock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->level = c.level;
        cityRecord->jlsl = c.jlsl;
        (*cityRecord->building(5))["jzdj"] = c.platform;
        push(c.owner, c.ownerLevel,
             offer(Json::array({hirable(1, 12, {{"hf", c.fee}})}), {{"tjbhsj", c.protection}}));
        // Counted after push, because opening the tavern sends a request of its own.
        const size_t sent = http().requests().size();
        presses.clear();
        hireRow(0);
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(lastTag(), c.question ? "zmjl" : "");
        EXPECT_EQ(lastKind(), c.question ? "question" : "notice");
        EXPECT_EQ(http().requests().size(), sent) << "nothing is sent before the confirmation";
        EXPECT_EQ(presses, std::vector<std::string>{"btn_zm"});
        closeAlert();
        leave();
    }
}

// The tax adds two neighbouring numbers of tjhf, picked by colour: tf 22 (blue) takes the first
// pair, 10 + 20 = 30; 27 (purple) the second, 50 + 80 = 130; 33 (orange) the third, 150 + 200 =
// 350. White and green (12 and 17) pay nothing. Purple also needs player level 20, orange 40.
TEST_F(TavernHire, InAnotherPlayersTavernTheColourDecidesTheLevelAndTheTax) {
    struct Case {
        int tf;
        uint32_t level;
        std::string tjhf;
        std::string second; // "" hired at once
        bool taxed;
    };
    const std::string taxes = "10,20,50,80,150,200";
    // The last three rows stretch the tax text. 2147483647 twice makes 4294967294, which a signed
    // 32-bit sum could not hold. "1,2" has no third pair, so orange costs 0 but the question still
    // comes. In "abc,7" the unreadable part counts as 0, which leaves 7.
    const Case cases[] = {
        {12, 10, taxes, "", false},
        {17, 30, taxes, "", false},
        {22, 10, taxes, "招募他人的蓝色武将，需要缴纳30银票猎头税，您确认招募并且上缴猎头税吗？", true},
        {27, 19, taxes, "您需要达到20级才能招募其他玩家的紫色武将。", false},
        {27, 20, taxes, "招募他人的紫色武将，需要缴纳130银票猎头税，您确认招募并且上缴猎头税吗？", true},
        {33, 39, taxes, "您需要达到40级才能招募其他玩家的橙色武将。", false},
        {33, 40, taxes, "招募他人的橙色武将，需要缴纳350银票猎头税，您确认招募并且上缴猎头税吗？", true},
        {22, 30, "2147483647,2147483647",
         "招募他人的蓝色武将，需要缴纳4294967294银票猎头税，您确认招募并且上缴猎头税吗？", true},
        {33, 40, "1,2", "招募他人的橙色武将，需要缴纳0银票猎头税，您确认招募并且上缴猎头税吗？", true},
        {22, 30, "abc,7", "招募他人的蓝色武将，需要缴纳7银票猎头税，您确认招募并且上缴猎头税吗？", true},
    };
    openHome();
    stock();
    for (const auto& c : cases) {
        SCOPED_TRACE("tf " + std::to_string(c.tf) + " at level " + std::to_string(c.level));
        user->level = c.level;
        game->tjhf = c.tjhf;
        push(600123, 30, offer(Json::array({hirable(41, c.tf)})));
        hireRow(0);
        // This first question comes in each row, even where the level is too low: the colour is
        // judged only after it is answered.
        ASSERT_EQ(lastTag(), "zmjl");
        const size_t sent = http().requests().size();
        answerOk();
        // A taxed hire asks again under its own tag, and the request goes out only on the second
        // answer.
        if (c.taxed) {
            EXPECT_EQ(lastAlertMsg(), c.second);
            EXPECT_EQ(lastTag(), "toujl");
            EXPECT_EQ(http().requests().size(), sent);
            answerOk();
        } else if (!c.second.empty()) {
            EXPECT_EQ(lastAlertMsg(), c.second);
            EXPECT_EQ(lastKind(), "notice");
            EXPECT_EQ(http().requests().size(), sent);
            closeAlert();
            leave();
            continue;
        }
        // Another player's general is asked for by social/jgtj with the owner in tuid and the
        // general in gid; the own tavern uses city/hireGeneral with generalId and no tuid.
        expectRequest({.option = "social", .task = "jgtj", .fields = {{"tuid", "600123"}, {"gid", "41"}}});
        reply(hired(41, c.tf));
        leave();
    }
}

TEST_F(TavernHire, TheOwnTavernHiresAfterOneConfirmationAndShowsTheNewGeneral) {
    openOwn(offer(Json::array(
        {hirable(3, 24, {{"xm", "徐宁"}, {"tx", "WJ_linchong"}}), hirable(4, 29), hirable(5, 17)})));
    hireRow(0);
    ASSERT_EQ(lastTag(), "zmjl");
    answerOk();
    expectRequest(
        {.option = "city", .task = "hireGeneral", .fields = {{"generalId", "3"}}, .absent = {"tuid"}});
    reply(hired(3, 24));
    // One character stands for each row, x filled and a dot empty. The other two move up, so the
    // next hireRow(0) takes general 4.
    EXPECT_EQ(rows(), "xx.") << "the hired general has left the list";
    EXPECT_EQ(textOf(jg("txt_sl")), "6");
    auto effect = tavern()->effect();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->parent(), need("r.jiuGuanMc"));
    EXPECT_TRUE(shown(jg("zhaoJiangEffect")));
    EXPECT_EQ(textOf(jg("zhaoJiangEffect.txt_name")), "新3");
    // tf 24 reads as blue with 4 stars; the 29 hired below is five higher and reads as the next
    // colour, again with 4 stars.
    EXPECT_EQ(textOf(jg("zhaoJiangEffect.txt_info")), "蓝色武将  4星");
    EXPECT_EQ(frameOf(jg("zhaoJiangEffect.mc_tx.bgMc")), 4);
    EXPECT_TRUE(find(jg("zhaoJiangEffect.mc_tx.stars")));
    EXPECT_TRUE(tappable(jg("row_1.btn_zm"))) << "the announcement over it takes no tap";
    EXPECT_FALSE(heardToast(L::zmcg));

    // The next one replaces it.
    hireRow(0);
    answerOk();
    reply(hired(4, 29));
    EXPECT_NE(tavern()->effect(), effect);
    EXPECT_EQ(effect->parent(), nullptr);
    EXPECT_EQ(textOf(jg("zhaoJiangEffect.txt_info")), "紫色武将  4星");
    // It announces for a few seconds and then goes from sight.
    advance(4000);
    EXPECT_FALSE(shown(jg("zhaoJiangEffect")));
}

TEST_F(TavernHire, WhiteAndGreenGetTheToastAndAnUnknownIdNothing) {
    struct Case {
        int tf;
        Json id;
        bool toast;
    };
    // The last row's tf 24 would be announced, but id 99 matches no gid in the roster, so there is
    // neither a toast nor an announcement.
    const Case cases[] = {{12, 6, true}, {17, 6, true}, {24, 99, false}};
    openHome();
    stock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tf);
        // The offer is tf 12 in each row; only the tf in the reply's roster changes.
        push(0, 12, offer(Json::array({hirable(6, 12)})));
        pressed->log.clear();
        hireRow(0);
        answerOk();
        reply(hired(6, c.tf, {{"id", c.id}}));
        EXPECT_EQ(heardToast(L::zmcg), c.toast);
        EXPECT_FALSE(tavern()->effect());
        leave();
    }
}

// A refusal must not touch the countdown: 3600 - 10 = 3590 before the hire, and 5 more seconds
// give 3585, shown as 00:59:45.
TEST_F(TavernHire, ARefusedHireShowsTheServersWordsAndKeepsTheListAndTheCount) {
    openOwn();
    passSeconds(10);
    EXPECT_EQ(generals->nextUpdate, 3590);
    hireRow(1);
    answerOk();
    ASSERT_EQ(task(), "hireGeneral");
    reply({{"status", 1001}, {"message", "该武将已被他人招募"}});
    EXPECT_EQ(lastAlertMsg(), "该武将已被他人招募");
    EXPECT_EQ(lastTag(), "");
    EXPECT_EQ(rows(), "xxx");
    EXPECT_FALSE(tavern()->effect());
    // Seconds are not counted while a request is out, so the countdown below can move on only if
    // this one has ended.
    EXPECT_FALSE(tavern()->isRequesting());
    closeAlert();
    passSeconds(5);
    EXPECT_EQ(generals->nextUpdate, 3585);
    EXPECT_EQ(textOf(jg("txt_time_sx")), "00:59:45");
}

} // namespace
