// A tiny game module for the loader's tests. It plays the game's side of the
// start-up exchange, writes every code it hears into the text field "log" of its
// root, counts its loads in a static shown in the field "loads", and once started
// holds one of every per-domain resource (interval, tween, request, stage
// listeners, a frame action, a bound asset class) whose callbacks count in the
// setting "testModule.fired", so a test can see that none fires after an unload.
// Its design size comes from the settings "testModule.width" and ".height".
//
// Built as a probe it fails on purpose (ZANTOR_TEST_FAULT): it crashes when its
// root is shown or at its first frame, or loops, aborts or exits in its create
// function. Run by the real program, every start appends "<tag> started" to the
// file the setting "testModule.trace" names, and a module that does not fail asks
// for an update once started when "testModule.askForUpdate" is "1".
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "rt/Assets.h"
#include "rt/Http.h"
#include "rt/Loop.h"
#include "rt/ModuleLoader.h"
#include "rt/Settings.h"
#include "rt/TextField.h"
#include "rt/Tween.h"
#include "rt/Value.h"

#ifndef ZANTOR_TEST_INTERFACE
#define ZANTOR_TEST_INTERFACE rt::MODULE_INTERFACE
#endif
#ifndef ZANTOR_TEST_FAULT
#define ZANTOR_TEST_FAULT 0
#endif
#ifndef ZANTOR_TEST_TAG
#define ZANTOR_TEST_TAG "test"
#endif

namespace {

enum Fault { None, CrashWhenShown, CrashAtFirstFrame, LoopInCreate, AbortInCreate, ExitInCreate };
constexpr Fault kFault = static_cast<Fault>(ZANTOR_TEST_FAULT);

void crash() {
    std::raise(SIGSEGV);
}

void trace(const std::string& line) {
    const std::string file = rt::Settings::get("testModule.trace");
    if (!file.empty()) std::ofstream(file, std::ios::app) << ZANTOR_TEST_TAG << " " << line << "\n";
}

int loads = 0;

void countFired() {
    const int fired = rt::toInt(rt::toNumber(std::string_view(rt::Settings::get("testModule.fired", "0"))));
    rt::Settings::set("testModule.fired", std::to_string(fired + 1));
}

double setting(const char* key, double fallback) {
    auto text = rt::Settings::find(key);
    return text ? rt::toNumber(std::string_view(*text)) : fallback;
}

class TestRoot : public rt::MovieClip {
  public:
    TestRoot() {
        log_ = field("log");
        auto count = field("loads");
        count->setText(std::to_string(loads));
        added_ = listen(rt::ev::ADDED_TO_STAGE, [this](rt::Event&) { init(); });
    }

  private:
    std::shared_ptr<rt::TextField> field(const char* name) {
        auto f = std::make_shared<rt::TextField>();
        f->setName(name);
        addChild(f);
        return f;
    }

    void note(const std::string& text) { log_->appendText(text + ";"); }

    void init() {
        added_.reset();
        if (kFault == CrashWhenShown) crash();
        if (kFault == CrashAtFirstFrame)
            firstFrame_ = listen(rt::ev::ENTER_FRAME, [](rt::Event&) { crash(); });
        note("added");
        removed_ = listen(rt::ev::REMOVED_FROM_STAGE,
                          [](rt::Event&) { rt::Settings::set("testModule.removed", "1"); });
        status_ = listen(rt::ev::STATUS, [this](rt::Event& e) {
            if (auto* s = dynamic_cast<rt::StatusEvent*>(&e)) heard(*s);
        });
        send("askForQV");
        send("askForPay");
    }

    void send(const std::string& code, const std::string& level = {}) {
        rt::StatusEvent e(code, level);
        dispatch(e);
    }

    void plain(const std::string& type) {
        rt::Event e(type);
        dispatch(e);
    }

    void heard(const rt::StatusEvent& e) {
        static const std::set<std::string> own{"askForQV",  "askForPay",      "askForLogin",
                                               "askForRun", "sdkBackToLogin", "sdkPay"};
        if (own.count(e.code)) return;
        note(e.code + "=" + e.level);
        if (e.code == "passjcid")
            send("askForLogin");
        else if (e.code == "askforlogin" && e.level == "0")
            send("askForRun");
        else if (e.code == "passSid")
            send("askForRun");
        else if (e.code == "run")
            start();
        else if (e.code == "test:reload")
            plain("extReloadGame");
        else if (e.code == "test:backToLogin")
            send("sdkBackToLogin");
        else if (e.code == "test:newVersion")
            plain("extNewVersionFound");
        else if (e.code == "test:quit")
            plain("extQuit");
        else if (e.code == "test:pay")
            send("sdkPay", e.level);
    }

    // Everything a game holds while it runs, each counting when it fires. It is
    // held by a static, as the game's facade holds its objects, so only the
    // loader's dropping of the domain can stop it before the code goes.
    void start();

    std::shared_ptr<rt::TextField> log_;
    rt::Listener added_, removed_, status_, firstFrame_;
};

struct Held {
    std::shared_ptr<rt::DisplayObject> root;
    rt::Listener stageBack, stageUpdate, frames;
    rt::TaskHandle interval;
    std::shared_ptr<rt::Tween> tween;
    rt::HttpRequest request;
};

Held& held() {
    static Held h;
    return h;
}

void TestRoot::start() {
    note("started");
    trace("started");
    Held& h = held();
    h.root = self();
    auto& stage = rt::Stage::instance();
    h.stageBack = stage.listen("extBackKeyDown", [this](rt::Event&) {
        note("back");
        countFired();
    });
    h.stageUpdate = stage.listen("extUpdateSucceeded", [this](rt::Event&) { note("updated"); });
    h.frames = listen(rt::ev::ENTER_FRAME, [](rt::Event&) { countFired(); });
    h.interval = rt::Loop::instance().setInterval([] { countFired(); }, 100);
    rt::TweenSpec spec;
    spec.to = {{rt::Prop::X, 100}};
    spec.durationMs = 60000;
    spec.onUpdate = [] { countFired(); };
    h.tween = rt::Tween::to(log_, std::move(spec));
    rt::HttpHandlers handlers;
    handlers.onComplete = [](const std::string&) { countFired(); };
    handlers.onError = [](const rt::HttpError&) { countFired(); };
    h.request = rt::Http::get("http://127.0.0.1:9/test-module", std::move(handlers));
    rt::Assets::instance().bind("TestModuleClip", [] {
        countFired();
        return std::make_shared<rt::MovieClip>();
    });
    // A loose object on the stage itself, as a toast or a drag image would be.
    auto loose = std::make_shared<rt::Sprite>();
    loose->setName("testModuleLoose");
    stage.addChild(loose);
    if (kFault == None && rt::Settings::get("testModule.askForUpdate") == "1") plain("extNewVersionFound");
}

} // namespace

extern "C" __attribute__((visibility("default"))) uint32_t zantor_module_create(const rt::ModuleHost* host,
                                                                                rt::ModuleExports* out) {
    const uint32_t builtFor = ZANTOR_TEST_INTERFACE;
    if (!host || !out || host->interfaceVersion != builtFor) return builtFor;
    if (kFault == LoopInCreate)
        for (;;)
            asm volatile(""); // a loop the compiler must keep
    if (kFault == AbortInCreate) std::abort();
    if (kFault == ExitInCreate) ::_exit(0);
    ++loads;
    rt::Settings::set("testModule.assets", host->assetDirectory ? host->assetDirectory : "");
    out->root = std::make_shared<TestRoot>();
    out->width = setting("testModule.width", 320);
    out->height = setting("testModule.height", 480);
    return builtFor;
}
