// The general info pop-up: an own general drawn from the roster without a request,
// another player's general on the reply, a general that is not there, and closing.
#include "game/home/HomeSteps.h"
#include "lang/view/WuJiangInfo_messageBox_MediatorLang.h"
#include "ui/BaseEquipItem.h"
#include "ui/wujiang/SkillIcon.h"
#include "utils/ReplyFields.h"
#include "view/WuJiangInfo_messageBox_Mediator.h"

using rt::Json;

namespace {

using Info = WuJiangInfo_messageBox_Mediator;

// General 71 with a helmet of stamina 20 and a weapon of attack 30; nothing worn
// on the body or the feet; one skill.
Json general71() {
    // The attribute totals already include what is worn: gj 130 contains the weapon's 30 and tl
    // 120 the helmet's 20. A slot holding 0 instead of an item record is empty.
    return Json{{"gid", 71},
                {"xm", "林冲"},
                {"tx", "TX071"},
                {"color", 3},
                {"star", 4},
                {"jb", 30},
                {"tf", 23},
                {"llcs", 3},
                {"zy", 2},
                {"gj", 130},
                {"mj", 80},
                {"fy", 90},
                {"tl", 120},
                {"jniid1", "jn_huogong"},
                {"jndj1", 3},
                {"jniid2", ""},
                {"jndj2", 0},
                {"zb1", {{"wid", 1}, {"mc", "铁盔"}, {"iconid", "tb_tiekui"}, {"st", 1}, {"tl", 20}}},
                {"zb2", 0},
                {"zb3", {{"wid", 3}, {"mc", "长枪"}, {"iconid", "tb_tiekui"}, {"st", 3}, {"gj", 30}}},
                {"zb4", 0}};
}

// Covers the three ways a general reaches the pop-up: from the roster, from a server reply, and as
// a record handed over directly. All of them end in expectGeneral71Drawn, so the drawing must not
// depend on the source. The tests read both the registered mediator and the pop-up layer, since
// the mediator can be registered before anything is shown.
class GeneralInfoPopUp : public HomeSteps {
  protected:
    void SetUp() override {
        HomeSteps::SetUp();
        openHome();
        // Replaces the working generals with this one, so a lookup of 71 succeeds and one of 99
        // finds nothing.
        generals->workingGenerals = {std::make_shared<Json>(general71())};
    }
    // Opened as the city pop-ups open it.
    void open(const Json& params) {
        facade().registerMediator(ScreenRegistry::makePopUp(Info::NAME, {game->popUpMc, params}));
        settle();
    }
    // Null once the pop-up has closed, which is how the tests recognise a closed one.
    static std::shared_ptr<Info> popUp() { return facade().retrieveMediatorAs<Info>(Info::NAME); }
    static std::string at(const std::string& path) { return "p." + Info::NAME + "." + path; }
    // The texts of the attributes and of the items' shares, in the clip's order.
    std::vector<std::string> attributes() const {
        std::vector<std::string> out;
        // Each attribute's own value is followed by the share from items, giving four pairs.
        for (const char* name : {"gTxt", "geTxt", "mTxt", "meTxt", "fTxt", "feTxt", "tTxt", "teTxt"})
            out.push_back(textOf(at(name)));
        return out;
    }
    void expectGeneral71Drawn() {
        EXPECT_EQ(layer("p"), std::vector<std::string>{Info::NAME});
        // The 3 after the plus is the record's llcs.
        EXPECT_EQ(textOf(at("timesTxt")), "20+3");
        EXPECT_EQ(frameOf(at("jobTxtMc")), 2);
        // The item share is taken out of the total: gj 130 less 30 gives 100 and +30, and tl 120
        // less 20 gives 100 and +20. With no share, as for mj and fy, the second text stays empty.
        EXPECT_EQ(attributes(), (std::vector<std::string>{"100", "+30", "80", "", "90", "", "100", "+20"}));
        auto* icon = dynamic_cast<rt::DisplayObjectContainer*>(need(at("iconMc.iconMc")));
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->numChildren(), 1);
        EXPECT_EQ(icon->getChildAt(0)->className(), "TX071");
        auto* first = dynamic_cast<SkillIcon*>(need(at("skillMc0")));
        auto* second = dynamic_cast<SkillIcon*>(need(at("skillMc1")));
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->skillId(), "jn_huogong");
        EXPECT_EQ(first->skillLv(), 3);
        EXPECT_EQ(second->skillId(), "");
        // The record has level 0 for the second skill, but an icon without a skill must report -1,
        // because 0 would be drawn as a level.
        EXPECT_EQ(second->skillLv(), -1);
        // The four slots, 50 apart, below the first skill icon; empty ones show nothing worn.
        auto& clip = *popUp()->thisMc;
        // A lower child index is drawn further back, so the slots must come before the skill
        // icons.
        const int firstSkill = clip.getChildIndex(first);
        std::vector<std::string> worn;
        // Slots are found by type among all children, so a surplus or missing slot also breaks the
        // comparison below.
        for (const auto& child : clip.children())
            if (auto* slot = dynamic_cast<BaseEquipItem*>(child.get())) {
                EXPECT_EQ(slot->y(), 238);
                EXPECT_LT(clip.getChildIndex(slot), firstSkill);
                worn.push_back(std::to_string(static_cast<int>(slot->x())) + ":" +
                               replyfields::asText(slot->item(), "mc"));
            }
        EXPECT_EQ(worn, (std::vector<std::string>{"93:铁盔", "143:", "193:长枪", "243:"}));
    }
};

TEST_F(GeneralInfoPopUp, AnOwnGeneralIsDrawnFromTheRosterWithoutARequest) {
    // Both owner values must lead to the roster, unlike 700001 in the later tests, which leads to
    // a request.
    for (const Json& owner : {Json(0), Json(500123)}) {
        SCOPED_TRACE(owner.dump());
        open({{"gid", 71}, {"tuid", owner}});
        EXPECT_EQ(pending(), nullptr);
        ASSERT_TRUE(popUp());
        expectGeneral71Drawn();
        EXPECT_EQ(popUp()->shown()["gid"], 71);
        EXPECT_EQ(need(at("closeBtn"))->x(), 138);
        tap(at("closeBtn"));
        // Closing has to remove the mediator as well as the clip, so that the second pass opens a
        // new pop-up.
        EXPECT_FALSE(popUp());
        EXPECT_TRUE(layer("p").empty());
        EXPECT_EQ(presses.back(), "closeBtn");
        EXPECT_EQ(pressed->log.back().name, GameFacade::RENDER_OK);
    }
}

TEST_F(GeneralInfoPopUp, AnOwnGeneralNoLongerInTheRosterOpensNothing) {
    open({{"gid", 99}, {"tuid", 0}});
    EXPECT_EQ(pending(), nullptr);
    EXPECT_FALSE(popUp());
    EXPECT_TRUE(layer("p").empty());
    EXPECT_EQ(lastAlertMsg(), WuJiangInfo_messageBox_MediatorLang::bcz);
}

TEST_F(GeneralInfoPopUp, AnotherPlayersGeneralIsAskedForAndShownOnTheReply) {
    open({{"gid", 9}, {"tuid", 700001}});
    expectRequest({.option = "city", .task = "hqdgwj", .fields = {{"gid", "9"}, {"tuid", "700001"}}});
    ASSERT_TRUE(popUp()) << "registered while it waits";
    EXPECT_TRUE(layer("p").empty()) << "and not yet shown";
    Json theirs = general71();
    // Colour and star are removed so that the values shown can only have been derived on arrival.
    theirs.erase("color");
    theirs.erase("star");
    reply({{"status", 0}, {"generals", Json::array({theirs})}});
    expectGeneral71Drawn();
    // Runs the model's own derivation on the test's copy, so the expected values follow that rule
    // instead of being fixed here.
    JiangLingProxy::deriveColorAndStar(theirs);
    EXPECT_EQ(popUp()->shown()["color"], theirs["color"]) << "the colour comes from the model";
    EXPECT_EQ(popUp()->shown()["star"], theirs["star"]);
}

TEST_F(GeneralInfoPopUp, AGeneralTheServerCannotShowClosesThePopUp) {
    struct Case {
        Json reply;
        std::string alert;
    };
    // Only status 1021 has an alert of its own. The 1001 reply closes the pop-up without showing
    // its message, and a status of 0 with no general counts as a failure too.
    const Case cases[] = {
        {{{"status", 1021}}, WuJiangInfo_messageBox_MediatorLang::bcz},
        {{{"status", 1001}, {"message", "?"}}, ""},
        {{{"status", 0}, {"generals", Json::array()}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        // Without this, the alert of the first case would still be the last one when the silent
        // cases are checked.
        alerts->log.clear();
        open({{"gid", 9}, {"tuid", 700001}});
        reply(c.reply);
        EXPECT_FALSE(popUp());
        EXPECT_TRUE(layer("p").empty());
        EXPECT_EQ(lastAlertMsg(), c.alert);
    }
}

TEST_F(GeneralInfoPopUp, AHandedOverRecordIsDrawnAtOnce) {
    // Built with -1 instead of parameters, the pop-up is on its layer as soon as it is registered,
    // and initWJ then fills it without a request.
    auto info = std::make_shared<Info>(-1);
    facade().registerMediator(info);
    EXPECT_EQ(layer("p"), std::vector<std::string>{Info::NAME});
    info->initWJ(general71());
    EXPECT_EQ(pending(), nullptr);
    expectGeneral71Drawn();
}

} // namespace
