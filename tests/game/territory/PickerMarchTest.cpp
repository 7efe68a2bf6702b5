// The general picker's marches and garrisons: what the act button sends or sets in
// each mode, and where each answer leads; the attack strategy's draw; the shop
// question of a force plunder without tokens.
#include "game/territory/PickerSteps.h"
#include "model/UserInfoProxy.h"
#include "view/ZhanDouMediator.h"

namespace {

class PickerMarch : public PickerSteps {
  protected:
    void SetUp() override {
        PickerSteps::SetUp();
        standInsForTargets();
        resetRoster();
    }
    // The second general idle again (a garrison makes him the city's defender).
    void resetRoster() {
        // The explicit px values put 71 before 64; general() would otherwise use the gid as px and
        // turn the two round. The tests count on 64 being in cell 1.
        roster(Json::array({general(71, "林冲", {{"px", 1}}), general(64, "鲁智深", {{"px", 2}})}));
    }
    // One command and its answer. An empty toast or alert means that none may appear, since
    // lastToast gives "" when no text was sent.
    struct AnswerRow {
        std::string what;
        Json target;
        Expected request;
        Json answer;
        std::string toast;
        std::string alert;
        std::string below; // the screen shown after the back
    };
    // Opens the picker for the target and the menu of its second general.
    void actOnSecond(Json target) {
        // The order matters: the cells are drawn once the states are answered, and the menu exists
        // once a cell is tapped. Cells count from 0, so cell 1 holds general 64.
        openMarch(std::move(target));
        answerStates();
        tap(cell(1));
        tap(at("menuMc.btn0"));
    }
};

struct BattleRow {
    std::string what;
    Json target;
    int fightMode;
    // The drawn strategy is the same for all rows, so the test adds it to each expected attack
    // itself.
    Json attack; // without `cl`
};

// Modes 1 to 3: a strategy is drawn and the battle screen takes the picker's place.
TEST_F(PickerMarch, ACityBattleSetsTheBattleScreenAndReplacesThePicker) {
    // A fixed draw makes the strategy predictable: 0.5 gives 1, the value expected below as `cl`
    // and as the body of the alert.
    Picker::draw = [] { return 0.5; };
    // Modes 1, 2 and 3 become fight modes 4, 5 and 6. A `cr` of 0 is dropped just like a missing
    // one, and freeing the own city passes no `tuid` although the target has one.
    const std::vector<BattleRow> rows{
        {"attack", {{"mode", 1}, {"tuid", 600}, {"cr", 1}}, 4, {{"gid", 64}, {"tuid", 600}, {"cr", 1}}},
        {"attack without cr", {{"mode", 1}, {"tuid", 600}}, 4, {{"gid", 64}, {"tuid", 600}}},
        {"attack with cr 0", {{"mode", 1}, {"tuid", 600}, {"cr", 0}}, 4, {{"gid", 64}, {"tuid", 600}}},
        {"free the own city", {{"mode", 2}, {"tuid", 500123}}, 5, {{"gid", 64}}},
        {"relieve", {{"mode", 3}, {"tuid", 600}}, 6, {{"gid", 64}, {"tuid", 600}}},
    };
    for (const auto& row : rows) {
        // Both statics outlive a row, so they are cleared first; otherwise a value left by the row
        // before could satisfy the checks.
        ZhanDouMediator::fightMode = 0;
        ZhanDouMediator::attackTarget = nullptr;
        heard->log.clear();
        actOnSecond(row.target);
        Json attack = row.attack;
        attack["cl"] = 1;
        EXPECT_EQ(ZhanDouMediator::fightMode, row.fightMode) << row.what;
        // The size is compared before the keys, so an extra key fails too: with `cr` 0 there must
        // be just `gid`, `tuid` and `cl`. Indexing a missing key below would insert it and spoil a
        // later count.
        EXPECT_EQ(ZhanDouMediator::attackTarget.size(), attack.size()) << row.what;
        for (const auto& [key, value] : attack.items())
            EXPECT_EQ(ZhanDouMediator::attackTarget[key], value) << row.what << " " << key;
        // Without this count the loop below would pass even if no strategy had been announced.
        ASSERT_EQ(heard->count(GameFacade::ALERT_OK), 1u) << row.what;
        for (const auto& h : heard->log)
            if (h.name == GameFacade::ALERT_OK) {
                EXPECT_EQ(h.body, Json(1)) << "the strategy announced";
                EXPECT_EQ(h.type, "jingong");
            }
        // Just the two top entries are read, so whatever earlier rows left further down does not
        // matter.
        EXPECT_EQ(stack().back(), "ZhanDouMediator") << row.what;
        EXPECT_EQ(stack()[stack().size() - 2], "Opener") << row.what << ": the picker was replaced";
    }
}

TEST_F(PickerMarch, TheStrategyFollowsTheDraw) {
    // The strategy does not rise or fall steadily with the draw: 0.1 gives 3 and 0.5 gives 1,
    // while 0.33 and 0.67 on either side of it give 2, as 0.9 does.
    for (const auto& [r, strategy] :
         std::vector<std::pair<double, int>>{{0.1, 3}, {0.33, 2}, {0.5, 1}, {0.67, 2}, {0.9, 2}}) {
        // The draw is a static that outlives the loop, so the lambda keeps its own copy of r
        // rather than a reference into the table.
        Picker::draw = [r = r] { return r; };
        actOnSecond({{"mode", 2}, {"tuid", 500123}});
        EXPECT_EQ(ZhanDouMediator::attackTarget["cl"], strategy) << r;
    }
}

// The real battle screen sends the battle from what the picker left it.
TEST_F(PickerMarch, TheBattleScreenSendsTheAttackItself) {
    Picker::draw = [] { return 0.1; };
    ScreenRegistry::addScreen<ZhanDouMediator>();
    actOnSecond({{"mode", 1}, {"tuid", 600}, {"cr", 1}});
    // Nothing is tapped on the battle screen; opening it is enough to send the request. The
    // target's `tuid` goes out as `tuId`, and the draw of 0.1 as strategy 3.
    expectRequest({.option = "fight",
                   .task = "occupy",
                   .fields = {{"gid", "64"}, {"tuId", "600"}, {"cr", "1"}, {"cl", "3"}}});
}

// Modes 4 and 6 to 10: the command for the second general, and its answer's way back.
TEST_F(PickerMarch, EachCommandsAnswerLeadsBack) {
    const Json point{{"zydid", 11}, {"tuid", 600}};
    // Copies the point before adding the mode, so the rows do not change each other's target.
    auto with = [&](int mode) {
        Json t = point;
        t["mode"] = mode;
        return t;
    };
    // The `type` sent is not the mode: 6 sends 1, 7 sends 2, 8 sends 5, 9 sends 9 and 10 sends 8.
    // Status 1001 shows the server's message for a garrison but a fixed text for a plunder. Modes
    // 6, 7, 9 and 10 go back to the point list, because the picker had replaced the detail above
    // it.
    const std::vector<AnswerRow> rows{
        {"garrison",
         {{"mode", 4}, {"tuid", 500123}},
         {"city", "szzf", {{"gid", "64"}}},
         {{"status", 0}, {"gid", 64}},
         "",
         "",
         "Opener"},
        {"garrison of a taken city",
         {{"mode", 4}, {"tuid", 500123}},
         {"city", "szzf", {{"gid", "64"}}},
         {{"status", 1001}, {"message", "城池已被占领"}, {"uid", 600}, {"un", "高俅"}},
         "",
         "城池已被占领",
         "Opener"},
        {"garrison refused otherwise",
         {{"mode", 4}, {"tuid", 500123}},
         {"city", "szzf", {{"gid", "64"}}},
         {{"status", 1005}},
         "",
         "",
         "Opener"},
        {"occupy",
         with(6),
         {"zyd", "zydzd", {{"type", "1"}, {"zydid", "11"}, {"gid", "64"}, {"tuid", "600"}}},
         {{"status", 0}},
         "您的武将鲁智深已前去占领.",
         "",
         "ResListMediator"},
        {"plunder",
         with(7),
         {"zyd", "zydzd", {{"type", "2"}, {"zydid", "11"}, {"gid", "64"}, {"tuid", "600"}}},
         {{"status", 0}},
         "您的武将鲁智深已前去掠夺.",
         "",
         "ResListMediator"},
        {"plunder of a protected point",
         with(7),
         {"zyd", "zydzd", {{"type", "2"}}},
         {{"status", 1001}},
         "",
         "占领8小时内是保护期，不能掠夺！",
         "ResListMediator"},
        {"plunder too often",
         with(7),
         {"zyd", "zydzd", {{"type", "2"}}},
         {{"status", 1002}},
         "",
         "此处资源已经被掠夺过很多次，暂且放他一马吧！",
         "ResListMediator"},
        {"contested site",
         {{"mode", 8}, {"zydid", 3}},
         {"zyd", "zydzd", {{"type", "5"}, {"zydid", "3"}, {"gid", "64"}}, {"tuid"}},
         {{"status", 0}},
         "您的武将鲁智深已前去占领.",
         "",
         "Opener"},
        {"force plunder with tokens",
         with(9),
         {"zyd", "zydzd", {{"type", "9"}, {"zydid", "11"}, {"gid", "64"}, {"tuid", "600"}}},
         {{"status", 0}},
         "您的武将鲁智深已前去强掠.",
         "",
         "ResListMediator"},
        {"force plunder with gold ingots",
         with(10),
         {"zyd", "zydzd", {{"type", "8"}, {"zydid", "11"}, {"gid", "64"}, {"tuid", "600"}}},
         {{"status", 0}},
         "您的武将鲁智深已前去强掠.",
         "",
         "ResListMediator"},
    };
    for (const auto& row : rows) {
        // After a garrison row general 64 would be the defender, whom modes 6 to 10 leave out, and
        // cell 1 would be empty.
        resetRoster();
        // Both logs start empty, so an expected "" proves that this row itself said nothing.
        heard->log.clear();
        alerts->log.clear();
        actOnSecond(row.target);
        expectRequest(row.request);
        EXPECT_TRUE(find(at("menuMc"))) << row.what << ": the menu stays while the answer is awaited";
        reply(row.answer);
        EXPECT_EQ(lastToast(), row.toast) << row.what;
        EXPECT_EQ(lastAlertMsg(), row.alert) << row.what;
        EXPECT_EQ(stack().back(), row.below) << row.what;
        EXPECT_FALSE(pickerShown()) << row.what;
        // The alert outlives the picker, so it is closed before the next row opens its own
        // screens.
        if (!row.alert.empty()) closeAlert();
    }
}

TEST_F(PickerMarch, ARefusalThatDoesNotReachThePickerLeavesItsMenuOpen) {
    actOnSecond({{"mode", 6}, {"zydid", 11}, {"tuid", 600}});
    // For a plunder the same status brings an alert and the way back; for an occupation the picker
    // stays where it is and shows no toast.
    reply({{"status", 1001}, {"message", "不行"}});
    EXPECT_EQ(stack().back(), Picker::NAME);
    EXPECT_TRUE(find(at("menuMc")));
    EXPECT_EQ(lastToast(), "");
    // And the player may try again.
    tap(at("menuMc.btn0"));
    EXPECT_EQ(task(), "zydzd");
}

TEST_F(PickerMarch, AForcePlunderWithoutTokensOffersTheShop) {
    actOnSecond({{"mode", 9}, {"zydid", 11}, {"tuid", 600}});
    reply({{"status", 1003}});
    EXPECT_EQ(lastAlertMsg(), "您的强掠令牌不足！商城可以购买！");
    EXPECT_EQ(lastTag(), "goshop");
    // The default of 0 makes an alert without a type fail here.
    EXPECT_EQ(lastAlert().value("type", 0), 2);
    EXPECT_EQ(stack().back(), Picker::NAME);
    // Its close button leaves the picker as it was, the menu open.
    closeAlert();
    EXPECT_EQ(stack().back(), Picker::NAME);
    EXPECT_TRUE(find(at("menuMc")));
    // Its action opens the shop in the picker's place.
    tap(at("menuMc.btn0"));
    // Closing the first alert used up its offer, so a second refusal is needed to reach the action
    // button.
    reply({{"status", 1003}});
    tap("a.alert.ok_btn");
    EXPECT_EQ(stack().back(), "StoreMediator");
    // The picker had itself replaced the point detail, so the shop in its place lies directly on
    // the point list.
    EXPECT_EQ(stack()[stack().size() - 2], "ResListMediator");
}

} // namespace
