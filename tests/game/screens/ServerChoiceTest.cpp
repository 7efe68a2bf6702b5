// The server choice: the first screen's rows, the whole list's pages, choosing a
// server and the way back.
#include "support/LoginSteps.h"
#include "view/AdAllSrvMediator.h"
#include "view/AdSrvMediator.h"

namespace {

// Walks the login screens with the steps inherited from LoginSteps and checks three things: what
// is drawn, which mediator is on top of the stack and which request is pending. A test hands a
// server list to toServerChoice for the first screen, or to toAllServers to go on from there to
// the whole list, whose visible names shownRows reads back. Loops that need an untouched game for
// each case call TearDown and SetUp themselves before building the screen.
class ScreensSrv : public LoginSteps {
  protected:
    // Through the first screen to the whole list.
    void toAllServers(const rt::Json& slist) {
        toServerChoice(slist);
        tap("r.chooseSrvUi.btn_all");
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(stack().back(), "AdAllSrvMediator");
    }
    std::vector<std::string> shownRows() const {
        std::vector<std::string> out;
        // Hidden rows are skipped, so the size of the result is the number of rows in view.
        for (int i = 0; i < 5; ++i) {
            const std::string row = "r.allSrvUi.mc_srv_" + std::to_string(i);
            if (shown(row)) out.push_back(textOf(row + ".txt_name"));
        }
        return out;
    }
};

TEST_F(ScreensSrv, FirstScreenShowsRecommendedAndTwoRecentServers) {
    // The fourth argument marks the recommended server and the fifth the recent ones, which are
    // ordered by the last: 50, 40 and 30 give b, c and a, and a finds no row.
    rt::Json slist = {server("新梁山", "tj.example", 1, 1, 0, 1), server("a", "ha", 1, 0, 1, 30),
                      server("b", "hb", 2, 0, 1, 50), server("c", "hc", 3, 0, 1, 40)};
    toServerChoice(slist);
    EXPECT_TRUE(shown("r.chooseSrvUi.mc_tj"));
    // The leading 新 is cut from the name and shown as the mc_new mark instead.
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_tj.txt_name"), "梁山");
    EXPECT_TRUE(shown("r.chooseSrvUi.mc_tj.mc_new"));
    // Most recent first, and only two of the three.
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_zj1.txt_name"), "b");
    EXPECT_EQ(textOf("r.chooseSrvUi.mc_zj2.txt_name"), "c");
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_zj1.mc_new"));
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_mdr"));
    // The name takes no mouse events, so it cannot catch a tap meant for the row.
    EXPECT_FALSE(field("r.chooseSrvUi.mc_tj.txt_name")->mouseEnabled());
}

TEST_F(ScreensSrv, EmptyListShowsOnlyTheNoRoleNoteAndButtons) {
    toServerChoice(rt::Json::array());
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_tj"));
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_zj1"));
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_zj2"));
    EXPECT_TRUE(shown("r.chooseSrvUi.mc_mdr"));
    EXPECT_TRUE(shown("r.chooseSrvUi.btn_all"));
    EXPECT_TRUE(shown("r.chooseSrvUi.btn_fh"));
}

TEST_F(ScreensSrv, OneRecentServerHidesTheSecondRow) {
    // b has only a name and a host, which makes it neither recommended nor recent.
    toServerChoice({server("a", "ha", 1, 0, 1, 5), server("b", "hb")});
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_tj"));
    EXPECT_TRUE(shown("r.chooseSrvUi.mc_zj1"));
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_zj2"));
    EXPECT_FALSE(shown("r.chooseSrvUi.mc_mdr"));
}

// The badge's frames: state 1 frame 1, 2 frame 3, 3 frame 2, anything else hidden.
TEST_F(ScreensSrv, StatusBadgeFrames) {
    rt::Json slist = rt::Json::array();
    const std::vector<rt::Json> states = {1, 2, 3, 0, "x"};
    for (size_t i = 0; i < states.size(); ++i) {
        // The last argument falls from 100 to 96, so listing the latest first gives the same order
        // as the insertion, and row i shows states[i].
        auto entry = server("s" + std::to_string(i), "h", 1, 0, 0, 100 - static_cast<int>(i));
        entry["zt"] = states[i];
        slist.push_back(entry);
    }
    toAllServers(slist);
    // 0 stands for a hidden badge, here for the states 0 and "x".
    const std::vector<int> frames = {1, 3, 2, 0, 0};
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string badge = "r.allSrvUi.mc_srv_" + std::to_string(i) + ".mc_status";
        EXPECT_EQ(shown(badge), frames[i] != 0);
        if (frames[i] != 0) {
            EXPECT_EQ(frameOf(badge), frames[i]);
        }
    }
}

TEST_F(ScreensSrv, PagingOfZeroFiveAndSixServers) {
    struct Case {
        int count;
        std::string pageText;
        size_t rows;
        bool down;
    };
    // A page holds five rows: no servers still read as page 1 of 1, five just fill it, and the
    // sixth opens a second page.
    for (const Case& c : {Case{0, "1/1", 0, false}, Case{5, "1/1", 5, false}, Case{6, "1/2", 5, true}}) {
        SCOPED_TRACE(c.count);
        // Each case gets a new game. The one with six servers must stay last, because the checks
        // after the loop go on with its screen.
        TearDown();
        SetUp();
        toAllServers(servers(c.count));
        EXPECT_EQ(textOf("r.allSrvUi.txt_pageInfo"), c.pageText);
        EXPECT_EQ(shownRows().size(), c.rows);
        EXPECT_FALSE(shown("r.allSrvUi.btn_pageUp"));
        EXPECT_EQ(shown("r.allSrvUi.btn_pageDown"), c.down);
    }
    auto all = facade().retrieveMediatorAs<AdAllSrvMediator>(AdAllSrvMediator::NAME);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->allCount, 6);
    // One less than the number of pages in the text, which reads 1/2 here.
    EXPECT_EQ(all->pageCount, 1);

    tap("r.allSrvUi.btn_pageDown");
    EXPECT_EQ(textOf("r.allSrvUi.txt_pageInfo"), "2/2");
    // The four rows left over must be hidden; otherwise s2 to s5 would still stand there from the
    // first page.
    EXPECT_EQ(shownRows(), std::vector<std::string>{"s6"});
    EXPECT_TRUE(shown("r.allSrvUi.btn_pageUp"));
    EXPECT_FALSE(shown("r.allSrvUi.btn_pageDown"));

    tap("r.allSrvUi.btn_pageUp");
    EXPECT_EQ(textOf("r.allSrvUi.txt_pageInfo"), "1/2");
    EXPECT_EQ(shownRows(), (std::vector<std::string>{"s1", "s2", "s3", "s4", "s5"}));
}

// A tap sets the endpoint from the row's host and the name without the marker, and
// announces the account there; the screen stays until the reply leads on.
TEST_F(ScreensSrv, TapChoosesServerAndSendsRegister) {
    toAllServers({server("s1", "10.0.0.1:81"), server("新忠义堂", "127.0.0.1:8099", 2)});
    ASSERT_TRUE(shown("r.allSrvUi.mc_srv_1.mc_new"));
    EXPECT_EQ(textOf("r.allSrvUi.mc_srv_1.txt_name"), "忠义堂");
    tap("r.allSrvUi.mc_srv_1.btn_btn");
    EXPECT_EQ(connection()->url, "http://127.0.0.1:8099/app.php");
    EXPECT_EQ(connection()->srvName, std::optional<std::string>("忠义堂"));
    // Stops the test when nothing was sent, since pending() is dereferenced below.
    ASSERT_NE(pending(), nullptr);
    EXPECT_EQ(task(), "register");
    EXPECT_EQ(pending()->path, "http://127.0.0.1:8099/app.php");
    EXPECT_EQ(stack().back(), "AdAllSrvMediator");

    // A refusal leaves the player on the list.
    reply({{"status", 1005}, {"message", "维护中"}});
    EXPECT_EQ(lastAlertMsg(), "维护中");
    EXPECT_EQ(stack().back(), "AdAllSrvMediator");
}

TEST_F(ScreensSrv, FirstScreenRowsChooseToo) {
    struct Row {
        const char* path;
        const char* url;
        const char* name;
    };
    for (const Row& row : {Row{"r.chooseSrvUi.mc_zj1.btn_btn", "http://127.0.0.1:7002/app.php", "旧"},
                           Row{"r.chooseSrvUi.mc_tj.btn_btn", "http://127.0.0.1:7001/app.php", "推荐"}}) {
        SCOPED_TRACE(row.path);
        TearDown();
        SetUp();
        // The two ports differ, so a row that chose the other row's server would show in the
        // address.
        toServerChoice({server("推荐", "127.0.0.1:7001", 1, 1), server("旧", "127.0.0.1:7002", 1, 0, 1, 9)});
        tap(row.path);
        EXPECT_EQ(connection()->url, row.url);
        EXPECT_EQ(connection()->srvName, std::optional<std::string>(row.name));
        EXPECT_EQ(task(), "register");
    }
}

TEST_F(ScreensSrv, BackButtonByChannel) {
    for (uint32_t jcid : {1u, 0u, 2u}) {
        SCOPED_TRACE(jcid);
        TearDown();
        SetUp();
        toServerChoice(servers(1), jcid);
        EXPECT_EQ(shown("r.chooseSrvUi.btn_fh"), jcid != 1);
        // Channel 1 has no back button to tap.
        if (jcid == 1) continue;
        auto log = listen({GameFacade::BACK_TO_LOGIN});
        tap("r.chooseSrvUi.btn_fh");
        EXPECT_TRUE(log->heard(GameFacade::BACK_TO_LOGIN));
    }
}

TEST_F(ScreensSrv, WholeListBackBringsANewFirstScreen) {
    toAllServers(servers(7));
    // Listening starts with the list already open, so only the way back and the second opening are
    // counted.
    auto renders = listen({GameFacade::RENDER_OK});
    tap("r.allSrvUi.btn_pageDown");
    tap("r.allSrvUi.btn_fh");
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "AdSrvMediator"}));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"chooseSrvUi"});
    EXPECT_FALSE(facade().hasMediator(AdAllSrvMediator::NAME));
    // Opening it again starts from the first page.
    tap("r.chooseSrvUi.btn_all");
    // The mediator was removed on the way back and its page went with it: seven servers make two
    // pages, and the first is shown although the second was left.
    EXPECT_EQ(textOf("r.allSrvUi.txt_pageInfo"), "1/2");
    EXPECT_EQ(renders->count(GameFacade::RENDER_OK), 1u);
}

} // namespace
