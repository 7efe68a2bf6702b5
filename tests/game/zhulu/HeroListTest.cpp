// A contested site's hero board: shown at once and filled by the reply, six rows
// of a board, the VIP mark, the two tabs and the empty mark, the rows' cities and
// the player's own row, a refused board.
#include "ModelTable.h"
#include "game/zhulu/ZhuLuSteps.h"
#include "model/ResProxy.h"
#include "view/UserMapOtherMediator.h"

namespace {

// A test opens the board, which sends the request, and then answers it with reply; names and tabs
// read the result back from the screen. The players are built here so that their ids, names and
// levels can be predicted.
class HeroList : public ZhuLuSteps {
  protected:
    // The board of a site, pushed as its detail pushes it.
    void openBoard() {
        ModelTable::ensure<ResProxy>();
        // The board reads its site from these statics, so they must be set before the push: the id
        // goes into the request, the name into the board's title.
        HeroListMediator::zydid = 4;
        HeroListMediator::zlmc = "大名府";
        // Gives the board something to return to; the last test checks that its back button ends
        // here.
        stage::switchTo("Opener", stage::ShowLevel::Push);
        stage::switchTo(HeroListMediator::NAME, stage::ShowLevel::Push);
    }
    static Json player(int jsid, const std::string& mc, const Json& with = Json::object()) {
        // The level follows from the id: 600001 gives 20 + 1, shown as LV21. Members of with are
        // merged last and so replace these defaults.
        Json p{{"jsid", jsid}, {"mc", mc}, {"dj", 20 + jsid % 10}, {"vip", 0}};
        p.update(with);
        return p;
    }
    // n players 600001 .. named "人1" ...
    static Json players(int n) {
        Json list = Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(player(600000 + i, "人" + std::to_string(i)));
        return list;
    }
    static std::string row(int k, const std::string& part = "") {
        return board("row_" + std::to_string(k)) + (part.empty() ? "" : "." + part);
    }
    // The names the rows show, "" for a hidden row.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int k = 0; k < HeroListMediator::ROWS; ++k)
            out.push_back(shown(row(k)) ? textOf(row(k, "txt_mc")) : "");
        return out;
    }
    // The pair is (btnYXB, btnDFW); frame 2 marks the chosen tab and frame 1 the other.
    std::pair<int, int> tabs() const { return {frameOf(board("btnYXB")), frameOf(board("btnDFW"))}; }
    static std::vector<std::string> noRows() { return std::vector<std::string>(6, ""); }
};

TEST_F(HeroList, ShowsAtOnceAndFillsTheFirstBoardFromTheReply) {
    openBoard();
    expectRequest({"zyd", "yxb", {{"zydid", "4"}}});
    EXPECT_EQ(top(), HeroListMediator::NAME);
    EXPECT_EQ(readyOf(HeroListMediator::NAME), 1u);
    EXPECT_EQ(layer("r"), std::vector<std::string>{HeroListMediator::NAME});
    // Until the reply arrives the rows are hidden but the empty mark is too, so waiting does not
    // look like an empty board.
    EXPECT_EQ(names(), noRows());
    EXPECT_FALSE(shown(board("mc_none")));
    EXPECT_EQ(count(GameFacade::RENDER_OK), 0u);

    // Eight players for six rows: the last two must not appear, nor anything of the second board.
    reply({{"status", 0}, {"list", players(8)}, {"dfwlist", players(2)}});
    EXPECT_EQ(names(), (std::vector<std::string>{"人1", "人2", "人3", "人4", "人5", "人6"}));
    EXPECT_EQ(textOf(row(0, "txt_LV")), "LV21");
    EXPECT_EQ(textOf(board("txt_mc")), "大名府");
    EXPECT_FALSE(shown(board("mc_none")));
    EXPECT_EQ(tabs(), std::make_pair(2, 1));
    EXPECT_EQ(count(GameFacade::RENDER_OK), 1u);
    for (int k = 0; k < HeroListMediator::ROWS; ++k)
        EXPECT_TRUE(tappable(row(k))) << k;
    for (const char* control : {"btnYXB", "btnDFW", "btnfh"})
        EXPECT_TRUE(tappable(board(control))) << control;
    EXPECT_EQ(count(GameFacade::ON_PRESS), 0u);
}

TEST_F(HeroList, TheVipMarkShowsTheLevelsFrame) {
    // A positive number, or text that reads as one, picks that frame; zero, a negative, a missing
    // member and other text hide the mark.
    const std::vector<std::pair<Json, int>> table{{3, 3}, {"2", 2}, {0, 0}, {Json(), 0}, {-1, 0}, {"无", 0}};
    Json list = Json::array();
    for (size_t k = 0; k < table.size() && k < 6; ++k) {
        Json p = player(600001 + static_cast<int>(k), "人");
        // A null in the table means the member is left out altogether, not sent as null.
        if (table[k].first.is_null())
            p.erase("vip");
        else
            p["vip"] = table[k].first;
        list.push_back(p);
    }
    openBoard();
    reply({{"status", 0}, {"list", list}});
    for (size_t k = 0; k < 6; ++k) {
        const auto& [vip, frame] = table[k];
        const std::string mark = row(static_cast<int>(k), "mc_vip");
        EXPECT_EQ(shown(mark), frame > 0) << vip.dump();
        if (frame > 0) EXPECT_EQ(frameOf(mark), frame) << vip.dump();
    }
}

TEST_F(HeroList, AnEmptyOrMissingSecondBoardShowsTheEmptyMark) {
    // The shapes are an empty list, a missing member, plain text and a list without a single
    // record; all must end in the same empty board.
    for (const Json& second : {Json::array(), Json(), Json("x"), Json::array({5, "x"})}) {
        SCOPED_TRACE(second.dump());
        openBoard();
        Json answer{{"status", 0}, {"list", players(3)}};
        if (!second.is_null()) answer["dfwlist"] = second;
        reply(answer);
        // Counted after the reply, because both boards arrive in that one answer and changing tabs
        // has to work from what is already held.
        const size_t sent = http().requests().size();
        tap(board("btnDFW"));
        EXPECT_EQ(tabs(), std::make_pair(1, 2));
        EXPECT_TRUE(shown(board("mc_none")));
        EXPECT_EQ(names(), noRows());
        tap(board("btnYXB"));
        EXPECT_EQ(tabs(), std::make_pair(2, 1));
        EXPECT_FALSE(shown(board("mc_none")));
        EXPECT_EQ(names(), (std::vector<std::string>{"人1", "人2", "人3", "", "", ""}));
        EXPECT_EQ(http().requests().size(), sent) << "the tabs ask nothing";
        // Takes the board off again so that the next shape starts with a fresh push and request.
        stage::switchTo("", stage::ShowLevel::Back);
    }
}

TEST_F(HeroList, TheSecondBoardShowsItsOwnPlayers) {
    openBoard();
    reply({{"status", 0},
           {"list", players(2)},
           {"dfwlist", Json::array({player(600777, "高俅", {{"vip", 4}})})}});
    tap(board("btnDFW"));
    EXPECT_EQ(names(), (std::vector<std::string>{"高俅", "", "", "", "", ""}));
    EXPECT_EQ(frameOf(row(0, "mc_vip")), 4);
    // One for the reply and one for the change of tab.
    EXPECT_EQ(count(GameFacade::RENDER_OK), 2u);
}

TEST_F(HeroList, ARowLeadsToThatPlayersCityAndTheOwnRowHome) {
    openBoard();
    // 500123 is the player's own id, so the second row is the own row.
    reply({{"status", 0}, {"list", Json::array({player(600777, "高俅"), player(500123, "宋江")})}});
    // This static outlives a screen; clearing it proves that the 7 seen below was set by the tap.
    UserMapOtherMediator::type = 0;
    tap(row(0));
    EXPECT_EQ(top(), UserMapOtherMediator::NAME);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600777u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "高俅");
    EXPECT_EQ(UserMapOtherMediator::type, 7u);
    EXPECT_EQ(count(GameFacade::SWITCH_TO_ROOT), 0u);

    // Back: the board is asked for again.
    stage::switchTo("", stage::ShowLevel::Back);
    expectRequest({"zyd", "yxb", {{"zydid", "4"}}});
    // This time the own id comes as text, and the row must still be recognised as the player's
    // own.
    reply({{"status", 0},
           {"list", Json::array({player(600777, "高俅"), player(500123, "宋江", {{"jsid", "500123"}})})}});
    // A tap on a part inside the row counts as a tap on the row.
    tap(row(1, "txt_mc"));
    EXPECT_EQ(count(GameFacade::SWITCH_TO_ROOT), 1u);
    // Going home clears the stack: neither the board nor its opener stays beneath the city.
    EXPECT_EQ(stack(), std::vector<std::string>{"UserMapMediator"});
}

// A refused board sends nothing: the first layout stays, and a tab then finds no
// board to show.
TEST_F(HeroList, ARefusedBoardKeepsTheFirstLayoutAndATabThenShowsTheEmptyMark) {
    openBoard();
    // The refusal carries three players on purpose, to show that its list is not used.
    reply({{"status", 1001}, {"message", "暂无排行"}, {"list", players(3)}});
    EXPECT_EQ(top(), HeroListMediator::NAME);
    EXPECT_FALSE(shown(board("mc_none")));
    EXPECT_EQ(names(), noRows());
    // Neither tab is marked, since choosing one is part of the drawing that a refused board never
    // reaches.
    EXPECT_EQ(tabs(), std::make_pair(1, 1));
    tap(board("btnDFW"));
    EXPECT_TRUE(shown(board("mc_none")));
    EXPECT_EQ(names(), noRows());
    EXPECT_EQ(tabs(), std::make_pair(1, 2));
    // The first tab is just as empty, so nothing of the refused list was kept for later.
    tap(board("btnYXB"));
    EXPECT_TRUE(shown(board("mc_none")));
    EXPECT_EQ(names(), noRows());
    tap(board("btnfh"));
    EXPECT_EQ(top(), "Opener");
}

} // namespace
