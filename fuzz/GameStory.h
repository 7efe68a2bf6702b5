#pragma once
// The game harness driven by a fuzz target instead of a test. One harness lives as
// long as the process (the catalogue is read once). A story of its own (run) starts
// on a fresh clock, stage, game, transport and storage directory. A live story
// plays on one game kept from input to input: a fresh game costs a start-up and
// screens that an input answered at a waiting request does not need again. The
// game's own statics (a screen's parameters) carry on from story to story, as
// within one long session. A harness expectation that fails on the way (a missing
// child, a fault the harness reports) stops the run as a crash, so the fuzzer keeps
// the input.
//
// A live story starts at an anchor: a screen and the request that waits there (the
// login at the login screen, the register after the server choice). Before each
// input the game goes back to it: what waits gets the fixtures' answer, alerts are
// answered, the screens over the anchor's go back as a back button takes them
// (straight to the anchor's: the stack's entries between are dropped, not built
// only to be left), and the request is asked again. When the game cannot get back
// (a pop-up stays, a screen will not go) it starts anew, as it does every
// kLiveStories inputs. What an input finds at the anchor is what the inputs before
// it left (the models' data; the fixtures forget the requests they answered), so a
// fault it shows may need them to show again.
//
// A story can go on with steps, one after another, each after a record separator
// byte (0x1E) and led by its kind:
//   'r' TEXT   answers the request waiting with TEXT ("{{rsn}}": its number);
//   'p' PATH   taps what lies at the display path, if anything does;
//   'b'        the back key;
//   'a' N      lets (N + 1) * 100 ms of time run (N one byte);
//   'd'        the default road: the recommended server, the first role, then
//              from the home city the generals screen;
//   any other byte B taps the B-th control a player can tap now (in tree order,
//   counted round).
// Before a tap or the back key, requests still waiting get the local game server's
// answer from its fixtures, as the real server would give. At most kMaxSteps steps
// play.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZANTOR_STORY_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZANTOR_STORY_LSAN 1
#endif
#endif
#ifdef ZANTOR_STORY_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include "FuzzInput.h"
#include "event/ExternalEvent.h"
#include "model/GameProxy.h"
#include "server/TestGameServer.h"
#include "support/LoginSteps.h"
#include "view/ClipMediator.h"
#include "view/StageBodies.h"
#include "view/stage/ScreenStack.h"

class GameStory : public LoginSteps {
  public:
    static constexpr char kStep = '\x1e';
    // The time a story runs on at its end: what its last step started (a tween, a
    // posted task) plays out. Longer waits are an input's own ('a' steps); what
    // still waits then is answered on the way back to the anchor.
    static constexpr double kSettleMs = 1000;

    void TestBody() override {}

    // A story on a game of its own, started for it.
    template <class Steps> static void run(Steps steps) {
        GameStory& story = instance();
        story.stopLive();
        story.begin();
        steps(story);
        story.end();
        expectNoFailure();
    }

    // Where live stories start: the screen on top of the stack, the way a fresh game
    // gets there, and the way from there to the request an input answers (the task
    // it waits with).
    struct Anchor {
        const char* screen;
        void (*toScreen)(GameStory&);
        void (*ask)(GameStory&);
        const char* task;
    };

    // A story on the live game, from the anchor's waiting request.
    template <class Steps> static void live(const Anchor& anchor, Steps steps) {
        GameStory& story = instance();
        story.playing_ = true;
        if (!story.backTo(anchor)) story.startLive(anchor);
        ++story.liveInputs_;
        steps(story);
        story.advance(kSettleMs);
        expectNoFailure();
        story.playing_ = false;
    }

    // The part of an input before its first step, and its steps.
    static std::string_view head(std::string_view input) { return input.substr(0, input.find(kStep)); }
    static std::vector<std::string_view> steps(std::string_view input) {
        std::vector<std::string_view> out;
        for (size_t at = input.find(kStep); at != std::string_view::npos;) {
            const size_t next = input.find(kStep, at + 1);
            out.push_back(input.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
            at = next;
        }
        return out;
    }

    // Answers the pending request with a text in which "{{rsn}}" stands for the
    // request's own number, so a saved reply is the newest whenever it is replayed.
    void answer(std::string text) {
        const std::string rsn = param("ssn");
        for (size_t at; (at = text.find("{{rsn}}")) != std::string::npos;)
            text.replace(at, 7, rsn);
        replyText(std::move(text));
    }

    // The input's head as the answer to the waiting request, then its steps.
    void play(std::string_view input) {
        answer(std::string(head(input)));
        note();
        const auto list = steps(input);
        for (size_t i = 0; i < list.size() && i < kMaxSteps; ++i)
            step(list[i]);
        serve();
        note();
    }

    void step(std::string_view s) {
        if (s.empty()) return;
        const std::string_view rest = s.substr(1);
        switch (s[0]) {
        case 'r':
            if (pending()) answer(std::string(rest));
            break;
        case 'p':
            serve();
            tapIfThere(rest);
            break;
        case 'b':
            serve();
            rt::Stage::instance().dispatch(rt::Event(ExternalEvent::EXT_BACK_KEY_DOWN));
            settle();
            break;
        case 'a':
            advance((rest.empty() ? 1 : static_cast<unsigned char>(rest[0]) + 1) * 100.0);
            break;
        case 'd':
            defaultRoad();
            break;
        default:
            serve();
            tapNth(static_cast<unsigned char>(s[0]));
            break;
        }
        note();
    }

    void defaultRoad() {
        for (const char* path : {"r.chooseSrvUi.mc_tj.btn_btn", "r.chooserole.role_0", "r.userHome.btnJL",
                                 "r.userHome.btnJLm.btnWJ"}) {
            serve();
            tapIfThere(path);
            note();
        }
    }

    // The account login of the login screen, its fields filled at once (a test
    // types them key by key).
    void logIn(const std::string& zh, const std::string& mm) {
        if (auto* name = field("r.loginUI.txt_zh")) name->setText(zh);
        if (auto* password = field("r.loginUI.txt_mm")) password->setText(mm);
        tapIfThere("r.loginUI.btn_dlyx");
    }

    // Gives every waiting request the fixture server's answer, a few rounds at most
    // (an answer may ask again).
    void serve() {
        for (int round = 0; round < kServeRounds; ++round) {
            auto open = http().openRequests();
            if (open.empty()) return;
            for (const auto* request : open)
                if (request->open() && !request->stalled)
                    http().answer(request->id, rt::FakeHttpReply::text(
                                                   fixtures().answer(pathOf(request->path), request->query)));
            settle();
        }
    }

    // A player's tap on what lies at the path, if anything on the stage does.
    void tapIfThere(std::string_view path) {
        auto* target = find(path);
        if (!target || !target->onStage()) return;
        tapAtCentre(*target);
    }

    using LoginSteps::advance;
    using LoginSteps::bootToLogin;
    using LoginSteps::pending;
    using LoginSteps::reply;
    using LoginSteps::server;
    using LoginSteps::tap;
    using LoginSteps::task;

  private:
    static constexpr size_t kMaxSteps = 16;
    static constexpr int kServeRounds = 8;
    static constexpr int kBackRounds = 6;
    static constexpr int kLiveStories = 5000;

    static void expectNoFailure() {
        fuzz::expect(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(),
                     "the harness saw no failure");
    }

    static GameStory& instance() {
        // Never destroyed: the game's statics may go first at exit.
        static auto* story = new GameStory;
        return *story;
    }
    static TestGameServer& fixtures() {
        static auto* server = new TestGameServer(ZANTOR_SERVER_FIXTURES);
        return *server;
    }
    void begin() {
        rt::Loop::instance().useVirtualClock();
        std::error_code ec;
        std::filesystem::remove_all(dir.path / "storage", ec);
        fixtures().forgetHits();
        SetUp();
        // A tap may lead to a screen still to be built: the game stays where it was
        // (a test registers a stand-in instead, and fails without one).
        ScreenStack::setMissingScreenHandler([](const std::string&) {});
    }
    void end() {
        TearDown();
        rt::Loop::instance().useVirtualClock();
        toLauncher.clear();
        toLauncherLevels.clear();
        opened.clear();
        alerts.reset();
    }

    void startLive(const Anchor& anchor) {
        ++liveGames_;
        stopLive();
        begin();
        anchor.toScreen(*this);
        keepToTheEnd();
        serve();
        if (!onTop(anchor.screen)) fuzz::broken("the fixtures lead to the anchor's screen");
        anchorPopUps_ = layer("p");
        anchor.ask(*this);
        if (!asking(anchor)) fuzz::broken("the anchor's screen asks the anchor's request");
        live_ = true;
        liveStories_ = 0;
    }
    void stopLive() {
        if (!live_) return;
        live_ = false;
        end();
    }
    // A live game at the end of the run: the replay program ends it (fuzz::finish).
    // libFuzzer ends the process with exit(0) and no word before: the game's
    // statics made after its start go first then, and taking the game down after
    // them would read freed memory, so the process ends at once instead, once the
    // leak check has run.
    void keepToTheEnd() {
        static const bool once = [] {
            fuzz::finishers().push_back([] {
                instance().sayGames();
                instance().stopLive();
            });
            std::atexit([] {
                if (!instance().live_ || instance().playing_) return;
                instance().sayGames();
#ifdef ZANTOR_STORY_LSAN
                __lsan_do_leak_check();
#endif
                std::_Exit(0);
            });
            return true;
        }();
        (void)once;
    }

    // Back at the anchor's screen with no alert or other pop-up over it, and its
    // request waiting; false when the game cannot get there.
    bool backTo(const Anchor& anchor) {
        if (!live_ || ++liveStories_ > kLiveStories) return false;
        // A long session would otherwise look through every request it ever made;
        // the fixtures answer each input as if its requests were the first.
        http().forgetClosed();
        fixtures().forgetHits();
        for (int round = 0; round < kBackRounds; ++round) {
            if (closeAnAlert()) continue;
            const bool there = onTop(anchor.screen) && layer("p") == anchorPopUps_;
            // An alert's retry may have asked again already.
            if (there && asking(anchor)) return true;
            const bool waiting = !http().openRequests().empty();
            if (there) {
                anchor.ask(*this);
                if (asking(anchor)) return true;
                if (!waiting) return false;
            }
            if (waiting) {
                serve();
                continue;
            }
            // As a screen's back button leaves it, straight down to the anchor's
            // screen when it lies deeper (the screens between would be built only
            // to be left).
            skipToBelowTop(anchor.screen);
            stage::switchTo("", stage::ShowLevel::Back);
            settle();
        }
        return false;
    }
    // Drops the stack's entries between the top and the screen's nearest entry
    // below it.
    static void skipToBelowTop(const char* screen) {
        auto game = facade().retrieve<GameProxy>();
        if (!game) return;
        auto& stack = game->MODEL_STACK;
        if (stack.size() < 3) return;
        for (size_t at = stack.size() - 1; at-- > 0;) {
            if (stack[at].mediator != screen) continue;
            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(at) + 1, stack.end() - 1);
            return;
        }
    }
    // The anchor's request is the one request waiting.
    bool asking(const Anchor& anchor) const {
        return http().openRequests().size() == 1 && task() == anchor.task;
    }
    // The screen is the stack's top and has drawn its clip on the stage.
    bool onTop(const char* screen) const {
        const auto names = stack();
        if (names.empty() || names.back() != screen) return false;
        auto shown = facade().retrieveMediatorAs<ClipMediator>(screen);
        return shown && shown->thisMc && shown->thisMc->onStage();
    }
    // Answers the alert on top with its close button, or its one button.
    bool closeAnAlert() {
        for (const std::string at : {"e.alert", "a.alert"}) {
            if (!find(at)) continue;
            auto* close = find(at + ".close_btn");
            tapIfThere(at + (close && close->visible() ? ".close_btn" : ".ok_btn"));
            return true;
        }
        return false;
    }

    // How many inputs played on how many games started for them (on stderr).
    void sayGames() const {
        std::fprintf(stderr, "fuzz: %lld inputs on %lld games\n", liveInputs_, liveGames_);
    }
    long long liveInputs_ = 0;
    long long liveGames_ = 0;
    bool live_ = false;
    // An input plays (an exit now is the input's, for libFuzzer to report).
    bool playing_ = false;
    int liveStories_ = 0;
    std::vector<std::string> anchorPopUps_;

    // "http://host/app.php" -> "/app.php".
    static std::string pathOf(const std::string& url) {
        const size_t scheme = url.find("://");
        const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        return slash == std::string::npos ? "/" : url.substr(slash);
    }

    void tapAtCentre(rt::DisplayObject& target) {
        auto keep = target.self();
        const rt::Rect b = target.getBounds(nullptr);
        rt::Stage::instance().tap(b.x + b.width / 2, b.y + b.height / 2);
        settle();
    }

    // The controls a tap at their centre reaches, in tree order.
    std::vector<rt::DisplayObject*> tappable() const {
        std::vector<rt::DisplayObject*> out;
        if (root) collect(*root, out);
        return out;
    }
    static void collect(rt::DisplayObject& at, std::vector<rt::DisplayObject*>& out) {
        if (!at.visible()) return;
        if (at.buttonMode()) {
            const rt::Rect b = at.getBounds(nullptr);
            auto* hit = rt::Stage::instance().objectUnderPoint(b.x + b.width / 2, b.y + b.height / 2);
            auto* box = dynamic_cast<rt::DisplayObjectContainer*>(&at);
            if (hit == &at || (box && hit && box->contains(hit))) out.push_back(&at);
        }
        if (auto* box = dynamic_cast<rt::DisplayObjectContainer*>(&at))
            for (const auto& child : box->children())
                collect(*child, out);
    }
    void tapNth(size_t n) {
        const auto controls = tappable();
        if (controls.empty()) return;
        tapAtCentre(*controls[n % controls.size()]);
    }

    // The screen on top, once it has drawn its clip on the stage: named on stderr
    // the first time.
    void note() {
        const auto names = stack();
        if (names.empty()) return;
        auto screen = facade().retrieveMediatorAs<ClipMediator>(names.back());
        if (!screen || !screen->thisMc || !screen->thisMc->onStage()) return;
        if (!fuzz::reached().insert(names.back()).second) return;
        if (names.size() > 1)
            std::fprintf(stderr, "fuzz: reached %s (pushed on %s)\n", names.back().c_str(),
                         names[names.size() - 2].c_str());
        else
            std::fprintf(stderr, "fuzz: reached %s\n", names.back().c_str());
    }
};
