// A seat's hero boards: the three layouts, the tabs and what they fetch, the
// replay through the battle screen and the boards kept across it, the close
// button, and refused boards.
#include "SeatSteps.h"

namespace {

// Opens the three boards of a seat's successful challengers from the seat detail, answers their
// requests by hand and reads the tabs and the five bars. A board is asked for as "qqzcyxb" with
// the seat in zc and the board number in lx, is stored in the static heroListArr and is drawn from
// there when its tab is tapped again; the static zuociType holds the selected board. Both outlive
// the screen, which lets a replay return to the same board, and the close button resets them.
// openBoards() ends with the first request still out, so a test has to answer it before any bar
// appears.
class SeatBoards : public SeatSteps {
  protected:
    // The boards of seat 97 opened from its detail, the first board asked for.
    void openBoards() {
        showSeat(97);
        tap(std::string(DETAIL) + "yxBtn");
        ASSERT_EQ(stack().back(), ZuoCiHeroListMediator::NAME);
        // lx is 0 only while zuociType is 0. A test that starts on another board has to open the
        // screen by itself, as the ratings test does.
        expectRequest({.option = "rank", .task = "qqzcyxb", .fields = {{"zc", "97"}, {"lx", "0"}}});
    }
    // The values follow from i, so a bar can be traced to its row: row(1) has level 31, id 500301,
    // rating 1001 and record 9001. Fields in with replace these.
    static Json row(int i, const Json& with = Json::object()) {
        Json r{{"mc", "好汉" + std::to_string(i)}, {"level", 30 + i}, {"id", 500300 + i},
               {"jw", "伯爵"},                     {"pf", 1000 + i},  {"tzid", 9000 + i}};
        for (const auto& [k, v] : with.items())
            r[k] = v;
        return r;
    }
    static Json board(const Json& rows) { return Json{{"status", 0}, {"list", rows}}; }
    std::string bar(int i, const std::string& child) const {
        return textOf(std::string(BOARDS) + "bar" + std::to_string(i) + "." + child);
    }
    std::vector<std::string> texts(int i) const {
        return {bar(i, "txt0"), bar(i, "txt1"), bar(i, "txt2"), bar(i, "txt3")};
    }
    // visible() also looks at the parents and is false for a path not found, so a bar that does
    // not exist counts as not shown.
    bool barShown(int i) const { return visible(std::string(BOARDS) + "bar" + std::to_string(i)); }
    // One digit for each tab, "2" for the selected one and "1" for the others: "121" means that
    // the middle board is on show.
    std::string tabs() const {
        std::string out;
        for (int b = 0; b < 3; ++b)
            out += std::to_string(frameOf(std::string(BOARDS) + "topBtn" + std::to_string(b)));
        return out;
    }
    // Seats count from 1 and the table from 0, hence s - 1; f is the column.
    static std::string seat(int s, size_t f) { return rt::toText(ZuoCiProxy::zuociInfo[s - 1][f]); }
    void tapIn(const std::string& child) { tap(std::string(BOARDS) + child); }
};

TEST_F(SeatBoards, TheThreeLayoutsTheirTitlesAndPlaces) {
    openBoards();
    EXPECT_FALSE(find("r.ZuoCiHeroListMediator")) << "nothing before the first board";
    heard->log.clear();
    // The tags in the name and title must reach the text fields as plain characters; a field that
    // read them as markup would drop them.
    reply(board(Json::array({row(1, {{"mc", "<b>花荣</b>"}, {"jw", "<i>侯爵</i>"}}), row(2), row(3), row(4), row(5)})));
    ASSERT_TRUE(find("r.ZuoCiHeroListMediator"));
    EXPECT_EQ(heard->count(GameFacade::RENDER_OK), 1u);
    EXPECT_EQ(heard->log.back().name, GameFacade::UPDATE_CLIP);
    EXPECT_FALSE(facade().hasMediator(ZuoCiInfoMediator::NAME)) << "the detail went once the boards drew";
    EXPECT_EQ(tabs(), "211");
    EXPECT_EQ(textOf(std::string(BOARDS) + "txtTip0"), "当前榜单座次" + seat(97, 3) + seat(97, 5));
    EXPECT_EQ(textOf(std::string(BOARDS) + "txtTip1"), "最近五名成功挑战者");
    // Board 0 has no place column: name, level, id and title fill the four fields. Board 1 puts
    // the place first and drops the title, and board 2 shows the rating where board 1 has the
    // level.
    EXPECT_EQ(texts(0), (std::vector<std::string>{"<b>花荣</b>", "等级:31", "ID:500301", "爵位:<i>侯爵</i>"}))
        << "names and titles shown as written";
    EXPECT_EQ(texts(4), (std::vector<std::string>{"好汉5", "等级:35", "ID:500305", "爵位:伯爵"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(barShown(i)) << i;

    tapIn("topBtn1");
    expectRequest({.option = "rank", .task = "qqzcyxb", .fields = {{"zc", "97"}, {"lx", "1"}}});
    reply(board(Json::array({row(1), row(2)})));
    EXPECT_EQ(tabs(), "121");
    EXPECT_EQ(textOf(std::string(BOARDS) + "txtTip1"), "最快五名成功挑战者");
    EXPECT_EQ(texts(0), (std::vector<std::string>{"第一名", "好汉1", "等级:31", "ID:500301"}));
    EXPECT_EQ(texts(1), (std::vector<std::string>{"第二名", "好汉2", "等级:32", "ID:500302"}));
    // The board before filled all five bars. The unused ones must be emptied as well as hidden, or
    // old names would remain in them.
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(barShown(i)) << "fewer than five rows hide the rest";
        EXPECT_EQ(texts(i), (std::vector<std::string>(4, ""))) << i;
    }

    tapIn("topBtn2");
    expectRequest({.option = "rank", .task = "qqzcyxb", .fields = {{"lx", "2"}}});
    // The rating comes as a number or as text, and both are cut to their whole part: 87.6 gives 87
    // and "120.9" gives 120.
    reply(board(Json::array({row(1, {{"pf", 87.6}}), row(2, {{"pf", "120.9"}}), row(3), row(4), row(5)})));
    EXPECT_EQ(textOf(std::string(BOARDS) + "txtTip1"), "五名最低评分成功挑战者");
    EXPECT_EQ(texts(0), (std::vector<std::string>{"第一名", "好汉1", "评分:87", "ID:500301"}));
    EXPECT_EQ(bar(1, "txt2"), "评分:120");
    EXPECT_EQ(bar(2, "txt0"), "第三名");
    EXPECT_EQ(bar(3, "txt0"), "第四名");
    EXPECT_EQ(bar(4, "txt0"), "第五名");

    // A board fetched before is drawn without a request; the selected tab does nothing.
    const size_t sent = http().requests().size();
    tapIn("topBtn0");
    EXPECT_EQ(tabs(), "211");
    EXPECT_EQ(bar(0, "txt0"), "<b>花荣</b>");
    // A planted text: any redraw would overwrite it with the name, so finding it unchanged shows
    // that the tap on the selected tab did nothing.
    field(std::string(BOARDS) + "bar0.txt0")->setText("marked");
    tapIn("topBtn0");
    EXPECT_EQ(bar(0, "txt0"), "marked") << "not drawn again";
    tapIn("topBtn1");
    EXPECT_EQ(tabs(), "121");
    EXPECT_EQ(http().requests().size(), sent);
}

TEST_F(SeatBoards, AnEmptyBoardShowsItsHeadingTitleAndTabs) {
    openBoards();
    // Status 0 without a list is a valid answer. The board is drawn with no bars and is marked as
    // fetched, so it differs from a refused one, which is not.
    reply({{"status", 0}});
    EXPECT_TRUE(visible(std::string(BOARDS) + "txtTip0"));
    EXPECT_EQ(textOf(std::string(BOARDS) + "txtTip1"), "最近五名成功挑战者");
    for (int b = 0; b < 3; ++b)
        EXPECT_TRUE(visible(std::string(BOARDS) + "topBtn" + std::to_string(b)));
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(barShown(i)) << i;
    EXPECT_TRUE(ZuoCiHeroListMediator::fetched(0)) << "counts as an empty board";
}

TEST_F(SeatBoards, AReplaySendsThePlaceAndReturnsToTheSameBoard) {
    openBoards();
    EXPECT_FALSE(tappable(std::string(BOARDS) + "bar0.btn")) << "no row to replay before the board came";
    reply(board(Json::array({row(1)})));
    tapIn("topBtn1");
    // The second row's tzid is text on purpose: the replay request must pass it on unchanged and
    // not turn it into a number.
    reply(board(Json::array({row(1), row(2, {{"tzid", "x92"}})})));

    EXPECT_FALSE(tappable(std::string(BOARDS) + "bar2.btn")) << "a row without a record is hidden";
    heard->log.clear();
    tapIn("bar1.btn");
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->count(GameFacade::RENDER_OK), 0u);
    // bar1 is the second row, so mc is 1 + 1 = 2; lx is the selected board and tzid the row's own
    // record.
    expectRequest({.option = "rank",
                   .task = "qqyxbzd",
                   .fields = {{"zc", "97"}, {"lx", "1"}, {"mc", "2"}, {"tzid", "x92"}}});
    const Json record{{"wjxm", "好汉2"}, {"begin", Json::array()}};
    // The record under request is handed to the battle screen unchanged in attackTarget, and
    // fightMode 3 is set for the playback. The boards' mediator goes meanwhile; only the static
    // board data carries the selection across.
    reply({{"status", 0}, {"request", record}});
    EXPECT_EQ(ZhanDouMediator::fightMode, 3);
    EXPECT_EQ(ZhanDouMediator::attackTarget, record);
    EXPECT_EQ(stack().back(), ZhanDouMediator::NAME);
    EXPECT_FALSE(facade().hasMediator(ZuoCiHeroListMediator::NAME));

    // Back from the playback: the same board, drawn at once.
    const size_t replayed = http().requests().size();
    back();
    EXPECT_EQ(stack().back(), ZuoCiHeroListMediator::NAME);
    EXPECT_EQ(http().requests().size(), replayed);
    EXPECT_EQ(tabs(), "121");
    EXPECT_EQ(bar(1, "txt1"), "好汉2");

    // Every board sends the row number plus one.
    tapIn("topBtn0");
    tapIn("bar0.btn");
    expectRequest({.option = "rank", .task = "qqyxbzd", .fields = {{"lx", "0"}, {"mc", "1"}, {"tzid", "9001"}}});
    // The answer has no message, so the text expected next is the client's own.
    reply({{"status", 1001}});
    EXPECT_EQ(lastAlertMsg(), "此战斗数据已失效！");
    EXPECT_EQ(stack().back(), ZuoCiHeroListMediator::NAME) << "the boards stay";
}

TEST_F(SeatBoards, CloseForgetsTheBoardsAndGoesBackToANewDetail) {
    openBoards();
    reply(board(Json::array({row(1)})));
    // Board 2 is selected first, so that the 0 expected in zuociType after closing is a real
    // reset.
    tapIn("topBtn2");
    reply(board(Json::array({row(1)})));
    heard->log.clear();
    tapIn("btnClose");
    EXPECT_EQ(heard->log.front().name, GameFacade::ON_PRESS);
    EXPECT_EQ(heard->count(GameFacade::RENDER_OK), 0u);
    EXPECT_TRUE(ZuoCiHeroListMediator::heroListArr.empty());
    EXPECT_EQ(ZuoCiHeroListMediator::zuociType, 0);
    EXPECT_EQ(stack().back(), ZuoCiInfoMediator::NAME);
    expectRequest({.option = "rank", .task = "qqzcxq", .fields = {{"zc", "97"}}});
}

// The first board refused: the boards leave as the back key leaves a screen that
// never drew, and the same detail is on top again to go on from.
TEST_F(SeatBoards, ARefusedFirstBoardLeavesTheDetailOnTop) {
    showSeat(97);
    // Kept for comparison after the refusal: a newly built detail would pass the checks by name
    // and layer, but not this one.
    auto seatScreen = detail();
    tap(std::string(DETAIL) + "yxBtn");
    ASSERT_EQ(task(), "qqzcyxb");
    reply({{"status", 1001}, {"message", "无人上榜"}});
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", ChuangGuanMediator::NAME, ZuoCiInfoMediator::NAME}));
    EXPECT_FALSE(facade().hasMediator(ZuoCiHeroListMediator::NAME));
    EXPECT_EQ(detail(), seatScreen) << "the same detail, not asked again";
    EXPECT_EQ(layer("r"), std::vector<std::string>{"zuociDetail"});
    EXPECT_FALSE(ZuoCiHeroListMediator::fetched(0));
    tap(std::string(DETAIL) + "tzBtn");
    EXPECT_EQ(task(), "qqzczd") << "the player goes on from the detail";
}

TEST_F(SeatBoards, ARefusedLaterTabKeepsThePreviousBoard) {
    openBoards();
    reply(board(Json::array({row(1), row(2)})));
    tapIn("topBtn1");
    // Selection and display part here: zuociType has already moved to 1, while the bars and tabs
    // still show board 0.
    reply({{"status", 1001}});
    EXPECT_EQ(stack().back(), ZuoCiHeroListMediator::NAME);
    EXPECT_EQ(bar(0, "txt0"), "好汉1") << "board 0 stays on show";
    EXPECT_EQ(tabs(), "211");
    EXPECT_EQ(ZuoCiHeroListMediator::zuociType, 1) << "the new tab is selected";
    const size_t sent = http().requests().size();
    tapIn("bar0.btn");
    // A replay sent now would join lx 1 with a record of board 0, so the tap must send nothing.
    EXPECT_EQ(http().requests().size(), sent) << "the row shown is no record of the selected board";
}

// A board is stored under the board selected when it comes: while one is asked
// for, the loading overlay keeps the tabs from being tapped.
TEST_F(SeatBoards, TheTabsCannotBeTappedWhileABoardIsOut) {
    openBoards();
    reply(board(Json::array({row(1)})));
    EXPECT_TRUE(tappable(std::string(BOARDS) + "topBtn2"));
    tapAt(centreOf(std::string(BOARDS) + "topBtn1"));
    ASSERT_EQ(param("lx"), "1");
    EXPECT_FALSE(tappable(std::string(BOARDS) + "topBtn2"));
    const size_t sent = http().requests().size();
    // Aimed at a point on the stage, so that whatever lies on top there takes the tap. If it got
    // through, zuociType would become 2 and the answer for board 1 would be stored under board 2.
    tapAt(centreOf(std::string(BOARDS) + "topBtn2"));
    EXPECT_EQ(http().requests().size(), sent);
    EXPECT_EQ(ZuoCiHeroListMediator::zuociType, 1);
    reply(board(Json::array({row(7)})));
    EXPECT_EQ(bar(0, "txt1"), "好汉7");
    EXPECT_EQ(ZuoCiHeroListMediator::fetched(1), true);
    EXPECT_FALSE(ZuoCiHeroListMediator::fetched(2));
}

TEST_F(SeatBoards, RatingsShowTheirWholePartUpToTheRangesEnds) {
    // The board selected before, as a replay leaves it.
    ZuoCiHeroListMediator::zuociType = 2;
    showSeat(97);
    tap(std::string(DETAIL) + "yxBtn");
    expectRequest({.option = "rank", .task = "qqzcyxb", .fields = {{"lx", "2"}}});
    // Ratings are cut towards zero, so -3.5 gives -3 and not -4. 2147483648 is one more than a
    // 32-bit int can hold and must come out whole, and 1e300 is held at the upper limit
    // 9000000000000000.
    const std::vector<std::pair<Json, std::string>> cases{
        {87.6, "87"}, {-3.5, "-3"}, {"120.9", "120"}, {2147483648.0, "2147483648"}, {1e300, "9000000000000000"}};
    Json rows = Json::array();
    for (const auto& [pf, shown] : cases)
        rows.push_back(row(static_cast<int>(rows.size()) + 1, {{"pf", pf}}));
    reply(board(rows));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(bar(static_cast<int>(i), "txt2"), "评分:" + cases[i].second) << cases[i].first;

    // Not a number, or none: 0.
    ZuoCiHeroListMediator::heroListArr[2] = Json::array({row(1, {{"pf", "NaN"}}), Json{{"mc", "无分"}}});
    // Tapping the selected tab draws nothing, so the test goes to board 0 and back to get the
    // replaced rows of board 2 drawn. Board 0 was never fetched in this test and needs an answer
    // first.
    tapIn("topBtn0");
    ASSERT_EQ(task(), "qqzcyxb");
    reply(board(Json::array()));
    tapIn("topBtn2");
    EXPECT_EQ(bar(0, "txt2"), "评分:0");
    EXPECT_EQ(bar(1, "txt2"), "评分:0");
    // The second row has no id either; the label then stands alone, with no number or "null" after
    // it.
    EXPECT_EQ(bar(1, "txt3"), "ID:");
}

} // namespace
