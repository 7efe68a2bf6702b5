// Another player's generals, reached from that player's city: the list drawn on the
// reply, its pages, the rows' numbers and marks, the info pop-up of a row, and the
// way back, also when the list never came.
#include "event/ExternalEvent.h"
#include "game/home/OtherCitySteps.h"
#include "view/JiangLingAllListMediator.h"
#include "view/WuJiangInfo_messageBox_Mediator.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// A general of the visited player 600123.
Json general(int gid, const Json& with = Json::object()) {
    // The base record is an idle general: full life, 5 of 10 in jy and xjjy, czzt, czzt2 and tuid
    // at 0. A test about one state therefore names just the fields that make it.
    Json g{{"gid", gid},    {"xm", "将" + std::to_string(gid)},
           {"tx", "TX071"}, {"tf", 16},
           {"llcs", 0},     {"zy", 1},
           {"smz", 100},    {"smsx", 100},
           {"jy", 5},       {"xjjy", 10},
           {"czzt", 0},     {"czzt2", 0},
           {"scg", 0},      {"tuid", 0}};
    // Overrides go in last and win over the base, key by key. A case giving tf 23 and llcs 3 still
    // has smz and smsx at 100.
    g.update(with);
    return g;
}

// The gids count from 1 in list order, so with three rows a page gid 4 is the first row of page
// two. A count of 0 gives an empty array, not null.
Json list(int count) {
    Json out = Json::array();
    for (int i = 1; i <= count; ++i)
        out.push_back(general(i));
    return out;
}

// Steps shared by the tests below. openList stops while the request is still waiting, openWith
// goes on to a drawn list, and page() condenses what is drawn into one string. The steps that
// assert return void, as the fatal ASSERT macros demand.
class OtherGenerals : public OtherCitySteps {
  protected:
    static std::shared_ptr<JiangLingAllListMediator> screen() {
        return facade().retrieveMediatorAs<JiangLingAllListMediator>(JiangLingAllListMediator::NAME);
    }
    static std::string at(const std::string& path) { return "r.alljlmc.mljlmc." + path; }
    // The other city's general platform, and the request that follows.
    void openList() {
        openVisit(visited());
        tap(in("btnJL"));
        // The visited player goes out as tuid, and gid must not be sent at all, since this asks
        // for the whole list and not for one general.
        expectRequest(
            {.option = "city", .task = "hqdgwj", .fields = {{"tuid", "600123"}}, .absent = {"gid"}});
        ASSERT_TRUE(screen());
        EXPECT_FALSE(screen()->built()) << "nothing is drawn before the reply";
        EXPECT_EQ(layer("r"), Names{"otherhome"});
    }
    void openWith(const Json& generalsList) {
        openList();
        reply({{"status", 0}, {"generals", generalsList}});
        ASSERT_TRUE(screen()->built());
    }
    // Which rows show, and the page text when it shows.
    std::string page() const {
        // Three marks for the rows, the page text or a dash when hidden, the paging buttons that
        // show, then the count. Four generals on page one read "xxx 1/2 down n=4".
        std::string out;
        for (int r = 0; r < 3; ++r)
            out += shown(at("row_" + std::to_string(r))) ? "x" : ".";
        out += " " + (shown(at("txt_pageInfo")) ? textOf(at("txt_pageInfo")) : std::string("-"));
        out += shown(at("btn_pageUp")) ? " up" : "";
        out += shown(at("btn_pageDown")) ? " down" : "";
        return out + " n=" + textOf(at("txt_sl"));
    }
    static void backKey() {
        rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_BACK_KEY_DOWN));
        settle();
    }
};

TEST_F(OtherGenerals, TheListShowsThreeGeneralsAPage) {
    struct Case {
        Json reply;
        std::string first, second;
    };
    // A refusal with status 1001 is drawn just like an empty list, without page text or buttons.
    // Three generals fill one page exactly, and the fourth makes a second page holding one row.
    const Case cases[] = {
        {{{"status", 0}, {"generals", Json::array()}}, "... - n=0", ""},
        {{{"status", 1001}, {"message", "?"}}, "... - n=0", ""},
        {{{"status", 0}, {"generals", list(3)}}, "xxx 1/1 n=3", ""},
        {{{"status", 0}, {"generals", list(4)}}, "xxx 1/2 down n=4", "x.. 2/2 up n=4"},
    };
    // The visit is opened once, because each round ends back in the city, where btnJL can be
    // tapped again.
    openVisit(visited());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        tap(in("btnJL"));
        ASSERT_EQ(task(), "hqdgwj");
        reply(c.reply);
        ASSERT_TRUE(screen() && screen()->built());
        EXPECT_EQ(layer("r"), Names{"alljlmc"}) << "the city goes once the list is drawn";
        EXPECT_FALSE(shown(at("txt_sjsm")));
        EXPECT_EQ(page(), c.first);
        if (!c.second.empty()) {
            tap(at("btn_pageDown"));
            EXPECT_EQ(presses.back(), "btn_pageDown");
            EXPECT_EQ(page(), c.second);
            EXPECT_EQ(textOf(at("row_0.mc_tx.nameTxt")), "将4");
        }
        // Back to the city, which asks for itself again.
        tap("r.alljlmc.btn_fh");
        // The city's request has to be answered here, or the next round would start with it still
        // waiting.
        ASSERT_EQ(task(), "qqwjccxx");
        reply(visited());
    }
}

TEST_F(OtherGenerals, RowsShowStatesRelativeToTheVisitedOwnerAndTheirNumbers) {
    openWith(Json::array({
        general(1, {{"czzt", 3}, {"tuid", 600123}, {"scg", 1}, {"smz", 120}, {"smsx", 300}}),
        general(2, {{"czzt", 3}, {"tuid", 500123}, {"llcs", 3}, {"tf", 23}}),
        general(3, {{"czzt", 4}, {"czzt2", 1}}),
        general(4, {{"czzt2", 1}}),
        general(5),
    }));
    // The same czzt 3 gives two frames: tuid 600123 is the visited player and gives 2, while tuid
    // 500123 is someone else and gives 3. In the third row czzt 4 wins over czzt2 1.
    EXPECT_EQ(frameOf(at("row_0.mc_zt")), 2) << "garrisoning its owner's city";
    EXPECT_EQ(frameOf(at("row_1.mc_zt")), 3) << "at another city, the player's own included";
    EXPECT_EQ(frameOf(at("row_2.mc_zt")), 5) << "a resource point before the campaign team";
    EXPECT_TRUE(shown(at("row_0.mc_scg")));
    EXPECT_FALSE(shown(at("row_1.mc_scg")));
    // The bonus is taken out of the total before it is drawn: tf 23 less llcs 3 leaves 20, written
    // as 20+3.
    EXPECT_EQ(textOf(at("row_1.txt_llinfo")), "天赋 20+3");
    EXPECT_EQ(frameOf(at("row_0.mc_zy")), 1);

    // 120/300: orange digits and slash, white digits after it; the bar at 0.4.
    auto* hpFound = need(at("row_0.smFraction"));
    ASSERT_TRUE(hpFound);
    // Owning the container keeps it alive after the redraw below, so that its missing parent can
    // still be checked.
    auto hp = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(hpFound->self());
    ASSERT_TRUE(hp);
    std::string drawn;
    for (const auto& g : hp->children())
        drawn += g->className() + ":" + dynamic_cast<rt::MovieClip&>(*g).currentFrameLabel() + " ";
    EXPECT_EQ(drawn,
              "NumberMc2:f1 NumberMc2:f2 NumberMc2:f0 NumberMc2:f/ NumberMc:f3 NumberMc:f0 NumberMc:f0 ");
    // The slash is child 3, so children 2 and 4 are its neighbours, set at equal distances on both
    // sides of the origin.
    EXPECT_DOUBLE_EQ(hp->getChildAt(2)->x(), -10.6);
    EXPECT_DOUBLE_EQ(hp->getChildAt(4)->x(), 10.6);
    EXPECT_DOUBLE_EQ(need(at("row_0.mc_sm.mc_smz"))->scaleX(), 0.4);
    EXPECT_EQ(glyphsOf(need(at("row_0.jyFraction"))), "5/10");

    // Page two holds generals 4 and 5. With czzt at 0 the team mark czzt2 decides, giving frame 4,
    // and with neither set the frame is 1.
    tap(at("btn_pageDown"));
    EXPECT_EQ(frameOf(at("row_0.mc_zt")), 4);
    EXPECT_EQ(frameOf(at("row_1.mc_zt")), 1);
    EXPECT_EQ(hp->parent(), nullptr) << "a redraw replaces the numbers";
}

TEST_F(OtherGenerals, ARowOpensItsGeneralsInfoWithoutARequest) {
    openWith(list(2));
    tap(at("row_1"));
    EXPECT_EQ(pending(), nullptr);
    auto info =
        facade().retrieveMediatorAs<WuJiangInfo_messageBox_Mediator>(WuJiangInfo_messageBox_Mediator::NAME);
    ASSERT_TRUE(info);
    // Rows count from 0 and gids from 1, so row_1 is general 2.
    EXPECT_EQ(info->shown()["gid"], 2);
    EXPECT_EQ(layer("p"), Names{WuJiangInfo_messageBox_Mediator::NAME});
    EXPECT_EQ(frameOf(at("row_1.mc_bg")), 2);

    // The pop-up covers the list until it is closed.
    tap("p.WuJiangInfo_messageBox_Mediator.closeBtn");
    EXPECT_TRUE(layer("p").empty());
    tap(at("row_0"));
    // Just one row is highlighted at a time: the new tap puts row_1 back to frame 1 before row_0
    // is seen at 2.
    EXPECT_EQ(frameOf(at("row_1.mc_bg")), 1);
    EXPECT_EQ(frameOf(at("row_0.mc_bg")), 2);
    info =
        facade().retrieveMediatorAs<WuJiangInfo_messageBox_Mediator>(WuJiangInfo_messageBox_Mediator::NAME);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->shown()["gid"], 1);
}

TEST_F(OtherGenerals, BackReturnsToTheCity) {
    openWith(list(1));
    // A position is planted here so that its return to 0 shows that leaving resets it.
    generals->curIndex = 2;
    tap("r.alljlmc.btn_fh");
    EXPECT_EQ(presses.back(), "btn_fh");
    EXPECT_EQ(generals->curIndex, 0);
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    ASSERT_EQ(task(), "qqwjccxx");
    reply(visited());
    EXPECT_EQ(layer("r"), Names{"otherhome"});
    EXPECT_FALSE(screen());
}

// The connection answers statuses 21 to 998 itself: the list never comes, the city
// stays in view, and the back key leaves the list instead of asking to quit.
TEST_F(OtherGenerals, AListThatNeverCameIsLeftByTheBackKey) {
    openList();
    // The city's mediator is kept to compare pointers later: a city built anew would be another
    // object, even if it looked the same.
    auto city = other();
    reply({{"status", 50}, {"message", "忙"}});
    EXPECT_FALSE(screen()->built());
    closeAlert();
    backKey();
    EXPECT_FALSE(screen());
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    EXPECT_EQ(other(), city) << "the city in view is kept, not asked for again";
    EXPECT_EQ(pending(), nullptr);
    EXPECT_EQ(layer("r"), Names{"otherhome"});
    EXPECT_TRUE(layer("e").empty()) << "no quit question";
}

} // namespace
