// The arena's rankings and rules tabs: the own part of the ranking, the top 100 in
// pages of five fetched once each, the own row, visits, the tabs replacing one
// another, and the close buttons that close the arena.
#include "game/arena/ArenaSteps.h"
#include "view/LeitaiGuizeMediator.h"
#include "view/LeitaiPaihangMediator.h"
#include "view/UserMapOtherMediator.h"

namespace {

using rt::Json;

// Level, points and name are all derived from the place, so a test can predict what a row shows.
// Place 40 gives level 20 + 40 % 10 = 20 and 3000 - 40 = 2960 points. An empty name becomes 好汉
// followed by the place.
Json ranked(int id, int place, const std::string& name = "") {
    return {{"id", id},
            {"mc", name.empty() ? "好汉" + std::to_string(place) : name},
            {"dj", 20 + place % 10},
            {"jf", 3000 - place},
            {"pm", place}};
}

// Page p (from 1) of the top 100 with that many entries.
Json page(int p, int entries = 5) {
    // Starting from an explicit array keeps "ph" an empty list, not null, when entries is 0.
    Json ph = Json::array();
    // Ids and places run on across pages: page 2 holds ids 700006 to 700010 at places 6 to 10.
    // Fewer than five entries leave the tail of the page missing, as page(3, 3) does with places
    // 14 and 15.
    for (int i = 1; i <= entries; ++i)
        ph.push_back(ranked(700000 + (p - 1) * 5 + i, (p - 1) * 5 + i));
    return {{"status", 0}, {"ph", ph}};
}

// Path builders and steps shared by the tests below. openRankings() has to run before openTop(),
// because the top 100 button sits on the rankings tab.
class ArenaRankings : public ArenaSteps {
  protected:
    static std::string ranks(const std::string& path) { return "r.LeitaiPaihangMediator." + path; }
    static std::string rules(const std::string& path) { return "r.LeitaiGuizeMediator." + path; }
    // Rows count from 0, so place 7 on page 2 is row 1. Without a child the path names the row
    // itself, which is what gets tapped or checked for visibility.
    static std::string row(size_t i, const std::string& child = "") {
        return ranks("listItem" + std::to_string(i)) + (child.empty() ? "" : "." + child);
    }
    // The own part: 宋江 (500123) third among five.
    static Json ownList() {
        // Both the order and the ids matter to the tests: row 2 carries the own id 500123, and row
        // 1 carries 600777, which the visit test expects as the visited player.
        return {{"status", 0},
                {"ph",
                 {ranked(600101, 38, "扈三娘"), ranked(600777, 39, "高俅"), ranked(500123, 40, "宋江"),
                  ranked(600102, 41, "李逵"), ranked(600103, 42, "时迁")}}};
    }
    // The arena, then its rankings tab answered with the own list.
    void openRankings(const Json& answer = ownList(), int32_t points = 36) {
        openArena();
        // Set before the tab is tapped, since the tab decides from these points whether the own
        // rows show. Passing 0 hides them even when the answer holds five entries.
        user->ltjf = points;
        tap(main("topBtn1"));
        expectRequest({.option = "dalei", .task = "wdph"});
        reply(answer);
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_EQ(layer("r"), Names{"LeitaiPaihangMediator"});
    }
    // The top 100's first page.
    void openTop() {
        // Expects a request for page 1, so it works only while that page isn't held: once per
        // opened arena, after which the kept page is drawn instead.
        tap(ranks("btnTop100"));
        expectRequest({.option = "dalei", .task = "qybm", .fields = {{"ys", "1"}}});
        reply(page(1));
    }
    // Reads one child of every row from top to bottom, so a single comparison covers both the
    // content and the order.
    std::vector<std::string> column(const std::string& child) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < LeitaiPaihangMediator::ROWS; ++i)
            out.push_back(textOf(row(i, child)));
        return out;
    }
    uint32_t colour(const std::string& path) const {
        // A missing field reads as 0. None of the colours expected below is 0, so a wrong path
        // fails the comparison.
        auto* tf = field(path);
        return tf ? tf->textColor() : 0;
    }
    // A home screen built anew asks for its city.
    void answerCity() {
        // Does nothing when no request is out or a different one is, so it can be called after any
        // return home.
        if (pending() && task() == "getCityInfo") reply(city());
    }
    bool rowsHidden() const {
        for (size_t i = 0; i < LeitaiPaihangMediator::ROWS; ++i)
            if (shown(row(i))) return false;
        return true;
    }
};

TEST_F(ArenaRankings, TheOwnListMarksTheOwnRow) {
    openRankings();
    EXPECT_EQ(stack().back(), "LeitaiPaihangMediator");
    EXPECT_TRUE(pressed->heard(GameFacade::RENDER_OK));
    // Frame 2 marks the selected tab or list button, frame 1 the others.
    EXPECT_EQ(frameOf(ranks("topBtn0")), 1);
    EXPECT_EQ(frameOf(ranks("topBtn1")), 2);
    EXPECT_EQ(frameOf(ranks("topBtn2")), 1);
    EXPECT_EQ(frameOf(ranks("btnMy")), 2);
    EXPECT_EQ(frameOf(ranks("btnTop100")), 1);
    EXPECT_EQ(textOf(ranks("pageTxt")), "");
    EXPECT_FALSE(shown(ranks("prevBtn")));
    EXPECT_FALSE(shown(ranks("nextBtn")));
    EXPECT_EQ(column("nameTxt"), (std::vector<std::string>{"扈三娘", "高俅", "宋江", "李逵", "时迁"}));
    EXPECT_EQ(column("rangeTxt"), (std::vector<std::string>{"38", "39", "40", "41", "42"}));
    // The own row is place 40: level 20 + 0, points 3000 - 40.
    EXPECT_EQ(textOf(row(2, "lvTxt")), "20");
    EXPECT_EQ(textOf(row(2, "pointTxt")), "2960");

    // The own row is told apart by its background frame and by white text in all four columns; row
    // 1 shows the normal colours.
    EXPECT_EQ(frameOf(row(2, "bg")), 2);
    for (const char* text : {"nameTxt", "lvTxt", "pointTxt", "rangeTxt"})
        EXPECT_EQ(colour(row(2, text)), 0xFFFFFFu) << text;
    EXPECT_EQ(frameOf(row(1, "bg")), 1);
    EXPECT_EQ(colour(row(1, "nameTxt")), 0x331509u);
    EXPECT_EQ(colour(row(1, "lvTxt")), 0x990000u);
    EXPECT_EQ(colour(row(1, "pointTxt")), 0x0099CCu);
    EXPECT_EQ(colour(row(1, "rangeTxt")), 0x59A012u);
    // A name is plain text, whatever it holds.
    EXPECT_EQ(field(row(0, "nameTxt"))->htmlText().find("<font"), std::string::npos);
}

TEST_F(ArenaRankings, NoPointsShowNoOwnRowsAndTheTopHundredStillOpens) {
    // The answer still carries five entries, so it is the zero points that hide the rows, not an
    // empty list.
    openRankings(ownList(), 0);
    EXPECT_TRUE(rowsHidden());
    openTop();
    EXPECT_EQ(textOf(ranks("pageTxt")), "1/20");
    EXPECT_FALSE(shown(ranks("prevBtn")));
    EXPECT_TRUE(shown(ranks("nextBtn")));
    EXPECT_EQ(frameOf(ranks("btnMy")), 1);
    EXPECT_EQ(frameOf(ranks("btnTop100")), 2);
    EXPECT_EQ(column("rangeTxt"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));

    // Back to the own list: drawn from what is held.
    tap(ranks("btnMy"));
    // The own list counts as held even though its rows are hidden, so going back to it sends
    // nothing.
    EXPECT_FALSE(pending());
    EXPECT_TRUE(rowsHidden());
    EXPECT_EQ(textOf(ranks("pageTxt")), "");
}

TEST_F(ArenaRankings, PagesAreFetchedOnceAndThePageOutHoldsEveryTap) {
    openRankings();
    openTop();
    tap(ranks("nextBtn"));
    expectRequest({.option = "dalei", .task = "qybm", .fields = {{"ys", "2"}}});
    reply(page(2));
    EXPECT_EQ(textOf(ranks("pageTxt")), "2/20");
    EXPECT_TRUE(shown(ranks("prevBtn")));
    tap(ranks("prevBtn"));
    EXPECT_EQ(textOf(ranks("pageTxt")), "1/20");
    EXPECT_EQ(column("rangeTxt")[0], "1");
    tap(ranks("nextBtn"));
    EXPECT_EQ(textOf(ranks("pageTxt")), "2/20");
    EXPECT_EQ(column("rangeTxt")[0], "6");
    EXPECT_EQ(sent("qybm"), 2u) << "pages held are not asked again";

    // While a page is out, the overlay holds the paging and the tabs: its rows
    // land under the page that asked for them.
    tap(ranks("nextBtn"));
    // The request for page 3 stays unanswered until the reply below, which keeps the overlay up
    // during these checks.
    ASSERT_EQ(param("ys"), "3");
    for (const char* control : {"prevBtn", "nextBtn", "btnMy", "topBtn0", "topBtn2", "closeBtn"})
        EXPECT_FALSE(tappable(ranks(control))) << control;
    // Three entries for five rows: the last two are filled with a placeholder name and dashes, but
    // still get their places, (3 - 1) * 5 + 4 = 14 and 15.
    reply(page(3, 3));
    EXPECT_EQ(textOf(ranks("pageTxt")), "3/20");
    EXPECT_EQ(column("nameTxt"), (std::vector<std::string>{"好汉11", "好汉12", "好汉13", "无人入榜", "无人入榜"}));
    EXPECT_EQ(column("lvTxt")[3], "-");
    EXPECT_EQ(column("pointTxt")[4], "-");
    EXPECT_EQ(column("rangeTxt")[3], "14");
    EXPECT_EQ(column("rangeTxt")[4], "15");
    const auto before = stack();
    // Placeholder rows have no player behind them, so tapping one opens no city and sends nothing.
    tap(row(3));
    tap(row(4, "nameTxt"));
    EXPECT_EQ(stack(), before);
    EXPECT_FALSE(pending());
    tap(ranks("prevBtn"));
    EXPECT_EQ(column("rangeTxt")[0], "6") << "page 2 kept its own rows";

    // On to the last page, which is stored like any other.
    tap(ranks("nextBtn"));
    for (int p = 4; p <= 20; ++p) {
        tap(ranks("nextBtn"));
        ASSERT_EQ(param("ys"), std::to_string(p));
        reply(page(p));
    }
    EXPECT_EQ(textOf(ranks("pageTxt")), "20/20");
    EXPECT_FALSE(shown(ranks("nextBtn")));
    EXPECT_TRUE(shown(ranks("prevBtn")));
    // Page 20 starts at (20 - 1) * 5 + 1 = 96.
    EXPECT_EQ(column("rangeTxt"), (std::vector<std::string>{"96", "97", "98", "99", "100"}));
    tap(ranks("prevBtn"));
    tap(ranks("nextBtn"));
    EXPECT_EQ(column("rangeTxt")[4], "100");
    // One request for each of the 20 pages; leaving the last page and coming back added none.
    EXPECT_EQ(sent("qybm"), 20u);
}

// Two kinds of empty answer are covered: a refusal while nothing is held, which hides the rows,
// and an empty page after page 1, which shows five placeholders. Neither counts as fetched.
TEST_F(ArenaRankings, APageThatCameBackEmptyIsAskedAgain) {
    openRankings();
    tap(ranks("btnTop100"));
    reply({{"status", 1001}});
    EXPECT_EQ(textOf(ranks("pageTxt")), "1/20");
    EXPECT_TRUE(rowsHidden()) << "nothing of the top 100 is held";
    // Switching to the own list and back makes the tab look for page 1 again.
    tap(ranks("btnMy"));
    tap(ranks("btnTop100"));
    expectRequest({.option = "dalei", .task = "qybm", .fields = {{"ys", "1"}}});
    reply(page(1));

    tap(ranks("nextBtn"));
    reply({{"status", 0}, {"ph", Json::array()}});
    EXPECT_EQ(column("nameTxt"), std::vector<std::string>(5, "无人入榜"));
    // With no entries to read from, the places come from the page number alone: 6 to 10 for page
    // 2.
    EXPECT_EQ(column("rangeTxt"), (std::vector<std::string>{"6", "7", "8", "9", "10"}));
    tap(ranks("prevBtn"));
    EXPECT_FALSE(pending());
    tap(ranks("nextBtn"));
    expectRequest({.option = "dalei", .task = "qybm", .fields = {{"ys", "2"}}});
    reply(page(2));
    EXPECT_EQ(column("rangeTxt")[0], "6");
}

TEST_F(ArenaRankings, TheOwnRowGoesHomeAndTheArenaKeepsItsState) {
    openRankings();
    openTop();
    tap(ranks("nextBtn"));
    Json own = page(2);
    // Replaces the second entry but keeps place 7, so the page stays in order and the own player
    // lands in row 1.
    own["ph"][1] = ranked(500123, 7, "宋江");
    reply(own);
    EXPECT_EQ(frameOf(row(1, "bg")), 2);
    EXPECT_EQ(colour(row(1, "rangeTxt")), 0xFFFFFFu);
    EXPECT_EQ(frameOf(row(0, "bg")), 1);

    // The listener must be in place before the tap, or the notification would be missed.
    auto roots = listen({GameFacade::SWITCH_TO_ROOT}, "RootLog");
    tap(row(1));
    EXPECT_TRUE(roots->heard(GameFacade::SWITCH_TO_ROOT));
    EXPECT_EQ(stack(), Names{"UserMapMediator"});
    EXPECT_TRUE(user->inLeitai) << "the arena stays open";
    answerCity();

    // The next visit draws the kept arena and lists without a request.
    const size_t info = sent("hqltxx");
    tap(at("btnLT"));
    EXPECT_EQ(sent("hqltxx"), info);
    ASSERT_EQ(layer("r"), Names{"LeitaiMainMediator"});
    tap(main("topBtn1"));
    EXPECT_EQ(layer("r"), Names{"LeitaiPaihangMediator"});
    // The chosen list and its page survive the trip home, along with the rows.
    EXPECT_EQ(textOf(ranks("pageTxt")), "2/20");
    EXPECT_EQ(textOf(row(1, "nameTxt")), "宋江");
    EXPECT_EQ(sent("wdph"), 1u);
    EXPECT_EQ(sent("qybm"), 2u);
}

TEST_F(ArenaRankings, ARowVisitsThatPlayersCityAndBackRedrawsTheKeptLists) {
    openRankings();
    // These fields are static and outlive a test; clearing the type keeps a leftover 5 from
    // passing the check below.
    UserMapOtherMediator::type = 0;
    tap(row(1));
    EXPECT_EQ(stack().back(), UserMapOtherMediator::NAME);
    EXPECT_EQ(UserMapOtherMediator::type, 5u);
    EXPECT_EQ(UserMapOtherMediator::tuid, 600777u);
    EXPECT_EQ(UserMapOtherMediator::tuname, "高俅");
    expectRequest({.option = "city", .task = "qqwjccxx", .fields = {{"tuid", "600777"}, {"type", "5"}}});

    // Leaves the city while its request is still out. The late answer must not disturb the
    // rankings that are back on top.
    stage::switchTo("", stage::ShowLevel::Back);
    reply({{"status", 0}}); // the city's answer, come after the visit ended
    ASSERT_EQ(stack().back(), "LeitaiPaihangMediator");
    EXPECT_EQ(column("nameTxt")[1], "高俅");
    EXPECT_EQ(sent("wdph"), 1u);

    // From the top 100 too.
    openTop();
    tap(row(3));
    // Row 3 of page 1 is the fourth entry, id 700000 + 4.
    EXPECT_EQ(UserMapOtherMediator::tuid, 700004u);
    stage::switchTo("", stage::ShowLevel::Back);
    reply({{"status", 0}});
    EXPECT_EQ(textOf(ranks("pageTxt")), "1/20");
    EXPECT_EQ(frameOf(ranks("btnTop100")), 2);
    EXPECT_EQ(sent("qybm"), 1u);
}

TEST_F(ArenaRankings, TheTabsReplaceOneAnotherAndTheRulesAskNothing) {
    openRankings();
    // Depth and request count are taken once the rankings are open, so both must be unchanged
    // after the whole round of tabs.
    const size_t depth = stack().size();
    const size_t requests = http().requests().size();
    // Tapping the tab already open changes nothing; the rules tab is checked the same way below.
    tap(ranks("topBtn1"));
    EXPECT_EQ(layer("r"), Names{"LeitaiPaihangMediator"});
    tap(ranks("topBtn2"));
    EXPECT_EQ(layer("r"), Names{"LeitaiGuizeMediator"});
    EXPECT_EQ(stack().size(), depth);
    EXPECT_EQ(frameOf(rules("topBtn0")), 1);
    EXPECT_EQ(frameOf(rules("topBtn1")), 1);
    EXPECT_EQ(frameOf(rules("topBtn2")), 2);
    EXPECT_FALSE(textOf(rules("rulesTxt")).empty());
    tap(rules("topBtn2"));
    EXPECT_EQ(layer("r"), Names{"LeitaiGuizeMediator"});
    tap(rules("topBtn1"));
    EXPECT_EQ(layer("r"), Names{"LeitaiPaihangMediator"});
    EXPECT_EQ(column("nameTxt")[2], "宋江");
    tap(ranks("topBtn2"));
    tap(rules("topBtn0"));
    EXPECT_EQ(layer("r"), Names{"LeitaiMainMediator"});
    EXPECT_EQ(stack().size(), depth);
    EXPECT_EQ(http().requests().size(), requests) << "kept lists, an open arena and the rules ask nothing";
}

// Either tab's close button closes the arena; opened again, it asks anew.
TEST_F(ArenaRankings, EachCloseButtonClosesTheArena) {
    openRankings();
    // Each pass ends with the arena opened anew on the own list, which is the state the next pass
    // starts from. The second openTop() also proves that closing dropped the held page, since it
    // expects page 1 to be requested again.
    for (const bool fromRules : {false, true}) {
        SCOPED_TRACE(fromRules ? "rules" : "rankings");
        openTop();
        if (fromRules) tap(ranks("topBtn2"));
        tap(fromRules ? rules("closeBtn") : ranks("closeBtn"));
        EXPECT_EQ(stack().back(), "UserMapMediator");
        EXPECT_FALSE(user->inLeitai);
        // The lists, the chosen list and the page are kept in the user proxy, so closing has to
        // clear them there.
        EXPECT_TRUE(user->paihangArr.empty());
        EXPECT_TRUE(user->paihang100Arr.empty());
        EXPECT_EQ(user->paihangType, 0);
        EXPECT_EQ(user->paihang100Page, 0);
        answerCity();
        // Compared as a difference, because the count keeps growing from one pass to the next.
        const size_t own = sent("wdph");
        tap(at("btnLT"));
        ASSERT_EQ(task(), "hqltxx");
        reply(info());
        tap(main("topBtn1"));
        EXPECT_EQ(task(), "wdph");
        EXPECT_EQ(sent("wdph"), own + 1);
        reply(ownList());
        // The arena was closed with the top 100 chosen, yet the reopened tab starts on the own
        // list.
        EXPECT_EQ(frameOf(ranks("btnMy")), 2);
    }
}

TEST_F(ArenaRankings, ARefusedOwnListShowsTheTabEmptyAndAFailureKeepsTheArena) {
    // The points are above 0 here, so the rows are hidden because no list came back.
    openRankings({{"status", 1001}});
    EXPECT_TRUE(rowsHidden());
    // Closing drops the kept state, so the next visit asks for the own list again and can be given
    // the failure.
    tap(ranks("closeBtn"));
    answerCity();

    tap(at("btnLT"));
    reply(info());
    tap(main("topBtn1"));
    // Unlike status 1001, which still opens an empty tab, this status raises its message as an
    // alert and leaves the arena's main tab in place.
    reply({{"status", 30}, {"message", "排行维护中"}});
    EXPECT_EQ(lastAlertMsg(), "排行维护中");
    EXPECT_EQ(layer("r"), Names{"LeitaiMainMediator"}) << "the tab never shows";
}

} // namespace
