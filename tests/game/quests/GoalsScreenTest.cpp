// The goals screen over the home city: the opening choice of page and sub-goal,
// paging and row taps, the reward strips, the guide buttons, the goal left waiting
// on leaving, the claims of the main goal and of a sub-goal with their toasts, and
// refusals that change nothing.
#include "game/home/HomeSteps.h"
#include "ui/BaseEquipItem.h"
#include "view/MuBiaoMediator.h"

namespace {

using rt::Json;

// A sub-goal of that id and state.
Json sub(int id, int state, const Json& rewards = Json::array()) {
    // Title and text are built from the id, so a test can tell from the screen which sub-goal is
    // selected.
    return {{"id", id}, {"bt", "子目标" + std::to_string(id)}, {"xx", "说明" + std::to_string(id)},
            {"zt", state}, {"jldj", rewards}};
}
// Sub-goals 1.. in these states.
Json subs(const std::vector<int>& states) {
    // Ids start at 1 while selected() counts from 0, so index 8 is shown as sub-goal 9.
    Json list = Json::array();
    for (size_t i = 0; i < states.size(); ++i)
        list.push_back(sub(static_cast<int>(i) + 1, states[i]));
    return list;
}
// The id and rewards are taken as Json so that tests can send text, huge numbers or malformed
// entries just as a reply might hold them.
Json goal(const Json& rwlist, int state = 0, const Json& id = 900, const Json& rewards = Json::array()) {
    return {{"status", 0}, {"id", id},  {"bt", "主目标"},     {"xx", "主目标说明"},
            {"zt", state}, {"jldj", rewards}, {"rwlist", rwlist}};
}
// The amount is Json because a reply may give it as a number or as text; 999 and "1000" are both
// used below.
Json item(const std::string& name, const Json& amount, const std::string& icon = "icon_tq", int xyd = 1) {
    return {{"mc", name}, {"sl", amount}, {"iid", icon}, {"xyd", xyd}};
}
// Experience comes with neither icon nor quality. It is known by its name "exp", and the screen
// supplies the picture.
Json experience(const Json& amount) {
    return {{"mc", "exp"}, {"sl", amount}};
}

// Goal ids of the guide's table: one offered from level 4, one from level 18, one
// of the introductory chain (offered, but started only through the chain).
constexpr int kGuided = 5002041;
constexpr int kGuidedLater = 5002051;
constexpr int kIntro = 5002030;

// The quest board, open beneath: claims name its page.
class QuestBoard : public mvc::Mediator {
  public:
    // The claim looks for the board by its registered name, so a mediator with that name and no
    // behaviour is enough here.
    QuestBoard() : mvc::Mediator("RenwuListMediator") {}
};

// One home city serves a whole test, and the goals screen is opened over it again for each case.
// The logs therefore pile up across openings, and tests clear them, compare counts or look at the
// last entry.
class GoalsScreen : public HomeSteps {
  protected:
    // From the home city (built the first time), the goals screen with this answer.
    void openGoals(const Json& answer) {
        // The city and the listeners are set up at the first opening; later ones reuse them, so a
        // notification is not logged twice.
        if (!entered_) {
            openHome();
            entered_ = true;
            guide->userProxy = user;
            started = listen({GameFacade::START_TISHI, GameFacade::UPDATE_CLIP}, "GuideLog");
            // The presses by name, and the waiting goal at each.
            pressed->onHear = [this](const mvc::Notification& n) {
                if (n.getName() != GameFacade::ON_PRESS) return;
                auto control = n.object();
                // A press that names no control is logged as an empty name, which keeps presses
                // and rwAtPress in step: the same index means the same press.
                presses.push_back(control ? control->name() : std::string());
                rwAtPress.push_back(cityRecord->rw);
            };
        }
        // The screen is pushed from the city each time, so an earlier goals screen cannot stay
        // beneath the new one.
        backHome();
        stage::switchTo(MuBiaoMediator::NAME, stage::ShowLevel::Push);
        settle();
        ASSERT_EQ(task(), "hqmbxx");
        // The opening request must carry neither id nor page: the screen chooses its page itself
        // once the sub-goals arrive.
        expectRequest({.option = "quests", .task = "hqmbxx", .absent = {"id", "page"}});
        reply(answer);
        ASSERT_EQ(stack().back(), MuBiaoMediator::NAME);
    }
    // Back on the home city, its city record answered when it asks.
    void backHome() {
        // Going back is skipped when the city is already on top, since another Back would then
        // leave the city itself.
        if (!stack().empty() && stack().back() != UserMapMediator::NAME) stage::switchTo("", stage::ShowLevel::Back);
        settle();
        // The city does not ask for its record on each return, so a reply is given only if that
        // very request is pending.
        if (pending() && task() == "getCityInfo") reply(city());
        ASSERT_EQ(stack().back(), UserMapMediator::NAME);
    }
    static std::string in(const std::string& path) { return "r.mubaiMaiUI." + path; }
    static std::string row(const char* name, size_t n) { return in(name + std::to_string(n)); }
    std::shared_ptr<MuBiaoMediator> screen() const {
        return facade().retrieveMediatorAs<MuBiaoMediator>(MuBiaoMediator::NAME);
    }
    // A page has four rows, so this is between 0 and 4 and counts the visible page, not the whole
    // list.
    size_t rowsShown() const {
        size_t n = 0;
        for (size_t r = 0; r < 4; ++r)
            n += shown(row("item", r)) ? 1 : 0;
        return n;
    }
    // This compares heights alone and is true of a hidden selector too, so its visibility is
    // checked apart.
    bool selectorOn(size_t r) const { return need(in("selector"))->y() == need(row("item", r))->y(); }
    // The toasts come from the log shared by the whole test, oldest first, which makes back() the
    // latest one.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& h : pressed->log)
            if (h.name == GameFacade::CAOZUO_OK) out.push_back(h.body.get<std::string>());
        return out;
    }
    // The cast gives null for a clip that is not a container, and callers use the result
    // unchecked, so pass only names of holders.
    rt::DisplayObjectContainer* holder(const char* name) const {
        return dynamic_cast<rt::DisplayObjectContainer*>(need(in(name)));
    }
    // This finds direct children of the given type in their drawing order. The pointers are
    // borrowed from the holder and must not be kept past a redraw of its strip.
    template <class T> std::vector<const T*> drawn(const char* holderName) const {
        std::vector<const T*> out;
        for (const auto& c : holder(holderName)->children())
            if (auto* t = dynamic_cast<const T*>(c.get())) out.push_back(t);
        return out;
    }
    // A claim tapped and answered.
    void claim(const char* button, const Json& answer) {
        // The id and page are copied before the reply is given, while the claim is still the
        // latest request.
        tap(in(button));
        ASSERT_EQ(task(), "OnAward");
        claimed = {param("id"), param("page")};
        reply(answer);
    }

    std::shared_ptr<NotificationLog> started;
    // Holds the waiting goal's id as it stood when each press was announced, so a test can check
    // that it was changed before the announcement and not after.
    std::vector<uint32_t> rwAtPress;
    // The id and page of the last claim sent.
    std::pair<std::string, std::string> claimed;
    bool entered_ = false;
};

// With four rows a page, the chosen index i lies on page i / 4 + 1 at row i % 4. Index 8 gives
// page 3, row 0, and 11 - 8 = 3 rows; index 5 gives page 2, row 1, and 7 - 4 = 3 rows. A claimable
// sub-goal wins even over earlier ones in progress. When all are claimed, the first is chosen.
TEST_F(GoalsScreen, TheOpeningChoiceFindsThePageAndRowOfTheFirstClaimableElseInProgressSubGoal) {
    struct Case {
        const char* what;
        std::vector<int> states;
        int page;
        std::optional<size_t> selected;
        size_t row;
        size_t rows;
        bool up, down;
    } cases[] = {
        {"the ninth claimable", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1}, 3, 8, 0, 3, true, false},
        {"the sixth in progress", {2, 2, 2, 2, 2, 0, 0}, 2, 5, 1, 3, true, false},
        {"all claimed", {2, 2, 2, 2, 2}, 1, 0, 0, 4, false, true},
        {"none", {}, 1, std::nullopt, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openGoals(goal(subs(c.states)));
        EXPECT_EQ(screen()->page(), c.page);
        EXPECT_EQ(screen()->selected(), c.selected);
        EXPECT_EQ(rowsShown(), c.rows);
        EXPECT_EQ(shown(in("btnUp")), c.up);
        EXPECT_EQ(shown(in("btnDown")), c.down);
        // With no sub-goals the selector still rests at row 0 but is hidden, so position and
        // visibility are two checks.
        EXPECT_TRUE(selectorOn(c.row));
        EXPECT_EQ(shown(in("selector")), c.selected.has_value());
        EXPECT_EQ(shown(in("over_mc")), c.selected.has_value());
        if (c.selected) {
            EXPECT_EQ(textOf(row("bt", c.row)), "子目标" + std::to_string(*c.selected + 1));
            EXPECT_EQ(textOf(in("zmx")), "说明" + std::to_string(*c.selected + 1));
            // Frames count from 1 and states from 0: in progress is frame 1, claimable frame 2,
            // claimed frame 3.
            EXPECT_EQ(frameOf(in("over_mc")), c.states[*c.selected] + 1);
            EXPECT_EQ(frameOf(row("status", c.row)), c.states[*c.selected] + 1);
        } else {
            EXPECT_EQ(textOf(in("zmx")), "");
        }
        // The selection is tested first because the empty case has no state to index.
        EXPECT_EQ(shown(in("lq_btn")), c.selected && c.states[*c.selected] == 1);
        EXPECT_FALSE(shown(in("help_btn"))) << "no guide for these goals";
        EXPECT_EQ(textOf(in("bt")), "主目标");
        EXPECT_EQ(textOf(in("mx")), "主目标说明");
        EXPECT_FALSE(shown(in("zlq_btn")));
        // The titles and states leave the taps to the rows.
        EXPECT_FALSE(need(row("bt", 0))->mouseEnabled());
        EXPECT_FALSE(need(row("status", 0))->mouseEnabled());
    }
    // No sub-goal list at all, or one of no records, counts as none.
    for (const Json& list : {Json(), Json("5"), Json::array({Json(3), Json("x")})}) {
        // The builder is given a proper list, which is then overwritten with null, text, or an
        // array whose entries are not objects.
        Json answer = goal(Json::array());
        answer["rwlist"] = list;
        openGoals(answer);
        EXPECT_EQ(rowsShown(), 0u) << list.dump();
        // The page count stays at 1 with nothing to show, so the current page is never past the
        // last.
        EXPECT_EQ(screen()->totalPage(), 1);
    }
}

TEST_F(GoalsScreen, PagingKeepsWithinThePagesAndSelectsOnTheNewPage) {
    // Page 1 in progress, page 2 claimed, page 3 one claimable after one in progress.
    openGoals(goal(subs({0, 0, 0, 0, 2, 2, 2, 2, 0, 1})));
    // Index 9 is the only claimable one: 9 / 4 + 1 is page 3 and 9 % 4 is row 1. Index 8, in
    // progress on the same page, is passed over.
    ASSERT_EQ(screen()->page(), 3);
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(9));
    EXPECT_TRUE(selectorOn(1));
    EXPECT_EQ(rowsShown(), 2u);
    // Past the last page: the hidden button's click changes nothing.
    click(in("btnDown"));
    EXPECT_EQ(screen()->page(), 3);

    tap(in("btnUp"));
    EXPECT_EQ(screen()->page(), 2);
    // Page 2 has nothing claimable or in progress, so the choice falls back to its first row,
    // index 4.
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(4)) << "all claimed: the first row";
    EXPECT_TRUE(selectorOn(0));
    EXPECT_EQ(frameOf(in("over_mc")), 3);
    EXPECT_FALSE(shown(in("lq_btn")));
    EXPECT_EQ(rowsShown(), 4u);
    EXPECT_TRUE(shown(in("btnUp")) && shown(in("btnDown")));
    tap(in("btnUp"));
    EXPECT_EQ(screen()->page(), 1);
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(0));
    EXPECT_FALSE(shown(in("btnUp")));
    // A click reaches the hidden button where a tap would not, so the lower limit has to be kept
    // by the handler as well.
    click(in("btnUp"));
    EXPECT_EQ(screen()->page(), 1);

    // A row's tap selects its sub-goal, and the selector follows.
    const size_t before = presses.size();
    // The count before the tap shows that one tap on a row announces exactly one press.
    tap(row("item", 2));
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(2));
    EXPECT_TRUE(selectorOn(2));
    EXPECT_TRUE(shown(in("selector")));
    EXPECT_EQ(textOf(in("zmx")), "说明3");
    ASSERT_EQ(presses.size(), before + 1);
    EXPECT_EQ(presses.back(), "item2");
    tap(in("btnDown"));
    tap(in("btnDown"));
    EXPECT_EQ(screen()->page(), 3);
    // Each page turn chooses afresh on the new page; the row picked by hand on page 1 has no say
    // in it.
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(9)) << "the claimable one before the one in progress";
    EXPECT_TRUE(selectorOn(1));
}

// An entry that draws nothing keeps its column. The 银票 of amount 0 is at index 1, so the labels
// stand at indices 0, 2 and 3: with a step of 90 from 5 that gives 5, 185 and 275, and with a step
// of 65 from 0 it gives 0, 130 and 195. The main strip also cuts names to five characters and
// draws frames, while the sub-goal strip does neither.
TEST_F(GoalsScreen, RewardStripsLayOutLabelsSlotsAndAmountsAndCentreOnTheirColumn) {
    const Json rewards{item("九天玄女宝剑", 999, "tb_huandan", 2), item("银票", 0), experience(300),
                       item("兵书", "1000", "tb_jnshu", 3)};
    Json answer = goal(Json::array({sub(1, 0, rewards)}), 0, 900, rewards);
    openGoals(answer);
    struct Strip {
        const char* holder;
        std::vector<double> xs;
        std::vector<std::string> names;
        double slotMiddle;
        double centre;
        bool frames;
    } strips[] = {
        {"jlmc", {5, 185, 275}, {"九天玄女宝", "300", "兵书"}, 27, 156, true},
        {"zjlmc", {0, 130, 195}, {"九天玄女宝剑", "300", "兵书"}, 25, 200, false},
    };
    for (const auto& s : strips) {
        SCOPED_TRACE(s.holder);
        const auto labels = drawn<rt::TextField>(s.holder);
        const auto slots = drawn<BaseEquipItem>(s.holder);
        ASSERT_EQ(labels.size(), 3u);
        // The counts are asserted rather than expected, because the loop below indexes both lists
        // up to 2.
        ASSERT_EQ(slots.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(labels[i]->x(), s.xs[i]);
            EXPECT_EQ(labels[i]->y(), 50);
            EXPECT_EQ(labels[i]->width(), 80);
            EXPECT_EQ(labels[i]->height(), 20);
            EXPECT_FALSE(labels[i]->selectable());
            EXPECT_EQ(labels[i]->text(), s.names[i]);
            // Labels are 80 wide, so a slot centred on its label has its middle 40 to the right of
            // the label's x.
            EXPECT_DOUBLE_EQ(slots[i]->x() + slots[i]->width() / 2, s.xs[i] + 40);
            EXPECT_DOUBLE_EQ(slots[i]->y() + slots[i]->height() / 2, s.slotMiddle);
        }
        const auto* small = slots[0]->getChildByName("zljb").get();
        ASSERT_TRUE(small);
        // Up to three digits the amount is drawn at full size. The four digits of "1000" are
        // shrunk to 0.7 and moved to a different spot in the slot.
        EXPECT_EQ(glyphsOf(small), "999");
        EXPECT_EQ(small->x(), 42);
        EXPECT_EQ(small->y(), 32);
        EXPECT_EQ(small->scaleX(), 1);
        EXPECT_EQ(slots[0]->getChildByName("icon")->className(), "tb_huandan");
        // The background's frame is the quality plus one: an xyd of 2 shows frame 3.
        EXPECT_EQ(dynamic_cast<const rt::MovieClip*>(slots[0]->getChildByName("mc_bg").get())->currentFrame(), 3);
        EXPECT_EQ(slots[1]->getChildByName("icon")->className(), "expIcon");
        EXPECT_FALSE(slots[1]->getChildByName("zljb")) << "experience shows no digits";
        const auto* large = slots[2]->getChildByName("zljb").get();
        ASSERT_TRUE(large);
        EXPECT_EQ(glyphsOf(large), "1000");
        EXPECT_EQ(large->x(), 46);
        EXPECT_EQ(large->y(), 37);
        EXPECT_DOUBLE_EQ(large->scaleX(), 0.7);
        EXPECT_DOUBLE_EQ(large->scaleY(), 0.7);
        // The frames lie behind the labels, one each, centred on them.
        std::vector<const rt::DisplayObject*> frames;
        for (const auto& c : holder(s.holder)->children())
            if (c->className() == "mbJLItem") frames.push_back(c.get());
        ASSERT_EQ(frames.size(), s.frames ? 3u : 0u);
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_DOUBLE_EQ(frames[i]->x() + frames[i]->width() / 2, s.xs[i] + 40);
            // A lower child index is drawn first, so each frame must come before its label or it
            // would cover the text.
            EXPECT_LT(holder(s.holder)->getChildIndex(frames[i]), holder(s.holder)->getChildIndex(labels[i]));
        }
        auto* h = holder(s.holder);
        // The bounds are taken in the parent's space, so they include the holder's own shift. It
        // is the drawn content that must be centred, not the holder's origin.
        const rt::Rect bounds = h->getBounds(h->parent());
        EXPECT_DOUBLE_EQ(bounds.x + bounds.width / 2, s.centre);
    }
    // Rewards that draw nothing leave the strip empty.
    openGoals(goal(Json::array(), 0, 900, Json::array({item("铜钱", 0), Json{{"mc", "声望"}, {"sl", 5}}, Json("x")})));
    // None of the three entries can be drawn: one has amount 0, one is neither experience nor has
    // an icon, and one is not an object. The other strip is empty because no sub-goal is selected.
    EXPECT_EQ(holder("jlmc")->numChildren(), 0);
    EXPECT_EQ(holder("zjlmc")->numChildren(), 0);
}

// A guide button needs both a goal in progress and a guide offered to this player. State 1 shows
// the claim button in its place and state 2 shows neither.
TEST_F(GoalsScreen, GuideButtonsShowForGoalsInProgressWithAGuideAndHelpStartsItAndGoesBack) {
    struct Case {
        Json id;
        int state;
        bool offered;
    } cases[] = {
        {kGuided, 0, true},      {kGuided, 1, false}, {kGuided, 2, false},
        {kGuidedLater, 0, false}, {12345, 0, false},   {kIntro, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.dump() + " state " + std::to_string(c.state));
        // The same id and state are given to the main goal and to the second sub-goal, so one
        // opening checks both buttons. That sub-goal has no title, text or rewards, and the screen
        // must accept this.
        openGoals(goal(Json::array({sub(7, 0), {{"id", c.id}, {"zt", c.state}}}), c.state, c.id));
        EXPECT_EQ(shown(in("zhelp_btn")), c.offered);
        EXPECT_EQ(shown(in("zlq_btn")), c.state == 1);
        // Row 1 is tapped because the opening choice may have settled on sub-goal 7 in row 0.
        tap(row("item", 1));
        EXPECT_EQ(shown(in("help_btn")), c.offered);
        EXPECT_EQ(shown(in("lq_btn")), c.state == 1);
    }

    // The main goal's help for a goal whose guide starts nothing still closes.
    openGoals(goal(Json::array({sub(8, 0)}), 0, kIntro));
    // The log is cleared so that a guide started by an earlier opening cannot be taken for this
    // one.
    started->log.clear();
    tap(in("zhelp_btn"));
    EXPECT_FALSE(started->heard(GameFacade::START_TISHI));
    EXPECT_EQ(presses.back(), "zhelp_btn");
    // The main goal and its one sub-goal are both in progress, so nothing is waiting to be claimed
    // and the record gets 0.
    EXPECT_EQ(cityRecord->rw, 0u);
    backHome();
    EXPECT_FALSE(facade().hasMediator(MuBiaoMediator::NAME));

    // Help starts the sub-goal's guide, names the waiting goal and goes back.
    openGoals(goal(Json::array({sub(kGuided, 0), sub(8, 1)})));
    // The opening choice is the claimable sub-goal 8, whose button would be the claim, so the
    // guided one is selected by hand.
    tap(row("item", 0));
    started->log.clear();
    tap(in("help_btn"));
    EXPECT_EQ(started->count(GameFacade::START_TISHI), 1u);
    EXPECT_EQ(presses.back(), "help_btn");
    // The waiting goal is the claimable sub-goal 8, not the one whose guide was started: help
    // leaves the screen by the same rule as closing it.
    EXPECT_EQ(cityRecord->rw, 8u);
    backHome();
    EXPECT_FALSE(facade().hasMediator(MuBiaoMediator::NAME));
}

// A claimable main goal wins over a claimable sub-goal, giving 900 and not 7. Among sub-goals the
// first claimable one in list order is named, 7 before 8. An id too large for the field is held at
// 4294967295, the top of 32 unsigned bits, and does not wrap.
TEST_F(GoalsScreen, LeavingNamesTheMainGoalElseTheFirstClaimableSubGoalElseNone) {
    struct Case {
        const char* what;
        Json answer;
        uint32_t rw;
    } cases[] = {
        {"main claimable", goal(Json::array({sub(7, 1)}), 1, 900), 900},
        {"a sub-goal", goal(Json::array({sub(6, 0), sub(7, 1), sub(8, 1)}), 0), 7},
        {"none", goal(Json::array({sub(6, 0), sub(7, 2)}), 2), 0},
        {"a failed request", {{"status", 1009}, {"message", "稍后再试"}}, 77},
        {"an id past the range", goal(Json::array(), 1, "1e300"), 4294967295u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This first opening makes sure the city stands before its record is marked. No other case
        // yields 77, so finding it after the failed request shows that nothing was written, not
        // even 0.
        openGoals(goal(Json::array()));
        cityRecord->rw = 77;
        started->log.clear();
        openGoals(c.answer);
        EXPECT_TRUE(started->heard(GameFacade::UPDATE_CLIP)) << "the clip is built whatever the status";
        tap(in("btnClose"));
        EXPECT_EQ(cityRecord->rw, c.rw);
        EXPECT_EQ(presses.back(), "btnClose");
    }
    // After the failed request the clip stayed empty.
    openGoals({{"status", 1009}});
    EXPECT_EQ(rowsShown(), 0u);
    // These controls depend on a goal record. Without one they must be hidden by the building of
    // the clip itself.
    for (const char* hidden : {"selector", "btnUp", "btnDown", "over_mc", "zlq_btn", "lq_btn", "help_btn", "zhelp_btn"})
        EXPECT_FALSE(shown(in(hidden))) << hidden;
    EXPECT_EQ(textOf(in("bt")), "");
    // A claim with no record shown sends nothing.
    click(in("zlq_btn"));
    EXPECT_NE(task(), "OnAward");
}

TEST_F(GoalsScreen, AMainGoalClaimShowsTheNextGoalOrKeepsThePageWithOneToast) {
    // The toast and the strip treat entries differently: the one that is not an object is left out
    // of both, but an amount of 0 still appears in the toast as "银票+0".
    const Json rewards{item("铜钱", 100), Json("x"), experience(50), item("银票", 0)};
    openGoals(goal(subs({0, 0, 0, 0, 0, 1}), 1, 900, rewards));
    tap(row("item", 1));
    // The opening choice was index 5 on page 2. Moving to page 1 lets the test tell a kept page
    // from one chosen anew.
    tap(in("btnUp"));
    ASSERT_EQ(screen()->page(), 1);

    // The quest board names its own page.
    cityRecord->rw = 5;
    // The quests' own page differs from the screen's page 1, so the request shows which of the two
    // was sent.
    quests->curPage = 3;
    facade().registerMediator(std::make_shared<QuestBoard>());
    tap(in("zlq_btn"));
    expectRequest({.option = "quests", .task = "OnAward", .fields = {{"id", "900"}, {"page", "3"}}});
    // The board is removed before the next claim, which must then fall back to page 1.
    facade().removeMediator("RenwuListMediator");
    reply({{"status", 1002}, {"message", "奖励已经领过了"}});
    closeAlert();
    EXPECT_EQ(cityRecord->rw, 5u) << "the main claim leaves the waiting goal alone";

    // This reply succeeds but brings no new goal, so the record shown is kept as it was, its claim
    // button included.
    claim("zlq_btn", {{"status", 0}, {"lx", 2}});
    EXPECT_EQ(claimed, std::make_pair(std::string("900"), std::string("1")));
    // Experience is written as 经验 although the reply calls it "exp". The gap is two spaces after
    // the first reward but one after the experience.
    EXPECT_EQ(toasts().back(), "铜钱+100  经验+50 银票+0");
    EXPECT_EQ(screen()->page(), 1) << "the same goal and page";
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(0));
    EXPECT_TRUE(shown(in("zlq_btn")));
    EXPECT_EQ(textOf(in("bt")), "主目标");

    Json next = goal(subs({2, 2, 2, 2, 2, 0}), 0, 901, Json::array({experience(20)}));
    // A goal nested in a claim's reply has no status of its own, and it must be accepted without
    // one.
    next.erase("status");
    next["bt"] = "下一目标";
    const size_t before = toasts().size();
    claim("zlq_btn", {{"status", 0}, {"lx", 2}, {"mb", next}});
    ASSERT_EQ(toasts().size(), before + 1) << "one toast";
    // The toast lists the rewards of the goal just claimed, not the 20 experience of the next one,
    // so it has to be put together before the new record takes over.
    EXPECT_EQ(toasts().back(), "铜钱+100  经验+50 银票+0\n您有新目标了！");
    EXPECT_EQ(textOf(in("bt")), "下一目标");
    EXPECT_FALSE(shown(in("zlq_btn")));
    // A new record is treated like an opening: index 5 is the first in progress, 5 / 4 + 1 is page
    // 2, and page 1 is given up.
    EXPECT_EQ(screen()->page(), 2) << "chosen anew";
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(5));
    EXPECT_EQ(drawn<rt::TextField>("jlmc").front()->text(), "20");
}

TEST_F(GoalsScreen, ASubGoalClaimRedrawsTheClaimedRowOrTakesTheNewRecord) {
    // The sub-goals are claimed, claimable, in progress, claimable, claimable, so the opening
    // selects index 1 and leaves two more to claim after it.
    const Json rewards{item("铜钱", 1000), experience(150)};
    Json answer = goal(Json::array({sub(1, 2), sub(2, 1, rewards), sub(3, 0), sub(4, 1), sub(5, 1)}), 0);
    openGoals(answer);
    ASSERT_EQ(screen()->selected(), std::optional<size_t>(1));
    // The claimed goal is made the waiting one beforehand, so that its being given up can be seen
    // at the press.
    cityRecord->rw = 2;
    claim("lq_btn", {{"status", 0}, {"lx", 3}});
    EXPECT_EQ(claimed, std::make_pair(std::string("2"), std::string("1")));
    EXPECT_EQ(rwAtPress.back(), 0u) << "the waiting goal is given up before the press";
    EXPECT_EQ(toasts().back(), "铜钱+1000  经验+150");
    // The reply holds no new record, so the screen itself moves the sub-goal from state 1 to 2,
    // and the row goes from frame 2 to 3.
    EXPECT_EQ(frameOf(row("status", 1)), 3) << "drawn as claimed at once";
    // Index 3 is claimable and so comes before index 2, which is nearer but in progress.
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(3)) << "on to the next claimable one";
    EXPECT_TRUE(selectorOn(3));
    EXPECT_TRUE(shown(in("lq_btn")));
    // The claimed one counts neither as claimable nor as in progress.
    tap(row("item", 1));
    EXPECT_EQ(frameOf(in("over_mc")), 3);
    EXPECT_FALSE(shown(in("lq_btn")));
    EXPECT_FALSE(shown(in("help_btn")));
    tap(in("btnClose"));
    // Leaving names sub-goal 4, the first still claimable; 2 would be named again if its state had
    // not been changed in the record.
    EXPECT_EQ(cityRecord->rw, 4u);

    // A new record replaces the sub-goals and the main claim button, not the texts.
    openGoals(answer);
    // The new record differs in each part, so the checks show which parts are taken: its three
    // sub-goals and its claimable state are, its title is not.
    Json next = goal(subs({2, 2, 0}), 1, 902);
    next["bt"] = "另一个";
    claim("lq_btn", {{"status", 0}, {"lx", 3}, {"mb", next}});
    EXPECT_EQ(textOf(in("bt")), "主目标");
    EXPECT_TRUE(shown(in("zlq_btn")));
    EXPECT_EQ(rowsShown(), 3u);
    EXPECT_EQ(screen()->page(), 1);
    // The first two are claimed and the third is in progress, which makes index 2 the choice.
    EXPECT_EQ(screen()->selected(), std::optional<size_t>(2));
    EXPECT_EQ(textOf(in("zmx")), "说明3");
    tap(in("btnClose"));
    // The id is taken from the new record too: leaving names 902, although the title on screen is
    // still the old goal's.
    EXPECT_EQ(cityRecord->rw, 902u);
}

TEST_F(GoalsScreen, RefusedClaimsAndClaimsNotFromTheScreenChangeNothing) {
    // Both claim buttons are showing, so each refusal can be tried on the main goal and on the
    // sub-goal without opening the screen again.
    openGoals(goal(Json::array({sub(1, 0), sub(2, 1, Json::array({item("铜钱", 5)}))}), 1));
    for (const Json& refusal : {Json{{"status", 1001}}, Json{{"status", 1002}, {"message", "不行"}},
                                Json{{"status", 1005}, {"message", "别的"}}}) {
        SCOPED_TRACE(refusal.dump());
        const size_t before = toasts().size();
        // Each pass relies on the one before having changed nothing, since it taps the same two
        // buttons again.
        claim("lq_btn", refusal);
        closeAlert();
        claim("zlq_btn", refusal);
        closeAlert();
        EXPECT_EQ(toasts().size(), before);
        EXPECT_EQ(frameOf(row("status", 1)), 2);
        EXPECT_EQ(screen()->selected(), std::optional<size_t>(1));
        EXPECT_TRUE(shown(in("lq_btn")));
        EXPECT_TRUE(shown(in("zlq_btn")));
        EXPECT_EQ(textOf(in("bt")), "主目标");
    }
    // A sub-goal result while nothing is selected: no toast, nothing redrawn.
    openGoals(goal(Json::array()));
    const size_t before = toasts().size();
    // The result is sent as a notification with no claim behind it. Its record has a sub-goal that
    // would fill one row if it were taken, so zero rows means it was dropped.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_ZIMUBIAO_JIANGLI,
                              Json{{"status", 0}, {"mb", goal(subs({1}))}});
    EXPECT_EQ(toasts().size(), before);
    EXPECT_EQ(rowsShown(), 0u);
}

TEST_F(GoalsScreen, AMainGoalResultBeforeAnyRecordBuildsTheClipButShowsNothing) {
    // The screen is pushed by hand here because openGoals would answer the request, and this test
    // needs it still pending.
    openHome();
    stage::switchTo(MuBiaoMediator::NAME, stage::ShowLevel::Push);
    settle();
    ASSERT_EQ(task(), "hqmbxx");
    // The claim's result arrives before the goal's own reply. The clip may be built for it, but
    // with no goal held there are no rewards to name, so neither toast nor rows may appear.
    facade().sendNotification(ReceiveServerEvent::RECEIVE_MUBIAO_JIANGLI,
                              Json{{"status", 0}, {"mb", goal(subs({1}))}});
    EXPECT_TRUE(find("r.mubaiMaiUI"));
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(rowsShown(), 0u);
    // The record that comes later shows as usual in the same clip.
    reply(goal(subs({0, 1})));
    EXPECT_EQ(rowsShown(), 2u);
    // The later reply must fill the clip already built; a second one would show up as another name
    // in this layer.
    EXPECT_EQ(layer("r"), std::vector<std::string>{"mubaiMaiUI"});
}

TEST_F(GoalsScreen, RangeEndNumbersDrawWithoutFault) {
    // The values sit at and just past the ends of the signed and unsigned 32-bit ranges, followed
    // by a number far beyond both, numeric text and plain text.
    for (const Json& v : {Json(-2147483648LL), Json(2147483647LL), Json(2147483648LL), Json(4294967295LL),
                          Json(1e300), Json("12"), Json("abc")}) {
        SCOPED_TRACE(v.dump());
        // One value serves as id, state, title and amount, so a title that is a number and a state
        // with no matching frame are covered as well.
        Json list = Json::array({{{"id", v}, {"zt", v}, {"bt", v}, {"jldj", Json::array({item("铜钱", v)})}}});
        openGoals(goal(list, 0, v, Json::array({item("铜钱", v), experience(v)})));
        EXPECT_EQ(rowsShown(), 1u);
        // Closing also passes the odd id and state through the choice of the waiting goal, not
        // just through the drawing.
        tap(in("btnClose"));
    }
}

} // namespace
