// The friend helper: opened from the letters' friends tab it asks nothing and
// offers every row; a row's command, its toast and its done mark on success only;
// the full bag and the server's refusals; a clip that lacks buttons or marks; and
// the way back to the letters on their last tab and page.
#include "game/letters/LettersSteps.h"
#include <functional>

#include "rt/Assets.h"

using rt::Json;
using Names = std::vector<std::string>;

namespace {

// Fixture on top of the letters' own steps. openHelper leaves the helper as the last mediator on
// the stack, with presses emptied and requestsBefore taken just before the tap, so a test can tell
// what the helper itself sent. The other methods address a row's buttons and mark by clip name and
// read its state from what is visible.
class FriendHelper : public LettersSteps {
  protected:
    // The letters on the friends' tab, page 2 of 2, then the helper.
    void openHelper(const std::function<void()>& beforeTap = nullptr) {
        openLetters(opening(1, {{"xhyrz", 2}}, letters(2), 2));
        tap(rz("page._next"));
        // Page 2 is answered before the helper opens, so the letters leave from a tab and page
        // that differ from their first ones.
        reply(page(letters(1, 3), 2, 2));
        // The hook runs with the letters already built and the helper not yet made, so a class
        // swapped here changes the helper alone.
        if (beforeTap) beforeTap();
        ASSERT_TRUE(shown(rz("helperBtn")));
        presses.clear();
        requestsBefore = sent();
        tap(rz("helperBtn"));
        ASSERT_EQ(stack().back(), FriendHelperMediator::NAME);
    }
    // The catalogue with that class in place of its own.
    static void replaceClass(const std::string& name, const Json& entry) {
        auto& assets = rt::Assets::instance();
        // Collected in a fresh object first, since the entries are read out of the same catalogue
        // that clear() then empties. Only names already in the catalogue are visited, so an
        // unknown name replaces nothing.
        Json classes = Json::object();
        for (const auto& c : assets.classNames())
            classes[c] = c == name ? entry : *assets.entry(c);
        assets.clear();
        assets.loadJson(Json{{"classes", classes}});
    }
    static std::string fh(const std::string& path) { return "r.FriendHelper." + path; }
    // The row number is appended to the prefix: "btn_q" and 3 give r.FriendHelper.btn_q3.
    static std::string part(const char* prefix, int row) { return fh(prefix + std::to_string(row)); }
    // "offered", "done" or what else the row shows.
    std::string rowState(int r) const {
        const bool accept = shown(part("btn_", r));
        // Row 0 has no refuse button to look for, so it counts as present and "offered" there
        // needs only btn_0 and no mark.
        const bool refuse = r == 0 || shown(part("btn_q", r));
        const bool mark = shown(part("mc_", r));
        if (accept && refuse && !mark) return "offered";
        // The refuse button is asked for again because the value above is true for row 0 in any
        // case, and reusing it would keep row 0 from ever being "done".
        if (!accept && !(r > 0 && shown(part("btn_q", r))) && mark) return "done";
        // A half-switched row, such as a mark beside a button that still shows, matches neither
        // expected word.
        return "mixed";
    }
    size_t toasts() const { return heardCount(GameFacade::CAOZUO_OK); }
    size_t requestsBefore = 0;
};

TEST_F(FriendHelper, OpensWithoutARequestAndOffersEveryRow) {
    openHelper();
    EXPECT_EQ(layer("r"), Names{"FriendHelper"});
    EXPECT_EQ(sent(), requestsBefore) << "the helper asks nothing";
    EXPECT_TRUE(presses.empty()) << "the helper button sends no press";
    for (int r = 0; r < FriendHelperMediator::kRows; ++r)
        EXPECT_EQ(rowState(r), "offered") << r;
    EXPECT_TRUE(CityInfoProxy::RZList.empty()) << "the letters emptied their cache";
    // These statics carry tab and page past the closed letters; the way back asks for them again
    // as zt 1 and page 2.
    EXPECT_EQ(RizhiMediator::initType, 1);
    EXPECT_EQ(RizhiMediator::initPage, 2);
}

TEST_F(FriendHelper, EachRowSettlesOnSuccessOnly) {
    struct Case {
        std::string button;
        std::string task;
        std::string lx; // "" : none sent
        int row;
        std::string toast;
    };
    // Each accept button has a task of its own, while the four refusals share sczdlxtb and differ
    // only in lx, which equals the row number.
    const Case cases[] = {
        {"btn_0", "lqsylw", "", 0, "已领取所有礼物!"},
        {"btn_1", "hzsylw", "", 1, "已向所有送礼的朋友回赠礼物!"},
        {"btn_2", "zssylw", "", 2, "已向索取礼物的朋友赠送礼物!"},
        {"btn_3", "bzsyll", "", 3, "已帮助所有需要历练的朋友!"},
        {"btn_4", "jssyhyqq", "", 4, "已接受所有好友邀请!"},
        {"btn_q1", "sczdlxtb", "1", 1, "已取消所有回赠"},
        {"btn_q2", "sczdlxtb", "2", 2, "已取消所有索取请求"},
        {"btn_q3", "sczdlxtb", "3", 3, "已取消所有历练请求"},
        {"btn_q4", "sczdlxtb", "4", 4, "已拒绝所有好友请求"},
    };
    openHelper();
    // What each row should show by now. Every row is compared after every reply, so a success that
    // also settles a neighbour fails: after btn_1, rows 0 and 1 are done and the rest still
    // offered.
    std::vector<bool> done(FriendHelperMediator::kRows, false);
    for (const Case& c : cases) {
        // The refusals on a helper opened anew: the accepted rows stay marked until then.
        if (c.button == "btn_q1") {
            tap(fh("btn_fh"));
            ASSERT_EQ(task(), "getMessageList");
            // The rebuilt letters have asked for their list, and that request is answered before
            // the helper button is tapped again.
            reply(page(letters(1), 2, 2));
            tap(rz("helperBtn"));
            done.assign(done.size(), false);
        }
        tap(fh(c.button));
        expectRequest({.option = "letters", .task = c.task});
        EXPECT_EQ(param("lx"), c.lx) << c.button;
        EXPECT_EQ(rowState(c.row), "offered") << c.button << ": nothing before the reply";
        reply({{"status", 0}});
        EXPECT_EQ(lastToast(), c.toast) << c.button;
        done[c.row] = true;
        for (int r = 0; r < FriendHelperMediator::kRows; ++r)
            EXPECT_EQ(rowState(r), done[r] ? "done" : "offered") << c.button << " row " << r;
    }
}

TEST_F(FriendHelper, AFullBagAndRefusalsLeaveTheRowOffered) {
    openHelper();
    const size_t before = toasts();
    tap(fh("btn_0"));
    // For btn_0 the status 1001 shows a fixed text about the bag and not the server's message.
    reply({{"status", 1001}, {"message", "背包满"}});
    EXPECT_EQ(lastAlertMsg(), "不能领取！背包已满，请先整理或扩容！");
    EXPECT_EQ(toasts(), before);
    EXPECT_EQ(rowState(0), "offered");
    closeAlert();

    struct Case {
        std::string button;
        int row;
        Json reply;
        std::string alert;
    };
    // Here 1001 on btn_1 and btn_q3 shows the server's message as it came, so the status alone
    // must not select the bag text.
    const Case cases[] = {
        {"btn_0", 0, {{"status", 1002}, {"message", "没有可领取的礼物"}}, "没有可领取的礼物"},
        {"btn_1", 1, {{"status", 1001}, {"message", "没有可回赠的礼物"}}, "没有可回赠的礼物"},
        {"btn_4", 4, {{"status", 1003}, {"message", "好友已满"}}, "好友已满"},
        {"btn_q3", 3, {{"status", 1001}, {"message", "没有历练请求"}}, "没有历练请求"},
    };
    for (const Case& c : cases) {
        tap(fh(c.button));
        reply(c.reply);
        EXPECT_EQ(lastAlertMsg(), c.alert) << c.button;
        EXPECT_EQ(toasts(), before) << c.button << ": no toast";
        EXPECT_EQ(rowState(c.row), "offered") << c.button;
        closeAlert();
    }

    // The row can be tried again, and then settles.
    tap(fh("btn_0"));
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "已领取所有礼物!");
    EXPECT_EQ(rowState(0), "done");
}

TEST_F(FriendHelper, ButtonsAndMarksTheClipLacksAreSkipped) {
    // A helper clip with the accept buttons of rows 0 and 2 only and no marks.
    const Json lean = Json::parse(R"({"width": 320, "height": 480, "children": [
        {"name": "btn_0", "kind": "button", "label": "领取", "x": 10, "y": 40, "width": 64, "height": 30},
        {"name": "btn_2", "kind": "button", "label": "赠送", "x": 10, "y": 100, "width": 64, "height": 30},
        {"name": "btn_fh", "kind": "button", "label": "返回", "x": 230, "y": 440, "width": 80, "height": 30}]})");
    openHelper([&] { replaceClass("FriendHelper", lean); });
    tap(fh("btn_2"));
    ASSERT_EQ(task(), "zssylw");
    reply({{"status", 0}});
    EXPECT_EQ(lastToast(), "已向索取礼物的朋友赠送礼物!");
    // With no mc_2 and no btn_q2 in this clip, settling row 2 comes down to hiding btn_2, and row
    // 0 stays as it was.
    EXPECT_FALSE(shown(fh("btn_2")));
    EXPECT_TRUE(shown(fh("btn_0")));
    tap(fh("btn_fh"));
    EXPECT_EQ(stack().back(), RizhiMediator::NAME);
}

TEST_F(FriendHelper, BackRebuildsTheLettersOnTheirLastTabAndPage) {
    openHelper();
    tap(fh("btn_4"));
    reply({{"status", 0}});
    tap(fh("btn_fh"));
    ASSERT_EQ(stack().back(), RizhiMediator::NAME);
    expectRequest({.option = "letters", .task = "getMessageList", .fields = {{"zt", "1"}, {"page", "2"}}});
    // Id 9 was not on the page shown before, so finding it below proves the list is drawn from
    // this reply.
    reply(page(letters(1, 9), 2, 2));
    EXPECT_EQ(layer("r"), Names{"RizhiUI"});
    // Tab index 1 is the second of the four digits.
    EXPECT_EQ(tabs(), "0100");
    EXPECT_EQ(badges(), (Names{"-", "-", "-", "-"}));
    EXPECT_EQ(pageText(), "2/2");
    EXPECT_EQ(shownIds(), std::vector<int>{9});
    EXPECT_TRUE(shown(rz("helperBtn")));
}

} // namespace
