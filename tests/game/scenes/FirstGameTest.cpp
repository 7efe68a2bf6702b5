// The first-game introduction: the prologue's scroll on the virtual clock, its
// end by time or by a tap, and the steps through scenes 0 to 2 and the two
// scripted battles into the home city, played out or skipped.
#include "SceneSteps.h"
#include "lang/view/FirstGameMediatorLang.h"
#include "model/AttackMonsterProxy.h"
#include "model/battle/BattleRecord.h"
#include "view/FirstGameMediator.h"
#include "view/ZhanDouMediator.h"

namespace {

// Opens the introduction on a virtual clock and records three kinds of notification in one log.
// The helpers read scene starts and battles back from that log, so a test that goes round in a
// loop has to clear it.
class Introduction : public SceneSteps {
  protected:
    static constexpr const char* MC = "r.FirstMainMc.";

    void SetUp() override {
        SceneSteps::SetUp();
        // The home city to enter, without its own requests.
        standIn("UserMapMediator");
        log = listen({ReceiveServerEvent::SCENE_CHAT_START, ReceiveServerEvent::RECEIVE_UNIT_LOGIN,
                      GameFacade::SWITCH_WINDOW},
                     "IntroLog");
    }

    // As role creation opens it.
    void open() {
        // Replace leaves no earlier screen under the introduction, which is why the tests can
        // expect a stack with one name.
        stage::switchTo(FirstGameMediator::NAME, stage::ShowLevel::Replace);
        settle();
    }
    rt::DisplayObject* txtMc() const { return need(std::string(MC) + "txtMc"); }
    rt::DisplayObject* window() const { return need(std::string(MC) + "maskMc"); }
    // The place where the text's lower edge meets the window's upper edge. A window at y 100 and a
    // text 300 high would give -200.
    double scrollTop() const { return window()->y() - txtMc()->height(); }
    // On until the text has reached the top of its scroll.
    void scrollToTheTop() {
        // Goes in steps of one millisecond, so it stops on the very millisecond the text arrives
        // and the wait can be measured exactly from there. The limit keeps a scroll that never
        // arrives from hanging the test.
        const double top = scrollTop();
        for (int ms = 0; ms < 9000 && txtMc()->y() != top; ++ms)
            advance(1);
        ASSERT_EQ(txtMc()->y(), top);
    }
    std::vector<int> started() const {
        std::vector<int> out;
        for (const auto& h : log->log)
            if (h.name == ReceiveServerEvent::SCENE_CHAT_START) out.push_back(rt::toInt(h.body));
        return out;
    }
    // Counts the pushes of the battle screen by comparing the whole body, so the switch to the
    // city is not counted.
    size_t battles() const {
        size_t n = 0;
        for (const auto& h : log->log)
            n += h.name == GameFacade::SWITCH_WINDOW &&
                 h.body == stage::switchWindow(ZhanDouMediator::NAME, stage::ShowLevel::Push);
        return n;
    }
    bool onTop(const std::string& screen) const { return !stack().empty() && stack().back() == screen; }
    // Plays the battle on the virtual clock until it has gone back.
    void playBattle() {
        // Stops after at most 300 seconds of virtual time, in 6000 steps of 50 ms. A battle that
        // never ends then fails below instead of hanging.
        for (int ms = 0; ms < 300000 && onTop(ZhanDouMediator::NAME); ms += 50)
            advance(50);
        ASSERT_TRUE(onTop(FirstGameMediator::NAME)) << "the battle goes back to the introduction";
    }
    // Counts the units on side 1 in the lineup the battle begins with.
    size_t attackers() const {
        auto am = facade().retrieve<AttackMonsterProxy>();
        size_t n = 0;
        for (const auto& unit : am->beginArray)
            n += battle::sideOf(unit.hid) == 1;
        return n;
    }

    std::shared_ptr<NotificationLog> log;
};

TEST_F(Introduction, ThePrologueScrollsThroughItsWindowAndSceneZeroFollows) {
    EXPECT_EQ(FirstGameMediator::step, -1) << "a freshly loaded module starts with the prologue";
    open();
    EXPECT_EQ(stack(), std::vector<std::string>{FirstGameMediator::NAME});
    EXPECT_EQ(layer("r"), std::vector<std::string>{"FirstMainMc"}) << "the role screen has gone";
    auto* txt = field(std::string(MC) + "txtMc.txt");
    EXPECT_EQ(txt->text(), FirstGameMediatorLang::lang1);
    EXPECT_DOUBLE_EQ(txt->height(), txt->textHeight() + 8);
    EXPECT_EQ(txtMc()->mask().get(), window());
    const double bottom = window()->y() + window()->height();
    const double top = scrollTop();
    EXPECT_EQ(txtMc()->y(), bottom);

    // Constant speed: a quarter and half of the time give a quarter and half of the way,
    // within one frame.
    const double frame = (bottom - top) / FirstGameMediator::SCROLL_MS * (1000.0 / 12 + 1);
    // 2000 ms as a quarter of the way means a scroll of 8000 ms; the limit in scrollToTheTop
    // leaves room beyond that.
    advance(2000);
    EXPECT_NEAR(txtMc()->y(), bottom + (top - bottom) / 4, frame);
    advance(2000);
    EXPECT_NEAR(txtMc()->y(), bottom + (top - bottom) / 2, frame);
    scrollToTheTop();
    EXPECT_TRUE(started().empty());
    // Tests both sides of the limit: one millisecond before the end nothing has started, and the
    // next one starts scene 0.
    advance(FirstGameMediator::END_WAIT_MS - 1);
    EXPECT_TRUE(started().empty());
    advance(1);
    EXPECT_EQ(started(), std::vector<int>{0});
    EXPECT_EQ(FirstGameMediator::step, 0);
    EXPECT_TRUE(layer("r").empty()) << "nothing under the scenes";
    EXPECT_EQ(layer("p"), std::vector<std::string>{"SceneChatMediator"});
    EXPECT_EQ(nameIn("upMc"), "老丈");
}

TEST_F(Introduction, ATapEndsThePrologueAtOnceDuringTheScrollOrTheWait) {
    for (bool duringWait : {false, true}) {
        // The step is static and the previous round left it at 0, so it must be put back for the
        // prologue to show again.
        FirstGameMediator::step = -1;
        log->log.clear();
        open();
        if (duringWait) {
            scrollToTheTop();
            advance(50);
        } else {
            advance(3000);
        }
        tap(std::string(MC) + "hint");
        EXPECT_EQ(started(), std::vector<int>{0}) << duringWait;
        EXPECT_TRUE(layer("r").empty()) << duringWait;
        // A scroll or a wait still running would start the scene again here and add a second 0 to
        // the list.
        advance(10000);
        EXPECT_EQ(started(), std::vector<int>{0}) << duringWait << ": the scroll and the wait are over";
        // Scene 0 is still open at this point. Without the removal the next round would begin with
        // its player in place.
        facade().removeMediator(SceneChatMediator::NAME);
    }
}

TEST_F(Introduction, TheScenesAndBattlesLeadIntoTheCity) {
    open();
    tap(std::string(MC) + "hint");

    const struct {
        int scene;
        size_t attackers; // of the battle after it; 0 none
    } steps[] = {{0, 1}, {1, 4}, {2, 0}};
    for (const auto& s : steps) {
        ASSERT_EQ(started().back(), s.scene);
        EXPECT_TRUE(layer("r").empty()) << "scene " << s.scene;
        tapThrough();
        ASSERT_EQ(closes().back(), 0);
        EXPECT_FALSE(facade().hasMediator(SceneChatMediator::NAME)) << "the introduction removes the player";
        EXPECT_EQ(FirstGameMediator::step, s.scene + 1);
        // Scene 2 has no battle after it and leads straight to the city, so the loop ends here and
        // the final checks follow.
        if (!s.attackers) break;
        ASSERT_TRUE(onTop(ZhanDouMediator::NAME)) << "scene " << s.scene;
        EXPECT_EQ(stack(), (std::vector<std::string>{FirstGameMediator::NAME, ZhanDouMediator::NAME}));
        // Checked while the battle is still on screen, before playBattle runs it to its end and
        // back to the introduction.
        EXPECT_EQ(ZhanDouMediator::fightMode, FirstGameMediator::FIGHT_MODE);
        EXPECT_EQ(attackers(), s.attackers) << "after scene " << s.scene;
        EXPECT_TRUE(http().requests().empty()) << "a battle held in the client";
        playBattle();
        EXPECT_EQ(layer("r"), std::vector<std::string>{}) << "the battle has gone";
    }
    EXPECT_EQ(log->last(ReceiveServerEvent::RECEIVE_UNIT_LOGIN), 1);
    EXPECT_EQ(stack(), std::vector<std::string>{"UserMapMediator"})
        << "the home city replaces the introduction";
    EXPECT_FALSE(facade().hasMediator(FirstGameMediator::NAME));
    EXPECT_EQ(battles(), 2u);
}

TEST_F(Introduction, ASkippedSceneEntersTheCityWithNoBattle) {
    for (int skipped : {0, 1, 2}) {
        // Both are static members and would carry the last round's values into this one.
        FirstGameMediator::step = -1;
        AttackMonsterProxy::kpzd = 1;
        log->log.clear();
        open();
        tap(std::string(MC) + "hint");
        // Reads the scenes before the skipped one to their end. For 2 that is scenes 0 and 1 with
        // their battles, so two battles are counted below.
        for (int scene = 0; scene < skipped; ++scene) {
            tapThrough();
            playBattle();
        }
        ASSERT_EQ(started().back(), skipped);
        tap(std::string(P) + "jumpBtn");
        EXPECT_EQ(log->last(ReceiveServerEvent::RECEIVE_UNIT_LOGIN), 1) << skipped;
        EXPECT_EQ(stack(), std::vector<std::string>{"UserMapMediator"}) << skipped;
        EXPECT_EQ(battles(), static_cast<size_t>(skipped)) << "no battle after the skip";
        // Reading a scene to its end raises the step by one; skipping it does not.
        EXPECT_EQ(FirstGameMediator::step, skipped) << "the step keeps its value";
        EXPECT_FALSE(facade().hasMediator(SceneChatMediator::NAME));
    }
}

} // namespace
