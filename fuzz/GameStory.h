#pragma once
// The game harness driven by a fuzz target instead of a test. One harness lives as
// long as the process (the catalogue is read once); every story starts on a fresh
// clock, stage, game, transport and storage directory. The game's own statics (a
// screen's parameters) carry on from story to story, as within one long session.
// A harness expectation that fails on the way (a missing child, a fault the
// harness reports) stops the run as a crash, so the fuzzer keeps the input.
//
// A story can go on with steps, one after another, each after a record separator
// byte (0x1E) and led by its kind:
//   'r' TEXT   answers the request waiting with TEXT ("{{rsn}}": its number);
//   'p' PATH   taps what lies at the display path, if anything does;
//   'b'        the back key;
//   'a' N      lets (N + 1) * 100 ms of time run (N one byte);
//   'd'        the default road (below);
//   any other byte B taps the B-th control a player can tap now (in tree order,
//   counted round).
// Before a tap or the back key, requests still waiting get the local game server's
// answer from its fixtures, as the real server would give. The default road, for
// inputs without steps: the recommended server, the first role, then from the home
// city the generals screen and back.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "event/ExternalEvent.h"
#include "server/TestGameServer.h"
#include "support/LoginSteps.h"
#include "view/ClipMediator.h"

class GameStory : public LoginSteps {
  public:
    static constexpr char kStep = '\x1e';
    // The time an input's story runs on at its end (timeouts and retries included).
    static constexpr double kSettleMs = 31000;

    void TestBody() override {}

    template <class Steps> static void run(Steps steps) {
        GameStory& story = instance();
        story.begin();
        steps(story);
        story.end();
        fuzz::expect(!::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed(),
                     "the harness saw no failure");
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

    // The steps of the input, or the default road when it has none.
    void play(std::string_view input) {
        const auto list = steps(input);
        if (list.empty()) {
            defaultRoad();
        } else {
            for (size_t i = 0; i < list.size() && i < kMaxSteps; ++i)
                step(list[i]);
        }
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
        step("b");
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

    using LoginSteps::advance;
    using LoginSteps::bootToLogin;
    using LoginSteps::pending;
    using LoginSteps::reply;
    using LoginSteps::server;
    using LoginSteps::setText;
    using LoginSteps::tap;
    using LoginSteps::task;
    using LoginSteps::toServerChoice;

  private:
    static constexpr size_t kMaxSteps = 64;
    static constexpr int kServeRounds = 8;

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
        SetUp();
    }
    void end() {
        TearDown();
        rt::Loop::instance().useVirtualClock();
        toLauncher.clear();
        toLauncherLevels.clear();
        opened.clear();
        alerts.reset();
    }

    // "http://host/app.php" -> "/app.php".
    static std::string pathOf(const std::string& url) {
        const size_t scheme = url.find("://");
        const size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        return slash == std::string::npos ? "/" : url.substr(slash);
    }

    void tapIfThere(std::string_view path) {
        auto* target = find(path);
        if (!target || !target->onStage()) return;
        tapAtCentre(*target);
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
            std::fprintf(stderr, "fuzz: reached %s, pushed on %s\n", names.back().c_str(),
                         names[names.size() - 2].c_str());
        else
            std::fprintf(stderr, "fuzz: reached %s\n", names.back().c_str());
    }
};
