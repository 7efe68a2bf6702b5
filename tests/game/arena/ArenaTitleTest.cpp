// The noble title pop-up over the arena: the titles and bonuses, the requirement
// rows with their coloured amounts and marks, the highest title, and the upgrade
// with its checks before any request and its reply.
#include "game/arena/ArenaSteps.h"
#include "model/BackageProxy.h"
#include "view/LeitaiUpgradeJueweiMediator.h"

namespace {

using rt::Json;

// Both amounts are Json rather than int so that a row can carry numbers or texts, such as the "8"
// against 8 below, the two forms the pop-up has to compare alike.
Json req(const std::string& name, const Json& have, const Json& needed) {
    return {{"djmc", name}, {"dqsl", have}, {"djsl", needed}};
}

class ArenaTitle : public ArenaSteps {
  protected:
    static std::string title(const std::string& path) { return "p.LeitaiUpgradeJueweiMediator." + path; }
    static bool titleOpen() { return facade().hasMediator(LeitaiUpgradeJueweiMediator::NAME); }

    // The arena with the title state given, and the pop-up from its button.
    void openTitle(const Json& requirements, const std::string& next = "都尉") {
        // The title state is written after openArena has been answered and before the pop-up is
        // made, so the pop-up's first drawing already finds it.
        openArena();
        user->juewei = "校尉";
        user->jueweiNext = next;
        user->jwjc = 8;
        user->jwjcNext = 12;
        user->jwclList = requirements;
        // With 已满 as the next title the pop-up is registered directly, so this path does not
        // depend on how tishengBtn behaves once no higher title is left.
        if (next == "已满") {
            facade().registerMediator(ScreenRegistry::makePopUp(LeitaiUpgradeJueweiMediator::NAME));
        } else {
            tap(main("tishengBtn"));
        }
        // An ASSERT in a void helper ends only the helper. The calling test runs on, and its own
        // checks then fail against a pop-up that is not there.
        ASSERT_TRUE(find(title("closeBtn")));
    }
};

TEST_F(ArenaTitle, TheTitlesTheirBonusesAndTheRequirementRows) {
    // The first row is unmet, 5 of 8. The second is exactly met and holds its amount as text, so
    // it shows that equality is enough and that "8" counts as 8.
    openTitle(Json::array({req("玩家等级", 5, 8), req("声望", "8", 8)}));
    EXPECT_EQ(textOf(title("jwTxt")), "校尉");
    EXPECT_EQ(textOf(title("jwNextTxt")), "都尉");
    EXPECT_EQ(textOf(title("jcTxt")), "所有属性+8%");
    EXPECT_EQ(textOf(title("jcNextTxt")), "+12%");
    for (const char* shownChild : {"jtMc1", "jtMc2", "jwNextTxt", "jcNextTxt", "funBtn"})
        EXPECT_TRUE(shown(title(shownChild))) << shownChild;

    EXPECT_EQ(textOf(title("reqMc0.nameTxt")), "玩家等级");
    // Only the owned amount changes colour with the row's state. The needed part keeps #9c0000 in
    // both rows, and the met colour is expected as "#ff00", not padded to six digits.
    EXPECT_EQ(html(title("reqMc0.numTxt")), "<font color=\"#ff0000\">5</font><font color=\"#9c0000\">/8</font>");
    // Frame 2 of the mark stands for an unmet row and frame 1 for a met one.
    EXPECT_EQ(frameOf(title("reqMc0.statusMc")), 2);
    EXPECT_EQ(html(title("reqMc1.numTxt")), "<font color=\"#ff00\">8</font><font color=\"#9c0000\">/8</font>");
    EXPECT_EQ(frameOf(title("reqMc1.statusMc")), 1);
    EXPECT_FALSE(shown(title("reqMc2")));
    EXPECT_FALSE(shown(title("reqMc3")));
    // The amount follows the measured width of the name: a name at x 10 with text 40 wide puts
    // numTxt at 52. Layout therefore has to set the name's text before it places the amount.
    for (const char* row : {"reqMc0", "reqMc1"}) {
        const std::string r = row;
        const auto* name = field(title(r + ".nameTxt"));
        ASSERT_TRUE(name);
        EXPECT_DOUBLE_EQ(field(title(r + ".numTxt"))->x(), name->x() + name->textWidth() + 2) << row;
    }
    EXPECT_TRUE(tappable(title("funBtn")));
}

TEST_F(ArenaTitle, TheHighestTitleShowsNoNextAndOnlyCloses) {
    // The only row is met, 60 of 60, so the missing upgrade button comes from the title being the
    // highest and not from a requirement.
    openTitle(Json::array({req("玩家等级", 60, 60)}), "已满");
    for (const char* hidden : {"jtMc1", "jtMc2", "jwNextTxt", "jcNextTxt", "funBtn"})
        EXPECT_FALSE(shown(title(hidden))) << hidden;
    EXPECT_EQ(textOf(title("jwTxt")), "校尉");
    EXPECT_FALSE(tappable(title("funBtn")));
    // Counted after opening, so that only a press recorded by the closing tap could change it.
    const size_t pressedBefore = presses.size();
    tap(title("closeBtn"));
    EXPECT_FALSE(titleOpen());
    EXPECT_FALSE(find("p.LeitaiUpgradeJueweiMediator"));
    EXPECT_FALSE(pending());
    EXPECT_EQ(presses.size(), pressedBefore) << "the pop-up tells the guide nothing";
}

// Every row is looked at in order; the first unmet one is told and nothing is asked.
TEST_F(ArenaTitle, AnUnmetRequirementIsToldAfterThePopUpWent) {
    // Three met rows, shared by the cases so that each case differs only in the rows it leaves
    // unmet.
    const Json level = req("玩家等级", 12, 10), prestige = req("声望", 1260, 500),
               iron = req("玄铁", 6, 5);
    // Level and 声望 have wordings of their own, and the level message also quotes the needed
    // amount; other rows put their name before 不足. The last case needs 4294967295, which a signed
    // 32-bit conversion could turn into -1, and the row would then wrongly count as met.
    struct Case {
        const char* what;
        Json rows;
        std::string message;
    } cases[] = {
        {"level", Json::array({req("玩家等级", 12, 30), prestige}), "您的玩家等级需达到30级!"},
        {"prestige", Json::array({level, req("声望", 100, 500), iron}), "您的声望值未达到条件!"},
        {"material", Json::array({level, prestige, req("玄铁", 1, 5)}), "玄铁不足!"},
        {"fourth row", Json::array({level, prestige, iron, req("精铁", "0", "3")}), "精铁不足!"},
        {"several", Json::array({level, req("声望", 0, 500), req("玄铁", 0, 5)}), "您的声望值未达到条件!"},
        {"range end", Json::array({level, prestige, req("玄铁", 2147483647, 4294967295.0)}), "玄铁不足!"},
    };
    openArena();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are replaced while the pop-up is closed. Each pass opens a new one from the
        // button, so no case sees the rows of the one before.
        user->jwclList = c.rows;
        user->jueweiNext = "都尉";
        tap(main("tishengBtn"));
        ASSERT_TRUE(titleOpen());
        // Taken after the opening, so the difference of one belongs to the upgrade tap alone.
        const size_t told = alerts->log.size();
        tap(title("funBtn"));
        EXPECT_FALSE(titleOpen());
        EXPECT_FALSE(find("p.LeitaiUpgradeJueweiMediator"));
        EXPECT_EQ(alerts->log.size(), told + 1) << "only the first unmet row is told";
        EXPECT_EQ(lastAlertMsg(), c.message);
        EXPECT_EQ(lastAlert().value("type", 0), 1);
        EXPECT_FALSE(pending());
        closeAlert();
    }
}

TEST_F(ArenaTitle, TheUpgradeRaisesTheTitleAndTheNextOpeningShowsIt) {
    // Every row is met, 12 of 10, 1260 of 500 and 6 of 5, so the tap gets past the checks and
    // sends the request.
    openTitle(Json::array({req("玩家等级", 12, 10), req("声望", 1260, 500), req("玄铁", 6, 5)}));
    tap(title("funBtn"));
    EXPECT_FALSE(titleOpen()) << "the pop-up goes first";
    expectRequest({.option = "dalei", .task = "tsjw"});
    reply({{"status", 0},
           {"dqjw", "都尉"},
           {"xjjw", "中郎将"},
           {"dqjc", 12},
           {"xjjc", 15},
           {"swz", 760},
           {"sjlist", Json::array({req("玩家等级", 12, 20), req("声望", 760, 2000)})},
           {"list", Json::array({Json{{"wid", 9901}, {"djid", 41}, {"mc", "玄铁"}, {"num", 1}}})},
           {"generals", Json::array({Json{{"gid", 71}, {"xm", "林冲"}, {"tf", 14}, {"czzt2", 1}}})}});
    EXPECT_EQ(lastAlertMsg(), "恭喜您的爵位提升至都尉,您所有的武将属性均提升12%");
    EXPECT_EQ(textOf(main("swTxt")), "760") << "the main screen redrew";
    auto bag = facade().retrieve<BackageProxy>();
    // The reply's list becomes the whole bag, not an addition to it, so exactly its one entry is
    // expected.
    ASSERT_EQ(bag->list().size(), 1u);
    EXPECT_EQ(bag->list()[0]["wid"], 9901);
    // The reply's general 71 brings tf 14 where the roster had 12, and its czzt2 of 1 keeps it in
    // the team.
    ASSERT_EQ(generals->workingGenerals.size(), 1u);
    EXPECT_EQ((*generals->workingGenerals[0])["tf"], 14);
    closeAlert();

    // Opened by the button and not by openTitle, which would write the title state itself and hide
    // what the reply left behind.
    tap(main("tishengBtn"));
    EXPECT_EQ(textOf(title("jwTxt")), "都尉");
    EXPECT_EQ(textOf(title("jwNextTxt")), "中郎将");
    EXPECT_EQ(textOf(title("jcTxt")), "所有属性+12%");
    EXPECT_EQ(textOf(title("jcNextTxt")), "+15%");
    // The new rows replace the old three: the level is now 12 of 20 and unmet, and with only two
    // rows the third line must be hidden again.
    EXPECT_EQ(frameOf(title("reqMc0.statusMc")), 2);
    EXPECT_FALSE(shown(title("reqMc2")));
}

TEST_F(ArenaTitle, ARefusedUpgradeChangesNothingAndSaysNothing) {
    openTitle(Json::array({req("玩家等级", 12, 10)}));
    // Set to a value unlike the reply's swz of 0, so that a field taken from a refused reply would
    // show.
    user->shengwang = 1260;
    tap(title("funBtn"));
    ASSERT_EQ(task(), "tsjw");
    const size_t told = alerts->log.size();
    // The refusal carries a title, a prestige and an empty list next to its status. The status has
    // to be checked before any of them is stored, and the message is not shown either.
    reply({{"status", 1001}, {"message", "材料不足"}, {"dqjw", "都尉"}, {"swz", 0}, {"list", Json::array()}});
    EXPECT_EQ(alerts->log.size(), told);
    EXPECT_EQ(user->juewei, "校尉");
    EXPECT_EQ(user->shengwang, 1260);
    EXPECT_EQ(user->jwclList.size(), 1u);
    tap(main("tishengBtn"));
    EXPECT_EQ(textOf(title("jwTxt")), "校尉");
}

} // namespace
