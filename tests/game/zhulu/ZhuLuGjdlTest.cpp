// Every army marching to a contested site: the first six with the site's place
// and the escaped names, the silent poll of a short list about every six seconds,
// no poll for a full list until an army arrives, the seconds of a request counted
// towards the next, back held while a request is out, and the refused lists.
#include "game/zhulu/ZhuLuArmiesSteps.h"

namespace {

// Drives the screen through its whole exchange with the server: the fixture pushes it over an
// opener, answers its list request and then feeds it ticks. Each tick has one of two outcomes, a
// countdown of the rows or a new request, and the tests tell them apart by the pending task and
// the first row's time. The site's number and place come from the static record set in SetUp, so
// that record must be in place before the push. A reply replaces the rows or, when refused, leaves
// them or closes the screen, depending on whether a list was shown before.
class ZhuLuGjdl : public ZhuLuArmiesSteps {
  protected:
    void pushAll() {
        // The opener lies underneath so that going back has a screen to land on, which the tests
        // then find on top.
        stage::switchTo("Opener", stage::ShowLevel::Push);
        stage::switchTo(ZhuLuGjdlMediator::NAME, stage::ShowLevel::Push);
    }
    void openAll(const Json& list) {
        pushAll();
        // A failed ASSERT here leaves only this helper, so the calling test would still run on.
        ASSERT_EQ(task(), "zlzydgjdl");
        reply(listReply(list));
        ASSERT_TRUE(find(all(""))) << "the clip did not come";
    }
    std::shared_ptr<ZhuLuGjdlMediator> screen() const {
        return facade().retrieveMediatorAs<ZhuLuGjdlMediator>(ZhuLuGjdlMediator::NAME);
    }
    // n armies of players "人1" .. with generals "将1" .., the i-th with 100 + i s.
    static Json marches(int n, int first = 100) {
        // With the default first of 100, army 1 has 101 s and shows as 00:01:41, army 2 has 102 s,
        // and so on.
        Json list = Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back({{"wjmc", "人" + std::to_string(i)},
                            {"jlmc", "将" + std::to_string(i)},
                            {"time", first + i}});
        return list;
    }
    // Both conditions are needed: a request must still be unanswered and it must be this screen's
    // list request.
    bool polled() const { return pending() && task() == "zlzydgjdl"; }
    bool overlay() const { return !layer("l").empty(); }
};

TEST_F(ZhuLuGjdl, TheFirstSixWithThePlaceAndTheEscapedNames) {
    pushAll();
    expectRequest({.option = "zyd", .task = "zlzydgjdl", .fields = {{"zydid", "4"}}});
    EXPECT_TRUE(overlay()) << "the first list shows the loading overlay";
    EXPECT_TRUE(screen()->requesting());
    EXPECT_EQ(find(all("")), nullptr);
    EXPECT_EQ(count(GameFacade::RENDER_OK), 0u);

    // Eight armies for six rows, so the last two must be left out; the first carries markup in
    // both of its names.
    Json list = marches(8);
    list[0]["wjmc"] = "<b>高俅</b>";
    list[0]["jlmc"] = "史&文恭";
    reply(listReply(list));
    EXPECT_FALSE(screen()->requesting());
    EXPECT_EQ(layer("r"), std::vector<std::string>{ZhuLuGjdlMediator::NAME});
    EXPECT_EQ(readyOf(ZhuLuGjdlMediator::NAME), 1u);
    EXPECT_EQ(count(GameFacade::RENDER_OK), 1u);
    EXPECT_EQ(allRows(), (std::vector<std::string>{"<b>高俅</b>派遣的史&文恭 00:01:41", "人2派遣的将2 00:01:42",
                                                   "人3派遣的将3 00:01:43", "人4派遣的将4 00:01:44",
                                                   "人5派遣的将5 00:01:45", "人6派遣的将6 00:01:46"}));
    for (int k = 0; k < ZhuLuGjdlMediator::ROWS; ++k)
        EXPECT_EQ(textOf(allRow(k, "txt_mc")), "北京") << k;
    // The plain text above reads the same as the name sent, so only the html shows that the markup
    // was escaped and not interpreted.
    const std::string h = html(allRow(0, "txt_info"));
    EXPECT_NE(h.find("&lt;b&gt;高俅&lt;/b&gt;"), std::string::npos) << h;
    EXPECT_NE(h.find("史&amp;文恭"), std::string::npos) << h;
    EXPECT_TRUE(tappable(all("btn_fh")));

    tap(all("btn_fh"));
    EXPECT_EQ(top(), "Opener");
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}

TEST_F(ZhuLuGjdl, AShortListCountsFiveTicksAndPollsSilentlyOnTheSixth) {
    openAll(marches(5));
    // Army 1 starts at 101 s, so tick 1 shows 41 - 1 = 40 and tick 5 shows 36; the count of 5 is
    // not yet enough for a poll.
    for (int tick = 1; tick <= 5; ++tick) {
        second();
        EXPECT_FALSE(polled()) << tick;
        EXPECT_EQ(textOf(allRow(0, "txt_time")), "00:01:" + std::to_string(41 - tick)) << tick;
    }
    second();
    ASSERT_TRUE(polled());
    expectRequest({.option = "zyd", .task = "zlzydgjdl", .fields = {{"zydid", "4"}}});
    EXPECT_FALSE(overlay()) << "a poll shows no overlay";
    EXPECT_EQ(textOf(allRow(0, "txt_time")), "00:01:36") << "the poll's tick does not count down";

    // While it is out back does nothing, and the seconds wait for the next poll.
    tap(all("btn_fh"));
    EXPECT_EQ(top(), ZhuLuGjdlMediator::NAME);
    // Each call is a single tick of 2 s. The count started again from 0 with the poll, so two of
    // them make 4, while the rows stand still.
    second(2);
    second(2);
    EXPECT_EQ(textOf(allRow(0, "txt_time")), "00:01:36");
    EXPECT_EQ(screen()->allPassTime(), 4);
    // The new list sets army 1 back to 101 s, but the 4 s already counted are kept and shorten the
    // wait for the next poll.
    reply(listReply(marches(4)));
    EXPECT_EQ(allRows()[4], "");
    EXPECT_EQ(textOf(allRow(0, "txt_time")), "00:01:41");
    second();
    EXPECT_FALSE(polled()) << "4 + 1 seconds counted";
    EXPECT_EQ(textOf(allRow(0, "txt_time")), "00:01:40");
    second();
    EXPECT_TRUE(polled()) << "4 + 2 seconds counted";
}

TEST_F(ZhuLuGjdl, AFullListPollsOnlyOnceAnArmyHasArrived) {
    // Six armies fill every row, which holds the poll back even when more than 5 s have been
    // counted; the last one has only 8 s.
    Json list = marches(6);
    list[5]["time"] = 8;
    openAll(list);
    for (int tick = 1; tick <= 8; ++tick) {
        second();
        EXPECT_FALSE(polled()) << tick;
    }
    EXPECT_EQ(allRows()[5], "") << "the army at 8 s arrived";
    // The count runs on while the list is full, and the tick that drops the sixth army still
    // counts down instead of polling.
    EXPECT_EQ(screen()->requestInterval(), 8);
    second();
    EXPECT_TRUE(polled()) << "the first tick with more than 5 seconds counted";
    // Eight ticks took army 1 from 101 s to 93 s, and the ninth polls without counting down.
    EXPECT_EQ(textOf(allRow(0, "txt_time")), "00:01:33");
}

TEST_F(ZhuLuGjdl, AnEmptyListIsPolledToo) {
    pushAll();
    // Status 1021 is taken as an empty list, not as a refusal: the screen appears with six hidden
    // rows and keeps its rhythm.
    reply({{"status", 1021}});
    EXPECT_EQ(layer("r"), std::vector<std::string>{ZhuLuGjdlMediator::NAME});
    EXPECT_EQ(allRows(), std::vector<std::string>(6, ""));
    for (int tick = 1; tick <= 5; ++tick)
        second();
    EXPECT_FALSE(polled());
    second();
    EXPECT_TRUE(polled());
    reply(listReply(marches(1)));
    EXPECT_EQ(allRows()[0], "人1派遣的将1 00:01:41");
}

TEST_F(ZhuLuGjdl, ARefusedFirstListShowsTheServersWordAndGoesBack) {
    pushAll();
    // A tick before the first reply must do no harm while there are no rows to count down.
    second(3);
    reply({{"status", 1005}, {"message", "据点尚未开放"}});
    EXPECT_EQ(lastAlertMsg(), "据点尚未开放");
    EXPECT_EQ(lastAlert().value("type", 0), 1) << "a notice with one button";
    EXPECT_EQ(top(), "Opener");
    EXPECT_EQ(find(all("")), nullptr);
    EXPECT_EQ(readyOf(ZhuLuGjdlMediator::NAME), 0u) << "never shown";
}

TEST_F(ZhuLuGjdl, ARefusedPollKeepsTheListTheSilenceAndTheRhythm) {
    openAll(marches(2));
    for (int tick = 1; tick <= 6; ++tick)
        second();
    ASSERT_TRUE(polled());
    // The alerts are counted before the reply, so the check below sees only what this refusal
    // raises.
    const size_t alertsBefore = alerts->count(ReceiveServerEvent::RECEIVE_ERROR_TIP);
    reply({{"status", 1005}, {"message", "稍后再试"}});
    EXPECT_FALSE(screen()->requesting());
    EXPECT_EQ(alerts->count(ReceiveServerEvent::RECEIVE_ERROR_TIP), alertsBefore);
    // Five of the six ticks counted down: 101 - 5 = 96 s and 102 - 5 = 97 s.
    EXPECT_EQ(allRows(), (std::vector<std::string>{"人1派遣的将1 00:01:36", "人2派遣的将2 00:01:37", "", "", "", ""}));
    // The count restarts after a refusal as after a good reply: five more ticks take army 1 from
    // 96 s to 91 s, and the sixth polls.
    for (int tick = 1; tick <= 5; ++tick) {
        second();
        EXPECT_FALSE(polled()) << tick;
    }
    EXPECT_EQ(textOf(allRow(0, "txt_time")), "00:01:31");
    second();
    EXPECT_TRUE(polled());
    // The poll has to be answered first, since back does nothing while a request is out.
    reply(listReply(marches(2)));
    tap(all("btn_fh"));
    EXPECT_EQ(top(), "Opener");
}

} // namespace
