// The contested-site list: the tiles by site, the mark of the hour in progress in
// UTC+8 whatever the device's zone, a tile's detail, the short and the missing
// site list, the rules panel and the tabs.
#include "game/zhulu/ZhuLuSteps.h"
#include "model/ResProxy.h"
#include "view/RenwuListMediator.h"

namespace {

class ZhuLuList : public ZhuLuSteps {
  protected:
    // What each tile's hour text reads, "" for a hidden tile.
    std::vector<std::string> hours() const {
        std::vector<std::string> out;
        // A hidden tile still adds an entry, so the position in the result is the tile's index and
        // one comparison checks text and visibility together.
        for (int i = 0; i < ZhuLuListMediator::TILES; ++i)
            out.push_back(shown(tile(i)) ? textOf(tile(i, "txt_time")) : "");
        return out;
    }
    // Counts requests of every task, so the tests compare it with 0 only before their first
    // expected request.
    size_t sent() const { return http().requests().size(); }
};

class ZhuLuListZones : public ZhuLuList, public ::testing::WithParamInterface<int> {};

TEST_P(ZhuLuListZones, TheTilesShowTheSitesAndTheMarkMovesAtTheHoursFirstTick) {
    // The zone is set before the list opens, and the expected texts are the same for both
    // parameters.
    rt::Loop::instance().setTimeZoneOffset(GetParam());
    // One second short of a boundary: site 3 has hour 11 + 3 = 14 and is marked, and the next tick
    // makes it 15:00:00, which moves the mark to site 4.
    clockAt(utc8(14, 59, 59));
    openList();
    EXPECT_EQ(top(), ZhuLuListMediator::NAME);
    EXPECT_EQ(readyOf(ZhuLuListMediator::NAME), 1u);
    EXPECT_EQ(layer("r"), std::vector<std::string>{ZhuLuListMediator::NAME}) << "the board went";
    EXPECT_GE(count(GameFacade::RENDER_OK), 1u);
    EXPECT_EQ(frameOf(list("btnZL")), 2);
    for (int i = 0; i < ZhuLuListMediator::TILES; ++i) {
        // Tile i holds site i + 1, whose kind is also i + 1, hence the frame.
        EXPECT_EQ(frameOf(tile(i, "mc_pic")), i + 1) << i;
        EXPECT_EQ(textOf(tile(i, "txt_gname")), "地" + std::to_string(i + 1)) << i;
    }
    using Hours = std::vector<std::string>;
    EXPECT_EQ(hours(), (Hours{"12:00", "13:00", "进行中", "15:00", "16:00", "17:00", "18:00"}));
    second();
    EXPECT_EQ(hours(), (Hours{"12:00", "13:00", "14:00", "进行中", "16:00", "17:00", "18:00"}));
    // Past the last site's hour none is in progress.
    clockAt(utc8(18, 59, 58));
    // This tick gives 18:59:59, still within hour 18 of the last site; the one after gives
    // 19:00:00, an hour no site has.
    second();
    EXPECT_EQ(hours(), (Hours{"12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "进行中"}));
    second();
    EXPECT_EQ(hours(), (Hours{"12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "18:00"}));
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}
INSTANTIATE_TEST_SUITE_P(DeviceZones, ZhuLuListZones, ::testing::Values(8 * 60, -5 * 60));

TEST_F(ZhuLuList, AnHourIsASitesOnlyWhenItReadsAsThatNumber) {
    // The clock is put in hour 0 because a missing or unreadable time turned into a number could
    // pass for 0. Only the text "0" may match; the other values are shown as they came, followed
    // by ":00".
    game->zllist = Json::array({{{"id", 1}, {"type", 1}, {"mc", "甲"}, {"time", "0"}},
                                {{"id", 2}, {"type", 2}, {"mc", "乙"}},
                                {{"id", 3}, {"type", 3}, {"mc", "丙"}, {"time", "子时"}},
                                {{"id", 4}, {"type", 2147483648.0}, {"mc", "丁"}, {"time", 1e300}}});
    clockAt(utc8(0, 10));
    openList();
    EXPECT_EQ(hours(), (std::vector<std::string>{"进行中", ":00", "子时:00", "1e+300:00", "", "", ""}));
    // Kind 2147483648 is one more than a signed 32-bit integer holds, and the picture stays on
    // frame 1.
    EXPECT_EQ(frameOf(tile(3, "mc_pic")), 1);
}

TEST_F(ZhuLuList, ATileAsksForItsSiteAndTheDetailFollowsTheReply) {
    clockAt(utc8(15));
    openList();
    // The tile's texts take no tap.
    for (const char* text : {"txt_gname", "txt_time"}) {
        tap(tile(3, text));
        EXPECT_EQ(sent(), 0u) << text;
    }
    // Tile 3 is the fourth site, so id 4 is asked for, as text.
    tap(tile(3));
    expectRequest({"zyd", "zlzydxq", {{"zydid", "4"}}});
    // A refused detail leaves the list as it is.
    reply({{"status", 1001}, {"message", "据点不存在"}});
    EXPECT_EQ(top(), ZhuLuListMediator::NAME);
    EXPECT_TRUE(find(list("")));

    // The same request goes out again, so the refusal has not blocked the tile; this time the
    // picture takes the tap.
    tap(tile(3, "mc_pic"));
    expectRequest({"zyd", "zlzydxq", {{"zydid", "4"}}});
    reply(site({{"mc", "地4"}}));
    EXPECT_EQ(top(), ZhuLuInfoMediator::NAME);
    // The detail is pushed above the list, which keeps its place in the stack although its clip is
    // gone.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "Opener", ZhuLuListMediator::NAME,
                                                 ZhuLuInfoMediator::NAME}));
    EXPECT_EQ(ZhuLuInfoMediator::data.value("mc", ""), "地4");
    EXPECT_FALSE(find(list(""))) << "the list went";
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}

TEST_F(ZhuLuList, AShortListHidesTheTilesWithoutASiteAndALongOneShowsSeven) {
    game->zllist = sites(3);
    // A bare number is no site record, so it must not fill tile 3.
    game->zllist.push_back(5); // no site
    openList();
    EXPECT_EQ(hours(), (std::vector<std::string>{"12:00", "13:00", "14:00", "", "", "", ""}));
    // A tap where a hidden tile lies reaches the list behind it.
    tapAt(centreOf(tile(3)));
    tapAt(centreOf(tile(6)));
    EXPECT_EQ(sent(), 0u) << "a tile without a site asks nothing";
    tap(tile(2));
    expectRequest({"zyd", "zlzydxq", {{"zydid", "3"}}});

    // Leaves the list first, so that the next openList builds it anew from nine sites, of which
    // the last two find no tile.
    stage::switchTo("", stage::ShowLevel::Back);
    game->zllist = sites(9);
    openList();
    EXPECT_EQ(hours(),
              (std::vector<std::string>{"12:00", "13:00", "14:00", "15:00", "16:00", "17:00", "18:00"}));
}

TEST_F(ZhuLuList, WithoutASiteListItSaysSoAndTheBoardStays) {
    // Three ways to have no site: an empty array, a null value and an array whose entries are not
    // records.
    for (const Json& none : {Json::array(), Json(), Json::array({7, "x"})}) {
        game->zllist = none;
        openList();
        EXPECT_EQ(lastAlertMsg(), "暂无逐鹿信息") << none.dump();
        EXPECT_EQ(readyOf(ZhuLuListMediator::NAME), 0u) << none.dump();
        EXPECT_FALSE(find(list(""))) << none.dump();
        EXPECT_TRUE(find("r.BoardPlace")) << none.dump();
        second();
        EXPECT_TRUE(find("r.BoardPlace")) << none.dump();
        // Takes the board off the top so that the next pass starts without it.
        stage::switchTo("Opener", stage::ShowLevel::Replace);
        EXPECT_TRUE(find("r.Opener")) << none.dump();
    }
    EXPECT_TRUE(facade().hasProxy(ResProxy::NAME));
}

TEST_F(ZhuLuList, TheRulesPanelIsMadeOnceAndReused) {
    openList();
    tap(list("btn_gz"));
    auto* panel = find(list("ZhuLuGZMc"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(tappable(list("ZhuLuGZMc.btnOk")));
    tap(list("ZhuLuGZMc.btnOk"));
    EXPECT_FALSE(find(list("ZhuLuGZMc")));
    tap(list("btn_gz"));
    // The same address as before shows that closing only took the panel off the display.
    EXPECT_EQ(find(list("ZhuLuGZMc")), panel);
    tap(list("ZhuLuGZMc.btnOk"));
    EXPECT_FALSE(find(list("ZhuLuGZMc")));
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}

TEST_F(ZhuLuList, TheTabsGoBackToTheBoardOnceItIsBuilt) {
    // The board itself takes the list's place, on the tab asked for.
    openList();
    // 2 is a value neither tab sets, so the 1 read below can only come from the tap.
    RenwuListMediator::type = 2;
    tap(list("btnHD"));
    EXPECT_EQ(top(), "RenwuListMediator");
    EXPECT_EQ(RenwuListMediator::type, 1u);
    EXPECT_EQ(task(), "hqhdlb");
    reply({{"status", 1021}});
    EXPECT_FALSE(find(list("")));

    standIn("RenwuListMediator");
    for (const auto& [tab, type] :
         std::vector<std::pair<std::string, uint32_t>>{{"btnRW", 0}, {"btnHD", 1}}) {
        RenwuListMediator::type = 2;
        openList();
        tap(list(tab));
        EXPECT_EQ(RenwuListMediator::type, type) << tab;
        EXPECT_EQ(top(), "RenwuListMediator") << tab;
        // A pushed board would have left the list in this position.
        EXPECT_EQ(stack()[stack().size() - 2], "Opener") << tab << ": the board took the list's place";
        EXPECT_FALSE(find(list(""))) << tab;
    }
}

TEST_F(ZhuLuList, BackLeadsToTheScreenTheBoardWasOpenedFrom) {
    openList();
    // The list replaced the board in the stack, so going back skips the board.
    tap(list("btnfh"));
    EXPECT_EQ(top(), "Opener");
    EXPECT_TRUE(find("r.Opener"));
    EXPECT_FALSE(find(list("")));
}

} // namespace
