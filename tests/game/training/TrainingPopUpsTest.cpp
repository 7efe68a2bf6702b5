// The training pop-ups: the general chooser with its pages and refusals, the
// offer chooser with the general's experience, the gold bonus, the VIP offer and
// the checks of a start, and the result with its skill and warnings; each as the
// training grounds open it, and the controls the guide points at.
#include "event/ReceiveServerEvent.h"
#include "game/training/TrainingSteps.h"
#include "lang/view/XunLian_ChooseHeroMediatorLang.h"
#include "lang/view/XunLian_ChooseTypeMediatorLang.h"
#include "lang/view/XunLian_getExpMediatorLang.h"
#include "ui/GlyphText.h"
#include "view/XunLian_ChooseHeroMediator.h"
#include "view/XunLian_ChooseTypeMediator.h"
#include "view/XunLian_getExpMediator.h"

using rt::Json;
using RSE = ReceiveServerEvent;
using HeroL = XunLian_ChooseHeroMediatorLang;
using TypeL = XunLian_ChooseTypeMediatorLang;
using ExpL = XunLian_getExpMediatorLang;

namespace {

// Drives the pop-ups by taps and prepared replies, then reads back texts, frames, layers and the
// requests sent. A start runs from empty slot 3 through the general chooser, its hqwjxlxx request,
// the offer chooser and the xlwj request to the result; the helpers cover that road up to the
// offers. The grounds must be open first, and openGrounds also sets purse, level, VIP level and
// roster, so a test's own values go in after it. Cases in a loop share one fixture, so a case must
// leave slot 3 empty and its pop-ups closed for the next.
class TrainingPopUps : public TrainingSteps {
  protected:
    static std::string hero(const std::string& path) { return "p.XunLian_ChooseHeroMediator." + path; }
    static std::string type(const std::string& path) { return "p.XunLian_ChooseTypeMediator." + path; }
    // Unlike the two choosers on the pop-up layer p, the result sits on the screen layer r beside
    // the grounds.
    static std::string result(const std::string& path) { return "r.XunLian_getExpMediator." + path; }
    // The generals 71 and 64 in their slots and these idle ones after them.
    void rosterWith(const Json& idle) {
        // 71 and 64 stay in the roster because slots 1 and 2 of nine() hold them. Being placed
        // they are not idle, so the chooser's first item is the first general given here.
        Json list = Json::array({general(71, {{"px", 1}}), general(64, {{"px", 2}})});
        for (const auto& g : idle)
            list.push_back(g);
        generals->updateGen(Json{{"generals", list}});
    }
    // n idle generals 101, 102... in that order.
    static Json idleGenerals(int n) {
        Json list = Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back(general(100 + i, {{"px", 10 + i}, {"xm", "将" + std::to_string(100 + i)}}));
        return list;
    }
    // The grounds with the nine slots, then the chooser of the empty slot 3.
    void openChooser() {
        // Slot 3 is open and empty in nine(), which is what makes its tap open the chooser. A
        // failed ASSERT below returns from this helper alone; the calling test goes on.
        tap(item(3));
        ASSERT_TRUE(facade().hasMediator(XunLian_ChooseHeroMediator::NAME));
    }
    std::string shownNames() const {
        std::string out;
        // An empty item keeps its place as empty text, so there are eight commas whatever the
        // number of generals.
        for (int i = 0; i < 9; ++i)
            out += (i ? "," : "") + textOf(hero("_soldierItem" + std::to_string(i) + ".soldierMc.nameTxt"));
        return out;
    }
    // Offers of 8 hours (333, 2000 copper) and 24 hours (1200, 5000), the bonus at 150
    // for 10 gold ingots.
    static Json offers(int gid = 80) {
        // The bonus jy of 150 is a percentage of the offer's experience, shown as 50% extra: 333
        // becomes 499.5 and 1200 becomes 1800.
        return {{"status", 0},
                {"gid", gid},
                {"xlhf", Json::array({Json{{"sc", 8}, {"tq", 2000}, {"jy", 333}},
                                      Json{{"sc", 24}, {"tq", 5000}, {"jy", 1200}}})},
                {"ybjjy", {{"jy", 150}, {"yb", 10}}}};
    }
    // The chooser of slot 3 with general gid chosen and the offers answered.
    void openOffers(int gid = 80, const Json& answer = offers()) {
        // The place in restHeroList serves as the item number, which holds for the first page, so
        // for the first nine idle generals. A gid that is not idle gets no tap and the request
        // check fails. The default answer names 80, so another gid needs its own answer.
        openChooser();
        const auto idle = model()->restHeroList();
        for (size_t i = 0; i < idle.size(); ++i)
            if ((*idle[i])["gid"] == gid) tap(hero("_soldierItem" + std::to_string(i)));
        expectRequest({.option = "city", .task = "hqwjxlxx", .fields = {{"gid", std::to_string(gid)}}});
        reply(answer);
        ASSERT_TRUE(facade().hasMediator(XunLian_ChooseTypeMediator::NAME));
    }
    std::string glyphs(const std::string& path, std::string* font = nullptr) const {
        // A field that is no GlyphText, or has no row, reads as empty text. Digits come from the
        // frame labels without their first character. With no clips in the row, font keeps its old
        // value.
        auto* text = dynamic_cast<GlyphText*>(need(path));
        if (!text || !text->row()) return "";
        std::string out;
        for (const auto& g : text->row()->children())
            if (auto* clip = dynamic_cast<const rt::MovieClip*>(g.get())) {
                out += clip->currentFrameLabel().substr(1);
                if (font) *font = clip->className();
            }
        return out;
    }
    // A start of 80 in slot 3: it reaches the level and experience given.
    static Json started(const Json& with = Json::object()) {
        const Json trained = general(80, {{"xm", "时迁"}, {"jb", 15}, {"jy", 120}, {"xjjy", 900}});
        Json r{{"status", 0}, {"ginfo", Json::array({trained})},
               {"bh", 3},     {"xlsysj", 28800},
               {"gid", 80},   {"mcdyp", 40},
               {"hqjy", 333}, {"hqjn", "妙手空空"}};
        // The update replaces whole top-level fields: a ginfo given here takes the place of the
        // entire list, so its general must bring its own level and tf.
        r.update(with);
        return r;
    }
};

// The page count is the number of idle generals divided by nine and rounded up, but at least one:
// 0 and 9 give one page, 10 and 18 give two, 19 gives three.
TEST_F(TrainingPopUps, TheChooserPagesTheIdleGenerals) {
    struct Case {
        int idle;
        std::string page;
        bool next;
    };
    const Case cases[] = {{0, "1/1", false}, {1, "1/1", false}, {9, "1/1", false},
                          {10, "1/2", true}, {18, "1/2", true}, {19, "1/3", true}};
    openGrounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle);
        rosterWith(idleGenerals(c.idle));
        openChooser();
        EXPECT_EQ(layer("p"), std::vector<std::string>{"XunLian_ChooseHeroMediator"});
        EXPECT_EQ(textOf(hero("_pageTxt")), c.page);
        EXPECT_FALSE(shown(hero("_prevBtn")));
        EXPECT_EQ(shown(hero("_nextBtn")), c.next);
        tap(hero("_closeBtn"));
        EXPECT_FALSE(facade().hasMediator(XunLian_ChooseHeroMediator::NAME));
        EXPECT_EQ(layer("p"), std::vector<std::string>{});
    }

    rosterWith(idleGenerals(10));
    openChooser();
    EXPECT_EQ(shownNames(), "将101,将102,将103,将104,将105,将106,将107,将108,将109");
    tap(hero("_nextBtn"));
    EXPECT_EQ(textOf(hero("_pageTxt")), "2/2");
    EXPECT_EQ(shownNames(), "将110,,,,,,,,");
    EXPECT_TRUE(shown(hero("_prevBtn")));
    EXPECT_FALSE(shown(hero("_nextBtn")));
    // Beyond the list a tap does nothing.
    tap(hero("_soldierItem1"));
    EXPECT_FALSE(pending());
    // The press is heard even on an empty item, so the missing request is the chooser's decision
    // and not a tap that went astray.
    EXPECT_EQ(presses.back(), "_soldierItem1");
    tap(hero("_prevBtn"));
    EXPECT_EQ(textOf(hero("_pageTxt")), "1/2");
    // In UTF-8 the character takes three bytes and the number three more, so six bytes hold
    // exactly the first name.
    EXPECT_EQ(shownNames().substr(0, 6), "将101");
}

TEST_F(TrainingPopUps, NoIdleGeneralsShowNineEmptyItemsThatDoNothing) {
    openGrounds();
    rosterWith(Json::array());
    openChooser();
    EXPECT_EQ(textOf(hero("_pageTxt")), "1/1");
    EXPECT_EQ(shownNames(), ",,,,,,,,");
    // A tap on an empty item must neither ask for offers, raise a refusal nor close the chooser,
    // so all three are checked after the loop.
    for (int i = 0; i < 9; ++i)
        tap(hero("_soldierItem" + std::to_string(i)));
    EXPECT_FALSE(pending());
    EXPECT_TRUE(alerts->log.empty());
    EXPECT_TRUE(facade().hasMediator(XunLian_ChooseHeroMediator::NAME));
}

// The top level of the general's colour is checked before the player's level: green at 40 with the
// player at 31 breaks both rules and gets lang1. Against the player the limit is his level + 8,
// itself refused: with the player at 31, a general at 39 gets lang2 and one at 38 passes.
TEST_F(TrainingPopUps, TheChooserRefusesGeneralsAtTheirTopOrAboveThePlayer) {
    struct Case {
        std::string name;
        int tf;
        int jb;
        uint32_t playerLevel;
        std::string alert; // "" asks for the offers
    };
    const Case cases[] = {
        {"green at 40", 18, 40, 31, HeroL::lang1},
        {"green at 41", 18, 41, 60, HeroL::lang1},
        {"green at 39, the player at 31", 18, 39, 31, HeroL::lang2},
        {"green at 38, the player at 31", 18, 38, 31, ""},
        {"white at 29, the player at 30", 12, 29, 30, ""},
        {"orange at 69, the player at 70", 31, 69, 70, ""},
        {"orange at 70, the player at 70", 31, 70, 70, HeroL::lang1},
    };
    openGrounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rosterWith(Json::array({general(80, {{"tf", c.tf}, {"jb", c.jb}})}));
        user->level = c.playerLevel;
        // An accepted general is recognised by the empty alert text, so the refusal of the case
        // before must be gone from the log.
        alerts->log.clear();
        openChooser();
        tap(hero("_soldierItem0"));
        EXPECT_EQ(presses.back(), "_soldierItem0");
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_TRUE(facade().hasMediator(XunLian_ChooseHeroMediator::NAME)) << "stays";
        if (c.alert.empty()) {
            expectRequest({.option = "city", .task = "hqwjxlxx", .fields = {{"gid", "80"}}});
            reply({{"status", 1500}, {"gid", 80}});
        } else {
            EXPECT_FALSE(pending());
            closeAlert();
            tap(hero("_closeBtn"));
        }
        // Closes an offer chooser if the reply opened one, so that the next case starts from the
        // grounds.
        if (facade().hasMediator(XunLian_ChooseTypeMediator::NAME)) tap(type("closeBtn"));
    }
}

// The general and the slot reach the start by different ways. The reply names a gid but no slot,
// so xlwbh 3 in the last request shows that the slot was carried over from the chooser that asked.
TEST_F(TrainingPopUps, TheOffersReplyOpensTheOfferChooserForTheSlotAndTheChooserGoes) {
    openGrounds();
    openChooser();
    tap(hero("_soldierItem0"));
    expectRequest({.option = "city", .task = "hqwjxlxx", .fields = {{"gid", "80"}}});
    EXPECT_TRUE(facade().hasMediator(XunLian_ChooseHeroMediator::NAME)) << "until the reply";
    EXPECT_FALSE(facade().hasMediator(XunLian_ChooseTypeMediator::NAME));
    reply(offers());
    EXPECT_FALSE(facade().hasMediator(XunLian_ChooseHeroMediator::NAME));
    auto chooser = facade().retrieveMediatorAs<XunLian_ChooseTypeMediator>(XunLian_ChooseTypeMediator::NAME);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(layer("p"), std::vector<std::string>{"XunLian_ChooseTypeMediator"});
    EXPECT_EQ(textOf(type("touxiangIcon.nameTxt")), "时迁");
    // It starts the training of the reply's general in the chooser's slot.
    tap(type("bar1"));
    expectRequest({.option = "city",
                   .task = "xlwj",
                   .fields = {{"gid", "80"}, {"xlwbh", "3"}, {"sc", "8"}, {"yb", "0"}}});
}

// The fill is jy over xjjy, held between 0 and 1: 50 of 200 fills a quarter, 300 of 200 stays full
// and -10 stays empty. A next level of 0 or -5 counts as full instead of being divided by. Numbers
// sent as text work like numbers, and 1e300 is shown as the largest 32-bit integer.
TEST_F(TrainingPopUps, TheOfferChooserShowsTheGeneralsWayToItsNextLevel) {
    struct Case {
        Json jy, xjjy;
        double fill;
        std::string now, max;
    };
    const Case cases[] = {
        {50, 200, 0.25, "50", "200"},     {200, 200, 1, "200", "200"},
        {300, 200, 1, "300", "200"},      {50, 0, 1, "50", "0"},
        {50, -5, 1, "50", "-5"},          {0, 200, 0, "0", "200"},
        {"50", "200", 0.25, "50", "200"}, {1e300, 1e300, 1, "2147483647", "2147483647"},
        {-10, 200, 0, "-10", "200"},
    };
    openGrounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now + "/" + c.max);
        rosterWith(Json::array({general(80, {{"tf", 18}, {"jy", c.jy}, {"xjjy", c.xjjy}})}));
        openOffers();
        // One variable serves both reads: the first leaves cheng_number in it, so the second check
        // passes only if white digits were really found.
        std::string font;
        EXPECT_EQ(glyphs(type("expMaxTxt"), &font), c.max);
        EXPECT_EQ(font, "cheng_number");
        EXPECT_EQ(glyphs(type("expNowTxt"), &font), c.now);
        EXPECT_EQ(font, "bai_number");
        // The bar is measured against its own background, so the check holds for any size of the
        // clip.
        const double bg = need(type("expBar.bg"))->width();
        EXPECT_NEAR(need(type("expBar.bar"))->width(), bg * c.fill, 1e-6);
        EXPECT_EQ(textOf(type("tipTxt")), "绿色武将最高等级为40级");
        tap(type("closeBtn"));
        EXPECT_FALSE(facade().hasMediator(XunLian_ChooseTypeMediator::NAME));
    }
    // The white glyphs end at the field's place.
    rosterWith(Json::array({general(80)}));
    openOffers();
    auto* now = dynamic_cast<GlyphText*>(need(type("expNowTxt")));
    ASSERT_TRUE(now && now->row());
    // A row whose x is minus its width ends at 0, so longer numbers grow to the left.
    EXPECT_EQ(now->row()->x(), -now->row()->width());
}

// The expected experience is rounded in two ways: the label shows 499.5 as 500, while the model
// keeps 499. The result's warning of lost experience is counted from the 499, so the two must not
// be made alike without a look at that warning.
TEST_F(TrainingPopUps, TheBonusRaisesTheOffersAndTheExpectedExperience) {
    openGrounds();
    openOffers();
    EXPECT_EQ(textOf(type("bar0.txtIntro")), "额外50%经验");
    EXPECT_EQ(textOf(type("bar0.txtYb")), "10");
    EXPECT_FALSE(shown(type("bar0.statusMc")));
    EXPECT_EQ(textOf(type("bar1.txtIntro")), "8小时训练");
    EXPECT_EQ(textOf(type("bar1.txtTq")), "2000");
    EXPECT_EQ(textOf(type("bar1.txtExp")), "+333");
    EXPECT_EQ(textOf(type("bar2.txtIntro")), "24小时训练");
    EXPECT_EQ(textOf(type("bar2.txtExp")), "+1200");

    // Counted right before the tap, so that renders from opening the chooser stay out of the
    // difference.
    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(type("bar0"));
    EXPECT_EQ(presses.back(), "bar0");
    EXPECT_TRUE(shown(type("bar0.statusMc")));
    EXPECT_EQ(textOf(type("bar1.txtExp")), "+500") << "499.5 rounded up";
    EXPECT_EQ(textOf(type("bar2.txtExp")), "+1800");
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);
    tap(type("bar0"));
    EXPECT_FALSE(shown(type("bar0.statusMc")));
    EXPECT_EQ(textOf(type("bar1.txtExp")), "+333");
    EXPECT_FALSE(pending());

    // Two taps have left the bonus off, so this third one turns it on. Until the start nothing is
    // sent; the choice travels only as yb in that request.
    tap(type("bar0"));
    tap(type("bar1"));
    expectRequest({.option = "city",
                   .task = "xlwj",
                   .fields = {{"gid", "80"}, {"xlwbh", "3"}, {"sc", "8"}, {"yb", "1"}}});
    EXPECT_EQ(model()->yhqjy, 499) << "truncated";
    EXPECT_FALSE(facade().hasMediator(XunLian_ChooseTypeMediator::NAME)) << "closed at the start";
}

TEST_F(TrainingPopUps, TheVipOfferIsForVipPlayersOnly) {
    openGrounds();
    // openGrounds leaves the player at VIP level 2, so the level is lowered after it and before
    // the chooser opens.
    user->setVipLevel(0);
    openOffers();
    EXPECT_EQ(frameOf(type("bar2.vip")), 2);
    EXPECT_EQ(frameOf(type("bar2.bar")), 2);
    EXPECT_FALSE(tappable(type("bar2")));
    // The presses made on the way to the chooser are dropped first, so an empty list speaks for
    // this one tap on the blocked bar.
    presses.clear();
    tapAt(centreOf(type("bar2")));
    EXPECT_TRUE(presses.empty());
    EXPECT_FALSE(pending());
    EXPECT_TRUE(facade().hasMediator(XunLian_ChooseTypeMediator::NAME));
    tap(type("closeBtn"));

    user->setVipLevel(1);
    if (pending() && task() == "hqmrjllb") reply({{"status", 1001}}); // a VIP rise asks for its gifts
    openOffers();
    EXPECT_EQ(frameOf(type("bar2.vip")), 1);
    EXPECT_EQ(frameOf(type("bar2.bar")), 1);
    tap(type("bar2"));
    expectRequest({.option = "city",
                   .task = "xlwj",
                   .fields = {{"gid", "80"}, {"xlwbh", "3"}, {"sc", "24"}, {"yb", "0"}}});
    // Without the bonus the model keeps the offer's own experience unchanged.
    EXPECT_EQ(model()->yhqjy, 1200);
}

// Copper comes first: 1999 of 2000 brings lang4 and no shortage notice. Ingots matter only with
// the bonus on: 9 of 10 stops that start, yet passes without the bonus. Equal amounts are enough.
// Short copper leaves the chooser open for another choice, while short ingots close it.
TEST_F(TrainingPopUps, AnOfferIsCheckedForCopperThenForTheBonusIngots) {
    struct Case {
        std::string name;
        uint32_t copper, ingots;
        bool bonus;
        std::string alert; // "" none
        // It carries the full price of 10, not the one ingot that is missing.
        Json shortage;     // the YB_BZ body
        bool sent, stays;
    };
    const Case cases[] = {
        {"copper short", 1999, 260, true, TypeL::lang4, Json(), false, true},
        {"copper equal, ingots short", 2000, 9, true, "", Json(10), false, false},
        {"copper equal, ingots short, no bonus", 2000, 9, false, "", Json(), true, false},
        {"copper and ingots equal", 2000, 10, true, "", Json(), true, false},
    };
    openGrounds();
    auto shortages = listen({GameFacade::YB_BZ}, "Shortages");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->tq = c.copper;
        user->yb = c.ingots;
        openOffers();
        alerts->log.clear();
        shortages->log.clear();
        if (c.bonus) tap(type("bar0"));
        tap(type("bar1"));
        EXPECT_EQ(shortages->last(GameFacade::YB_BZ), c.shortage);
        // The alert text is compared only where no shortage was announced; an alert that a
        // shortage may bring up is simply closed further down.
        if (c.shortage.is_null()) {
            EXPECT_EQ(lastAlertMsg(), c.alert);
        }
        EXPECT_EQ(facade().hasMediator(XunLian_ChooseTypeMediator::NAME), c.stays);
        if (c.sent) {
            expectRequest({.option = "city", .task = "xlwj", .fields = {{"yb", c.bonus ? "1" : "0"}}});
            // Refused on purpose: an accepted start would fill slot 3, and the next case could not
            // open the chooser there.
            reply({{"status", 1021}, {"message", "x"}});
        } else {
            EXPECT_FALSE(pending());
        }
        if (find("a.alert")) closeAlert();
        if (c.stays) tap(type("closeBtn"));
    }
}

TEST_F(TrainingPopUps, TheResultShowsTheGeneralTheExperienceAndTheSkill) {
    openGrounds();
    openOffers();
    tap(type("bar1"));
    reply(started());
    ASSERT_TRUE(facade().hasMediator(XunLian_getExpMediator::NAME));
    EXPECT_EQ(layer("r"), (std::vector<std::string>{"XunLianWuJiangMediator", "XunLian_getExpMediator"}))
        << "above the grounds on the screen layer";
    EXPECT_EQ(textOf(result("touxiangMc.nameTxt")), "时迁");
    EXPECT_EQ(textOf(result("touxiangMc.lvTxt")), "15");
    EXPECT_EQ(frameOf(result("touxiangMc.bgMc")), 2) << "white";
    EXPECT_EQ(textOf(result("expTxt")), "333");
    EXPECT_EQ(textOf(result("skillTxt")), "妙手空空");
    for (const char* part : {"skillTxt", "skillTxt_", "skillBg"})
        EXPECT_TRUE(shown(result(part))) << part;
    EXPECT_EQ(textOf(result("tipTxt")), "");
    EXPECT_TRUE(tappable(result("closeBtn")));
    // The reply gives slot 3 a remaining time of 28800 seconds, which is eight hours.
    EXPECT_EQ(label(3), "08:00:00结束") << "the grounds redrawn below";

    const size_t renders = heardCount(GameFacade::RENDER_OK);
    tap(result("closeBtn"));
    EXPECT_EQ(presses.back(), "closeBtn");
    EXPECT_FALSE(facade().hasMediator(XunLian_getExpMediator::NAME));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"XunLianWuJiangMediator"});
    EXPECT_EQ(heardCount(GameFacade::RENDER_OK), renders + 1);

    // No skill learned: the line and its companions hide.
    for (const Json& none : {Json(""), Json()}) {
        // A skill sent as empty text and a skill field that is absent must look the same.
        Json answer = started();
        if (none.is_null())
            answer.erase("hqjn");
        else
            answer["hqjn"] = none;
        // Slot 3 has been taken since the first start, so these go straight to the model instead
        // of through the choosers.
        model()->sendXLWJ(80, 3, 8, false, 0);
        reply(answer);
        for (const char* part : {"skillTxt", "skillTxt_", "skillBg"})
            EXPECT_FALSE(shown(result(part))) << part;
        tap(result("closeBtn"));
    }
}

// The player is at level 12, so the cap is 20. The loss is the expected experience less the given:
// 499 - 420 = 79, and 499 - 498 = 1. Below the cap, at 19, even 399 lost goes unmentioned. The
// colour's top level wins over the cap: white at 30 is past 20 and has lost 79 too, yet gets
// lang1.
TEST_F(TrainingPopUps, TheWarningTellsOfTheTopLevelAndOfLostExperience) {
    struct Case {
        std::string name;
        int tf, jb;
        bool bonus; // 499 expected, else 333
        Json hqjy;
        std::string tip; // "" the clip's own
    };
    const Case cases[] = {
        {"white at exactly 30", 12, 30, true, 420, ExpL::lang1},
        {"at exactly the player's level + 8, 79 lost", 12, 20, true, 420, Lang::sprintf(ExpL::lang2, 79)},
        {"at the player's level + 8, nothing lost", 12, 20, false, 333, ""},
        {"at the player's level + 8, more given", 12, 20, false, 400, ""},
        {"one lost, after the rounding", 12, 20, true, 498, Lang::sprintf(ExpL::lang2, 1)},
        {"below the cap, experience lost", 12, 19, true, 100, ""},
        {"green at 20 is at the cap", 18, 20, true, 420, Lang::sprintf(ExpL::lang2, 79)},
        {"the given experience as text", 12, 20, true, "420", Lang::sprintf(ExpL::lang2, 79)},
        {"a huge given experience", 12, 20, true, 1e300, ""},
    };
    openGrounds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The general starts at 10, below both limits, so the general chooser lets it pass; the
        // level under test arrives only with the reply's ginfo.
        rosterWith(Json::array({general(80, {{"tf", c.tf}, {"jb", 10}})}));
        openOffers();
        // The taps are needed here, since starting from the offer chooser is what gives the model
        // its expected experience of 499 or 333.
        if (c.bonus) tap(type("bar0"));
        tap(type("bar1"));
        reply(
            started({{"ginfo", Json::array({general(80, {{"tf", c.tf}, {"jb", c.jb}})})}, {"hqjy", c.hqjy}}));
        EXPECT_EQ(textOf(result("tipTxt")), c.tip);
        tap(result("closeBtn"));
        // Loads the nine slots again, which empties slot 3 for the next case.
        model()->getWJXLInfo(slotList());
    }
}

// Both replies carry the same general and slot data, so the status alone decides: 1021 leaves the
// slot empty and shows its message, while 1022 counts as a start and shows its message as well.
TEST_F(TrainingPopUps, ARefusedStartOpensNoResultAndANotedOneOpensItFirst) {
    openGrounds();
    openOffers();
    tap(type("bar1"));
    reply(started({{"status", 1021}, {"message", "该训练位已被占用"}}));
    EXPECT_FALSE(facade().hasMediator(XunLian_getExpMediator::NAME));
    EXPECT_EQ(lastAlertMsg(), "该训练位已被占用");
    EXPECT_EQ(label(3), "");
    closeAlert();

    auto order = listen({RSE::RECEIVE_ERROR_TIP}, "Order");
    // Stays false if the tip is never heard, so the check below proves both that it came and that
    // the result was already open at that moment.
    bool resultFirst = false;
    order->onHear = [&](const mvc::Notification&) {
        resultFirst = facade().hasMediator(XunLian_getExpMediator::NAME);
    };
    model()->sendXLWJ(80, 3, 8, false, 0);
    reply(started({{"status", 1022}, {"message", "训练成功，今日次数已用完"}}));
    EXPECT_TRUE(facade().hasMediator(XunLian_getExpMediator::NAME));
    EXPECT_TRUE(resultFirst);
    EXPECT_EQ(lastAlertMsg(), "训练成功，今日次数已用完");
}

// The result shares its layer with the grounds, so leaving them must take it away too; otherwise
// it would lie over the home city. The end state is therefore userHome alone.
TEST_F(TrainingPopUps, TheResultGoesWithTheGrounds) {
    openGrounds();
    model()->sendXLWJ(80, 3, 8, false, 0);
    reply(started());
    ASSERT_TRUE(facade().hasMediator(XunLian_getExpMediator::NAME));
    EXPECT_FALSE(tappable(xl("_closeBtn"))) << "the result covers the grounds";
    // Left by another way (a guide's step, a return to the home city).
    stage::switchTo("", stage::ShowLevel::Back);
    if (task() == "getCityInfo") reply(city());
    EXPECT_FALSE(facade().hasMediator(XunLian_getExpMediator::NAME));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"userHome"});
}

TEST_F(TrainingPopUps, TheGuidesControlsResolveOnTheirLayersAndSendThemselves) {
    openGrounds();
    auto log = listen({GameFacade::ON_PRESS}, "PressBodies");
    std::shared_ptr<rt::DisplayObject> sent;
    // Keeps the first press after a reset, so a further one during the same tap can't replace it.
    log->onHear = [&](const mvc::Notification& n) {
        if (!sent) sent = n.object();
    };
    // The control is looked up before the tap, because the tap may remove its pop-up. Afterwards
    // only addresses are compared, and sent holds a share of the pressed object meanwhile.
    auto press = [&](const std::string& path) {
        auto* control = find(path);
        ASSERT_TRUE(control) << path;
        sent.reset();
        tap(path);
        EXPECT_EQ(sent.get(), control) << path;
    };
    // The order is fixed, as one step opens the next pop-up: this tap the general chooser, the
    // offers reply the offer chooser, the start reply the result.
    tap(item(3));
    press("p.XunLian_ChooseHeroMediator._soldierItem0");
    reply(offers());
    press("p.XunLian_ChooseTypeMediator.bar1");
    reply(started());
    press("r.XunLian_getExpMediator.closeBtn");
}

} // namespace
