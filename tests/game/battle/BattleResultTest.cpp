// The battle result pop-up and the combat ratings: the clip of each mode and
// grade, what each kind of battle shows, the healing line, the buttons, and the
// breakdown with its instructions.
#include <cctype>
#include <limits>

#include "game/battle/BattleScreenSteps.h"
#include "model/CityInfoProxy.h"
#include "model/GameProxy.h"
#include "model/ZuoCiProxy.h"
#include "rt/TextField.h"
#include "view/PingFenDetailMediator.h"
#include "view/PingFenInstructionMediator.h"
#include "view/ZhanDouResultMediator.h"

using rt::Json;

// Fixture that opens the real result pop-up without playing a battle. A test writes the battle's
// outcome into the shared model am, calls show() with a mode and a grade, then reads the clips and
// texts under "r.field.ZhanDouResultMediator". Tests that need the battle screen itself open one
// and use "r.ZhanDouMediator" paths instead.
class BattleResultTest : public BattleScreenSteps {
  protected:
    void SetUp() override {
        BattleScreenSteps::SetUp();
        // The real pop-up, not the battle tests' stand-in.
        ScreenRegistry::addPopUp(ZhanDouResultMediator::NAME, [](const ScreenRegistry::PopUpArgs& args) {
            return std::make_shared<ZhanDouResultMediator>(args.view, replyfieldsGrade(args.params));
        });
        // The ratings differ from each other, so a text filled from the wrong field shows up: 320
        // for the opponent, 880 for the player, 500 recommended.
        am = ModelTable::ensure<AttackMonsterProxy>();
        am->gwxm = "祝彪";
        am->gkpf = 320;
        am->wjzdlpf = 880;
        am->tgsxpf = 500;
        battleClip = std::make_shared<rt::MovieClip>();
        // This name is the "field" step in the "r.field..." paths, so renaming the clip breaks the
        // lookups.
        battleClip->setName("field");
        facade().retrieve<GameProxy>()->rootMC->addChild(battleClip);
    }
    // Reads the grade from the pop-up's parameters and gives 0 when they are no object or carry no
    // "resultType", as when a pop-up is opened with empty parameters.
    static int replyfieldsGrade(const Json& params) {
        return params.is_object() ? params.value("resultType", 0) : 0;
    }
    // The result pop-up of a grade in a mode, on the field.
    void show(int mode, int grade) {
        // The previous pop-up goes first, so that a new one is built from what the model holds
        // now. The mode reaches it through the static fightMode, the grade through the parameters;
        // values in am must therefore be set before the call.
        facade().removeMediator(ZhanDouResultMediator::NAME);
        ZhanDouMediator::fightMode = mode;
        facade().registerMediator(ScreenRegistry::makePopUp(ZhanDouResultMediator::NAME,
                                                            {battleClip, Json{{"resultType", grade}}}));
    }
    std::string text(const std::string& name) const {
        return textOf("r.field.ZhanDouResultMediator." + name);
    }
    // The field's HTML, lower case.
    std::string html(const std::string& name) const {
        // A missing field gives an empty string, so a colour search in it fails instead of
        // crashing. Lower case lets the checks ignore how the hex digits are written. The cast to
        // unsigned char is needed because the bytes of Chinese text can be negative as char, which
        // tolower does not accept.
        auto* tf = field("r.field.ZhanDouResultMediator." + name);
        std::string out = tf ? tf->htmlText() : std::string();
        for (auto& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    std::shared_ptr<AttackMonsterProxy> am;
    // Stands for the battle clip the pop-ups lie on.
    std::shared_ptr<rt::MovieClip> battleClip;
};

// Runs seven modes through five grades. Grades 1 to 3 are wins and 4 and 5 are losses, so grade 3
// in mode 4 expects "DTSuccess" and grade 4 expects "DTFail". Mode 8 uses one clip for both
// outcomes.
TEST_F(BattleResultTest, TheClipByModeAndGrade) {
    struct Case {
        int mode;
        const char* win;
        const char* loss;
    } cases[] = {{1, "CGSuccess", "CGFail"}, {2, "CGSuccess", "CGFail"}, {4, "DTSuccess", "DTFail"},
                 {5, "DTSuccess", "DTFail"}, {6, "DTSuccess", "DTFail"}, {8, "LTResult", "LTResult"},
                 {9, "zcSucess", "zcFail"}};
    // Indexed by grade - 1: grade 1 is "wansheng", grade 5 is "canbai".
    const char* titles[] = {"wansheng", "dasheng", "xiansheng", "shibai", "canbai"};
    for (const auto& c : cases)
        for (int grade = 1; grade <= 5; ++grade) {
            show(c.mode, grade);
            auto* clip = need("r.field.ZhanDouResultMediator");
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->className(), grade < 4 ? c.win : c.loss) << c.mode << "/" << grade;
            auto* title = find("r.field.ZhanDouResultMediator.title");
            if (c.mode == 9) {
                EXPECT_EQ(title, nullptr) << "no title on the seat ladder's";
            } else {
                ASSERT_TRUE(title) << c.mode << "/" << grade;
                EXPECT_EQ(title->className(), titles[grade - 1]);
            }
        }
    // The loop ends on mode 9, so a stage win is opened again before the names and ratings are
    // read. The player's name is the nickname given in BattleScreenSteps::SetUp.
    show(1, 2);
    EXPECT_EQ(text("npcName"), "祝彪");
    EXPECT_EQ(text("npcpfTxt"), "320");
    EXPECT_EQ(text("myName"), "宋江");
    EXPECT_EQ(text("mypfTxt"), "880");
    EXPECT_EQ(text("xypfTxt"), "推荐战斗力：500");
    EXPECT_NE(html("xypfTxt").find("9f0e0c"), std::string::npos);
}

TEST_F(BattleResultTest, AStageWinShowsItsDropOrMovesTheExperienceIntoItsPlace) {
    // No drop has been set yet, so the item's frame and name are hidden and the experience moves:
    // its label to the frame's height, its number to the name's x.
    am->huoQuJingYan = 40;
    show(1, 1);
    EXPECT_EQ(text("exp"), "40");
    EXPECT_FALSE(shown("r.field.ZhanDouResultMediator.frame"));
    EXPECT_FALSE(shown("r.field.ZhanDouResultMediator.mc"));
    EXPECT_EQ(need("r.field.ZhanDouResultMediator.exp_mc")->y(),
              need("r.field.ZhanDouResultMediator.frame")->y());
    EXPECT_EQ(need("r.field.ZhanDouResultMediator.exp")->x(), need("r.field.ZhanDouResultMediator.mc")->x());

    am->dlmc = "金疮药";
    am->dlsl = 1;
    am->dliid = "YX005"; // any clip class of the catalogue stands for an icon
    show(1, 1);
    EXPECT_TRUE(shown("r.field.ZhanDouResultMediator.frame"));
    EXPECT_EQ(text("mc"), "金疮药");
    EXPECT_EQ(text("sl"), "") << "a single item shows no count";
    auto* icon = need("r.field.ZhanDouResultMediator.icon");
    auto* frame = need("r.field.ZhanDouResultMediator.frame");
    ASSERT_TRUE(icon && frame);
    // The icon is created at run time and must land on the frame's position.
    EXPECT_EQ(icon->x(), frame->x());
    auto clip = facade().retrieveMediatorAs<ZhanDouResultMediator>(ZhanDouResultMediator::NAME)->thisMc;
    // The count has to be the topmost child, or the icon added later would cover it.
    EXPECT_EQ(clip->getChildIndex(clip->getChildByName("sl").get()), clip->numChildren() - 1);
    am->dliid = "NoSuchIcon";
    am->dlsl = 3;
    show(1, 1);
    EXPECT_EQ(find("r.field.ZhanDouResultMediator.icon"), nullptr) << "a name that is no clip makes none";
    EXPECT_EQ(text("sl"), "3");
}

TEST_F(BattleResultTest, ALostStageShowsItsShareAndMayBeFoughtAgain) {
    // On a loss a share of 100% is shown as 99%; 70% and 0% pass through unchanged.
    for (auto [share, shownAs] : {std::pair{"100%", "99%"}, {"70%", "70%"}, {"0%", "0%"}}) {
        am->dfsxbi = share;
        show(1, 4);
        EXPECT_EQ(text("p"), shownAs);
    }
    // Fighting again needs a real battle screen, so one is opened and answered, and the pop-up is
    // put on its clip with grade 4. Any result already open is removed first, since both would use
    // the same mediator name.
    open(1);
    reply(duel({{"status", 1001}}));
    facade().removeMediator(ZhanDouResultMediator::NAME);
    facade().registerMediator(
        ScreenRegistry::makePopUp(ZhanDouResultMediator::NAME, {screen()->thisMc, Json{{"resultType", 4}}}));
    // Cleared so that the RENDER_OK checked below can only come from the tap.
    heard->log.clear();
    tap("r.ZhanDouMediator.ZhanDouResultMediator.continue_btn");
    EXPECT_FALSE(facade().hasMediator(ZhanDouResultMediator::NAME));
    EXPECT_EQ(task(), "cg") << "the same stage again";
    EXPECT_TRUE(ZhanDouMediator::skipcg);
    EXPECT_TRUE(heard->heard(GameFacade::RENDER_OK));
}

// Rewards stand in a fixed order, army food, item, war merit, and an absent one leaves no gap. One
// reward sits at 130, two at 66 and 194, three at 44, 130 and 215; with merit alone it takes slot
// 0 at 130.
TEST_F(BattleResultTest, CityRewardsInEqualSlotsAndTheBagFullAlert) {
    struct Case {
        uint32_t hqjl;
        std::string drop;
        int32_t zgz;
        std::vector<std::string> classes;
        std::vector<double> xs;
    } cases[] = {
        {1, "", 0, {"JunLiangGet"}, {130}},
        {5, "铁盔", 0, {"JunLiangGet", "DaoJuGet"}, {66, 194}},
        {2, "铁盔", 12, {"JunLiangGet", "DaoJuGet", "zhanGongGet"}, {44, 130, 215}},
        {0, "", 12, {"zhanGongGet"}, {130}},
    };
    for (const auto& c : cases) {
        // All three values are set for every case, so nothing is left over from the one before.
        am->hqjl = c.hqjl;
        am->dlmc = c.drop;
        am->zgz = c.zgz;
        show(4, 2);
        EXPECT_EQ(text("ls"), "");
        for (size_t i = 0; i < c.classes.size(); ++i) {
            auto* reward = need("r.field.ZhanDouResultMediator.reward" + std::to_string(i));
            ASSERT_TRUE(reward);
            EXPECT_EQ(reward->className(), c.classes[i]);
            EXPECT_EQ(reward->x(), c.xs[i]) << c.classes.size() << " rewards, slot " << i;
        }
        // The slot after the last expected one must be empty, which catches a surplus reward.
        EXPECT_EQ(find("r.field.ZhanDouResultMediator.reward" + std::to_string(c.classes.size())), nullptr);
        if (c.hqjl > 1) {
            EXPECT_EQ(text("reward0.sl"), std::to_string(c.hqjl)) << "army food counted from 2";
        }
    }
    // The merit of 12 from the last case is still set, so the row holds food in slot 0 and merit
    // behind it.
    am->hqjl = 1;
    show(4, 2);
    EXPECT_EQ(text("reward0.mc"), "军粮");
    EXPECT_EQ(text("reward0.sl"), "") << "one army food shows no count";

    // Nothing won: the line instead of the row.
    am->hqjl = 0;
    am->dlmc = "";
    am->zgz = 0;
    show(5, 3);
    EXPECT_EQ(text("ls"), "东风吹，战鼓擂，这个世界谁怕谁!");
    EXPECT_FALSE(shown("r.field.ZhanDouResultMediator.jl"));

    // An item that did not fit: the alert first, the item still shown.
    am->dlmc = "铁盔";
    // Food and merit are still 0 here, so the item takes slot 0. The alert log is cleared to make
    // sure the message comes from this pop-up, and the alert carries no tag.
    am->bbym = true;
    alerts->log.clear();
    show(6, 1);
    EXPECT_EQ(lastAlertMsg(), "不能领取！背包已满，请先整理或扩容！");
    EXPECT_EQ(lastTag(), "");
    EXPECT_EQ(text("reward0.mc"), "铁盔");
}

TEST_F(BattleResultTest, CityLossesArenaAndSeatTexts) {
    // The same field holds merit won and merit lost; the grade decides which. Grade 4 with 7
    // reports a loss of 7 points, and 0 leaves the line empty.
    am->zgz = 7;
    show(4, 4);
    EXPECT_EQ(text("ls"), "人在江湖漂，哪有不挨刀");
    EXPECT_EQ(text("zgTxt"), "你损失了战功7点。");
    am->zgz = 0;
    show(5, 5);
    EXPECT_EQ(text("ls"), "江湖险恶，不行就撤");
    EXPECT_EQ(text("zgTxt"), "");

    user->lscc = 4;
    am->jcjf = 6;
    // With 2 extra points the score line gains its second half; with 0 it stops after the 6
    // earned.
    am->ewjf = 2;
    show(8, 2);
    EXPECT_EQ(text("ls"), "您获得4连胜！正在大杀四方！");
    EXPECT_EQ(text("jf"), "获得积分6，系统额外附送积分2");
    am->ewjf = 0;
    show(8, 3);
    EXPECT_EQ(text("ls"), "您获得4连胜！");
    EXPECT_EQ(text("jf"), "获得积分6");
    show(8, 4);
    // Win and loss share the clip in mode 8, so the loss is told by the second frame of this
    // child.
    EXPECT_EQ(frameOf("r.field.ZhanDouResultMediator.jlmc"), 2);
    EXPECT_EQ(text("ls"), "您战败了，不要气馁！");
    EXPECT_EQ(text("jf"), "获得积分6");

    // The seat table's seats 100 and 99 (the one to challenge next).
    const Json& seats = ZuoCiProxy::zuociInfo;
    user->zc = 100;
    show(9, 1);
    // The table's rows start at 0, so seat 100 is row 99 and the next opponent, seat 99, is row
    // 98. Column 3 gives the title, columns 4 and 5 the two parts naming the opponent.
    EXPECT_EQ(text("upTxt"), "恭喜！达到100座次，获得" + rt::toText(seats[99][3]) + "的称号。");
    EXPECT_EQ(text("downTxt"), "下一次可以挑战的人物是第99位" + rt::toText(seats[98][4]) + rt::toText(seats[98][5]) +
                                   "需要战功47718点。");
    EXPECT_NE(html("upTxt").find("2f7cc7"), std::string::npos);
    EXPECT_NE(html("downTxt").find("9f0e0c"), std::string::npos);
    // Seat 1 has nobody above it, so the closing line replaces the next challenge.
    user->zc = 1;
    show(9, 1);
    EXPECT_EQ(text("downTxt"), "挑战结束，您已经通关!");
    user->zc = 109;
    show(9, 1);
    EXPECT_EQ(text("upTxt"), "恭喜！达到109座次，获得的称号。") << "no row outside the table";
    // A seat at the range's ends (2147483648 reads as the lowest int) has no seat above.
    for (int32_t seat : {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        // A row is the seat minus one, which for the lowest int32 does not fit the type, and the
        // highest lies far outside the table. Both must give the sentence with an empty title, as
        // seat 109 does.
        user->zc = seat;
        show(9, 1);
        EXPECT_EQ(text("upTxt"), "恭喜！达到" + std::to_string(seat) + "座次，获得的称号。");
    }
}

// The line needs both the flag xybx and a cost above 0, and appears in modes 1 and 4 but not in 8
// or 9. Stages use the field fx, cities fx1, where the amount has spaces around it.
TEST_F(BattleResultTest, TheHealingLine) {
    struct Case {
        int mode;
        uint32_t xybx, lshf;
        const char* field;
        std::string shows;
    } cases[] = {
        {1, 1, 35, "fx", "您的武将受伤了，将花费35铜钱疗伤"},
        {1, 1, 0, "fx", ""},
        {1, 0, 35, "fx", ""},
        {4, 1, 35, "fx1", "您的武将受伤了，将花费 35铜钱 疗伤"},
        {4, 1, 0, "fx1", ""},
        {8, 1, 35, "fx1", ""},
        {9, 1, 35, "fx1", ""},
    };
    for (const auto& c : cases) {
        am->xybx = c.xybx;
        am->lshf = c.lshf;
        show(c.mode, 2);
        EXPECT_EQ(text(c.field), c.shows) << c.mode << " " << c.xybx << " " << c.lshf;
    }
    am->xybx = 1;
    am->lshf = 35;
    show(4, 2);
    EXPECT_NE(html("fx1").find("ff0000"), std::string::npos) << "the amount in red";
}

TEST_F(BattleResultTest, OkClosesByModeAndAfterACounterAttackTheCityLoadsAgain) {
    auto answers = listen({GameFacade::ALERT_OK, GameFacade::ALERT_CANCEL}, "AnswerLog");
    // Any value but 0 would do, as 0 is what marks the city for loading again. It is set once
    // before the loop, so the case that resets it must stay last; otherwise the later cases would
    // find 0 as well.
    facade().retrieve<CityInfoProxy>()->getCityInfoTimeInterval = 12345;
    struct Case {
        int mode, grade;
        std::string answer, tag;
        bool cityReloads;
    } cases[] = {{1, 2, GameFacade::ALERT_OK, "zdbx", false},
                 {4, 2, GameFacade::ALERT_CANCEL, "closeResult", false},
                 {5, 4, GameFacade::ALERT_CANCEL, "closeResult", false},
                 {8, 4, GameFacade::ALERT_CANCEL, "closeResult", false},
                 {9, 1, GameFacade::ALERT_CANCEL, "closeResult", false},
                 {5, 1, GameFacade::ALERT_CANCEL, "closeResult", true}};
    for (const auto& c : cases) {
        answers->log.clear();
        show(c.mode, c.grade);
        tap("r.field.ZhanDouResultMediator.ok_btn");
        // Both answers go to one log, so a size of 1 also shows that the other was not sent.
        ASSERT_EQ(answers->log.size(), 1u) << c.mode;
        EXPECT_EQ(answers->log[0].name, c.answer) << c.mode;
        EXPECT_EQ(answers->log[0].body, c.tag) << c.mode;
        EXPECT_FALSE(facade().hasMediator(ZhanDouResultMediator::NAME));
        EXPECT_EQ(facade().retrieve<CityInfoProxy>()->getCityInfoTimeInterval == 0, c.cityReloads) << c.mode;
    }
}

TEST_F(BattleResultTest, RatingsShowBothSidesAndLeadToTheirInstructions) {
    // Three pairs cover the three comparisons: 120 against 120 is equal and counts as ahead, 90
    // against 200 is behind, 300 against 10 is ahead.
    am->djpf = 120;
    am->djpfzb = 120;
    am->zbpf = 90;
    am->zbpfzb = 200;
    am->jwpf = 300;
    am->jwpfzb = 10;
    am->dlmc = "铁盔";
    am->bbym = true;
    show(4, 2);
    closeAlert(); // the bag was full
    tap("r.field.ZhanDouResultMediator.btn_detail");
    EXPECT_FALSE(facade().hasMediator(ZhanDouResultMediator::NAME));
    ASSERT_TRUE(facade().hasMediator(PingFenDetailMediator::NAME));
    const std::string at = "r.field.PingFenDetailMediator.";
    EXPECT_EQ(textOf(at + "typeTxt"), "对手战斗力");
    EXPECT_EQ(textOf(at + "mypfTxt"), "880");
    EXPECT_EQ(textOf(at + "tgpfTxt"), "500");
    EXPECT_EQ(field(at + "mypfTxt")->textColor(), PingFenDetailMediator::kAhead);
    EXPECT_EQ(textOf(at + "djpfTxt"), "120");
    EXPECT_EQ(field(at + "djpfTxt")->textColor(), PingFenDetailMediator::kAhead) << "equal values are green";
    EXPECT_EQ(field(at + "zbpfTxt")->textColor(), PingFenDetailMediator::kBehind);
    EXPECT_EQ(textOf(at + "zbbjTxt"), "200");
    EXPECT_EQ(field(at + "jwpfTxt")->textColor(), PingFenDetailMediator::kAhead);
    EXPECT_FALSE(field(at + "djbjTxt")->mouseEnabled());

    // An instruction and back.
    tap(at + "btn_zb");
    ASSERT_TRUE(facade().hasMediator(PingFenInstructionMediator::NAME));
    EXPECT_FALSE(facade().hasMediator(PingFenDetailMediator::NAME));
    EXPECT_EQ(textOf("r.field.PingFenInstructionMediator.btnLabel"), "前往铁匠铺强化装备");
    EXPECT_EQ(textOf("r.field.PingFenInstructionMediator.infoTxt").substr(0, 6), "      ");
    // OK on an instruction returns to the breakdown, not to the result.
    tap("r.field.PingFenInstructionMediator.btn_ok");
    ASSERT_TRUE(facade().hasMediator(PingFenDetailMediator::NAME));

    // Back to the result, built anew: the bag-full alert comes again.
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    reply(duel({{"status", 1004}, {"dlmc", "铁盔"}}));
    // The skip button is used once the splash is over; it takes the battle to its result, which is
    // then swapped for the breakdown on the battle's own clip.
    splashOver();
    tap("r.ZhanDouMediator.jszd_btn");
    facade().removeMediator("ZhanDouResultMediator");
    facade().registerMediator(ScreenRegistry::makePopUp(PingFenDetailMediator::NAME, {screen()->thisMc, {}}));
    closeAlert();
    // Clears the alert of the first result, so the one checked below must come from the pop-up
    // built anew.
    alerts->log.clear();
    tap("r.ZhanDouMediator.PingFenDetailMediator.btn_ok");
    ASSERT_TRUE(facade().hasMediator(ZhanDouResultMediator::NAME));
    // The breakdown was opened with no parameters, so the grade has to match the one kept by the
    // battle screen.
    EXPECT_EQ(facade().retrieveMediatorAs<ZhanDouResultMediator>(ZhanDouResultMediator::NAME)->resultType(),
              screen()->resultType);
    EXPECT_EQ(lastAlertMsg(), "不能领取！背包已满，请先整理或扩容！");
}

TEST_F(BattleResultTest, InstructionsOpenTheirScreenFromTheirLevel) {
    standIn("JiangLingMediator");
    // Opens the instruction of a type on the current battle screen and taps its go button. A
    // battle must be open, because the pop-up is put on screen()->thisMc. The old instruction is
    // removed first, since one refused for a low level stays open.
    auto goTo = [&](int type, uint32_t level, int mode) {
        user->level = level;
        ZhanDouMediator::fightMode = mode;
        facade().removeMediator(PingFenInstructionMediator::NAME);
        facade().registerMediator(ScreenRegistry::makePopUp(PingFenInstructionMediator::NAME,
                                                            {screen()->thisMc, Json{{"type", type}}}));
        alerts->log.clear();
        heard->log.clear();
        tap("r.ZhanDouMediator.PingFenInstructionMediator.btn_Go");
    };
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    reply(duel({{"status", 0}}));
    // One level below the limit of 10 is refused with an alert; exactly 10, tried next, is let
    // through.
    goTo(2, 9, 4);
    EXPECT_EQ(lastAlertMsg(), "您的玩家等级达10级后才能开启");
    EXPECT_TRUE(facade().hasMediator(PingFenInstructionMediator::NAME)) << "it stays";
    closeAlert();
    goTo(2, 10, 4);
    EXPECT_FALSE(facade().hasMediator(PingFenInstructionMediator::NAME));
    EXPECT_EQ(stack().back(), "JiangLingMediator") << "in the battle screen's place";
    EXPECT_EQ(stack().size(), 3u);

    // The noble title after an arena challenge: back to the arena under the battle.
    open(8, {{"tuid", 900}});
    reply(duel({{"status", 0}}));
    goTo(4, 7, 8);
    EXPECT_EQ(stack().back(), "JiangLingMediator");
    // The noble title after any other battle: the arena in the battle screen's place.
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    reply(duel({{"status", 0}}));
    goTo(4, 40, 4);
    EXPECT_FALSE(facade().hasMediator(PingFenInstructionMediator::NAME));
    EXPECT_EQ(stack().back(), "LeitaiMainMediator");
    EXPECT_EQ(task(), "hqltxx");
    // Answers the arena's own request before the next battle is opened, so that the later reply
    // goes to that battle.
    reply(Json{{"status", 0}, {"sycs", 1}});
    open(4, {{"gid", 71}, {"tuid", 9}, {"cl", 1}});
    reply(duel({{"status", 0}}));
    // The level's advice: the training grounds in the battle screen's place.
    goTo(0, 2, 4);
    EXPECT_FALSE(facade().hasMediator(PingFenInstructionMediator::NAME));
    EXPECT_EQ(stack().back(), "XunLianWuJiangMediator");
    EXPECT_EQ(task(), "wjxlxx");
    // The lowest level for each type. The calls above with types 0, 2 and 4 at levels 2, 10 and 7
    // sit exactly on these limits.
    struct Level {
        int type;
        uint32_t level;
    } levels[] = {{0, 2}, {1, 4}, {2, 10}, {3, 1}, {4, 7}};
    for (const auto& l : levels)
        EXPECT_EQ(PingFenInstructionMediator::kindOf(l.type).level, l.level);
}
