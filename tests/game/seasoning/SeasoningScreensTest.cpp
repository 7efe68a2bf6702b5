// The seasoning screens reached from the general detail screen: the seasoning
// screen's talent, seasonings left, helps, friend level and price digits; the free
// and the paid seasoning with their results; the invitation screen's pages, marks
// and refusals; the invited friends; and the way back through fresh information.
#include "game/generals/RosterFixture.h"
#include "game/seasoning/SeasoningSteps.h"
#include "model/GameProxy.h"
#include "model/JiangLingLiLianProxy.h"
#include "view/JiangLingInfoMediator.h"
#include "view/JiangLingLiLianMediator.h"

using rt::Json;
using seasoning::friendsPage;
using seasoning::info;
using seasoning::invited;

namespace {

// The tests compare these alerts character for character, and their marks differ: SEASONED has a
// full-width exclamation mark, while NOT_SEASONED ends in an ASCII one.
const std::string NO_FRIEND = "您没有朋友可邀请，先去邻居加好友！";
const std::string SEASONED = "恭喜您历练成功！天赋+1";
const std::string NOT_SEASONED = "历练失败，继续努力!";

// The tests drive the screens through taps and server replies. The roster puts general 64 at index
// 0 and general 71 at index 1, and the helpers take that index, so reordering the roster changes
// the subject of each test that opens a screen by index.
class SeasoningScreens : public RosterFixture {
  protected:
    void SetUp() override {
        RosterFixture::SetUp();
        // A static member outlives a test, so a value left by an earlier one is cleared before the
        // roster is set.
        JiangLingMediator::needSyn = false;
        // The level on the seasoning screen comes from jb here, as info() carries no jb. The
        // talent tf includes the llcs: general 71 with 23 and 2 shows as 21+2 on the detail
        // screen.
        roster(Json::array({general(64, {{"jb", 28}, {"tf", 31}, {"jj", 1}, {"xm", "鲁智深"}}),
                            general(71, {{"jb", 30}, {"tf", 23}, {"llcs", 2}, {"jj", 1}, {"xm", "林冲"}})}));
        // One log hears both notifications, so the paid seasoning can check their order as well as
        // their arrival.
        focus = listen({GameFacade::DISABLE_ALL_FOCUS, ReceiveServerEvent::RECEIVE_ERROR_TIP}, "FocusLog");
    }
    // Looked up on each call and not kept in the fixture, because going back to the roster
    // replaces this model, as the last test shows.
    static std::shared_ptr<JiangLingLiLianProxy> lilian() {
        return facade().retrieve<JiangLingLiLianProxy>();
    }

    // The roster, then the detail screen of the general at index.
    void openDetail(int index = 0) {
        // The index is set before the push so that the detail screen comes up on that general. A
        // failed ASSERT in this helper ends the helper, not the test that called it.
        open();
        model->curIndex = index;
        stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
        ASSERT_TRUE(find("r.infoMc"));
    }
    // The detail screen's seasoning button, answered with no cool-down and then
    // with the information.
    void season(const Json& answer) {
        tap("r.infoMc.btn_ll");
        // Answered only if the tap asked for the cool-down; when it asks for the information
        // straight away, this step is skipped.
        if (task() == "lllqsh") reply({{"status", 0}, {"lt", 0}, {"xyyp", 0}});
        ASSERT_EQ(task(), "getPracticeInfo");
        reply(answer);
        ASSERT_EQ(stack().back(), JiangLingLiLianMediator::NAME);
        ASSERT_EQ(layer("r"), std::vector<std::string>{"lilianMc"});
    }
    // The index picks the general in the roster, while the answer fills the seasoning screen, so
    // both have to mean the same general: an answer for 71 goes with index 1.
    void openSeasoning(const Json& answer, int index = 0) {
        openDetail(index);
        season(answer);
    }
    // The invitation screen over the seasoning of general 64, on this first page.
    void openInvitation(const Json& firstPage) {
        // By default info() wants 5 helps and brings no friends, so the paid panel shows, and with
        // it the invitation button tapped next.
        openSeasoning(info(64));
        tap("r.lilianMc.mc_ctr.btn_yq");
        expectRequest({"social", "getFriendsNotRepeat", {{"generalid", "64"}, {"page", "1"}}, {}});
        reply(firstPage);
        ASSERT_EQ(stack().back(), "JiangLingYaoQingMediator");
    }

    std::string html(std::string_view path) const { return field(path)->htmlText(); }
    // The price digits in the paid seasoning's button: their characters, and where
    // each stands in the button.
    struct Digits {
        // One character for each digit, in the order of the children; the point at the same index
        // in the other member belongs to it.
        std::string text;
        std::vector<rt::Point> at;
    };
    Digits priceDigits() const {
        Digits out;
        auto* button = dynamic_cast<rt::DisplayObjectContainer*>(need("r.lilianMc.mc_ctr.btn_ybll"));
        // A button that is no container gives empty digits, which then fail the comparison with
        // the price.
        if (!button) return out;
        size_t rows = 0;
        for (const auto& c : button->children()) {
            if (c->name() != JiangLingLiLianMediator::PRICE_DIGITS) continue;
            ++rows;
            for (const auto& g : dynamic_cast<rt::DisplayObjectContainer&>(*c).children()) {
                auto* glyph = dynamic_cast<rt::MovieClip*>(g.get());
                if (!glyph || glyph->className() != "cheng_number") continue;
                // A frame label is one character followed by the digit, so the first character is
                // dropped.
                out.text += glyph->currentFrameLabel().substr(1);
                // A glyph's place is relative to its row, so the row's own place is added to get
                // the place within the button.
                out.at.push_back({c->x() + g->x(), c->y() + g->y()});
            }
        }
        // Catches a row left over from an earlier fill, whose digits would otherwise run together
        // with the new ones. Without digits there must be no row either.
        EXPECT_EQ(rows, out.text.empty() ? 0u : 1u) << "one row of digits";
        return out;
    }
    // Which of the five rows of a list screen show.
    std::string rows(const std::string& clip) const {
        // The result has five characters, "." for a hidden row, so a page with two friends reads
        // "xx...".
        std::string out;
        for (int r = 0; r < 5; ++r)
            out += shown("r." + clip + ".row_" + std::to_string(r)) ? "x" : ".";
        return out;
    }
    // The invitation screen's row states: "+" can be invited, "v" invited, "-" cannot.
    std::string states() const {
        // A hidden row gives "." and a contradiction gives "?": the button and the mark together,
        // or neither of them. Any frame of the mark other than 2 reads as "-", so a wrong frame is
        // not told apart from a friend who cannot be invited.
        std::string out;
        for (int r = 0; r < 5; ++r) {
            const std::string row = "r.yqmc.row_" + std::to_string(r);
            if (!shown(row))
                out += ".";
            else if (shown(row + ".btn_yq"))
                out += shown(row + ".mc_zt") ? "?" : "+";
            else if (!shown(row + ".mc_zt"))
                out += "?";
            else
                out += frameOf(row + ".mc_zt") == 2 ? "v" : "-";
        }
        return out;
    }

    std::shared_ptr<NotificationLog> focus;
};

TEST_F(SeasoningScreens, TheSeasoningScreenShowsTheSubjectAndItsHelps) {
    // The helps 2 and 1 reach the 3 wanted, so the free panel shows and its button can be checked
    // below.
    openSeasoning(
        info(71, {{"mc", "林冲"}, {"tx", "WJ_linchong"}, {"zy", 2}, {"tf", 23}, {"llcs", 2}, {"llrs", 3}},
             invited({2, 1})),
        1);
    EXPECT_EQ(textOf("r.lilianMc.mc_tx.nameTxt"), "林冲");
    EXPECT_EQ(textOf("r.lilianMc.mc_tx.lvTxt"), "30") << "the selected general's level";
    // The frame follows the talent without the seasonings: 23 less 2 is 21.
    EXPECT_EQ(frameOf("r.lilianMc.mc_tx.bgMc"), 4) << "tf 21 is blue";
    EXPECT_EQ(frameOf("r.lilianMc.mc_zy"), 2);
    EXPECT_EQ(frameOf("r.lilianMc.mc_jj"), 1);
    // These are the defaults of info(): gjl 160 goes to txt_gj and llgjl 4 to txt_gj_a, and the
    // other three pairs follow the same pattern.
    const std::pair<const char*, const char*> attributes[] = {
        {"txt_gj", "160"}, {"txt_fy", "170"}, {"txt_tl", "200"}, {"txt_mj", "60"},
        {"txt_gj_a", "4"}, {"txt_fy_a", "5"}, {"txt_tl_a", "6"}, {"txt_mj_a", "2"}};
    for (const auto& [child, value] : attributes)
        EXPECT_EQ(textOf(std::string("r.lilianMc.") + child), value) << child;
    for (const char* control : {"mc_ljll.btn_ljll", "btn_fh"})
        EXPECT_TRUE(tappable(std::string("r.lilianMc.") + control)) << control;
    // Going back also leaves the detail screen up, where the loop below has to start because
    // season() taps its button.
    tap("r.lilianMc.btn_fh");
    EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
    EXPECT_EQ(textOf("r.infoMc.mc_tx.nameTxt"), "林冲");

    const std::string t = "<font color=\"#331509\">";
    struct Case {
        Json with;
        std::vector<int> helps;
        uint32_t hydyp;
        std::string talent, left;
        bool free;
        std::string helpsHtml, friendLevel, price;
    };
    // The price is the missing helps times hydyp: 25 wanted and 4 given make 21 times 5, or 105.
    // The -2 in that case counts as 0; added in, it would make the sum 2. The seasonings left are
    // ten for each jj less llcs, so jj 2 with 13 leaves 7. The last case multiplies 2147483647 by
    // 4294967295: the product fits a signed 64-bit integer, but a double could not hold it
    // exactly.
    const Case cases[] = {
        {{{"tf", 23}, {"llcs", 2}, {"jj", 1}, {"llrs", 3}},
         {2, 1},
         5,
         t + "21</font><font color=\"#666666\">+</font><font color=\"#9f0e0c\">2</font>",
         "8",
         true,
         "",
         "",
         ""},
        {{{"tf", 23}, {"llcs", 2}, {"jj", 1}, {"llrs", 3}},
         {2},
         5,
         t + "21</font><font color=\"#666666\">+</font><font color=\"#9f0e0c\">2</font>",
         "8",
         false,
         "<font color=\"#ff0000\">2/</font><font color=\"#0\">3</font>",
         "1",
         "5"},
        {{{"tf", 30}, {"llcs", 13}, {"jj", 2}, {"llrs", 4}},
         {},
         7,
         t + "17</font><font color=\"#666666\">+</font><font color=\"#9f0e0c\">13</font>",
         "7",
         false,
         "<font color=\"#ff0000\">0/</font><font color=\"#0\">4</font>",
         "10",
         "28"},
        {{{"tf", 20}, {"llcs", 0}, {"jj", 4}, {"llrs", 25}},
         {3, 1, 0, -2},
         5,
         t + "20</font>",
         "40",
         false,
         "<font color=\"#ff0000\">4/</font><font color=\"#0\">25</font>",
         "30",
         "105"},
        {{{"tf", 20}, {"llcs", 0}, {"jj", 3}, {"llrs", 2147483647}},
         {},
         4294967295u,
         t + "20</font>",
         "30",
         false,
         "<font color=\"#ff0000\">0/</font><font color=\"#0\">2147483647</font>",
         "20",
         "9223372030412324865"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.with.dump());
        // The rate has to be in place before the information fills the screen with a price.
        facade().retrieve<GameProxy>()->hydyp = c.hydyp;
        season(info(71, c.with, invited(c.helps)));
        // The talent is split into tf less llcs and the llcs: 30 with 13 gives 17 and 13. With
        // llcs 0 the plus sign and the second number are left out.
        EXPECT_EQ(html("r.lilianMc.txt_tf"), c.talent);
        EXPECT_EQ(textOf("r.lilianMc.txt_llcs"), c.left);
        EXPECT_EQ(shown("r.lilianMc.mc_ljll"), c.free);
        EXPECT_EQ(shown("r.lilianMc.mc_ctr"), !c.free);
        // A free case has no paid panel to read, so its last three texts stay empty in the table
        // and go unchecked.
        if (!c.free) {
            EXPECT_EQ(html("r.lilianMc.mc_ctr.txt_hy"), c.helpsHtml);
            // The level expected is 1 for jj 1 and then ten for each step above it: 10, 20 and 30
            // for jj 2, 3 and 4.
            EXPECT_EQ(textOf("r.lilianMc.mc_ctr.txt_hydj"), c.friendLevel);
            const Digits digits = priceDigits();
            EXPECT_EQ(digits.text, c.price);
            // The digits stand 11 apart in a row centred on x 42. One digit starts at 42 - 5.5 =
            // 36.5; the nineteen of the last case start at 42 - 104.5 = -62.5.
            const double n = static_cast<double>(c.price.size());
            for (size_t i = 0; i < digits.at.size(); ++i) {
                EXPECT_DOUBLE_EQ(digits.at[i].x, 42 - n * 11 / 2 + 11 * static_cast<double>(i));
                EXPECT_DOUBLE_EQ(digits.at[i].y, 11);
            }
            for (const char* control : {"btn_yq", "btn_ck", "btn_ybll"})
                EXPECT_TRUE(tappable(std::string("r.lilianMc.mc_ctr.") + control)) << control;
        }
        tap("r.lilianMc.btn_fh");
        ASSERT_EQ(stack().back(), JiangLingInfoMediator::NAME);
    }
}

TEST_F(SeasoningScreens, AThreeDigitPriceStartsAtTwentyFiveAndAHalf) {
    openSeasoning(info(64, {{"llrs", 25}}, invited({4})));
    const Digits digits = priceDigits();
    // Fatal, because the lines below index the first and third digit. Of 25 helps 4 are given, and
    // the 21 missing at 5 each make 105; three digits start at 42 - 16.5 = 25.5, and the third
    // stands 22 further on.
    ASSERT_EQ(digits.text, "105");
    EXPECT_DOUBLE_EQ(digits.at[0].x, 25.5);
    EXPECT_DOUBLE_EQ(digits.at[2].x, 47.5);
}

TEST_F(SeasoningScreens, SeasoningsGoBackToTheDetailScreenWithTheirResult) {
    struct Case {
        bool paid;
        int status;
        std::string alert;
    };
    // The two ways fail with different codes, 1002 for the free and 1003 for the paid seasoning,
    // yet show the same alert.
    const Case cases[] = {
        {false, 0, SEASONED}, {false, 1002, NOT_SEASONED}, {true, 0, SEASONED}, {true, 1003, NOT_SEASONED}};
    openDetail(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paid ? "paid " : "free ") + std::to_string(c.status));
        // Puts general 71 back to 23 and 2, since a successful case before has raised it to 24 and
        // 3; otherwise a failure could not be expected to show 21+2.
        roster(Json::array(
            {general(64, {{"jb", 28}, {"tf", 31}}), general(71, {{"jb", 30}, {"tf", 23}, {"llcs", 2}})}));
        const Json subject{{"mc", "林冲"}, {"tf", 23}, {"llcs", 2}, {"llrs", 3}};
        // Free needs the 3 helps of llrs, given as 2 and 1. Paid has 1 of 3, so 2 are missing and
        // the price at 5 each is 10.
        season(info(71, subject, invited(c.paid ? std::vector<int>{1} : std::vector<int>{2, 1})));
        // Emptied so that the names checked below come from the tap alone and not from opening the
        // screens.
        focus->log.clear();
        if (c.paid) {
            // More helps after the fill do not change the price asked.
            lilian()->yyqhy = invited({3});
            // With the 3 helps just set nothing would be missing, so the 10 in the alert proves
            // that the price was taken when the screen was filled.
            tap("r.lilianMc.mc_ctr.btn_ybll");
            ASSERT_EQ(focus->names(), (std::vector<std::string>{GameFacade::DISABLE_ALL_FOCUS,
                                                                ReceiveServerEvent::RECEIVE_ERROR_TIP}));
            EXPECT_EQ(lastAlert()["type"], 2);
            EXPECT_EQ(lastAlert()["tag"], "ljll");
            EXPECT_EQ(lastAlertMsg(), "立即历练需要花费10银票，确定历练？");
            // The tap only asks; the request goes out once the alert is confirmed.
            EXPECT_EQ(pending(), nullptr);
            tap("a.alert.ok_btn");
            expectRequest({"social", "submitLessPractice", {{"generalid", "71"}}, {}});
        } else {
            tap("r.lilianMc.mc_ljll.btn_ljll");
            expectRequest({"social", "submitPractice", {{"generalid", "71"}}, {}});
        }
        // The reply carries the raised talent whatever the status, so the failing cases also show
        // that ginfo is not taken over unless the status is 0.
        reply({{"status", c.status}, {"ginfo", Json::array({{{"gid", 71}, {"tf", 24}, {"llcs", 3}}})}});
        EXPECT_EQ(stack().back(), JiangLingInfoMediator::NAME);
        EXPECT_EQ(layer("r"), std::vector<std::string>{"infoMc"});
        EXPECT_EQ(lastAlertMsg(), c.alert);
        EXPECT_EQ(textOf("r.infoMc.txt_tf"), c.status == 0 ? "21+3" : "21+2");
        closeAlert();
    }
}

// Status 68 keeps the seasoning screen up, unlike 0 and 1003, which lead back to the detail
// screen. The alert's exact words are not fixed here, only that they are not those of a failed
// seasoning.
TEST_F(SeasoningScreens, TooFewSilverNotesLeaveTheSeasoningScreen) {
    openSeasoning(info(64, {{"llrs", 5}}, invited({1})));
    tap("r.lilianMc.mc_ctr.btn_ybll");
    tap("a.alert.ok_btn");
    ASSERT_EQ(task(), "submitLessPractice");
    reply({{"status", 68}});
    EXPECT_EQ(stack().back(), JiangLingLiLianMediator::NAME);
    EXPECT_EQ(layer("r"), std::vector<std::string>{"lilianMc"});
    EXPECT_NE(lastAlertMsg(), NOT_SEASONED);
}

TEST_F(SeasoningScreens, NoFriendOnTheFirstPageStaysWithAnAlert) {
    openSeasoning(info(64));
    // An empty list with a count of 0 and a reply with neither field must behave alike. The screen
    // stays, so the second round can tap the same button again.
    for (const Json& empty : {Json{{"status", 0}, {"list", Json::array()}, {"zs", 0}}, Json{{"status", 0}}}) {
        SCOPED_TRACE(empty.dump());
        tap("r.lilianMc.mc_ctr.btn_yq");
        ASSERT_EQ(task(), "getFriendsNotRepeat");
        reply(empty);
        EXPECT_EQ(lastAlertMsg(), NO_FRIEND);
        EXPECT_EQ(stack().back(), JiangLingLiLianMediator::NAME);
        closeAlert();
    }
}

TEST_F(SeasoningScreens, TheInvitationPagesMarksAndRefusals) {
    // In the reply type 1 can be invited, 0 is already invited and 2 cannot be, which gives
    // "+v-++". Twelve friends at five a page make three pages.
    openInvitation(friendsPage(600101, {1, 0, 2, 1, 1}, 12));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"yqmc"});
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "1/3");
    EXPECT_FALSE(shown("r.yqmc.btn_pageUp"));
    EXPECT_TRUE(shown("r.yqmc.btn_pageDown"));
    EXPECT_TRUE(shown("r.yqmc.btn_all"));
    EXPECT_EQ(states(), "+v-++");
    EXPECT_EQ(textOf("r.yqmc.row_0.txt_mc"), "朋友600101");
    EXPECT_EQ(frameOf("r.yqmc.row_0.mc_bg"), 1);
    for (const char* control : {"row_0.btn_yq", "btn_all", "btn_pageDown", "btn_fh"})
        EXPECT_TRUE(tappable(std::string("r.yqmc.") + control)) << control;

    // One friend: that row is marked.
    tap("r.yqmc.row_0.btn_yq");
    expectRequest(
        {"social", "setPractice", {{"generalid", "64"}, {"toplayersid", "600101"}, {"page", "1"}}, {}});
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "已发送邀请！");
    EXPECT_EQ(states(), "vv-++");
    EXPECT_TRUE(shown("r.yqmc.btn_all"));

    // A refusal: the server's words, no mark.
    tap("r.yqmc.row_3.btn_yq");
    reply({{"status", 1001}, {"message", "该好友今天已经帮助过别人了"}});
    EXPECT_EQ(lastAlertMsg(), "该好友今天已经帮助过别人了");
    EXPECT_EQ(states(), "vv-++");
    closeAlert();

    // All of the page: only those that can be invited.
    tap("r.yqmc.btn_all");
    // The ids are those of rows 3 and 4. Row 0 came as type 1 too, but it was marked after its own
    // invitation and must not be asked twice.
    expectRequest({"social",
                   "setPractice",
                   {{"generalid", "64"}, {"toplayersid", "600104,600105"}, {"page", "1"}},
                   {}});
    reply({{"status", 0}});
    EXPECT_EQ(states(), "vv-vv");
    // Nobody on the page is left to invite, so the button for all goes.
    EXPECT_FALSE(shown("r.yqmc.btn_all"));

    // Paging on to the last page of two.
    tap("r.yqmc.btn_pageDown");
    expectRequest({"social", "getFriendsNotRepeat", {{"generalid", "64"}, {"page", "2"}}, {}});
    reply(friendsPage(600106, {1, 1, 0, 2, 1}, 12));
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "2/3");
    EXPECT_TRUE(shown("r.yqmc.btn_pageUp"));
    tap("r.yqmc.btn_pageDown");
    reply(friendsPage(600111, {1, 2}, 12));
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "3/3");
    EXPECT_EQ(rows("yqmc"), "xx...");
    EXPECT_FALSE(shown("r.yqmc.btn_pageDown"));

    // Back to the first page from the cache, the marks held.
    tap("r.yqmc.btn_pageUp");
    tap("r.yqmc.btn_pageUp");
    // Both steps back, to page 2 and to page 1, are served without a request.
    EXPECT_EQ(pending(), nullptr);
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "1/3");
    // The server sent this page as "+v-++", so the marks must have been kept with the cached page
    // and not just on the row clips.
    EXPECT_EQ(states(), "vv-vv");
    EXPECT_FALSE(shown("r.yqmc.btn_all"));
}

TEST_F(SeasoningScreens, AFirstPageWithoutACountIsOnePage) {
    Json page = friendsPage(600101, {1}, 0);
    // friendsPage() writes a count each time, so it is taken out here to get a reply without one.
    page.erase("zs");
    openInvitation(page);
    EXPECT_EQ(textOf("r.yqmc.txt_pageInfo"), "1/1");
    EXPECT_FALSE(shown("r.yqmc.btn_pageUp"));
    EXPECT_FALSE(shown("r.yqmc.btn_pageDown"));
    EXPECT_EQ(rows("yqmc"), "x....");
}

TEST_F(SeasoningScreens, BackFromTheInvitationWaitsForFreshInformation) {
    openInvitation(friendsPage(600101, {1, 1}, 2));
    tap("r.yqmc.btn_fh");
    expectRequest({"social", "getPracticeInfo", {{"generalid", "64"}}, {}});
    // A refused request leaves the invitation screen up, and the back button can be tapped again
    // to send a new one.
    reply({{"status", 1001}});
    EXPECT_EQ(stack().back(), "JiangLingYaoQingMediator");
    tap("r.yqmc.btn_fh");
    reply(info(64, {{"llrs", 2}}, invited({1, 1})));
    const auto entries = stack();
    // Guards the step three back from the end. The last three entries show that the invitation
    // screen is removed, not left beneath the seasoning screen.
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(entries.end() - 3, entries.end()),
              (std::vector<std::string>{JiangLingMediator::NAME, JiangLingInfoMediator::NAME,
                                        JiangLingLiLianMediator::NAME}));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"lilianMc"});
    // The first information wanted 5 helps and had none, which shows the paid panel; the new one
    // wants 2 and has 1 and 1, so the free panel proves the refill.
    EXPECT_TRUE(shown("r.lilianMc.mc_ljll")) << "built from the fresh information";
    // A new visit starts from fresh pages.
    stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Back);
    season(info(64));
    tap("r.lilianMc.mc_ctr.btn_yq");
    EXPECT_EQ(task(), "getFriendsNotRepeat");
}

TEST_F(SeasoningScreens, TheInvitedFriendsPageWithoutARequest) {
    struct Case {
        size_t count;
        std::string info;
        bool down, none;
        std::string rows;
    };
    const Case cases[] = {{5, "1/1", false, false, "xxxxx"},
                          {6, "1/2", true, false, "xxxxx"},
                          {0, "1/1", false, true, "....."}};
    openDetail();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Two helps each give at most 12 of the 20 wanted, so the paid panel with its button for
        // the invited friends shows in each case.
        std::vector<int> helps(c.count, 2);
        season(info(64, {{"llrs", 20}}, invited(helps)));
        tap("r.lilianMc.mc_ctr.btn_ck");
        ASSERT_EQ(stack().back(), "JiangLingTongYiMediator");
        EXPECT_EQ(layer("r"), std::vector<std::string>{"yyqmc"});
        EXPECT_EQ(textOf("r.yyqmc.txt_pageInfo"), c.info);
        EXPECT_FALSE(shown("r.yyqmc.btn_pageUp"));
        EXPECT_EQ(shown("r.yyqmc.btn_pageDown"), c.down);
        EXPECT_EQ(shown("r.yyqmc.mc_noFrd"), c.none);
        EXPECT_EQ(rows("yyqmc"), c.rows);
        if (c.count > 0) {
            EXPECT_EQ(textOf("r.yyqmc.row_0.txt_mc"), "友1");
            EXPECT_EQ(textOf("r.yyqmc.row_0.txt_rc"), "已帮2次");
            tap("r.yyqmc.row_0");
            EXPECT_EQ(pending(), nullptr) << "a row does nothing";
        }
        if (c.down) {
            tap("r.yyqmc.btn_pageDown");
            // The friends came with the information, so paging needs nothing from the server. The
            // sixth friend stands alone on page 2.
            EXPECT_EQ(pending(), nullptr);
            EXPECT_EQ(textOf("r.yyqmc.txt_pageInfo"), "2/2");
            EXPECT_EQ(rows("yyqmc"), "x....");
            EXPECT_EQ(textOf("r.yyqmc.row_0.txt_mc"), "友6");
            EXPECT_TRUE(shown("r.yyqmc.btn_pageUp"));
            EXPECT_FALSE(shown("r.yyqmc.btn_pageDown"));
        }
        tap("r.yyqmc.btn_fh");
        expectRequest({"social", "getPracticeInfo", {{"generalid", "64"}}, {}});
        EXPECT_EQ(stack().back(), "JiangLingTongYiMediator") << "until the information comes";
        reply(info(64));
        EXPECT_EQ(stack().back(), JiangLingLiLianMediator::NAME);
        // Back to the detail screen, where the next round's season() starts.
        tap("r.lilianMc.btn_fh");
    }
}

TEST_F(SeasoningScreens, TheRosterStartsAFreshModelAndTheDetailScreenKeepsIt) {
    openSeasoning(info(64));
    // Holding the old model keeps it alive, so a new one cannot get the same address and the
    // comparison below means something.
    auto first = lilian();
    EXPECT_EQ(first->wjid, 64);
    // Each empty name with Back leaves one screen: first the seasoning, then the detail screen.
    stage::switchTo("", stage::ShowLevel::Back);
    stage::switchTo("", stage::ShowLevel::Back);
    ASSERT_EQ(stack().back(), JiangLingMediator::NAME);
    EXPECT_NE(lilian(), first);
    EXPECT_EQ(lilian()->wjid, 0);
    auto fresh = lilian();
    model->curIndex = 0;
    stage::switchTo(JiangLingInfoMediator::NAME, stage::ShowLevel::Push);
    // Only the return to the roster renews the model; pushing the detail screen must not drop what
    // it holds.
    EXPECT_EQ(lilian(), fresh);
}

} // namespace
