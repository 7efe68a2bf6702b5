// The recharge's player search: the kind, the input and its checks, the result
// pages, and the choice that goes out as SEARCH_RESULT.
#include "PlayerScreens.h"
#include "model/FriendAndEnemyListProxy.h"
#include "view/SearchMediator.h"

namespace {

// The index n runs over the whole search, not one page, and sets the id, name and level: entry(8)
// is ID 600008, 好汉8, level 18. An entry therefore tells which page it came from.
Json entry(int n) {
    return {{"jsid", 600000 + n}, {"mc", "好汉" + std::to_string(n)}, {"dj", 10 + n}, {"vip", 0}, {"sex", 0}};
}
// Page p (from 1) of a search with `total` results, six to a page.
Json resultPage(int p, int total) {
    Json lj = Json::array();
    // The bound stops a short last page. With 14 results, page 2 takes n from 6 to 11 and page 3
    // takes 12 and 13, since min(14, 18) is 14.
    for (int n = (p - 1) * 6; n < std::min(total, p * 6); ++n)
        lj.push_back(entry(n));
    // Adding 5 before the division rounds up: 14 results give 19 / 6 = 3 pages, 4 give 9 / 6 = 1.
    return {{"status", 0}, {"lj", lj}, {"curpage", p}, {"totalPage", (total + 5) / 6}};
}

} // namespace

// SetUp gives the player an identity, starts the log of choices and opens the pop-up, so a test
// begins on the kind choice. Replies are given by hand, which lets a test look at the screen
// between a request and its answer.
class SearchPopUp : public PlayerScreens {
  protected:
    void SetUp() override {
        PlayerScreens::SetUp();
        // TheModelRefusesThePlayerHimself types this same number, so the two must change together.
        user->playerId = 500123;
        user->nickname = "宋江";
        results = listen({SearchMediator::SEARCH_RESULT}, "ResultLog");
        facade().registerMediator(ScreenRegistry::makePopUp(SearchMediator::NAME));
    }
    // Stops at the tap on OK with the request still open; the caller supplies the reply.
    void searchByName(const std::string& name) {
        tap("a.search1.btn1");
        setText("a.search2.inputTxt", name);
        tap("a.search2.ok_btn");
    }
    // Returns the indexes of the visible rows and not their number, so a gap or a row left over
    // from a longer page shows up in the comparison.
    std::vector<int> rowsShown() const {
        std::vector<int> out;
        for (int i = 0; i < SearchMediator::RESULT_COUNT; ++i)
            if (shown("a.searchresult.item" + std::to_string(i))) out.push_back(i);
        return out;
    }
    std::shared_ptr<NotificationLog> results;
};

TEST_F(SearchPopUp, OpensOnTheChoiceInTheAlertLayer) {
    EXPECT_TRUE(facade().hasProxy(FriendAndEnemyListProxy::NAME));
    EXPECT_EQ(layer("a"), std::vector<std::string>{"search1"});
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(need("a.search1.title"))->currentLabel(), "cz");
}

TEST_F(SearchPopUp, InputByKindAndItsChecks) {
    struct Row {
        const char* button;
        int title;
        const char* tip;
        const char* empty;
    };
    for (const Row& row : {Row{"btn0", 1, "需要充值的角色ID：", "请输入角色ID！"},
                           Row{"btn1", 2, "需要充值的角色昵称：", "请输入角色昵称！"}}) {
        SCOPED_TRACE(row.button);
        // The pass before ends on the input, where the kind buttons are gone. Registering the
        // pop-up again brings back the choice.
        facade().registerMediator(ScreenRegistry::makePopUp(SearchMediator::NAME));
        tap(std::string("a.search1.") + row.button);
        EXPECT_EQ(layer("a"), std::vector<std::string>{"search2"});
        EXPECT_EQ(frame("a.search2.title"), row.title);
        EXPECT_EQ(text("a.search2.tipTxt"), row.tip);
        // Counted just before OK: an unchanged count afterwards proves that the check stopped the
        // search before anything was sent.
        const size_t sent = http().requests().size();
        tap("a.search2.ok_btn");
        EXPECT_EQ(notices().back(), row.empty);
        EXPECT_EQ(http().requests().size(), sent);
        closeAlert();
    }
}

TEST_F(SearchPopUp, TheModelRefusesThePlayerHimself) {
    tap("a.search1.btn0");
    setText("a.search2.inputTxt", "500123");
    const size_t sent = http().requests().size();
    tap("a.search2.ok_btn");
    EXPECT_EQ(notices().back(), "不能搜索自己的ID和角色名！");
    EXPECT_EQ(http().requests().size(), sent);
}

TEST_F(SearchPopUp, FourteenResultsOverThreePages) {
    searchByName("好汉");
    EXPECT_EQ(param("option"), "social");
    EXPECT_EQ(task(), "sslj");
    // The nickname kind goes out as type 0, with the name in tun and pages counted from 1.
    EXPECT_EQ(param("type"), "0");
    EXPECT_EQ(param("tun"), "好汉");
    EXPECT_EQ(param("page"), "1");
    reply(resultPage(1, 14));
    EXPECT_EQ(layer("a"), std::vector<std::string>{"searchresult"});
    EXPECT_EQ(dynamic_cast<rt::MovieClip*>(need("a.searchresult.title"))->currentLabel(), "cz");
    EXPECT_EQ(rowsShown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(text("a.searchresult.item0.id_txt"), "ID:600000");
    EXPECT_EQ(text("a.searchresult.item0.nc_txt"), "好汉0");
    EXPECT_EQ(text("a.searchresult.item0.dj_txt"), "10级");
    EXPECT_EQ(text("a.searchresult.pageTxt"), "1/3");
    EXPECT_FALSE(shown("a.searchresult.prevBtn"));
    EXPECT_TRUE(shown("a.searchresult.nextBtn"));
    EXPECT_FALSE(shown("a.searchresult.ok_btn"));

    tap("a.searchresult.item2");
    EXPECT_TRUE(shown("a.searchresult.item2.gou"));
    EXPECT_TRUE(shown("a.searchresult.ok_btn"));

    // Another page comes without a choice: OK cannot send an entry of page 1.
    tap("a.searchresult.nextBtn");
    // A page button repeats the same search with another page number, so the name has to go out
    // again with it.
    EXPECT_EQ(param("page"), "2");
    EXPECT_EQ(param("tun"), "好汉");
    reply(resultPage(2, 14));
    EXPECT_EQ(rowsShown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(text("a.searchresult.item0.nc_txt"), "好汉6");
    EXPECT_EQ(text("a.searchresult.pageTxt"), "2/3");
    EXPECT_TRUE(shown("a.searchresult.prevBtn"));
    EXPECT_TRUE(shown("a.searchresult.nextBtn"));
    EXPECT_FALSE(shown("a.searchresult.item2.gou"));
    EXPECT_FALSE(shown("a.searchresult.ok_btn"));

    tap("a.searchresult.nextBtn");
    reply(resultPage(3, 14));
    // Entries 12 and 13 fill two rows; rows 2 to 5, filled by page 2, must be hidden again.
    EXPECT_EQ(rowsShown(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(shown("a.searchresult.prevBtn"));
    EXPECT_FALSE(shown("a.searchresult.nextBtn"));

    tap("a.searchresult.prevBtn");
    // Going back asks the server again, so this page needs its own reply too.
    EXPECT_EQ(param("page"), "2");
    reply(resultPage(2, 14));
    tap("a.searchresult.item2");
    tap("a.searchresult.ok_btn");
    ASSERT_EQ(results->count(SearchMediator::SEARCH_RESULT), 1u);
    // Page 2 starts at n = 6, so its row 2 is entry(8). Taking the row as an index into the whole
    // search would give entry(2) of page 1.
    EXPECT_EQ(results->log[0].body, entry(8)) << "entry 2 of the page shown";
    EXPECT_FALSE(facade().hasMediator(SearchMediator::NAME));
    EXPECT_TRUE(layer("a").empty());
}

TEST_F(SearchPopUp, OnePageHasNoPageButtons) {
    searchByName("好汉");
    reply(resultPage(1, 4));
    EXPECT_EQ(rowsShown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(text("a.searchresult.pageTxt"), "1/1");
    EXPECT_FALSE(shown("a.searchresult.prevBtn"));
    EXPECT_FALSE(shown("a.searchresult.nextBtn"));
}

TEST_F(SearchPopUp, NobodyFound) {
    searchByName("无此人");
    // An error status keeps the input open. The reply further down, status 0 with an empty list,
    // gives the same notice but moves on to the result page with no rows.
    reply({{"status", 1001}});
    EXPECT_EQ(notices().back(), "此角色昵称不存在！");
    EXPECT_TRUE(find("a.search2")) << "still on the input";
    closeAlert();

    // The name is still in the input, so OK searches again without typing.
    tap("a.search2.ok_btn");
    reply({{"status", 0}, {"lj", Json::array()}, {"curpage", 1}, {"totalPage", 0}});
    EXPECT_EQ(notices().back(), "此角色昵称不存在！");
    EXPECT_TRUE(find("a.searchresult"));
    EXPECT_TRUE(rowsShown().empty());
    EXPECT_EQ(results->count(SearchMediator::SEARCH_RESULT), 0u);
}

TEST_F(SearchPopUp, CloseLeavesNothingBehind) {
    tap("a.search1.btn0");
    tap("a.search2.close_btn");
    EXPECT_FALSE(facade().hasMediator(SearchMediator::NAME));
    EXPECT_TRUE(layer("a").empty());
}
