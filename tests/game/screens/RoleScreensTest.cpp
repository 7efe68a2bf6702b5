// Role choice and role creation: the rows, the name rules by channel, the width
// guard while typing, the sex choice and the way on into the introduction.
#include <algorithm>

#include "lang/view/CreateRoleMediatorLang.h"
#include "rt/testing/FakeClipboard.h"
#include "support/LoginSteps.h"
#include "view/ChooseRoleMediator.h"
#include "view/CreateRoleMediator.h"

namespace {

// Takes an account from the server choice to role choice or role creation and checks the rows, the
// name rules and the createRole request. registerWith plays the register reply, and toCreateRole
// goes on from there with a login reply that says the role must still be created. Names are judged
// twice: a guard undoes typing that makes the name too wide, and refusal decides on the cleaned
// name when the button is tapped. The channel given to the helpers decides which name rules hold
// and whether an offered name can be changed.
class ScreensRole : public LoginSteps {
  protected:
    // Through the login and the server choice to the register reply.
    void registerWith(const rt::Json& jsxx, uint32_t jcid = 0) {
        // The channel has to be given here already, because it belongs to the boot and not to the
        // role screens.
        toServerChoice(rt::Json::array({server("s1", "127.0.0.1:7001", 1, 1)}), jcid);
        tap("r.chooseSrvUi.mc_tj.btn_btn");
        ASSERT_EQ(task(), "register");
        reply({{"status", 0}, {"jsxx", jsxx}, {"loginKey", "K1"}});
    }
    // A one-role account whose role must still be created, offered this name.
    void toCreateRole(const std::string& offered, uint32_t jcid = 0, int sex = 0) {
        // One role only, so that its login follows by itself and the pending request is already
        // the login.
        registerWith(rt::Json::array({{{"userId", "R1"}, {"nc", offered}, {"vip", 0}, {"xb", 0}, {"dj", 1}}}),
                     jcid);
        ASSERT_EQ(task(), "login");
        reply({{"status", 0}, {"scdl", 1}, {"sex", sex}});
        // Stops here if the screen did not come, though the calling test then still runs on, as
        // after any fatal check in a helper.
        ASSERT_EQ(stack().back(), "CreateRoleMediator");
    }
    static constexpr const char* kName = "r.CreateRoleMediator.nameTxt";
};

TEST_F(ScreensRole, RoleRowsAndChoosingOne) {
    // The second id is a number and not a string; the client must accept both and send "77" in the
    // end.
    registerWith({{{"userId", "R1"}, {"nc", "宋江"}, {"vip", 3}, {"xb", 0}, {"dj", 25}},
                  {{"userId", 77}, {"nc", "林冲"}, {"vip", 0}, {"xb", 1}, {"dj", 7}}});
    // The role choice replaces the server choice.
    EXPECT_EQ(stack(), (std::vector<std::string>{"AdLoginMediator", "ChooseRoleMediator"}));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"chooserole"});
    EXPECT_EQ(pending(), nullptr);

    EXPECT_EQ(textOf("r.chooserole.role_0.nc_txt"), "宋江");
    // Frames count from 1 and values from 0, so vip 3 stands on frame 4 and vip 0 on frame 1. The
    // avatar follows xb in the same way.
    EXPECT_EQ(frameOf("r.chooserole.role_0.vip_mc"), 4);
    EXPECT_EQ(frameOf("r.chooserole.role_0.avatar_mc"), 1);
    EXPECT_EQ(frameOf("r.chooserole.role_1.vip_mc"), 1);
    EXPECT_EQ(frameOf("r.chooserole.role_1.avatar_mc"), 2);
    const auto* first = need("r.chooserole.role_0");
    const auto* second = need("r.chooserole.role_1");
    // The second row starts at or below the lower edge of the first, so the two cannot overlap.
    EXPECT_GE(second->y(), first->y() + first->height());

    // The level in white digits, left-aligned 2 right of the caption, 11 apart.
    const auto* caption = need("r.chooserole.role_0.lv_mc");
    auto* digits = dynamic_cast<rt::DisplayObjectContainer*>(need("r.chooserole.role_0.zljb"));
    ASSERT_NE(digits, nullptr);
    // The start is worked out from the caption, so the digits follow it if its width changes.
    EXPECT_EQ(digits->x(), caption->x() + caption->width() + 2);
    EXPECT_EQ(digits->y(), caption->y());
    // Level 25 gives two children, one clip per digit: the first on label _2 at 0, the second 11
    // further right.
    ASSERT_EQ(digits->numChildren(), 2);
    auto* tens = dynamic_cast<rt::MovieClip*>(digits->getChildAt(0).get());
    ASSERT_NE(tens, nullptr);
    EXPECT_EQ(tens->className(), "bai_number");
    EXPECT_EQ(tens->currentLabel(), "_2");
    EXPECT_EQ(tens->x(), 0);
    EXPECT_EQ(digits->getChildAt(1)->x(), 11);

    tap("r.chooserole.role_1");
    EXPECT_EQ(frameOf("r.chooserole.role_1.bg"), 2);
    // The highlight belongs to one row, so the row that was not tapped must stay on frame 1.
    EXPECT_EQ(frameOf("r.chooserole.role_0.bg"), 1);
    EXPECT_EQ(userInfo()->userid, std::optional<std::string>("77"));
    EXPECT_EQ(task(), "login");
    EXPECT_EQ(param("userId"), "77");
}

TEST_F(ScreensRole, RolesBeyondOneScreenArePaged) {
    rt::Json roles = rt::Json::array();
    // Seven roles make two pages, five rows on the first and two on the second.
    for (int i = 0; i < 7; ++i)
        roles.push_back(
            {{"userId", "R" + std::to_string(i)}, {"nc", "角色" + std::to_string(i)}, {"dj", i + 1}});
    registerWith(roles);
    EXPECT_TRUE(shown("r.chooserole.page"));
    EXPECT_EQ(textOf("r.chooserole.page._txt"), "1/2");
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(tappable("r.chooserole.role_" + std::to_string(i))) << i;
    // Rows keep the role's index across pages: role_5 exists by this name but is shown only on
    // page two.
    EXPECT_FALSE(shown("r.chooserole.role_5"));

    tap("r.chooserole.page._next");
    EXPECT_EQ(textOf("r.chooserole.page._txt"), "2/2");
    EXPECT_FALSE(shown("r.chooserole.role_0"));
    EXPECT_TRUE(tappable("r.chooserole.role_5"));
    ASSERT_TRUE(tappable("r.chooserole.role_6"));
    tap("r.chooserole.role_6");
    EXPECT_EQ(task(), "login");
    EXPECT_EQ(param("userId"), "R6");
    // The refused login keeps the player on the role choice, so that turning back a page can be
    // checked after a tap on a row.
    reply({{"status", 1000}, {"message", "refused"}});
    closeAlert();

    tap("r.chooserole.page._pre");
    EXPECT_TRUE(tappable("r.chooserole.role_0"));
}

TEST_F(ScreensRole, RoleRowsWithExtremeValuesStayWithinTheirFrames) {
    // Values outside the range are limited and not passed on as frames: the huge vip ends on frame
    // 13 and the huge xb on frame 2, while an xb that is no number falls back to frame 1.
    registerWith({{{"userId", "R1"}, {"nc", "a"}, {"vip", 2147483647}, {"xb", 2147483647}, {"dj", 1}},
                  {{"userId", "R2"}, {"nc", "b"}, {"vip", -5}, {"xb", "x"}, {"dj", 1}}});
    EXPECT_EQ(frameOf("r.chooserole.role_0.vip_mc"), 13);
    EXPECT_EQ(frameOf("r.chooserole.role_0.avatar_mc"), 2);
    EXPECT_EQ(frameOf("r.chooserole.role_1.avatar_mc"), 1);
    EXPECT_FALSE(shown("r.chooserole.page")) << "two roles fit on one page";
}

TEST_F(ScreensRole, CreationScreenForANewRole) {
    toCreateRole("", 0, 1);
    EXPECT_EQ(textOf("r.CreateRoleMediator.tipTxt"), CreateRoleMediatorLang::ncts1);
    EXPECT_EQ(field(kName)->maxChars(), 24);
    EXPECT_TRUE(field(kName)->isInput());
    // Sex 1 from the login reply; icon1 shows its second frame.
    EXPECT_FALSE(shown("r.CreateRoleMediator.icon0.sMc"));
    // The marked icon shows both its sMc and its second frame, and the other one shows no sMc, so
    // one sex is marked at a time.
    EXPECT_TRUE(shown("r.CreateRoleMediator.icon1.sMc"));
    EXPECT_EQ(frameOf("r.CreateRoleMediator.icon1"), 2);
    tap("r.CreateRoleMediator.icon0");
    EXPECT_TRUE(shown("r.CreateRoleMediator.icon0.sMc"));
    EXPECT_FALSE(shown("r.CreateRoleMediator.icon1.sMc"));

    type(kName, "吴 用 1");
    tap("r.CreateRoleMediator.btn");
    ASSERT_EQ(task(), "createRole");
    // Both blanks are taken out before sending, and the flag below is 1 because the field was
    // typed in.
    EXPECT_EQ(param("nickname"), "吴用1");
    EXPECT_EQ(param("sex"), "0");
    EXPECT_EQ(param("jcmgc"), "1");
}

// The name rules by channel, on the cleaned name, in their order.
TEST_F(ScreensRole, NameRulesByChannel) {
    // Each of these characters counts as 2, so twelve of them have width 24, exactly the limit.
    const std::string twelve = "一二三四五六七八九十百千";
    struct Case {
        std::string name;
        std::string ordinary, channel1, channel2; // "" when sent
    };
    // Emptiness has its own answer on each kind of channel, while the width limit is the same on
    // all. The rule about characters holds only on ordinary channels: "a_b" and "é" pass on 1 and
    // 2. Thirteen wide characters (26) and 25 letters are both over 24.
    const std::vector<Case> cases = {
        {"", CreateRoleMediatorLang::qsrnc, CreateRoleMediatorLang::ncts4, CreateRoleMediatorLang::ncts5},
        {"!?。", CreateRoleMediatorLang::ncts4, "", ""},
        {"宋江", "", "", ""},
        {"Song99", "", "", ""},
        {"a_b", CreateRoleMediatorLang::ncts4, "", ""},
        {twelve, "", "", ""},
        {twelve + "万", CreateRoleMediatorLang::ncts2, CreateRoleMediatorLang::ncts2,
         CreateRoleMediatorLang::ncts2},
        {std::string(24, 'a'), "", "", ""},
        {std::string(25, 'a'), CreateRoleMediatorLang::ncts2, CreateRoleMediatorLang::ncts2,
         CreateRoleMediatorLang::ncts2},
        {"é", CreateRoleMediatorLang::ncts4, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateRoleMediator::refusal(c.name, 0), c.ordinary);
        // 5 stands for any channel without rules of its own and must answer like 0.
        EXPECT_EQ(CreateRoleMediator::refusal(c.name, 5), c.ordinary);
        EXPECT_EQ(CreateRoleMediator::refusal(c.name, 1), c.channel1);
        EXPECT_EQ(CreateRoleMediator::refusal(c.name, 2), c.channel2);
    }
}

TEST_F(ScreensRole, RefusedNamesSendNothing) {
    toCreateRole("");
    for (const char* name : {"", "   ", "!!", "宋-江"}) {
        SCOPED_TRACE(name);
        setText(kName, name);
        tap("r.CreateRoleMediator.btn");
        // Judged by the client alone: the alert comes with no request behind it.
        EXPECT_EQ(pending(), nullptr);
        EXPECT_EQ(lastAlert().value("type", 0), 1);
        closeAlert();
    }
    // The message outlives the closed alert, and the last name, with its hyphen, breaks the rule
    // about characters.
    EXPECT_EQ(lastAlertMsg(), CreateRoleMediatorLang::ncts4);
}

// The offered name is kept (flag 0) unless the field was changed, even by a blank.
TEST_F(ScreensRole, OfferedNameAndTheChangedFlag) {
    toCreateRole("卢俊义");
    EXPECT_EQ(textOf(kName), "卢俊义");
    tap("r.CreateRoleMediator.btn");
    EXPECT_EQ(param("nickname"), "卢俊义");
    EXPECT_EQ(param("jcmgc"), "0");

    reply({{"status", 1031}, {"message", "昵称已存在"}});
    EXPECT_EQ(lastAlertMsg(), "昵称已存在");
    EXPECT_EQ(stack().back(), "CreateRoleMediator");
    closeAlert();
    // The blank is removed on cleaning, so the same name is sent again, but the field was touched
    // and the flag changes from 0 to 1.
    type(kName, " ");
    tap("r.CreateRoleMediator.btn");
    EXPECT_EQ(param("nickname"), "卢俊义");
    EXPECT_EQ(param("jcmgc"), "1");
}

TEST_F(ScreensRole, ChannelsOneAndTwoKeepTheOfferedName) {
    for (uint32_t jcid : {1u, 2u}) {
        SCOPED_TRACE(jcid);
        TearDown();
        SetUp();
        // The exclamation marks would be refused on an ordinary channel. Here the offered name is
        // sent as it is.
        toCreateRole("!!呼延灼", jcid);
        EXPECT_EQ(textOf("r.CreateRoleMediator.ncts"), CreateRoleMediatorLang::ndncs);
        EXPECT_EQ(textOf("r.CreateRoleMediator.tipTxt"), "");
        auto* name = field(kName);
        EXPECT_FALSE(name->selectable());
        EXPECT_FALSE(name->mouseEnabled());
        // An empty return means that nothing was inserted, so even typing aimed straight at the
        // field leaves the name alone.
        EXPECT_EQ(name->typeText("x"), "");
        tap("r.CreateRoleMediator.btn");
        EXPECT_EQ(param("nickname"), "!!呼延灼");
        EXPECT_EQ(param("jcmgc"), "0");
    }
}

// The lock of channels 1 and 2 depends on an offered name. Without one a locked field would leave
// the player with no name to send.
TEST_F(ScreensRole, WithoutAnOfferedNameEveryChannelLetsTheNameBeTyped) {
    for (uint32_t jcid : {1u, 2u}) {
        SCOPED_TRACE(jcid);
        TearDown();
        SetUp();
        toCreateRole("", jcid);
        auto* name = field(kName);
        EXPECT_TRUE(name->isInput());
        EXPECT_TRUE(name->mouseEnabled());
        EXPECT_EQ(textOf("r.CreateRoleMediator.tipTxt"), CreateRoleMediatorLang::ncts1);
        type(kName, "呼延灼");
        EXPECT_EQ(textOf(kName), "呼延灼");
        tap("r.CreateRoleMediator.btn");
        ASSERT_EQ(task(), "createRole");
        EXPECT_EQ(param("nickname"), "呼延灼");
    }
}

TEST_F(ScreensRole, ARoleIsCreatedOnce) {
    // The introduction is not ready at once: the creation screen stays below it.
    ScreenRegistry::addScreen("FirstGameMediator",
                              [](const std::shared_ptr<rt::DisplayObjectContainer>& view) {
                                  return std::make_shared<FullScreenMediator>("FirstGameMediator", view);
                              });
    toCreateRole("");
    type(kName, "武松");
    auto* btn = need("r.CreateRoleMediator.btn");
    // Counts over the whole log of requests at each call, so the numbers below are running totals.
    auto creates = [this] {
        return std::count_if(http().requests().begin(), http().requests().end(),
                             [](const auto& r) { return r.param("task") == "createRole"; });
    };
    tap("r.CreateRoleMediator.btn");
    // A second press that reaches the button before the reply sends nothing.
    rt::MouseEvent press(rt::ev::CLICK, 0, 0);
    // Sent to the button directly and not as a tap on the stage, so nothing lying over the button
    // can keep the press away.
    btn->dispatch(press);
    settle();
    EXPECT_EQ(creates(), 1);

    reply({{"status", 1031}, {"message", "昵称已存在"}});
    closeAlert();
    tap("r.CreateRoleMediator.btn"); // refused: the player may try again
    EXPECT_EQ(creates(), 2);

    reply({{"status", 0}, {"pid", 9}, {"roleName", "武松"}, {"level", 1}});
    // Makes sure that the screen is still there; otherwise the tap below would prove nothing.
    ASSERT_TRUE(facade().hasMediator(CreateRoleMediator::NAME));
    tap("r.CreateRoleMediator.btn");
    EXPECT_EQ(creates(), 2) << "created: the screen takes no more taps";
    EXPECT_EQ(pending(), nullptr);
}

// An insertion that would take the width above 24 is undone whole.
TEST_F(ScreensRole, WidthGuardUndoesTheWholeInsertion) {
    toCreateRole("");
    const char* chars[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千"};
    // One character at a time, as a player would type, so the guard is asked at every step up to
    // the full width of 24.
    for (const char* c : chars)
        type(kName, c);
    const std::string twelve = "一二三四五六七八九十百千";
    EXPECT_EQ(textOf(kName), twelve);
    type(kName, "万");
    EXPECT_EQ(textOf(kName), twelve);
    // A single letter counts 1 and takes the width from 24 to 25, so it is refused as well.
    type(kName, "a");
    EXPECT_EQ(textOf(kName), twelve);

    setText(kName, std::string(22, 'a'));
    // 22 and 3 make 25, so none of the three letters stays, not even the two that would fit. The
    // same first two alone make 24 and are taken.
    type(kName, "bcd");
    EXPECT_EQ(textOf(kName), std::string(22, 'a'));
    type(kName, "bc");
    EXPECT_EQ(textOf(kName), std::string(22, 'a') + "bc");
    // A refused insertion leaves nothing behind: deleting afterwards just deletes.
    type(kName, "z");
    // If the refused z had been kept somewhere, this would remove it and not the c.
    field(kName)->backspace();
    EXPECT_EQ(textOf(kName), std::string(22, 'a') + "b");
}

// The guard judges the name the typing leaves: typed or pasted over a
// selection, the selected text no longer counts.
TEST_F(ScreensRole, WidthGuardJudgesTheNameTheTypingLeaves) {
    toCreateRole("");
    const std::string twelve = "一二三四五六七八九十百千";
    type(kName, twelve);
    // The selection covers the last two characters, width 4. One character of width 2 in their
    // place leaves 22, although adding it to the full name would have made 26.
    field(kName)->setSelection(10, 12);
    type(kName, "万");
    EXPECT_EQ(textOf(kName), "一二三四五六七八九十万");

    rt::FakeClipboard clipboard(std::string(25, 'x'));
    field(kName)->selectAll();
    // Everything is selected, so only the pasted text counts, and 25 is still one too many: the
    // paste reports nothing inserted and the old name stays.
    EXPECT_EQ(field(kName)->paste(), "");
    EXPECT_EQ(textOf(kName), "一二三四五六七八九十万");
    clipboard.setText(std::string(24, 'x'));
    // There is no new selectAll, so the refused paste must have left the selection as it was.
    // Without it, 22 and 24 would be far over the limit.
    EXPECT_EQ(field(kName)->paste(), std::string(24, 'x'));
    EXPECT_EQ(textOf(kName), std::string(24, 'x'));
}

TEST_F(ScreensRole, CreatedRoleGoesOnIntoTheIntroduction) {
    toCreateRole("");
    const auto below = stack();
    type(kName, "武松");
    tap("r.CreateRoleMediator.btn");
    ASSERT_EQ(task(), "createRole");
    reply({{"status", 0}, {"pid", 9}, {"roleName", "武松"}, {"level", 1}});
    auto expected = below;
    // The introduction takes the top place and what lies below stays, so there is no way back to
    // the creation of a role that exists.
    expected.back() = "FirstGameMediator";
    EXPECT_EQ(stack(), expected);
    EXPECT_FALSE(facade().hasMediator(CreateRoleMediator::NAME));
    EXPECT_EQ(layer("r"), std::vector<std::string>{"FirstMainMc"}) << "the introduction's prologue";
    // The name field had the focus from the typing; it must be let go along with its screen.
    EXPECT_EQ(rt::Stage::instance().focus(), nullptr);
}

} // namespace
