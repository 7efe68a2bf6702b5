// The quest model: the list and its cache, showing a quest or goal, the claim and
// what each kind of reward does, the activity boxes and the events paged here.
#include "QuestSteps.h"
#include "view/ScreenRegistry.h"

namespace {

// An empty subclass gives these tests a suite name of their own. The quests, user, bag and heard
// objects they share come from QuestSteps.
class QuestModel : public QuestSteps {};

// A stand-in for the quest board: only its registration matters here.
class Board : public mvc::Mediator {
  public:
    // Registering under RenwuProxy::BOARD is what makes the board count as open when a claim looks
    // for its page.
    Board() : mvc::Mediator(RenwuProxy::BOARD) {}
};

// Two stores are filled by one list reply: renwuArr takes the rows as sent, while rwData keeps one
// record per quest under its id as text. The numeric id 7 and the text "7" therefore meet in the
// same entry, "7".
TEST_F(QuestModel, TheCacheKeepsAFirstSightingAndRefreshesOnlyItsProgress) {
    // The arguments of row are id, name, progress (rwjd), status and rewards (rwjl). The rewards
    // may be left out.
    Json first = row(7, "剿灭山贼", "1/3", 3, {{{"mc", "铜钱"}, {"sl", 100}}});
    // lx is not among the arguments of row, so it is added by hand to show that a first sighting
    // is copied whole.
    first["lx"] = 4;
    quests->getRenwuList();
    expectRequest({"quests", "getRWList", {{"page", "1"}, {"type", "1"}}});
    // The 5 stands beside a real row on purpose: two entries arrive and one is kept, without the
    // bad one spoiling the page.
    reply({{"status", 0}, {"curPage", 1}, {"totalPage", 2}, {"rw", {first, 5}}});
    EXPECT_EQ(quests->totalPage, 2);
    ASSERT_EQ(quests->renwuArr.size(), 1u) << "a row that is no record is dropped";
    EXPECT_EQ(quests->rwData["7"]["lx"], 4) << "every key of a first sighting";

    // The same quest (its id now a text) with another name and other rewards.
    quests->getRenwuList(true);
    expectRequest({"quests", "reGetRWList", {{"page", "1"}}});
    reply({{"status", 0}, {"curPage", 1}, {"totalPage", 1}, {"rw", Json::array({row("7", "巡城", "2/3", 2, {{{"mc", "银票"}}})})}});
    EXPECT_EQ(quests->renwuArr[0]["name"], "巡城") << "the board shows the new row";
    const Json& cached = quests->rwData["7"];
    // Name and rewards stay from the first sighting, while rwjd moves from 1/3 to 2/3 and status
    // from 3 to 2. A cache that took the whole new row would fail here, and so would one that
    // ignored it.
    EXPECT_EQ(cached["name"], "剿灭山贼");
    EXPECT_EQ(cached["rwjl"][0]["mc"], "铜钱");
    EXPECT_EQ(cached["rwjd"], "2/3");
    EXPECT_EQ(cached["status"], 2);
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWU_LIST).size(), 2u);

    // Shown from the cache: the pop-up's notice comes before the call returns, no request.
    const size_t sent = sentCount();
    bool heardInCall = false;
    // The flag is set from inside the notification, so it can be true right after getRenwu only if
    // the notice was sent synchronously. Checking the recorded notices later could not tell that
    // apart from a delayed one.
    heard->onHear = [&](const mvc::Notification& n) {
        if (n.getName() == RenwuProxy::RECEIVE_RENWU) heardInCall = true;
    };
    quests->getRenwu(7, 1, true);
    EXPECT_TRUE(heardInCall);
    // The callback holds a reference to the local heardInCall, so it has to be taken off before
    // this test's scope ends.
    heard->onHear = nullptr;
    EXPECT_EQ(sentCount(), sent);
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWU).back(), Json(true));
    EXPECT_EQ(quests->renwuObj["name"], "剿灭山贼");
    quests->getRenwu(Json("7"));
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWU).back(), Json(false));
}

// Details and list rows share rwData. A detail that arrives first counts as the first sighting, so
// a later list row may not replace its name or rewards. A refused reply must not enter the cache,
// or the next request for that quest would be answered from it.
TEST_F(QuestModel, ADetailReplyIsCachedOverTheRowButARefusedOneIsNeither) {
    quests->getRenwu(1001500, 1);
    expectRequest({"quests", "getRWInfo", {{"id", "1001500"}, {"ht", "1"}}});
    reply({{"status", 0}, {"id", 1001500}, {"name", "升级集市"}, {"rwjd", "1/1"}, {"rwjl", {{{"mc", "exp"}, {"sl", 50}}}}});
    EXPECT_EQ(quests->renwuObj["name"], "升级集市");
    // The null body tells a notice that follows a server detail from one served out of the cache,
    // which carries true or false.
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWU).back(), Json()) << "no body after a detail";
    EXPECT_EQ(guide->getStatus(3), 1) << "the quest's viewed flag";
    // A later row of that quest keeps the detail's name and rewards.
    quests->getRenwuList();
    reply({{"status", 0}, {"curPage", 1}, {"totalPage", 1}, {"rw", Json::array({row(1001500, "别名", "0/1", 1)})}});
    EXPECT_EQ(quests->rwData["1001500"]["name"], "升级集市");
    EXPECT_EQ(quests->rwData["1001500"]["rwjl"][0]["sl"], 50);

    // Asked without finishing, and refused: nothing is cached and no pop-up opens.
    const auto popUp = facade().retrieveMediator("RenwuWanChengMediator");
    // Clearing the recorded notices here makes the emptiness check below speak for the refused
    // request alone, as the detail above already sent RECEIVE_RENWU.
    forget();
    quests->getRenwu(12);
    // The last list names fields that must be absent: without the second argument of getRenwu, ht
    // is not sent at all.
    expectRequest({"quests", "getRWInfo", {{"id", "12"}}, {"ht"}});
    // The refusal still carries an id and a name, so the status is what has to keep it out of the
    // cache.
    reply({{"status", 1003}, {"id", 12}, {"name", "坏"}, {"message", "任务不存在"}});
    EXPECT_FALSE(quests->rwData.contains("12"));
    EXPECT_TRUE(bodies(RenwuProxy::RECEIVE_RENWU).empty());
    EXPECT_EQ(alerts(), (std::vector<std::pair<std::string, std::string>>{{"任务不存在", "renwuJL"}}));
    // Comparing with the mediator found beforehand works whether or not one was registered at that
    // time.
    EXPECT_EQ(facade().retrieveMediator("RenwuWanChengMediator"), popUp);
    quests->getRenwu(12);
    EXPECT_EQ(task(), "getRWInfo") << "asked again";
}

// Two failing statuses are treated differently. 1005 is a refusal: it alerts and leaves page, rows
// and notices alone. 1021 means there are no quests: it resets to page 1 of 1 with an empty array
// and still notifies, so the view can redraw.
TEST_F(QuestModel, AListWithNoQuestsIsOneEmptyPageAndARefusedOneChangesNothing) {
    quests->curPage = 2;
    quests->getRenwuList();
    reply({{"status", 0}, {"curPage", 2}, {"totalPage", 3}, {"rw", Json::array({row(1, "a", "0/1", 1)})}});
    quests->getRenwuList();
    // The curPage of 9 and the empty rw are bait: had the refusal been applied, the page would no
    // longer be 2 and the one row would be gone.
    reply({{"status", 1005}, {"message", "稍后再试"}, {"curPage", 9}, {"rw", Json::array()}});
    EXPECT_EQ(quests->curPage, 2);
    EXPECT_EQ(quests->totalPage, 3);
    EXPECT_EQ(quests->renwuArr.size(), 1u);
    EXPECT_EQ(alerts().back().first, "稍后再试");
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWU_LIST).size(), 1u);

    quests->getRenwuList();
    // Here too the 9 must be ignored, because an empty list is fixed at page 1 whatever the reply
    // says.
    reply({{"status", 1021}, {"curPage", 9}});
    EXPECT_EQ(quests->curPage, 1);
    EXPECT_EQ(quests->totalPage, 1);
    EXPECT_TRUE(quests->renwuArr.is_array() && quests->renwuArr.empty());
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWU_LIST).size(), 2u);
}

// An open board wins over the page argument: with curPage 3 and an argument of 1, "3" is sent.
// Without a board the argument is used if it is positive, so 2 is sent, while 0 and -1 leave the
// field out. The hyb field goes out as "1" or not at all.
TEST_F(QuestModel, TheClaimNamesTheBoardsPageOnlyWhileTheBoardIsOpen) {
    struct Case {
        bool board;
        double page;
        bool hyb;
        std::string sentPage; // "" none
    } cases[] = {
        {true, 0, false, "3"}, {true, 1, true, "3"}, {false, 2, false, "2"},
        {false, 0, true, ""},  {false, -1, false, ""},
    };
    quests->curPage = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "board " << c.board << ", page " << c.page << ", hyb " << c.hyb);
        auto board = std::make_shared<Board>();
        if (c.board) facade().registerMediator(board);
        quests->getRenwuJL(Json("5002030"), c.page, c.hyb);
        Expected want{"quests", "OnAward", {{"id", "5002030"}}};
        if (c.sentPage.empty())
            want.absent.push_back("page");
        else
            want.fields.emplace_back("page", c.sentPage);
        if (c.hyb)
            want.fields.emplace_back("hyb", "1");
        else
            want.absent.push_back("hyb");
        expectRequest(want);
        // The board is taken off again so that the next case starts without one; otherwise the
        // cases with board false would still send page 3.
        facade().removeMediator(RenwuProxy::BOARD);
    }
}

// lx picks the kind of reward: 1, as number or text, is a quest, 2 the main goal, and a missing or
// other value a sub-goal. Each granted reply is expected to refresh the user first and to end with
// RENDER_OK, or with ROLE_UPGRADE when upgrade is 1.
TEST_F(QuestModel, WhatAClaimReplyDoesByItsStatusAndKind) {
    const Names quest{RenwuProxy::REWU_REFRESH_USERINFO, GameFacade::CAOZUO_OK, RenwuProxy::RECEIVE_RENWU_JIANGLI};
    const Names mainGoal{RenwuProxy::REWU_REFRESH_USERINFO, ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI};
    const Names subGoal{RenwuProxy::REWU_REFRESH_USERINFO, ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI};
    auto then = [](Names first, const std::string& last) {
        // The list is taken by value, so adding the closing notice leaves the shared quest,
        // mainGoal and subGoal lists unchanged for the next case.
        first.push_back(last);
        return first;
    };
    const std::string refusedTag = "renwuJL";
    struct Case {
        double status;
        Json lx;
        int upgrade;
        Names heard;
        std::string tag; // of the alert; "" none
        bool granted;
    } cases[] = {
        {0, 1, 0, then(quest, GameFacade::RENDER_OK), "", true},
        {0, "1", 1, then(quest, GameFacade::ROLE_UPGRADE), "", true},
        {0, 2, 0, then(mainGoal, GameFacade::RENDER_OK), "", true},
        {0, 2, 1, then(mainGoal, GameFacade::ROLE_UPGRADE), "", true},
        {0, Json(), 0, then(subGoal, GameFacade::RENDER_OK), "", true},
        {0, 7, 0, then(subGoal, GameFacade::RENDER_OK), "", true},
        {1001, 1, 0, {ReceiveServerEvent::RECEIVE_ERROR_TIP}, "beibaoyiman", false},
        {1002, 2, 1, {ReceiveServerEvent::RECEIVE_ERROR_TIP}, refusedTag, false},
        {1003, 1, 1, {ReceiveServerEvent::RECEIVE_ERROR_TIP}, refusedTag, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << ", lx " << c.lx.dump());
        // Flag, activity points, experience and level are put back for each case, so the checks at
        // the end show what this one reply did.
        guide->setStatus(0, false);
        quests->dqhyd = 40;
        user->jingyan = 10;
        user->level = 12;
        quests->getRenwuJL(5002030);
        forget();
        Json answer{{"status", c.status}, {"message", "不行"}, {"upgrade", c.upgrade}, {"jy", 90}, {"level", 13}};
        // A null lx stands for a reply without the key, so the key is left out instead of being
        // sent as null.
        if (!c.lx.is_null()) answer["lx"] = c.lx;
        reply(answer);
        // The alert window and the level-up pop-up say RENDER_OK of their own.
        Names heardHere = names();
        // The closing notice is read before RENDER_OK is erased from both lists. After that the
        // order of the remaining notices can be compared exactly, and the true ending is checked
        // separately for granted claims.
        const std::string last = heardHere.empty() ? "" : heardHere.back();
        std::erase(heardHere, GameFacade::RENDER_OK);
        Names want = c.heard;
        std::erase(want, GameFacade::RENDER_OK);
        EXPECT_EQ(heardHere, want);
        if (c.granted) EXPECT_EQ(last, c.heard.back());
        if (!c.tag.empty()) {
            ASSERT_FALSE(alerts().empty());
            EXPECT_EQ(alerts().back().second, c.tag);
            // A full bag (1001) has a fixed text of its own; the other refusals show the message
            // from the server.
            EXPECT_EQ(alerts().back().first, c.status == 1001 ? "不能领取！背包已满，请先整理或扩容！" : "不行");
        }
        EXPECT_EQ(guide->getStatus(0), c.granted ? 1 : 0) << "the goal's flag";
        EXPECT_EQ(user->jingyan, c.granted ? 90u : 10u);
        // The reply always carries level 13, but it counts only together with upgrade 1: a granted
        // claim with upgrade 0 stays at 12.
        EXPECT_EQ(user->level, c.granted && c.upgrade == 1 ? 13u : 12u);
        EXPECT_EQ(quests->dqhyd, c.granted && rt::toNumber(c.lx) == 1 ? 45u : 40u);
    }
}

// The toast joins up to three parts and falls back to 领取成功 when there are none. Activity adds 5
// while the old value is below 150, so 149 becomes 154 and 150 stays. Experience shows the gain,
// 120 - 90 = 30. On a level-up it is the rest of the old level plus the new value: (100 - 90) + 15
// = 25. Copper shows hqtq, not the total in tq.
TEST_F(QuestModel, AQuestRewardsToastSaysWhatItGave) {
    struct Case {
        uint32_t dqhyd;
        Json reply;
        std::string toast;
        uint32_t dqhydAfter;
        uint32_t jingyanAfter;
    } cases[] = {
        {145, {}, "活跃度 + 5", 150, 90},
        {150, {}, "领取成功", 150, 90},
        {160, {}, "领取成功", 160, 90},
        {150, {{"jy", 120}}, " 经验+30", 150, 120},
        {150, {{"jy", 15}, {"upgrade", 1}}, " 经验+25", 150, 15},
        {150, {{"tq", 5200}, {"hqtq", 200}}, " 铜钱+200", 150, 90},
        {149, {{"jy", "100"}, {"tq", 1}, {"hqtq", 7}}, "活跃度 + 5 经验+10 铜钱+7", 154, 100},
        // Far past the range the gain is held at its end.
        {150, {{"jy", 1e300}}, " 经验+2147483647", 150, rt::toUint(1e300)},
        {150, {{"jy", "4294967295"}, {"upgrade", 1}}, " 经验+2147483647", 150, 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        quests->dqhyd = c.dqhyd;
        user->xjjy = 100;
        user->jingyan = 90;
        quests->getRenwuJL(1);
        forget();
        // A case written as {} may hold null instead of an object, so it is turned into an empty
        // object before the common fields are added.
        Json answer = c.reply.is_object() ? c.reply : Json::object();
        answer["status"] = 0;
        answer["lx"] = 1;
        reply(answer);
        // Comparing the whole vector also proves that the parts come as one toast, not as one
        // each.
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(quests->dqhyd, c.dqhydAfter);
        EXPECT_EQ(user->jingyan, c.jingyanAfter);
    }
    // tq replaces the stored total, and hqtq is not added to it: the last case to send tq gave 1
    // along with a gain of 7, and the later ones leave it alone.
    EXPECT_EQ(user->tq, 1u);
}

// One claim reply may update several models at once: the user, the generals, the city's jzzt, the
// bag and the quest page. The VIP level starts at 1 and the reply brings 2, which is what triggers
// the further request checked at the end.
TEST_F(QuestModel, ALevelUpTakesTheNewLevelsRecordAndAVipRiseRefetchesTheGiftBoxes) {
    user->setVipLevel(1);
    user->xjjy = 100;
    user->jingyan = 90;
    user->level = 12;
    quests->curPage = 2;
    quests->totalPage = 4;
    city->jzzt = {"0", "0"};
    quests->getRenwuJL(3);
    const Json bxlist = Json::array({{{"bh", 3}, {"zt", 0}}});
    reply({{"status", 0}, {"lx", 1}, {"upgrade", 1}, {"jy", 15}, {"level", 13}, {"xjjy", 180}, {"jlsx", 130},
           {"tqzzl", 0.4}, {"lsdj", 0.6}, {"jzzt", "1,2,3"}, {"vip", 2}, {"bxlist", bxlist},
           {"list", {{{"wid", 9}, {"djid", 31}, {"num", 1}}}}});
    EXPECT_EQ(user->level, 13u);
    EXPECT_EQ(user->xjjy, 180u);
    EXPECT_EQ(user->jlsx, 130u);
    EXPECT_DOUBLE_EQ(user->tqzzl, 0.4);
    EXPECT_DOUBLE_EQ(generals->lsdj, 0.6);
    // The comma-separated text is split and replaces the old two entries, so the list grows to
    // three.
    EXPECT_EQ(city->jzzt, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(user->vipLevel(), 2);
    EXPECT_EQ(user->bxlist, bxlist);
    EXPECT_EQ(bag->list().size(), 1u);
    // Without rows the page is empty (all done); without pages they stay.
    EXPECT_TRUE(quests->renwuArr.is_array() && quests->renwuArr.empty());
    EXPECT_EQ(quests->curPage, 2);
    EXPECT_EQ(quests->totalPage, 4);
    EXPECT_EQ(task(), "hqmrjllb") << "the higher VIP level asks for its gift boxes";
}

TEST_F(QuestModel, AGoalRewardTakesTheNextGoalAndToastsNothing) {
    quests->mbTitle = "升级集市";
    quests->getRenwuJL(5001002);
    // The reply also holds a quest row, which must be ignored because lx is 2. The copper and
    // experience in it are still taken over.
    reply({{"status", 0}, {"lx", 2}, {"mb", {{"bt", "招募武将"}, {"mbiid", "YX021"}}}, {"tq", 777}, {"jy", 5},
           {"rw", Json::array({row(1, "x", "0/1", 1)})}});
    EXPECT_EQ(quests->mbTitle, "招募武将");
    EXPECT_EQ(quests->mbtx, "YX021");
    EXPECT_EQ(user->tq, 777u);
    EXPECT_EQ(user->jingyan, 5u);
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(quests->renwuArr.is_null()) << "a goal brings no quest page";
    ASSERT_EQ(bodies(ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI).size(), 1u);
    // The notice carries the reply itself, so its listeners can read the next goal from the body.
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI)[0]["mb"]["bt"], "招募武将");
    // A sub-goal without a next goal leaves the current one.
    quests->getRenwuJL(5001003);
    // Without lx the reply counts as a sub-goal, and without mb there is nothing to put in place
    // of the current title.
    reply({{"status", 0}});
    EXPECT_EQ(quests->mbTitle, "招募武将");
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI).size(), 1u);
}

TEST_F(QuestModel, TheGoalInformationGoesOnWhateverItsStatus) {
    quests->getMubiaoInfo();
    expectRequest({"quests", "hqmbxx"});
    // Even a failing status is passed on with the notice, which leaves it to the listener to look
    // at the status in the body.
    reply({{"status", 1009}, {"message", "m"}});
    ASSERT_EQ(bodies(ReceiveServerEvent::RECEIVE_MUBIAO_INFO).size(), 1u);
    EXPECT_EQ(bodies(ReceiveServerEvent::RECEIVE_MUBIAO_INFO)[0]["status"], 1009);
}

TEST_F(QuestModel, BoxesOpenedPreviewedAndRefused) {
    quests->dqhyd = 35;
    // Thresholds and states are indexed from 0 but boxes are numbered from 1: box 3 needs djhyd[2]
    // = 60 points and has its state in bxzt[2]. The kept rewards in boxjl go by the box number
    // itself.
    quests->djhyd = {10, 30, 60, 100, 150};
    quests->bxzt = {"1", "0", "0", "0", "0"};
    const size_t sent = sentCount();
    quests->getOpenBox(1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"您已经领过了！"});
    EXPECT_EQ(sentCount(), sent);

    // Box 3 is not reached: the server tells what it gives and does not open it.
    const Json gives = Json::array({{{"mc", "铜钱"}, {"sl", 3000}, {"iid", "icon_tq"}}});
    quests->getOpenBox(3);
    expectRequest({"quests", "openRWBox", {{"id", "3"}}});
    reply({{"status", 1010}, {"boxjl", gives}, {"list", Json::array()}, {"sw", 9}});
    EXPECT_EQ(quests->boxjl[3], gives);
    EXPECT_EQ(quests->bxzt[2], "0");
    EXPECT_EQ(user->shengwang, 0) << "a box not opened gives nothing";
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWUBOX_JIANGLI).back(), 1010);
    // Asked again below its threshold it is shown from what was kept.
    quests->getOpenBox(3);
    // Just one request has gone out since the start: box 1 was answered by a toast, and this
    // second look at box 3 by the rewards kept in boxjl. The null body marks a preview without a
    // server status.
    EXPECT_EQ(sentCount(), sent + 1);
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWUBOX_JIANGLI).back(), Json());

    // Reached, it opens; a reply without rewards keeps those known.
    quests->dqhyd = 60;
    // 60 points equal the threshold of box 3, so reaching it exactly is enough to ask the server
    // again, although its rewards are already known.
    quests->getOpenBox(3);
    expectRequest({"quests", "openRWBox", {{"id", "3"}}});
    reply({{"status", 0}, {"sw", 120}, {"list", {{{"wid", 1}, {"djid", 31}}}}});
    EXPECT_EQ(quests->boxjl[3], gives);
    // The opened state is written as the number 1 while the earlier entries are texts. The next
    // call must recognise both forms as claimed.
    EXPECT_EQ(quests->bxzt[2], 1);
    EXPECT_EQ(user->shengwang, 120);
    EXPECT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_RENWUBOX_JIANGLI).back(), 0);
    quests->getOpenBox(3);
    EXPECT_EQ(toasts().back(), "您已经领过了！");
}

// The whole event list lives in allHuodongArr and the page on show in huodongArr, cut from it five
// at a time according to curPage. While allHuodongArr is set, getHuodongList pages locally;
// resetting it forces a new request.
class QuestEvents : public QuestSteps {
  protected:
    // Ids run from 1 to count, so the ids on a page show directly which slice was cut. With lq at
    // 1 the events start as claimable.
    static Json events(int count, int lq = 1) {
        Json list = Json::array();
        for (int id = 1; id <= count; ++id)
            list.push_back({{"id", id}, {"js", "活动" + std::to_string(id)}, {"type", 1}, {"lq", lq}});
        return list;
    }
    std::vector<int> pageIds() const {
        std::vector<int> out;
        for (const auto& e : quests->huodongArr)
            out.push_back((*e)["id"].get<int>());
        return out;
    }
    // The list of n events fetched, the page on show the given one.
    void fetch(int n, double page = 1) {
        // The event reply names no page, so curPage has to be set before the call. The list must
        // also be unset by then, or no request would go out and the check below would fail.
        quests->curPage = page;
        quests->getHuodongList();
        expectRequest({"hd", "hqhdlb"});
        reply({{"status", 0}, {"hdlist", events(n)}});
    }
};

TEST_F(QuestEvents, ElevenEventsMakeThreePagesPagedWithoutRequests) {
    fetch(11);
    // Eleven events at five a page give 5 + 5 + 1, hence three pages with the last holding event
    // 11.
    EXPECT_EQ(quests->totalPage, 3);
    EXPECT_EQ(pageIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    const size_t sent = sentCount();
    quests->curPage = 2;
    quests->getHuodongList();
    EXPECT_EQ(pageIds(), (std::vector<int>{6, 7, 8, 9, 10}));
    quests->curPage = 3;
    quests->getHuodongList();
    EXPECT_EQ(pageIds(), std::vector<int>{11});
    EXPECT_EQ(sentCount(), sent);
    // One notice came from the fetch and one from each of the two local page turns, so the view is
    // redrawn the same way in both cases.
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_HUODONG_LIST).size(), 3u);
}

TEST_F(QuestEvents, ClaimingTheOnlyEventOfTheLastPageStepsBackAPage) {
    fetch(11, 3);
    // The argument is the position on the page, not the event id: position 0 on page 3 is event
    // 11.
    quests->getHuodong(0);
    EXPECT_EQ((*quests->huodongObj)["id"], 11);
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_HUODONG).size(), 1u);
    quests->getHuodongJL(11);
    expectRequest({"hd", "lqhdjl", {{"hdid", "11"}}});
    forget();
    // sc 1 removes the event from the list. Ten remain, which make two pages, so curPage 3 no
    // longer exists and falls back to 2.
    reply({{"status", 0}, {"sc", 1}, {"yb", 20}, {"sw", 30}});
    EXPECT_EQ(toasts(), std::vector<std::string>{"已领奖"});
    EXPECT_EQ(quests->allHuodongArr->size(), 10u);
    EXPECT_EQ(quests->totalPage, 2);
    EXPECT_EQ(quests->curPage, 2);
    EXPECT_EQ(pageIds(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(user->shengwang, 30);
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_HUODONG_LIST).size(), 1u);

    // The event shown is gone already: nothing more goes, the pages are counted anew.
    quests->getHuodongJL(11);
    reply({{"status", 0}, {"sc", 1}});
    // huodongObj still refers to event 11 after its removal. A second removal must not find
    // another event to drop, so ten stay.
    EXPECT_EQ(quests->allHuodongArr->size(), 10u);
    EXPECT_EQ(quests->totalPage, 2);
    EXPECT_EQ(pageIds(), (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST_F(QuestEvents, AClaimableMarkGoesOnTheEventShownAndItsRow) {
    fetch(3);
    quests->getHuodong(1);
    quests->getHuodongJL(2);
    forget();
    reply({{"status", 0}, {"lq", 1}});
    EXPECT_TRUE(bodies(RenwuProxy::RECEIVE_HUODONG_LIST).empty()) << "still claimable: no redraw";
    quests->getHuodongJL(2);
    reply({{"status", 0}, {"lq", 0}});
    // The new mark has to be visible through the page as well as through the full list, or turning
    // the page would bring the old one back. The neighbouring event keeps its 1.
    EXPECT_EQ((*quests->huodongArr[1])["lq"], 0);
    EXPECT_EQ((*(*quests->allHuodongArr)[1])["lq"], 0);
    EXPECT_EQ((*quests->huodongArr[0])["lq"], 1);
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_HUODONG_LIST).size(), 1u);
}

TEST_F(QuestEvents, NoEventsGiveOneEmptyPageAndAnotherStatusKeepsTheList) {
    fetch(7, 2);
    // Dropping the list stands for a closed board: the next call asks the server instead of
    // cutting page 2 from what is held.
    quests->allHuodongArr.reset();
    quests->getHuodongList();
    reply({{"status", 1021}});
    EXPECT_EQ(quests->curPage, 1);
    EXPECT_EQ(quests->totalPage, 1);
    // The list is now set but empty, which is different from unset: it records that the server was
    // asked and had no events.
    EXPECT_TRUE(quests->allHuodongArr && quests->allHuodongArr->empty());
    EXPECT_TRUE(quests->huodongArr.empty());
    EXPECT_EQ(bodies(RenwuProxy::RECEIVE_HUODONG_LIST).size(), 2u);

    // Fetched anew (the board was closed and opened) and refused: what is held stays.
    quests->allHuodongArr.reset();
    fetch(7);
    quests->allHuodongArr.reset();
    quests->getHuodongList();
    forget();
    // The two events in the refused reply must not be used: the list stays unset and the five rows
    // on show remain.
    reply({{"status", 1005}, {"hdlist", events(2)}});
    EXPECT_EQ(alerts().back().first, "状态码异常：1005");
    EXPECT_FALSE(quests->allHuodongArr);
    EXPECT_EQ(quests->huodongArr.size(), 5u) << "the page on show stays";
    EXPECT_TRUE(bodies(RenwuProxy::RECEIVE_HUODONG_LIST).empty());
}

// A full bag has the same fixed text for claims and exchanges, but 1002 does not: a claim shows
// the server's message, an exchange its own text. The successful exchange comes last because it
// removes an event, and the cases before it expect both to be there.
TEST_F(QuestEvents, RefusedClaimsAndExchangesSayWhyAndChangeNothing) {
    struct Case {
        bool exchange;
        double status;
        std::string alert; // "" none
        std::string toast; // "" none
    } cases[] = {
        {false, 1001, "不能领取！背包已满，请先整理或扩容！", ""},
        {false, 1002, "活动已结束", ""},
        {false, 1007, "活动已结束", ""},
        {true, 1001, "不能领取！背包已满，请先整理或扩容！", ""},
        {true, 1002, "不满足兑换条件，无法兑换", ""},
        {true, 1007, "活动已结束", ""},
        {true, 0, "", "兑换成功"},
    };
    fetch(2);
    quests->getHuodong(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.exchange ? "exchange " : "claim ") << c.status);
        user->shengwang = 0;
        if (c.exchange) {
            quests->getHuodongDH(1);
            expectRequest({"hd", "dhdj", {{"exid", "1"}}});
        } else {
            quests->getHuodongJL(1);
        }
        forget();
        // Every reply carries reputation, a new mark and the removal flag, so a refusal passes
        // only if the status is checked before any of them is applied.
        reply({{"status", c.status}, {"message", "活动已结束"}, {"sw", 40}, {"lq", 0}, {"sc", 1}});
        EXPECT_EQ(alerts().empty() ? "" : alerts().back().first, c.alert);
        EXPECT_EQ(toasts().empty() ? "" : toasts().back(), c.toast);
        const bool done = !c.toast.empty();
        EXPECT_EQ(user->shengwang, done ? 40 : 0);
        EXPECT_EQ(quests->allHuodongArr->size(), done ? 1u : 2u);
        // After the successful exchange the event is gone from the list, yet huodongObj still
        // holds it and shows the new mark 0.
        EXPECT_EQ((*quests->huodongObj)["lq"], done ? 0 : 1);
    }
}

} // namespace
